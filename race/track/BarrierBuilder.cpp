/*
 * Raises walls beside the road for the track's barrier spans. Build chooses the sides, and
 * BuildSide walks the span's road frames, making a ring of four corners at each and joining it to
 * the ring before. Each ring feeds two meshes at once: one with shared vertices for the collider
 * and one of flat coloured quads for drawing.
 */
#include "race/track/BarrierBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "race/track/MeshWriter.h"
#include "race/track/RoadBuilder.h"

namespace baton {

namespace {

constexpr float kBlock = 4.0f;  // metres per coloured block of the wall
const glm::vec4 kRed{0.78f, 0.12f, 0.10f, 1.0f};
const glm::vec4 kWhite{0.90f, 0.90f, 0.88f, 1.0f};

}  // namespace

BarrierBuilder::BarrierBuilder(const RoadFrames& road, const TrackDescription& track) : road_(road), track_(track) {}

void BarrierBuilder::Build(engine::GameObject& parent, const TrackMaterials& materials, int layer) const {
    for (const BarrierSpan& span : track_.barriers) {
        // Each test rules out only the opposite side, so a span for both sides passes both and
        // gets two walls.
        if (span.side != TrackSide::Right) BuildSide(parent, materials, layer, span, -1.0f);
        if (span.side != TrackSide::Left) BuildSide(parent, materials, layer, span, 1.0f);
    }
}

void BarrierBuilder::BuildSide(engine::GameObject& parent, const TrackMaterials& materials, int layer,
                               const BarrierSpan& span, float side) const {
    std::vector<std::size_t> frames = road_.FramesIn(span.span);
    // A single ring has nothing to join to, and leaving here creates no empty object.
    if (frames.size() < 2) return;
    // Four corners per ring: inner foot, inner top, outer top, outer foot.
    MeshWriter solid("BarrierCollision");
    MeshWriter look("Barrier");
    glm::vec3 previous[4];
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const RoadFrame& f = road_.Frames()[frames[k]];
        float inner = f.halfWidth + span.offset, outer = inner + kThickness;
        // Only the feet sink, by 0.6 + 1.5 = 2.1 m.
        glm::vec3 down = glm::vec3(0, -RoadBuilder::kVergeDrop - kFooting, 0);
        glm::vec3 ring[4] = {f.Point(side * inner) + down, f.Point(side * inner, span.height),
                             f.Point(side * outer, span.height), f.Point(side * outer) + down};
        for (const glm::vec3& p : ring) solid.Vertex(p, f.up, glm::vec4(1.0f));
        if (k > 0) {
            // Ring k owns solid's vertices 4k to 4k + 3, so at k = 2 the strips join 4..7 to
            // 8..11.
            auto a = static_cast<std::uint32_t>((k - 1) * 4), b = static_cast<std::uint32_t>(k * 4);
            glm::vec3 facing[3] = {-side * f.right, f.up, side * f.right};
            for (std::uint32_t c = 0; c < 3; ++c) solid.Quad(a + c, b + c, b + c + 1, a + c + 1, facing[c]);
            // Distance picks the colour of the whole segment: 9 m gives block 2, white, and 13 m
            // gives block 3, red.
            glm::vec4 color = static_cast<int>(f.along / kBlock) % 2 ? kRed : kWhite;
            for (int c = 0; c < 3; ++c) look.FlatQuad(previous[c], ring[c], ring[c + 1], previous[c + 1], color);
        }
        std::copy(std::begin(ring), std::end(ring), previous);
    }
    engine::GameObject* wall = parent.GetScene()->CreateObject("Barrier", &parent);
    wall->SetLayer(layer);
    wall->AddComponent<engine::MeshCollider>()->SetMesh(solid.Collision());
    auto* renderer = wall->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(look.Finish());
    renderer->SetSharedMaterial(materials.vertexColored);
}

}  // namespace baton
