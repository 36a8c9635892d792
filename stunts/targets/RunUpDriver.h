#pragma once
/// RunUpDriver: the scripted driver of a stunt scene. It drives the car down a straight run-up by
/// itself at full throttle, holding the line through `origin` along `heading`, `offset` metres to
/// the right of it, and never brakes or swerves for what lies ahead: the pins and the dart board
/// are what the run is for. Once the session takes the controls away it drives nothing.
#include <optional>

#include <glm/vec3.hpp>

#include "vehicles/input/DrivingInputBase.h"

namespace baton {

class RunUpDriver : public DrivingInputBase {
public:
    /// A point of the run-up's line, world metres.
    glm::vec3 origin{0.0f};
    /// Degrees about world up; 0 runs toward +z, positive turns right.
    float heading = 0.0f;
    /// Metres to the right of the line (negative: left).
    float offset = 0.0f;

    /// Signed metres the car's centre is right of the held line.
    float OffLine(const glm::vec3& position) const;

protected:
    std::optional<Pedals> ReadPedals() const override;
};

}  // namespace baton
