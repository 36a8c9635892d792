/*
 * Turns the JSON text of a track into a checked TrackDescription, or logs an error and gives
 * nothing. Control runs from loading the file to parsing it, then through small reader functions,
 * one per kind of object, that check fields as they copy them. A problem is thrown as a
 * TrackFieldError carrying the field's path and caught in one place, so the first bad field ends
 * the read. Checks that need the whole description, such as whether a place lies on the centre
 * line, run afterwards against a road sampled from it.
 */
#include "race/track/TrackDescription.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "race/track/RoadFrames.h"
#include "race/track/TrackJsonReader.h"

namespace baton {

namespace {

using Reader = TrackJsonReader;

constexpr float kFar = 5000.0f;  // no track place lies further than this from the origin, metres
// Preset as the height of a spawn place before its fields are read, so a height given in the file
// replaces it.
constexpr float kSpawnHeight = 0.8f;
// Single-precision physics stays exact to well under a millimetre this close to the origin, metres.
constexpr float kWorldBound = 1600.0f;  // a vehicle appears this far above the road and drops onto its wheels

// These three can be called directly or handed to Optional by name. Length refuses negative
// values, Signed allows them, and Positive starts at 0.01 so that a size or distance cannot be
// zero.
float Length(const Reader& r) { return r.Float(0.0f, kFar); }
float Signed(const Reader& r) { return r.Float(-kFar, kFar); }
float Positive(const Reader& r) { return r.Float(0.01f, kFar); }

// The position gets no range check here; CheckBounds limits its x and z once the whole track has
// been read.
TrackControlPoint ReadControlPoint(const Reader& r) {
    r.ExpectKeys({"position", "width", "banking"});
    TrackControlPoint p;
    p.position = r.At("position").Vec3();
    p.width = r.At("width").Float(4.0f, 60.0f);
    p.banking = r.Optional("banking", 0.0f, [](const Reader& b) { return b.Float(-30.0f, 30.0f); });
    return p;
}

// The fallback for height is the value already in p, so a caller that wants another default must
// set it before the call. The caller also checks the keys, because the objects sharing these
// fields differ in what else they allow.
void ReadPlacementFields(const Reader& r, TrackPlacement& p) {
    p.at = Length(r.At("at"));
    p.offset = r.Optional("offset", 0.0f, Signed);
    p.height = r.Optional("height", p.height, Signed);
    p.turn = r.Optional("turn", 0.0f, [](const Reader& t) { return t.Float(-360.0f, 360.0f); });
}

TrackPlacement ReadPlacement(const Reader& r) {
    r.ExpectKeys({"at", "offset", "height", "turn"});
    TrackPlacement p;
    ReadPlacementFields(r, p);
    return p;
}

// A gate's own height key is triggerHeight. Plain height is not in the known list and is refused,
// so place.height stays 0, while the nested spawn object is required and may set its height.
TrackGate ReadGate(const Reader& r) {
    r.ExpectKeys({"at", "offset", "turn", "triggerHeight", "spawn"});
    TrackGate g;
    ReadPlacementFields(r, g.place);
    g.height = r.Optional("triggerHeight", g.height, [](const Reader& h) { return h.Float(1.0f, 300.0f); });
    Reader spawn = r.At("spawn");
    spawn.ExpectKeys({"at", "offset", "height", "turn"});
    g.spawn.height = kSpawnHeight;
    ReadPlacementFields(spawn, g.spawn);
    return g;
}

// Does not insist that from is below to, because on a closed track a span such as 900 to 50 runs
// over the start of the line. Each caller lists from and to among its own known keys.
TrackSpan ReadSpan(const Reader& r) { return {Length(r.At("from")), Length(r.At("to"))}; }

TrackSide ReadSide(const Reader& r) {
    return r.Optional("side", TrackSide::Both, [](const Reader& s) {
        // The cast relies on the names standing in the same order as the enum values: "Right" is
        // at index 1, which is TrackSide::Right. Reordering either one alone would silently swap
        // sides; the other enum readers depend on the same match.
        return static_cast<TrackSide>(s.Choice({"Left", "Right", "Both"}));
    });
}

RoadSurface ReadSurface(const Reader& r) {
    return static_cast<RoadSurface>(r.Choice({"Asphalt", "Concrete", "Dirt", "Cobbles"}));
}

SurfaceSpan ReadSurfaceSpan(const Reader& r) {
    r.ExpectKeys({"from", "to", "kind"});
    return {ReadSpan(r), ReadSurface(r.At("kind"))};
}

KerbSpan ReadKerb(const Reader& r) {
    r.ExpectKeys({"from", "to", "side"});
    return {ReadSpan(r), ReadSide(r)};
}

BarrierSpan ReadBarrier(const Reader& r) {
    r.ExpectKeys({"from", "to", "side", "height", "offset"});
    BarrierSpan b;
    b.span = ReadSpan(r);
    b.side = ReadSide(r);
    b.height = r.Optional("height", b.height, [](const Reader& h) { return h.Float(0.3f, 20.0f); });
    b.offset = r.Optional("offset", b.offset, [](const Reader& o) { return o.Float(0.0f, 50.0f); });
    return b;
}

// The fallbacks passed in are all above zero, so a failure here means the file gave a size, and At
// finds it to put its path in the message.
glm::vec3 ReadSize(const Reader& r, glm::vec3 fallback) {
    glm::vec3 s = r.Optional("size", fallback, [](const Reader& v) { return v.Vec3(); });
    if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f) r.At("size").Fail("must have three sizes above zero");
    return s;
}

// height is not an accepted key here, so the zone's place keeps height 0, level with the road
// surface. Drag zones and pushers work the same way.
PushZoneDescription ReadPushZone(const Reader& r) {
    r.ExpectKeys({"at", "offset", "turn", "size", "force", "rotationSpeed", "applyRotation"});
    PushZoneDescription z;
    ReadPlacementFields(r, z.place);
    z.size = ReadSize(r, z.size);
    z.force = r.At("force").Float(0.0f, 1e7f);
    z.rotationSpeed = r.Optional("rotationSpeed", z.rotationSpeed, Length);
    z.applyRotation = r.Optional("applyRotation", z.applyRotation, [](const Reader& b) { return b.Bool(); });
    return z;
}

DragZoneDescription ReadDragZone(const Reader& r) {
    r.ExpectKeys({"at", "offset", "turn", "size", "drag", "angDrag"});
    DragZoneDescription z;
    ReadPlacementFields(r, z.place);
    z.size = ReadSize(r, z.size);
    z.drag = r.At("drag").Float(0.0f, 100.0f);
    z.angDrag = r.Optional("angDrag", z.angDrag, [](const Reader& a) { return a.Float(0.0f, 100.0f); });
    return z;
}

FlagDescription ReadFlag(const Reader& r) { return {ReadPlacement(r)}; }

PusherDescription ReadPusher(const Reader& r) {
    r.ExpectKeys({"at", "offset", "armLength", "rotationSpeed", "force"});
    PusherDescription p;
    ReadPlacementFields(r, p.place);
    p.armLength = r.At("armLength").Float(1.0f, 40.0f);
    // Signed accepts a negative speed here, which the Length check on a push zone's speed refuses.
    p.rotationSpeed = r.Optional("rotationSpeed", p.rotationSpeed, Signed);
    p.force = r.Optional("force", p.force, [](const Reader& f) { return f.Float(0.0f, 100.0f); });
    return p;
}

// Only color is required; each other field keeps the default from TerrainDescription when the file
// leaves it out.
TerrainDescription ReadTerrain(const Reader& r) {
    r.ExpectKeys({"size", "baseHeight", "slope", "minHeight", "maxHeight", "hills", "hillSize", "wallHeight",
                  "wallDistance", "verge", "snowLine", "color"});
    TerrainDescription t;
    t.size = r.Optional("size", t.size, [](const Reader& s) { return s.Float(200.0f, 2000.0f); });
    t.baseHeight = r.Optional("baseHeight", t.baseHeight, Signed);
    t.slope = r.Optional("slope", t.slope, [](const Reader& s) { return s.Vec2(); });
    t.minHeight = r.Optional("minHeight", t.minHeight, Signed);
    t.maxHeight = r.Optional("maxHeight", t.maxHeight, Signed);
    t.hills = r.Optional("hills", t.hills, Length);
    t.hillSize = r.Optional("hillSize", t.hillSize, [](const Reader& s) { return s.Float(20.0f, 5000.0f); });
    t.wallHeight = r.Optional("wallHeight", t.wallHeight, Length);
    t.wallDistance = r.Optional("wallDistance", t.wallDistance, Positive);
    t.verge = r.Optional("verge", t.verge, [](const Reader& v) { return v.Float(1.0f, 50.0f); });
    t.snowLine = r.Optional("snowLine", t.snowLine, Signed);
    t.color = r.At("color").Color();
    if (t.minHeight > t.maxHeight) r.At("minHeight").Fail("is above maxHeight");
    return t;
}

WaterDescription ReadWater(const Reader& r) {
    r.ExpectKeys({"height", "color"});
    WaterDescription w;
    // Set only here, so a track without a water object keeps the false of the default
    // WaterDescription.
    w.present = true;
    w.height = Signed(r.At("height"));
    w.color = r.Optional("color", w.color, [](const Reader& c) { return c.Color(); });
    return w;
}

SkyDescription ReadSky(const Reader& r) {
    r.ExpectKeys({"top", "horizon"});
    return {r.At("top").Color(), r.At("horizon").Color()};
}

SceneryKind ReadKind(const Reader& r) { return static_cast<SceneryKind>(r.Choice({"Tree", "Building", "Rock"})); }

SceneryScatter ReadScatter(const Reader& r) {
    r.ExpectKeys({"kind", "count", "seed", "minDistance", "maxDistance", "minSize", "maxSize", "color"});
    SceneryScatter s;
    s.kind = ReadKind(r.At("kind"));
    s.count = r.At("count").Int(0, 5000);
    // The range starts at 0, so the cast to unsigned keeps the value. A seed left out becomes 1.
    s.seed = static_cast<unsigned>(r.Optional("seed", 1, [](const Reader& v) { return v.Int(0, 1 << 30); }));
    s.minDistance = r.Optional("minDistance", s.minDistance, Length);
    s.maxDistance = r.Optional("maxDistance", s.maxDistance, Length);
    s.minSize = r.Optional("minSize", s.minSize, Positive);
    s.maxSize = r.Optional("maxSize", s.maxSize, Positive);
    s.color = r.At("color").Color();
    // Compared after defaults are filled in, so a minDistance of 200 given alone is refused
    // against the default maxDistance of 150.
    if (s.minDistance > s.maxDistance) r.At("minDistance").Fail("is above maxDistance");
    if (s.minSize > s.maxSize) r.At("minSize").Fail("is above maxSize");
    return s;
}

SceneryItem ReadItem(const Reader& r) {
    r.ExpectKeys({"kind", "position", "size", "yaw", "color"});
    SceneryItem i;
    i.kind = ReadKind(r.At("kind"));
    i.position = r.At("position").Vec2();
    i.size = ReadSize(r, i.size);
    i.yaw = r.Optional("yaw", 0.0f, Signed);
    i.color = r.At("color").Color();
    return i;
}

// A missing list is the same as an empty one, so a caller that needs entries must check the size
// itself. A value that is present but not an array fails in Size.
template <class T, class F>
std::vector<T> ReadList(const Reader& parent, std::string_view key, F read) {
    std::vector<T> list;
    if (!parent.Has(key)) return list;
    Reader r = parent.At(key);
    for (std::size_t i = 0; i < r.Size(); ++i) list.push_back(read(r.Item(i)));
    return list;
}

std::vector<TrackPlacement> ReadSpawnPoints(const Reader& r) {
    auto spawns = ReadList<TrackPlacement>(r, "spawnPoints", [](const Reader& p) {
        p.ExpectKeys({"at", "offset", "height", "turn"});
        TrackPlacement place;
        place.height = kSpawnHeight;
        ReadPlacementFields(p, place);
        return place;
    });
    // A missing list arrives here with size 0, and At then reports the field as missing instead of
    // miscounted.
    if (spawns.size() != kTrackSpawnPoints)
        r.At("spawnPoints").Fail("must list exactly " + std::to_string(kTrackSpawnPoints) + " spawn points");
    return spawns;
}

// Places are given along the centre line, so each must lie on it.
void CheckAlong(const RoadFrames& road, const std::string& field, float at) {
    // Only the upper end needs checking, since every at was read through Length and cannot be
    // negative. A place exactly at the end of the line is accepted.
    if (at <= road.Length()) return;
    throw TrackFieldError(field,
                          fmt::format("is {:.1f} m but the centre line is only {:.1f} m long", at, road.Length()));
}

// placeOf picks the placement out of an item, so plain placements and objects that contain one
// share this loop. The third flag is reported as flags[2].at.
template <class T, class F>
void CheckAlongAll(const RoadFrames& road, std::string_view list, const std::vector<T>& items, F placeOf) {
    for (std::size_t i = 0; i < items.size(); ++i)
        CheckAlong(road, fmt::format("{}[{}].at", list, i), placeOf(items[i]).at);
}

void CheckBound(const std::string& field, const glm::vec3& p) {
    // The limit is a square, not a circle: x and z are tested separately, so (1600, 1600) passes
    // and (1601, 0) does not. Height is not limited here.
    if (std::abs(p.x) <= kWorldBound && std::abs(p.z) <= kWorldBound) return;
    throw TrackFieldError(field,
                          fmt::format("lies outside {:.0f} m of the origin; keep the track closer", kWorldBound));
}

// Control points and route points are world positions, unlike gates and zones, which are measured
// from the centre line.
void CheckBounds(const TrackDescription& t) {
    for (std::size_t i = 0; i < t.centreLine.size(); ++i)
        CheckBound(fmt::format("centreLine[{}].position", i), t.centreLine[i].position);
    for (std::size_t i = 0; i < t.airplaneRoute.size(); ++i)
        CheckBound(fmt::format("airplaneRoute[{}]", i), t.airplaneRoute[i]);
}

void CheckPlacements(const TrackDescription& t, const RoadFrames& road) {
    auto self = [](const TrackPlacement& p) { return p; };
    auto place = [](const auto& o) { return o.place; };
    CheckAlongAll(road, "spawnPoints", t.spawnPoints, self);
    // Without gates, start and finish hold only defaults that nobody wrote, so there is nothing to
    // check.
    if (t.hasGates) {
        CheckAlong(road, "start.at", t.start.place.at);
        CheckAlong(road, "start.spawn.at", t.start.spawn.at);
        CheckAlong(road, "finish.at", t.finish.place.at);
        CheckAlong(road, "finish.spawn.at", t.finish.spawn.at);
    }
    CheckAlongAll(road, "checkpoints", t.checkpoints, self);
    CheckAlongAll(road, "pushZones", t.pushZones, place);
    CheckAlongAll(road, "dragZones", t.dragZones, place);
    CheckAlongAll(road, "flags", t.flags, place);
    CheckAlongAll(road, "pushers", t.pushers, place);
}

// Fields read through At must be present; lists read through ReadList may be left out unless a
// size check follows.
TrackDescription ReadTrack(const Reader& r) {
    r.ExpectKeys({"name",    "closed", "surface",       "centreLine", "surfaces",  "spawnPoints",
                  "start",   "finish", "checkpoints",   "pushZones",  "dragZones", "flags",
                  "pushers", "kerbs",  "barriers",      "terrain",    "water",     "sky",
                  "scatter", "items",  "airplaneRoute", "stunt"});
    TrackDescription t;
    t.name = r.At("name").String();
    t.closed = r.At("closed").Bool();
    t.surface = r.Optional("surface", t.surface, ReadSurface);
    t.centreLine = ReadList<TrackControlPoint>(r, "centreLine", ReadControlPoint);
    if (t.centreLine.size() < 4) r.At("centreLine").Fail("must have at least 4 control points");
    t.surfaces = ReadList<SurfaceSpan>(r, "surfaces", ReadSurfaceSpan);
    // A stunt track is driven by one car from its own spawn and has no laps to count.
    if (r.Has("stunt")) t.stunt = ReadStuntSection(r.At("stunt"));
    // A stunt track may omit its spawn points, but if it lists them the count must still be
    // exactly eight.
    if (!t.stunt || r.Has("spawnPoints")) t.spawnPoints = ReadSpawnPoints(r);
    // Gates come as a pair: a stunt track that gives only a start is refused, because finish is
    // then read as a required field.
    t.hasGates = !t.stunt || r.Has("start") || r.Has("finish");
    if (t.hasGates) {
        t.start = ReadGate(r.At("start"));
        t.finish = ReadGate(r.At("finish"));
    }
    t.checkpoints = ReadList<TrackPlacement>(r, "checkpoints", ReadPlacement);
    t.pushZones = ReadList<PushZoneDescription>(r, "pushZones", ReadPushZone);
    t.dragZones = ReadList<DragZoneDescription>(r, "dragZones", ReadDragZone);
    t.flags = ReadList<FlagDescription>(r, "flags", ReadFlag);
    t.pushers = ReadList<PusherDescription>(r, "pushers", ReadPusher);
    t.kerbs = ReadList<KerbSpan>(r, "kerbs", ReadKerb);
    t.barriers = ReadList<BarrierSpan>(r, "barriers", ReadBarrier);
    t.terrain = ReadTerrain(r.At("terrain"));
    t.water = r.Optional("water", WaterDescription{}, ReadWater);
    t.sky = ReadSky(r.At("sky"));
    t.scatter = ReadList<SceneryScatter>(r, "scatter", ReadScatter);
    t.items = ReadList<SceneryItem>(r, "items", ReadItem);
    t.airplaneRoute = ReadList<glm::vec3>(r, "airplaneRoute", [](const Reader& p) { return p.Vec3(); });
    // An empty list means the map has no airplane route, so only a single point is an error.
    if (t.airplaneRoute.size() == 1) r.At("airplaneRoute").Fail("needs at least two points");
    return t;
}

}  // namespace

