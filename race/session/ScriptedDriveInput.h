#pragma once
/// A driving input that follows the track instead of the player's fingers, for test clients
/// and bots (baton --drive): a car steers toward a point a little ahead on the centre line, in
/// whichever direction it faces along it, at a speed the coming bends allow, and backs out of
/// whatever holds it up (a barrier, another car) when it has made no headway for a while; an
/// airplane flies along the airplane route at the route's height. It drives whatever vehicle
/// the race session gives it, through the same forward/reverse rule as the player's inputs.
///
/// Metres and seconds; the grip and braking are what the driver dares, not what the car can.
#include <optional>

#include "race/track/TrackPath.h"
#include "vehicles/input/DrivingInputBase.h"

namespace baton {

class ScriptedDriveInput : public DrivingInputBase {
public:
    TrackPath centreLine;
    TrackPath airplaneRoute;
    /// Lateral acceleration dared in bends, m/s².
    float grip = 7.0f;
    /// Deceleration planned with before a bend, m/s².
    float braking = 6.0f;
    /// Seconds without headway after which a car backs up, and for how long it does.
    float stuckSeconds = 4.0f;
    float backUpSeconds = 2.0f;

protected:
    std::optional<Pedals> ReadPedals() const override;

private:
    /// Where the driver is along `path` and which way it goes, for a new vehicle or an old one.
    void Follow(const TrackPath& path, const glm::vec3& position, const glm::vec3& forward) const;
    Pedals DriveCar(const glm::vec3& position, const glm::vec3& forward, float speed) const;
    /// Whether the car should back up now (it has been held up), judged by its headway.
    bool BackingUp(double now) const;
    Pedals FlyPlane(const glm::vec3& position, const glm::vec3& forward) const;
    float AllowedSpeed() const;

    mutable const IVehicle* following = nullptr;
    mutable float along = 0.0f;
    mutable float direction = 1.0f;
    mutable float headwayAlong = 0.0f;
    mutable double headwaySince = 0.0;
    mutable double backUpUntil = -1.0;
};

}  // namespace baton
