#pragma once
/// DartController: the darts event. The car is the dart: a board of separate pieces hangs at the
/// end of the run-up and every piece the car (or a falling piece) strikes drops out of it and
/// scores its own value. A round has up to allowedTryNum attempts; the pieces already scored are
/// gone for the next attempt.
///
/// An attempt is counted 2 s after the car has slowed below 18 m/s (struck pieces fall
/// meanwhile): every activated piece adds its score and is removed. While pieces remain the round
/// total shows as "{total}" for 4 s; when none remains, as "{total}/{pieces}" for 2 s and the
/// round ends. A piece struck after the count is scored in the next attempt, or lost with the
/// board at the end of the round.
///
/// Each round plays on its own board: copies of the designer's pieces under the templates'
/// parent, made when the event starts. A copy ignores the copies of the same board that its
/// template's piece ignores (and the other colliders its template ignores, the frame say).
#include <string>

#include "stunts/darts/DartBoardRb.h"
#include "stunts/targets/StuntTargetsController.h"

namespace baton {

class DartController : public StuntTargetsController<DartBoardRb> {
public:
    std::string LevelName() const override { return "Dart"; }

protected:
    engine::GameObject* CopyParent(DartBoardRb& piece) const override;
    void OnRoundCopied(const TargetList& copies) override;
    engine::Routine CalcScoresCor() override;
};

}  // namespace baton
