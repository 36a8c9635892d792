#pragma once
/// One prize's button in the mints battle: its cost, and which of claim / done / cost labels
/// shows for the prize's state.
#include <string>

#include "data/Sprite.h"
#include "live/offers/MintsBattlePrizeState.h"
#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace baton {

class MintsBattleWindow;
struct MintBattlePrize;

class MintsBattleButton : public engine::Component {
public:
    engine::ui::Button* button = nullptr;
    engine::ui::Label* costTxt = nullptr;
    engine::GameObject* costLabel = nullptr;
    engine::GameObject* claimLabel = nullptr;
    engine::GameObject* doneLabel = nullptr;
    SpriteId activeSprite;
    SpriteId disabledSprite;
    engine::ui::Image* bgImage = nullptr;

    /// A click claims `prize` through `controller`; the cost text is the prize's cost.
    void Init(MintsBattleWindow& controller, const MintBattlePrize& prize);
    void UpdateButton(MintsBattlePrizeState state);

private:
    engine::Subscription click;
};

}  // namespace baton
