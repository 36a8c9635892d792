#pragma once
/// BowlingController: the bowling event. The car is the ball: it rolls into a set of pins once
/// the controls are taken away at the lane's trigger. A round has up to allowedTryNum attempts;
/// the pins an attempt knocks over are removed and the next attempt aims at the ones still
/// standing. The round scores the number of pins knocked over in it, shown as "{down}/{pins}".
///
/// An attempt is counted once the car is slower than 18 m/s and every pin has settled (a pin has
/// settled when it is gone, or both its squared speed and its squared spin are below 0.1). A pin
/// is down when its forward axis (the pin's long axis: upright pins point it up) leans more than
/// 3 degrees from world up; a pin that leans less stays for the next attempt. A pin knocked off
/// the scene (below the session's fall height) never settles on anything: it counts as settled
/// and down.
///
/// Each round plays on its own copies of the designer's pins, made at the template pins' poses
/// at the top level of the scene when the event starts.
#include <string>

#include "platform/physics/Rigidbody.h"
#include "stunts/targets/StuntTargetsController.h"

namespace baton {

class BowlingController : public StuntTargetsController<engine::Rigidbody> {
public:
    /// Leaning more than this from upright, degrees, the pin is down.
    static constexpr float kDownAngle = 3.0f;
    /// Below these squared speed (m²/s²) and squared spin (rad²/s²) a pin has settled.
    static constexpr float kSettledSquared = 0.1f;

    std::string LevelName() const override { return "Bowling"; }

    /// The pin is down (leans more than kDownAngle, or is below the session's fall height).
    static bool IsDown(const engine::Rigidbody& pin);
    /// The pin has stopped moving (or fell off the scene).
    static bool HasSettled(const engine::Rigidbody& pin);

protected:
    engine::GameObject* CopyParent(engine::Rigidbody&) const override { return nullptr; }
    engine::Routine CalcScoresCor() override;

private:
    bool AllSettled() const;
};

}  // namespace baton
