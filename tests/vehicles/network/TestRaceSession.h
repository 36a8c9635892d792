#pragma once
// The race session as the networked car sees it, for tests that run without the race layer:
// it records what the vehicles tell it and answers with the data a test sets.
#include "platform/physics/PhysicsWorld.h"
#include "vehicles/input/IVehicle.h"
#include "vehicles/network/IRaceSession.h"
#include "vehicles/network/MultiplayerCarController.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace baton::test {

struct TestRaceSession : IRaceSession {
    struct Lap {
        std::string owner;
        FinishMode mode;
        engine::Transform* node;
    };

    TestRaceSession() { current = this; }
    ~TestRaceSession() override {
        if (current == this) current = nullptr;
    }

    std::map<std::string, RacePlayerInfo> players;
    glm::vec3 resetPos{0.0f};
    glm::quat resetRot{1.0f, 0.0f, 0.0f, 0.0f};
    uint32_t killingLayers = engine::kAllLayers;
    engine::VehicleCamera* camera = nullptr;
    ScreenFX* screenFx = nullptr;
    SyncFactors factors;
    std::vector<Lap> laps;
    std::vector<MultiplayerCarController*> created;
    /// What InitVehicle does besides recording the vehicle (dressing it, say).
    std::function<void(MultiplayerCarController&, engine::net::NetObject&, bool)> onInit;

    void InitVehicle(MultiplayerCarController& car, engine::net::NetObject& info, bool isCarChange) override {
        created.push_back(&car);
        if (onInit) onInit(car, info, isCarChange);
    }
    void OnLapFinish(const std::string& owner, FinishMode mode, engine::Transform& node,
                     MultiplayerCarController&) override {
        laps.push_back({owner, mode, &node});
    }
    std::optional<RacePlayerInfo> GetPlayerGameData(const std::string& userId) const override {
        const auto it = players.find(userId);
        return it == players.end() ? std::nullopt : std::optional(it->second);
    }
    glm::vec3 LocalResetPos() const override { return resetPos; }
    glm::quat LocalResetRot() const override { return resetRot; }
    void SetLocalReset(const glm::vec3& p, const glm::quat& r) override {
        resetPos = p;
        resetRot = r;
    }
    uint32_t PlaneKillingLayers() const override { return killingLayers; }
    engine::VehicleCamera* FollowCamera() override { return camera; }
    ScreenFX* ScreenFx() override { return screenFx; }
    SyncFactors SyncLerps() const override { return factors; }
};

}  // namespace baton::test
