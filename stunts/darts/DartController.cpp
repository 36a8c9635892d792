#include "stunts/darts/DartController.h"

#include <map>

#include "platform/core/Collider.h"
#include "platform/core/Transform.h"

namespace baton {

engine::GameObject* DartController::CopyParent(DartBoardRb& piece) const {
    engine::Transform* parent = piece.GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

// The copies were made from the templates in order, skipping none that exists: pair them up and
// point every ignore that names a template piece at that piece's copy on the same board.
void DartController::OnRoundCopied(const TargetList& copies) {
    std::map<const engine::GameObject*, engine::Collider*> copyOf;
    std::size_t next = 0;
    for (const auto& handle : pinsRB) {
        DartBoardRb* piece = handle.Get();
        if (!piece || next >= copies.size()) continue;
        DartBoardRb* copy = copies[next++].Get();
        if (copy) copyOf[&piece->GetGameObject()] = copy->GetComponent<engine::Collider>();
    }
    for (const auto& handle : copies) {
        DartBoardRb* copy = handle.Get();
        if (!copy) continue;
        for (auto& ignored : copy->ignoredColliders) {
            engine::Collider* collider = ignored.Get();
            auto found = collider ? copyOf.find(&collider->GetGameObject()) : copyOf.end();
            if (found != copyOf.end()) ignored = found->second;
        }
    }
}

engine::Routine DartController::CalcScoresCor() {
    co_await CarSlowedDown();
    HideHud();
    StopCamera();
    co_await engine::WaitSeconds(2.0);
    const int points = TakeCounted([](const DartBoardRb& piece) { return piece.IsActivated(); },
                                   [](const DartBoardRb& piece) { return piece.score; });
    co_await EndAttempt(points, true, 4.0);
}

}  // namespace baton
