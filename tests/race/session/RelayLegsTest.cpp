// Where a player's next vehicle appears: in his own lane at a line's spawn node, so players who
// change vehicles there together never land on each other, and always on the road.
#include "race/session/RelayLegs.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace baton {
namespace {

// A spawn node facing along +X (the road runs east): its right is -Z.
const Pose kNode{{100.0f, 5.0f, -40.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))};
const Pose kGrid{{0.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};

Pose NextVehicleAt(CarSwitchMode mode, int slot) {
    RelayLegs relay(mode, 3, kGrid, 0.0, slot);
    return relay.Cross(FinishMode::Finish, kNode, 60.0).resetPoint;
}

TEST(RelayLegs, EveryRoomSlotHasItsOwnLaneOnTheRoadAtALinesSpawnNode) {
    for (CarSwitchMode mode : {CarSwitchMode::ToWays, CarSwitchMode::Airplane}) {
        EXPECT_EQ(NextVehicleAt(mode, 0).position, kNode.position) << "a player alone keeps the node";
        std::vector<Pose> placed;
        for (int slot = 0; slot < 8; ++slot) placed.push_back(NextVehicleAt(mode, slot));
        for (std::size_t a = 0; a < placed.size(); ++a) {
            const glm::vec3 offset = placed[a].position - kNode.position;
            EXPECT_FLOAT_EQ(offset.y, 0.0f);
            const glm::vec3 right = kNode.rotation * glm::vec3(1, 0, 0);
            EXPECT_LE(std::abs(glm::dot(offset, right)), RelayLegs::kLaneSpacing + 1e-3f)
                << "slot " << a << " stays on an 11 m road";
            EXPECT_GE(glm::dot(offset, kNode.rotation * glm::vec3(0, 0, 1)), -1e-3f)
                << "slot " << a << " is never put back towards the line";
            EXPECT_FLOAT_EQ(glm::dot(placed[a].rotation, kNode.rotation), 1.0f);
            for (std::size_t b = a + 1; b < placed.size(); ++b)
                EXPECT_GE(glm::distance(placed[a].position, placed[b].position), 2.0f) << a << " and " << b;
        }
    }
}

TEST(RelayLegs, TeleportGoesBackToThePlayersOwnGridPlace) {
    const Pose back = NextVehicleAt(CarSwitchMode::Teleport, 5);
    EXPECT_EQ(back.position, kGrid.position);
}

}  // namespace
}  // namespace baton
