#pragma once
/// A race track as plain data: what a designer writes by hand in
/// content/tracks/<MapId>.json (the format is documented in content/tracks/README.md)
/// and what the track builder turns into road, colliders, triggers and scenery.
///
/// Places on the track are given along the centre line: `at` is the distance in
/// metres from the first control point, measured along the smoothed line, and
/// `offset` metres to the right of it (negative: left), so a designer who moves a
/// control point does not have to move every gate and flag with it.
/// World frame: x right, y up, z forward; metres and degrees throughout.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "race/track/StuntSection.h"

namespace baton {

/// One control point of the centre line; the road runs through the points on a smooth curve.
struct TrackControlPoint {
    glm::vec3 position{0.0f};  ///< world metres; y is the height of the road surface
    float width = 12.0f;       ///< full road width at this point, metres (kerbs lie outside it)
    float banking = 0.0f;      ///< degrees; positive lifts the left edge (a bank for a right turn)
};

/// What the road is paved with; drawn with its own material.
enum class RoadSurface { Asphalt = 0, Concrete = 1, Dirt = 2, Cobbles = 3 };

/// Which edge of the road a kerb or barrier runs along, facing the driving direction.
enum class TrackSide { Left = 0, Right = 1, Both = 2 };

/// A stretch of the centre line, metres along it. On a closed track `to` may be
/// smaller than `from`: the stretch then runs over the start of the line.
struct TrackSpan {
    float from = 0.0f;
    float to = 0.0f;
};

struct SurfaceSpan {
    TrackSpan span;
    RoadSurface kind = RoadSurface::Asphalt;
};

struct KerbSpan {
    TrackSpan span;
    TrackSide side = TrackSide::Both;
};

/// A wall beside the road; cars cannot pass it.
struct BarrierSpan {
    TrackSpan span;
    TrackSide side = TrackSide::Both;
    float height = 1.2f;  ///< metres above the road edge
    float offset = 1.5f;  ///< metres outside the road edge
};

/// A place given along the centre line (see the top of this file).
struct TrackPlacement {
    float at = 0.0f;      ///< metres along the centre line
    float offset = 0.0f;  ///< metres to the right of it
    float height = 0.0f;  ///< metres above the road surface there
    float turn = 0.0f;    ///< degrees of yaw from the driving direction, positive turns right
};

/// A start or finish line: a trigger across the road and the node where the
/// next vehicle of a relay appears after crossing it.
struct TrackGate {
    TrackPlacement place;
    float height = 8.0f;  ///< of the trigger volume, metres (tall on airplane maps)
    TrackPlacement spawn;
};

/// Pushes what drives through along the zone's forward axis (the driving direction + turn).
struct PushZoneDescription {
    TrackPlacement place;
    glm::vec3 size{10.0f, 3.0f, 20.0f};  ///< width, height, length, metres
    float force = 10000.0f;
    float rotationSpeed = 90.0f;  ///< degrees per second
    bool applyRotation = true;
};

/// Slows what moves through it.
struct DragZoneDescription {
    TrackPlacement place;
    glm::vec3 size{10.0f, 3.0f, 20.0f};  ///< width, height, length, metres
    float drag = 0.1f;
    float angDrag = 0.0f;
};

/// A flag to collect (a daily chore counts them).
struct FlagDescription {
    TrackPlacement place;
};

/// A rotating arm standing beside (or on) the road, turning about the vertical.
struct PusherDescription {
    TrackPlacement place;         ///< where the pivot stands
    float armLength = 8.0f;       ///< metres from the pivot to the arm's tip
    float rotationSpeed = 90.0f;  ///< degrees per second
    float force = 6.0f;           ///< velocity change given on a hit, m/s
};

/// The ground around the road: a height field following the road near it and
/// the designer's landscape further away.
struct TerrainDescription {
    float size = 1600.0f;      ///< half the edge of the square ground, metres, centred on the origin
    float baseHeight = -1.0f;  ///< ground height far from the road, metres
    glm::vec2 slope{0.0f};     ///< rise of the far ground per metre in x and z
    float minHeight = -50.0f;  ///< the far ground is clamped to these heights
    float maxHeight = 400.0f;
    float hills = 0.0f;                    ///< amplitude of rolling hills, metres
    float hillSize = 250.0f;               ///< their wavelength, metres
    float wallHeight = 0.0f;               ///< height of walls rising beside the road (a canyon), metres
    float wallDistance = 40.0f;            ///< from the centre line to the wall's foot, metres
    float verge = 6.0f;                    ///< shoulder beside the kerbs before the ground blends away, metres
    float snowLine = 10000.0f;             ///< ground above this height is drawn snow-covered, metres
    glm::vec3 color{0.35f, 0.55f, 0.25f};  ///< RGB 0..1
};

struct WaterDescription {
    bool present = false;
    float height = 0.0f;  ///< metres
    glm::vec3 color{0.15f, 0.35f, 0.55f};
};

struct SkyDescription {
    glm::vec3 top{0.33f, 0.55f, 0.85f};      ///< RGB 0..1
    glm::vec3 horizon{0.80f, 0.87f, 0.93f};  ///< RGB 0..1
};

enum class SceneryKind { Tree = 0, Building = 1, Rock = 2 };

/// Scenery scattered along the road by a seeded generator.
struct SceneryScatter {
    SceneryKind kind = SceneryKind::Tree;
    int count = 0;
    unsigned seed = 1;
    float minDistance = 15.0f;  ///< from the road edge, metres
    float maxDistance = 150.0f;
    float minSize = 4.0f;  ///< height of a tree or rock, or of a building, metres
    float maxSize = 10.0f;
    glm::vec3 color{0.2f, 0.45f, 0.2f};
};

/// One piece of scenery placed by hand, standing on the ground.
struct SceneryItem {
    SceneryKind kind = SceneryKind::Building;
    glm::vec2 position{0.0f};  ///< world x and z, metres
    glm::vec3 size{10.0f};     ///< width, height, depth, metres
    float yaw = 0.0f;          ///< degrees
    glm::vec3 color{0.6f, 0.6f, 0.6f};
};

struct TrackDescription {
    std::string mapId;                           ///< the file's name without extension; also the scene's name
    std::string name;                            ///< shown to designers only; players see the map catalogue's name
    bool closed = true;                          ///< the centre line is a loop (its last point joins its first)
    std::vector<TrackControlPoint> centreLine;   ///< at least 4 points
    RoadSurface surface = RoadSurface::Asphalt;  ///< everywhere no span says otherwise
    std::vector<SurfaceSpan> surfaces;
    std::vector<TrackPlacement> spawnPoints;  ///< exactly 8, one per room slot (none on a stunt track)
    /// The start and finish lines exist (a stunt track may leave them out).
    bool hasGates = true;
    TrackGate start;
    TrackGate finish;
    std::vector<TrackPlacement> checkpoints;
    std::vector<PushZoneDescription> pushZones;
    std::vector<DragZoneDescription> dragZones;
    std::vector<FlagDescription> flags;
    std::vector<PusherDescription> pushers;
    std::vector<KerbSpan> kerbs;
    std::vector<BarrierSpan> barriers;
    TerrainDescription terrain;
    WaterDescription water;
    SkyDescription sky;
    std::vector<SceneryScatter> scatter;
    std::vector<SceneryItem> items;
    /// World points an airplane follows after it appears at the finish's spawn node, back
    /// through the start trigger (airplane maps), metres.
    std::vector<glm::vec3> airplaneRoute;
    /// Present on the track of a stunt event.
    std::optional<StuntSection> stunt;
};

/// Number of spawn points a track has: one per room slot.
inline constexpr int kTrackSpawnPoints = 8;

/// Reads a track description. A file that cannot be read, does not parse, or has a
/// missing or wrong field logs an error naming the file and the field
/// ("Track <file>: field 'centreLine[3].width' ...") and gives nothing.
std::optional<TrackDescription> LoadTrackDescription(const std::filesystem::path& file);

/// The same from text; `source` (a file name) names it in the log lines and its stem
/// becomes the map id.
std::optional<TrackDescription> ParseTrackDescription(std::string_view json, std::string_view source);

/// Where the description of a map lives: <contentDir>/tracks/<mapId>.json.
std::filesystem::path TrackDescriptionPath(const std::filesystem::path& contentDir, std::string_view mapId);

}  // namespace baton
