/*
 * Turns the event's JSON into a start platform object, an optional landing field with distance
 * marks, and the controller that scores against them. Field and marks are placed from the same
 * pose that the controller measures from, so a mark's distance agrees with the score of a car
 * landing on it. The controller receives the same ground layer that the field is built on, which
 * lets the landing sensor recognise it.
 */
#include "stunts/longjump/LongJumpEventBuilder.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "race/track/StuntSection.h"
#include "race/track/TrackJsonReader.h"
#include "stunts/longjump/LongJumpController.h"
#include "stunts/session/StuntBlockBuilder.h"

namespace baton {

namespace {

using Reader = TrackJsonReader;

constexpr float kFieldDepth = 1.0f;  // metres of landing field below its surface
constexpr float kMarkLift = 0.04f;   // a mark's top stands this far above the field, metres
constexpr int kLongMarkEvery = 5;    // every fifth mark is drawn wider
const glm::vec3 kFieldColor{0.30f, 0.55f, 0.25f};
const glm::vec3 kMarkColor{0.95f, 0.95f, 0.92f};

struct LandingField {
    float from = 0.0f;  ///< metres ahead of the platform where the field begins
    float length = 200.0f;
    float width = 40.0f;
    float height = 0.0f;  ///< world height of its surface
    float markEvery = 10.0f;
};

// Keys left out keep the defaults of LandingField, and the two numbers given to Float are the
// range for each value. markEvery starts at 1, which keeps the division and the mark loop in
// BuildLandingField away from zero.
LandingField ReadLanding(const Reader& r) {
    r.ExpectKeys({"from", "length", "width", "height", "markEvery"});
    LandingField f;
    f.from = r.Optional("from", f.from, [](const Reader& v) { return v.Float(-100.0f, 1000.0f); });
    f.length = r.Optional("length", f.length, [](const Reader& v) { return v.Float(1.0f, 2000.0f); });
    f.width = r.Optional("width", f.width, [](const Reader& v) { return v.Float(1.0f, 500.0f); });
    f.height = r.Optional("height", f.height, [](const Reader& v) { return v.Float(-500.0f, 500.0f); });
    f.markEvery = r.Optional("markEvery", f.markEvery, [](const Reader& v) { return v.Float(1.0f, 500.0f); });
    return f;
}

// A flat piece of the field `ahead` metres in front of the platform, `size` wide, high and long.
StuntBlock FieldPiece(const StuntPose& platform, const std::string& name, float ahead, float top, const glm::vec3& size,
                      const glm::vec3& color) {
    // Only the yaw is used, so forward is level and the pieces lie flat: yaw 0 gives +z, yaw 90
    // gives +x.
    const glm::vec3 forward = StuntBlockBuilder::RotationOf(platform.yaw) * glm::vec3(0.0f, 0.0f, 1.0f);
    StuntBlock piece;
    piece.name = name;
    // The position is the box's centre, hence half the height below top. The platform's own height
    // plays no part; with top 0 and a 1 m deep field the centre lies at -0.5.
    piece.position = glm::vec3(platform.position.x, top - size.y * 0.5f, platform.position.z) + forward * ahead;
    piece.size = size;
    piece.yaw = platform.yaw;
    piece.color = color;
    return piece;
}

void BuildLandingField(const StuntEventContext& context, const StuntPose& platform, const LandingField& f) {
    const StuntBlockBuilder blocks;
    const glm::vec3 fieldSize{f.width, kFieldDepth, f.length};
    blocks.Build(context.root,
                 FieldPiece(platform, "LandingField", f.from + f.length * 0.5f, f.height, fieldSize, kFieldColor),
                 context.groundLayer);
    // Marks are counted from the platform, not from the field's near edge: with from 25 and
    // markEvery 10 the first is number 3, at 30 m.
    const int first = static_cast<int>(std::ceil(f.from / f.markEvery));
    // Starting at 1 or later leaves out marks at or behind the platform. With the defaults i runs
    // from 1 to 20, at 10 to 200 m, and numbers 5, 10, 15 and 20 are the wide ones.
    for (int i = std::max(first, 1); i * f.markEvery <= f.from + f.length; ++i) {
        const float width = i % kLongMarkEvery == 0 ? 0.8f : 0.3f;
        // Not solid, so the marks add no bumps to the ground. Each is 0.02 m thick with its top
        // 0.04 m up, which leaves a 0.02 m gap that keeps its faces from coinciding with the
        // field's.
        blocks.Build(context.root,
                     FieldPiece(platform, "Mark" + std::to_string(i), i * f.markEvery, f.height + kMarkLift,
                                {f.width, 0.02f, width}, kMarkColor),
                     context.groundLayer, false);
    }
}

}  // namespace

StuntPointsController* LongJumpEventBuilder::Build(const StuntEventContext& context, const Reader& event) {
    event.ExpectKeys({"kind", "platformStart", "landing"});
    const StuntPose platform = ReadStuntPose(event.At("platformStart"));
    if (event.Has("landing")) BuildLandingField(context, platform, ReadLanding(event.At("landing")));

    engine::GameObject* start = context.scene.CreateObject("PlatformStart", &context.root);
    start->GetTransform().SetPositionAndRotation(platform.position, StuntBlockBuilder::RotationOf(platform.yaw));
    auto* rules = context.rules.AddComponent<LongJumpController>();
    rules->platformStartTr = start;
    rules->floorLayer = context.groundLayer;
    return rules;
}

}  // namespace baton
