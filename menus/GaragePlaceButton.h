#pragma once
// A garage place's button: reports its place number when clicked.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace engine::ui {
class Button;
}

namespace baton {

class GaragePlaceButton : public engine::Component {
public:
    int placeId = 0;
    engine::ui::Button* button = nullptr;

    /// Takes the button on its own object; a click calls clickAction(placeId).
    void Init(int id, std::function<void(int)> clickAction);

private:
    engine::Subscription click_;
};

}  // namespace baton
