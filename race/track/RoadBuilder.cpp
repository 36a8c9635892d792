/*
 * Lays a ring of seven points across the road at each frame, then joins neighbouring rings into
 * one collision mesh and one render mesh. The constructor fixes the rings and kerb flags, and
 * Build only reads them. Points 0 to 6 run from left verge, kerb edge and lane edge over the
 * centre to the same three on the right, and the writers rely on those numbers. The writers must
 * run in the order lane, kerbs and verges, markings, because each appends its material slots to
 * the same mesh.
 */
#include "race/track/RoadBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "race/track/MeshWriter.h"

namespace baton {

namespace {

constexpr int kLeft = 0, kRight = 1;
constexpr int kEaseRings = 3;
constexpr float kEndApron = 1.0f;  // metres  // a kerb rises over this many rings, so its ends are ramps, not steps
const glm::vec4 kKerbRed{0.80f, 0.10f, 0.08f, 1.0f};
const glm::vec4 kKerbWhite{0.93f, 0.93f, 0.90f, 1.0f};

bool SideMatches(TrackSide side, int which) {
    return side == TrackSide::Both || (side == TrackSide::Left) == (which == kLeft);
}

// Drops the slope so that the verge's width is measured level even on a banked road; v must not be
// vertical.
glm::vec3 Flat(const glm::vec3& v) { return glm::normalize(glm::vec3(v.x, 0.0f, v.z)); }

}  // namespace

RoadBuilder::RoadBuilder(const RoadFrames& road, const TrackDescription& track) : road_(road), track_(track) {
    const auto& frames = road.Frames();
    kerb_.assign(frames.size(), {false, false});
    for (const KerbSpan& k : track.kerbs)
        for (std::size_t i : road.FramesIn(k.span))
            for (int side : {kLeft, kRight}) kerb_[i][side] = kerb_[i][side] || SideMatches(k.side, side);

    // Kerb height at a ring is the share of kerbed rings among itself and three on either side, so
    // the flags must be complete first. The first ring of a long kerb counts 4 of 7 and rises 0.08
    // * 4 / 7, about 0.046 m; three rings earlier it is 1 of 7. Near an open end fewer rings
    // count, but the ring itself always does.
    auto lift = [&](std::size_t i, int side) {
        int n = static_cast<int>(frames.size()), on = 0, total = 0;
        for (int d = -kEaseRings; d <= kEaseRings; ++d) {
            int j = static_cast<int>(i) + d;
            // The second modulo handles negatives: with n = 100, j = -2 becomes 98.
            if (road.Closed()) j = (j % n + n) % n;
            if (j < 0 || j >= n) continue;
            on += kerb_[j][side] ? 1 : 0;
            ++total;
        }
        return kKerbHeight * static_cast<float>(on) / static_cast<float>(total);
    };
    float verge = track.terrain.verge;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const RoadFrame& f = frames[i];
        glm::vec3 left = f.Point(-f.halfWidth), right = f.Point(f.halfWidth);
        // Both verges end at this one height, taken from the lowest lane point, so on a banked
        // road the high side falls further.
        float low = std::min({left.y, right.y, f.centre.y}) - kVergeDrop;
        glm::vec3 kerbLeft = f.Point(-f.halfWidth - kKerbWidth, lift(i, kLeft));
        glm::vec3 kerbRight = f.Point(f.halfWidth + kKerbWidth, lift(i, kRight));
        glm::vec3 vergeLeft = kerbLeft - Flat(f.right) * verge, vergeRight = kerbRight + Flat(f.right) * verge;
        vergeLeft.y = vergeRight.y = low;
        rings_.push_back({vergeLeft, kerbLeft, left, f.centre, right, kerbRight, vergeRight});
    }
    // A loop has no ends to extend. Below, only the rings move and not the frames, so the
    // markings, which are placed from the frames, stop short of the apron.
    if (road.Closed()) return;
    // An open road reaches a little past its first and last centre-line samples, so they lie on it.
    for (glm::vec3& p : rings_.front()) p -= frames.front().forward * kEndApron;
    for (glm::vec3& p : rings_.back()) p += frames.back().forward * kEndApron;
}

float RoadBuilder::Reach(std::size_t i) const {
    return road_.Frames()[i].halfWidth + kKerbWidth + track_.terrain.verge;
}

// A segment has a kerb only if the rings at both its ends do, so five kerbed rings in a row give
// four kerb segments.
bool RoadBuilder::KerbOn(std::size_t segment, int side) const {
    return kerb_[segment][side] && kerb_[Next(segment)][side];
}

RoadSurface RoadBuilder::SurfaceOf(std::size_t segment) const {
    const auto& frames = road_.Frames();
    // Testing the middle of the segment avoids doubt at span edges. It uses the mean segment
    // length: 1000 m over 250 segments is 4 m, so a segment starting at 100 m is tested at 102 m.
    float mid = frames[segment].along + 0.5f * (road_.Length() / static_cast<float>(Segments()));
    RoadSurface kind = track_.surface;
    // The loop does not stop at a match, so where spans overlap the last one listed wins.
    for (const SurfaceSpan& s : track_.surfaces)
        if (road_.InSpan(s.span, road_.Wrap(mid))) kind = s.kind;
    return kind;
}

