/*
 * Reads the stunt section of a track from JSON into plain structs, checking keys and ranges on the
 * way. The readers first name the keys they accept, then fetch required ones with At and the rest
 * with Optional. Most optional fields pass their current value as the fallback, so those defaults
 * live in the struct declarations. ReadStuntSection runs the smaller readers and keeps the event
 * object as text for a later reader.
 */
#include "race/track/StuntSection.h"

#include "race/track/TrackJsonReader.h"

namespace baton {

namespace {

using Reader = TrackJsonReader;

constexpr float kFar = 1600.0f;  // as far from the origin as a track may reach, metres

float Signed(const Reader& r) { return r.Float(-kFar, kFar); }
float Degrees(const Reader& r) { return r.Float(-360.0f, 360.0f); }

glm::vec3 ReadSize(const Reader& r) {
    glm::vec3 s = r.Vec3();
    // One size of zero or less is enough to refuse the whole vector.
    if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f) r.Fail("must have three sizes above zero");
    return s;
}

void ReadEndTrigger(const Reader& r, StuntSection& s) {
    r.ExpectKeys({"position", "size", "yaw"});
    s.endTriggerPosition = r.At("position").Vec3();
    // Without a size in the file, the box keeps the 20 by 20 by 2 m of the declaration.
    s.endTriggerSize = r.Optional("size", s.endTriggerSize, ReadSize);
    s.endTriggerYaw = r.Optional("yaw", 0.0f, Degrees);
}

StuntCameraPlace ReadCameraPlace(const Reader& r) {
    r.ExpectKeys({"position", "lookAt"});
    // The values fill the struct in member order, so position has to stay first.
    return {r.At("position").Vec3(), r.At("lookAt").Vec3()};
}

void ReadCamera(const Reader& r, StuntSection& s) {
    r.ExpectKeys({"followDistance", "pullBackDistance", "pullBackSpeed", "vantage"});
    auto distance = [](const Reader& d) { return d.Float(1.0f, 200.0f); };
    s.followDistance = r.Optional("followDistance", s.followDistance, distance);
    s.pullBackDistance = r.Optional("pullBackDistance", s.pullBackDistance, distance);
    // The lower limit rules out a speed of zero, with which the camera would never pull back.
    s.pullBackSpeed =
        r.Optional("pullBackSpeed", s.pullBackSpeed, [](const Reader& v) { return v.Float(0.001f, 100.0f); });
    // When the key is missing, vantage still holds its default place, so readers must check the
    // flag before using it.
    s.hasVantage = r.Has("vantage");
    if (s.hasVantage) s.vantage = ReadCameraPlace(r.At("vantage"));
}

}  // namespace

StuntPose ReadStuntPose(const Reader& r) {
    r.ExpectKeys({"position", "yaw"});
    return {r.At("position").Vec3(), r.Optional("yaw", 0.0f, Degrees)};
}

StuntBlock ReadStuntBlock(const Reader& r) {
    r.ExpectKeys({"name", "position", "size", "yaw", "pitch", "color"});
    StuntBlock b;
    b.name = r.Optional("name", std::string("Block"), [](const Reader& n) { return n.String(); });
    b.position = r.At("position").Vec3();
    b.size = ReadSize(r.At("size"));
    b.yaw = r.Optional("yaw", 0.0f, Degrees);
    // The limits stop short of vertical, so a block can be steep but never stands on end.
    b.pitch = r.Optional("pitch", 0.0f, [](const Reader& p) { return p.Float(-89.0f, 89.0f); });
    b.color = r.Optional("color", b.color, [](const Reader& c) { return c.Color(); });
    return b;
}

StuntSection ReadStuntSection(const Reader& r) {
    r.ExpectKeys({"spawn", "endTrigger", "rounds", "attempts", "fallHeight", "camera", "blocks", "event"});
    StuntSection s;
    s.spawn = ReadStuntPose(r.At("spawn"));
    ReadEndTrigger(r.At("endTrigger"), s);
    s.rounds = r.Optional("rounds", s.rounds, [](const Reader& n) { return n.Int(1, 20); });
    s.attempts = r.Optional("attempts", s.attempts, [](const Reader& n) { return n.Int(1, 20); });
    s.fallHeight = r.Optional("fallHeight", s.fallHeight, Signed);
    if (r.Has("camera")) ReadCamera(r.At("camera"), s);
    if (r.Has("blocks")) {
        Reader blocks = r.At("blocks");
        // Blocks keep the order of the file, and a missing list leaves the vector empty.
        for (std::size_t i = 0; i < blocks.Size(); ++i) s.blocks.push_back(ReadStuntBlock(blocks.Item(i)));
    }
    // The event is required, but its keys are not checked against a list here, since they differ
    // by kind. The kind is copied out for choosing the builder and also remains in the text.
    Reader event = r.At("event");
    s.eventKind = event.At("kind").String();
    s.eventJson = event.Value().dump();
    return s;
}

}  // namespace baton
