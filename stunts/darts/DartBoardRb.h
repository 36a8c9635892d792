#pragma once
/// One piece of a dart board. The piece hangs in the board as a dynamic rigid body with
/// gravity off, so it stays put until something strikes it; the first contact of any kind
/// switches gravity on (the piece drops out of the board) and marks it activated. The event
/// scores `score` for each activated piece.
///
/// The piece never touches the colliders in `ignoredColliders` (its neighbours in the board and
/// the frame), so the board does not set itself off where its pieces meet. The pairs are
/// registered when the piece is first shown and name the neighbours' bodies, which stay the same
/// whether or not a neighbour is shown yet.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace baton {

class DartBoardRb : public engine::Component {
public:
    /// Colliders that never touch this piece; designer-set.
    std::vector<engine::Handle<engine::Collider>> ignoredColliders;
    /// Points for this piece; designer-set.
    int score = 0;

    /// Set once the piece has been struck.
    bool IsActivated() const { return isActivated; }

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool isActivated = false;
};

}  // namespace baton
