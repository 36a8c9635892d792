#pragma once
/// One step of the special offer: its cost group (holding the step car's purchase button), a
/// cover while the step is still locked and a claimed group once it is bought.
#include "platform/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace baton {

class SpecialOfferButton : public engine::Component {
public:
    enum class SpecialOfferState { Inactive = 0, Active = 1, Claimed = 2 };

    engine::GameObject* disabledObject = nullptr;
    engine::GameObject* claimedGroup = nullptr;
    engine::GameObject* costGroup = nullptr;
    engine::ui::Button* button = nullptr;

    void UpdateButton(SpecialOfferState state);
};

}  // namespace baton