engine::MeshCollider* RoadBuilder::Build(engine::GameObject& parent, const TrackMaterials& materials, int layer) const {
    engine::GameObject* object = parent.GetScene()->CreateObject("Road", &parent);
    object->SetLayer(layer);

    MeshWriter collision("RoadCollision");
    for (const auto& ring : rings_)
        for (const glm::vec3& p : ring) collision.Vertex(p, glm::vec3(0, 1, 0), glm::vec4(1.0f));
    for (std::size_t s = 0; s < Segments(); ++s) {
        // Vertices were added ring by ring, so point c of ring s has index 7s + c. On a loop the
        // last segment's b is 0, reusing the first ring's vertices.
        auto a = static_cast<std::uint32_t>(s * kColumns), b = static_cast<std::uint32_t>(Next(s) * kColumns);
        glm::vec3 up = road_.Frames()[s].up;
        for (std::uint32_t c = 0; c + 1 < kColumns; ++c) collision.Quad(a + c, b + c, b + c + 1, a + c + 1, up);
    }
    auto* collider = object->AddComponent<engine::MeshCollider>();
    collider->SetMesh(collision.Collision());

    MeshWriter render("Road");
    WriteLane(render);
    WriteKerbsAndVerges(render);
    WriteMarkings(render);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(render.Finish());
    // The order must match the slots: four lane surfaces, kerbs, verges, markings.
    renderer->SetSharedMaterials({materials.road[0], materials.road[1], materials.road[2], materials.road[3],
                                  materials.vertexColored, materials.verge, materials.marking});
    return collider;
}

// Slots 0-3: the lane, one slot per surface kind, on shared ring vertices.
void RoadBuilder::WriteLane(MeshWriter& out) const {
    const auto& frames = road_.Frames();
    // Index of each ring's left lane edge; its centre and right edge follow at + 1 and + 2.
    std::vector<std::uint32_t> first;
    for (std::size_t i = 0; i < rings_.size(); ++i) {
        first.push_back(out.Vertex(rings_[i][2], frames[i].up, glm::vec4(1.0f)));
        out.Vertex(rings_[i][3], frames[i].up, glm::vec4(1.0f));
        out.Vertex(rings_[i][4], frames[i].up, glm::vec4(1.0f));
    }
    // Going kind by kind keeps each slot's faces together. A kind that is not on this track still
    // ends its slot, or the later materials would shift.
    for (int kind = 0; kind < 4; ++kind) {
        for (std::size_t s = 0; s < Segments(); ++s) {
            if (static_cast<int>(SurfaceOf(s)) != kind) continue;
            std::uint32_t a = first[s], b = first[Next(s)];
            for (std::uint32_t c = 0; c < 2; ++c) out.Quad(a + c, b + c, b + c + 1, a + c + 1, frames[s].up);
        }
        out.NextSubMesh();
    }
}

// Slot 4: red and white kerbs; slot 5: verges, and the kerb strip where there is no kerb.
void RoadBuilder::WriteKerbsAndVerges(MeshWriter& out) const {
    struct Strip {
        int inner, outer, side;
    };
    const Strip kerbs[2] = {{2, 1, kLeft}, {4, 5, kRight}};
    for (std::size_t s = 0; s < Segments(); ++s) {
        const auto &a = rings_[s], &b = rings_[Next(s)];
        for (const Strip& k : kerbs)
            if (KerbOn(s, k.side))
                out.FlatQuad(a[k.inner], b[k.inner], b[k.outer], a[k.outer], s % 2 ? kKerbRed : kKerbWhite);
    }
    out.NextSubMesh();
    const Strip verges[2] = {{1, 0, kLeft}, {5, 6, kRight}};
    for (std::size_t s = 0; s < Segments(); ++s) {
        const auto &a = rings_[s], &b = rings_[Next(s)];
        for (const Strip& v : verges) out.FlatQuad(a[v.inner], b[v.inner], b[v.outer], a[v.outer], glm::vec4(1.0f));
        // The exact opposite of the kerb test above, so the strip beside the lane is filled once,
        // by kerb or by verge.
        for (const Strip& k : kerbs)
            if (!KerbOn(s, k.side)) out.FlatQuad(a[k.inner], b[k.inner], b[k.outer], a[k.outer], glm::vec4(1.0f));
    }
    out.NextSubMesh();
}

// Slot 6: edge lines and a dashed centre line, a little above the lane; none on dirt.
void RoadBuilder::WriteMarkings(MeshWriter& out) const {
    constexpr float kLift = 0.03f, kLine = 0.12f, kDash = 4.0f;
    const auto& frames = road_.Frames();
    for (std::size_t s = 0; s < Segments(); ++s) {
        if (SurfaceOf(s) == RoadSurface::Dirt) continue;
        const RoadFrame &a = frames[s], &b = frames[Next(s)];
        auto line = [&](float side) {  // -1 left edge, 0 centre, 1 right edge
            // kLine is half the line's width: with a half width of 5 m the right line covers 4.48
            // to 4.72 m.
            float oa = side * (a.halfWidth - 0.4f), ob = side * (b.halfWidth - 0.4f);
            out.FlatQuad(a.Point(oa - kLine, kLift), b.Point(ob - kLine, kLift), b.Point(ob + kLine, kLift),
                         a.Point(oa + kLine, kLift), glm::vec4(1.0f));
        };
        line(-1.0f);
        line(1.0f);
        // The segment's start decides: 3 m and 9 m give 0 and 2, drawn; 5 m gives 1, a gap.
        if (static_cast<int>(a.along / kDash) % 2 == 0) line(0.0f);
    }
    out.NextSubMesh();
}

}  // namespace baton