// The road sampled here serves the checks alone and is then dropped; the caller gets just the
// description.
std::optional<TrackDescription> ParseTrackDescription(std::string_view json, std::string_view source) {
    // The false turns off parse exceptions, so bad syntax gives a discarded value to test instead
    // of a throw.
    nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded()) {
        engine::log::Error("Track {}: not valid JSON", source);
        return std::nullopt;
    }
    try {
        Reader root(document, "");
        TrackDescription track = ReadTrack(root);
        CheckBounds(track);
        std::optional<RoadFrames> road = RoadFrames::Sample(track.centreLine, track.closed);
        // Fail throws, so road holds a value from here on.
        if (!road) root.At("centreLine").Fail("does not make a road (points too close together or too short)");
        CheckPlacements(track, *road);
        // A source of "content/tracks/Harbor.json" gives the map id "Harbor".
        track.mapId = std::filesystem::path(source).stem().string();
        return track;
    } catch (const TrackFieldError& e) {
        // Only TrackFieldError becomes a log line; another exception type would leave this
        // function, so readers should report problems through Fail. The path is empty when the
        // document itself is at fault, for example an array at the top level.
        engine::log::Error("Track {}: field '{}' {}", source, e.Field().empty() ? "(root)" : e.Field(), e.what());
        return std::nullopt;
    }
}

// The full path is passed on as the source, so it names the file in the log lines and supplies the
// map id. An empty file is opened normally and then refused as invalid JSON.
std::optional<TrackDescription> LoadTrackDescription(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::log::Error("Track {}: cannot read the file", file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseTrackDescription(text.str(), file.string());
}

// The counterpart of the stem taken in ParseTrackDescription: "Harbor" gives tracks/Harbor.json,
// which yields "Harbor" again when loaded. Nothing here checks that the file exists.
std::filesystem::path TrackDescriptionPath(const std::filesystem::path& contentDir, std::string_view mapId) {
    return contentDir / "tracks" / (std::string(mapId) + ".json");
}

}  // namespace baton
