// The state stream record: what the owner writes is what the others read, and nothing a
// hostile or broken client sends gets through as a state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "vehicles/network/VehicleState.h"

namespace baton {
namespace {

using engine::net::Quat;
using engine::net::Value;
using engine::net::ValueArray;
using engine::net::Vec3;

// The baseline the other tests start from: each driver input lies inside its range, so a round
// trip can compare inputs exactly without meeting a clamp.
VehicleState Sample() {
    VehicleState s;
    s.position = {1.5f, 0.25f, -30.0f};
    // The four parts square to 0.81 + 0.01 + 0.16 + 0.04 = 1.02, so they are normalised to a unit
    // rotation first. The glm constructor takes w first.
    s.rotation = glm::normalize(glm::quat(0.9f, 0.1f, 0.4f, -0.2f));
    s.velocity = {3.0f, 0.0f, 20.0f};
    s.angularVelocity = {0.0f, 0.5f, 0.0f};
    s.steer = -0.5f;
    s.throttle = 1.0f;
    s.brake = 0.25f;
    s.handbrake = 1.0f;
    return s;
}

TEST(VehicleStateTest, WritesEightTypedValuesInStreamOrderAndReadsThemBack) {
    const VehicleState s = Sample();
    const ValueArray values = s.ToValues();
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values[0], Value(Vec3{1.5f, 0.25f, -30.0f}));
    // The stream carries the quaternion as x, y, z, w, not in the w-first order of the glm
    // constructor.
    EXPECT_EQ(values[1], Value(Quat{s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w}));
    EXPECT_EQ(values[2], Value(Vec3{3.0f, 0.0f, 20.0f}));
    EXPECT_EQ(values[3], Value(Vec3{0.0f, 0.5f, 0.0f}));
    EXPECT_EQ(values[4], Value(-0.5f));
    EXPECT_EQ(values[7], Value(1.0f));

    const auto read = VehicleState::FromValues(values);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->position, s.position);
    // A quaternion and its negation are the same rotation, so the dot product may come back near 1
    // or -1 and its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(read->rotation, s.rotation)), 1.0f, 1e-6f);
    EXPECT_EQ(read->velocity, s.velocity);
    EXPECT_EQ(read->angularVelocity, s.angularVelocity);
    EXPECT_EQ(read->steer, s.steer);
    EXPECT_EQ(read->throttle, s.throttle);
    EXPECT_EQ(read->brake, s.brake);
    EXPECT_EQ(read->handbrake, s.handbrake);
}

TEST(VehicleStateTest, MalformedMessagesAreRefusedWithAReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        // Damages a valid record in one place, so that a refusal can be put down to that one
        // change.
        std::function<void(ValueArray&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"too few", [](ValueArray& v) { v.pop_back(); }, "7 values"},
        {"too many", [](ValueArray& v) { v.emplace_back(1.0f); }, "9 values"},
        {"position as text", [](ValueArray& v) { v[0] = Value("here"); }, "bad position"},
        {"rotation as a vector", [](ValueArray& v) { v[1] = Value(Vec3{}); }, "bad rotation"},
        {"zero rotation",
         [](ValueArray& v) {
             // The type is right but the length is zero, so there is no rotation to recover by
             // normalising.
             v[1] = Value(Quat{0, 0, 0, 0});
         },
         "bad rotation"},
        {"NaN velocity",
         [=](ValueArray& v) {
             v[2] = Value(Vec3{nan, 0, 0});
         },
         "bad velocity"},
        {"far away",
         [](ValueArray& v) {
             // A finite number of the right type: it passes the format check and is refused for
             // its size, hence another reason than for text in the same slot.
             v[0] = Value(Vec3{0, 0, 1e9f});
         },
         "out of bounds"},
        {"absurd spin",
         [](ValueArray& v) {
             v[3] = Value(Vec3{0, 5000, 0});
         },
         "out of bounds"},
        {"steer as double", [](ValueArray& v) { v[4] = Value(0.5); }, "bad input"},
        {"infinite brake", [](ValueArray& v) { v[6] = Value(std::numeric_limits<float>::infinity()); }, "bad input"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, otherwise the damage of earlier cases would pile up and hide
        // the reason under test.
        ValueArray values = Sample().ToValues();
        c.spoil(values);
        std::string error;
        EXPECT_FALSE(VehicleState::FromValues(values, &error)) << c.what;
        // Only a part of the message is matched, so the wording around the reason may change
        // freely.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // The error argument is left out here: a caller that needs no reason may omit it.
    EXPECT_FALSE(VehicleState::FromValues({})) << "an empty message";
}

// A finite input out of range does not cost the whole record, unlike a position out of bounds.
// Steer is held to -1..1 and the pedals and handbrake to 0..1, so -7 reads as -1, 3 as 1, -1 as 0
// and 2 as 1.
TEST(VehicleStateTest, InputsOutsideTheirRangesAreClampedOnRead) {
    VehicleState s = Sample();
    s.steer = -7.0f;
    s.throttle = 3.0f;
    s.brake = -1.0f;
    s.handbrake = 2.0f;
    const auto read = VehicleState::FromValues(s.ToValues());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->steer, -1.0f);
    EXPECT_EQ(read->throttle, 1.0f);
    EXPECT_EQ(read->brake, 0.0f);
    EXPECT_EQ(read->handbrake, 1.0f);
}

}  // namespace
}  // namespace baton
