#pragma once
/// The stunt part of a track file: what turns a track into a stunt event's scene (the optional
/// "stunt" section of content/tracks/<MapId>.json, documented in content/tracks/README.md).
/// A track with this section needs neither spawn points nor start and finish lines.
///
/// Everything here is given in world coordinates (x right, y up, z forward; metres, degrees):
/// a stunt scene is a short, hand-placed layout rather than a lap along a centre line.
/// The "event" object is kept as text and read by the event's own scene builder, which knows
/// its fields; its kind ("LongJump", "Bowling", "Darts") picks the builder.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace baton {

class TrackJsonReader;

/// A world pose: a position and a heading.
struct StuntPose {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;  ///< degrees about world up; 0 faces +z, positive turns right
};

/// A solid box of the layout (a ramp, a lane, a landing field), static, drawn in `color`.
struct StuntBlock {
    std::string name;
    glm::vec3 position{0.0f};  ///< centre of the box
    glm::vec3 size{1.0f};      ///< width, height, length
    float yaw = 0.0f;          ///< degrees, as StuntPose
    float pitch = 0.0f;        ///< degrees; positive lifts the far (+z) end
    glm::vec3 color{0.6f, 0.6f, 0.6f};
};

/// A camera place: where it stands and what it looks at.
struct StuntCameraPlace {
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f, 0.0f, 1.0f};
};

struct StuntSection {
    /// Where the car appears (it is raised 0.4 m above it).
    StuntPose spawn;
    /// The run-up's end: a trigger box whose crossing takes the controls away.
    glm::vec3 endTriggerPosition{0.0f};
    glm::vec3 endTriggerSize{20.0f, 20.0f, 2.0f};
    float endTriggerYaw = 0.0f;
    int rounds = 3;
    int attempts = 2;
    /// A car whose root drops below this height has left the scene.
    float fallHeight = -30.0f;
    /// Follow camera: distance during the run-up and after the pull-back, metres.
    float followDistance = 6.0f;
    float pullBackDistance = 25.0f;
    /// Share of the pull-back covered per second.
    float pullBackSpeed = 0.05f;
    /// The vantage point a scripted camera glides to, when the event uses one.
    bool hasVantage = false;
    StuntCameraPlace vantage;
    std::vector<StuntBlock> blocks;
    /// "LongJump", "Bowling" or "Darts".
    std::string eventKind;
    /// The whole "event" object as JSON text (with its "kind").
    std::string eventJson;
};

/// Reads the "stunt" section; throws TrackFieldError naming the bad field.
StuntSection ReadStuntSection(const TrackJsonReader& r);
/// Reads a pose {"position": [x, y, z], "yaw"}.
StuntPose ReadStuntPose(const TrackJsonReader& r);
/// Reads a block {"name", "position", "size", "yaw", "pitch", "color"}.
StuntBlock ReadStuntBlock(const TrackJsonReader& r);

}  // namespace baton
