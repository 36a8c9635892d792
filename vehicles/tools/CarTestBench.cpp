#include "vehicles/tools/CarTestBench.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <fmt/format.h>

#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/assembly/CarConfigApply.h"

namespace baton {
namespace {

constexpr float kKmh100 = 100.0f / 3.6f;
constexpr float kGravity = 9.81f;

// One headless scene with the test ground and the configured car on it. The ground is
// the same everywhere, so the straight is made endless by moving the car back a whole
// number of ground cells whenever it gets far out: contacts stay precise near the origin
// (Bullet's narrow phase loses precision some kilometres out).
class TestRun {
public:
    explicit TestRun(const CarConfig& config) : loop_(scenes_) {
        scenes_.RegisterScene("CarTest", [&](engine::Scene& scene) {
            engine::BuildFlatGround(scene, "Ground", 200.0f, 2.0f * kWrap, 20.0f);
            car_ = &engine::BuildBoxCar(scene, "Car", glm::vec3(0.0f, 0.9f, 0.0f));
            ApplyToCar(config, *car_);
        });
        scenes_.LoadScene("CarTest");
        loop_.RunFrames(1);
        Drive(0.0f, 0.0f, 0.0f);
        loop_.RunFor(1.0);  // settle on the springs
    }

    engine::VehicleController& Car() { return *car_; }
    void Drive(float throttle, float brake, float steer) {
        car_->SetThrottleInput(throttle);
        car_->SetBrakeInput(brake);
        car_->SetSteerInput(steer);
    }
    void Step() {
        loop_.RunFrames(1);
        Recentre();
    }
    float Speed() const { return car_->Speed(); }
    /// Where the car would be on an endless straight.
    glm::vec3 Position() const { return car_->GetTransform().Position() + glm::vec3(0.0f, 0.0f, travelled_); }
    /// Runs full throttle until `speed` (true) or `maxSeconds` pass.
    bool ReachSpeed(float speed, float maxSeconds, float* seconds = nullptr) {
        Drive(1.0f, 0.0f, 0.0f);
        double start = engine::Time::TimeSeconds();
        bool reached = loop_.RunUntil(
            [&] {
                Recentre();
                return Speed() >= speed;
            },
            maxSeconds);
        if (seconds) *seconds = static_cast<float>(engine::Time::TimeSeconds() - start);
        return reached;
    }

private:
    static constexpr float kWrap = 1000.0f;  // metres, a multiple of the 20 m cells

    void Recentre() {
        glm::vec3 p = car_->GetTransform().Position();
        if (std::abs(p.z) < 0.5f * kWrap) return;
        float shift = p.z > 0.0f ? kWrap : -kWrap;
        car_->CachedRigidbody()->SetPosition(p - glm::vec3(0.0f, 0.0f, shift));
        travelled_ += shift;
    }

    engine::SceneManager scenes_;
    engine::Loop loop_;
    engine::VehicleController* car_ = nullptr;
    float travelled_ = 0.0f;
};

}  // namespace

std::string CarTestFigures::Report() const {
    std::string zero = zeroTo100 ? fmt::format("{:.2f}", *zeroTo100) : std::string("never");
    return fmt::format("top_speed_mps: {:.2f}\nt_0_100_kmh_s: {}\nbrake_100_0_m: {:.2f}\nlateral_g_at_20mps: {:.2f}\n",
                       topSpeed, zero, brake100To0, lateralGAt20);
}

float CarTestBench::TopSpeed(const CarConfig& config, float maxSeconds) {
    TestRun run(config);
    run.Drive(1.0f, 0.0f, 0.0f);
    float top = 0.0f;
    float lastGain = 0.0f;  // seconds since the top speed last rose by 1 cm/s
    float gainAt = 0.0f;
    for (float t = 0.0f; t < maxSeconds && t - lastGain < 3.0f; t += engine::Time::FixedDeltaTime()) {
        run.Step();
        top = std::max(top, run.Speed());
        if (top > gainAt + 0.01f) {
            gainAt = top;
            lastGain = t;
        }
    }
    return top;
}

std::optional<float> CarTestBench::ZeroTo(const CarConfig& config, float speed, float maxSeconds) {
    TestRun run(config);
    float seconds = 0.0f;
    if (!run.ReachSpeed(speed, maxSeconds, &seconds)) return std::nullopt;
    return seconds;
}

float CarTestBench::BrakeDistance(const CarConfig& config, float fromSpeed) {
    TestRun run(config);
    if (!run.ReachSpeed(fromSpeed, 120.0f)) fromSpeed = run.Speed();
    float start = run.Position().z;
    run.Drive(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 60 * 60 && run.Speed() > 0.05f; ++i) run.Step();
    return run.Position().z - start;
}

float CarTestBench::LateralG(const CarConfig& config, float speed) {
    TestRun run(config);
    run.ReachSpeed(speed, 60.0f);
    float sum = 0.0f;
    int samples = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        // A gentle throttle holds the speed, as a driver would: flooring it would break
        // the driven tyres loose and measure a spin instead of the car's grip.
        run.Drive(std::clamp((speed - run.Speed()) * 0.3f, 0.0f, 1.0f), 0.0f, 1.0f);
        run.Step();
        if (i < 60 * 5) continue;  // let the turn settle first
        float yawRate = run.Car().CachedRigidbody()->AngularVelocity().y;
        sum += std::abs(run.Speed() * yawRate) / kGravity;
        ++samples;
    }
    return samples ? sum / static_cast<float>(samples) : 0.0f;
}

CarTestFigures CarTestBench::Run(const CarConfig& config) {
    CarTestFigures f;
    f.topSpeed = TopSpeed(config);
    f.zeroTo100 = ZeroTo(config, kKmh100);
    f.brake100To0 = BrakeDistance(config, kKmh100);
    f.lateralGAt20 = LateralG(config, 20.0f);
    return f;
}

}  // namespace baton
