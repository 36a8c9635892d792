/*
 * Builds the ground as a square grid of heights, coloured by steepness and altitude, with an
 * optional flat sheet of water. Height does the central work: it takes the free Landscape, looks
 * up the nearest road frame and blends from just under the road out to the land and any canyon
 * wall. Build samples it once per grid corner and derives normals, colours and the collision mesh
 * from those samples. The search radius set in the constructor must cover the whole blend, because
 * Height treats anything beyond it as open land.
 */
#include "race/track/TerrainBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "race/track/MeshWriter.h"

namespace baton {

namespace {

constexpr float kWallRise = 25.0f;  // metres over which a canyon wall climbs to its height
const glm::vec3 kRock{0.46f, 0.42f, 0.38f};
const glm::vec3 kSand{0.78f, 0.72f, 0.52f};
const glm::vec3 kSnow{0.93f, 0.94f, 0.97f};

// Rolling hills of about -1 .. 1: three octaves of bumps, each turned against the others so
// no ridge lines up across the map.
float Hills(float x, float z, float k) {
    struct Octave {
        float weight, scale, angle, phase;
    };
    constexpr Octave kOctaves[] = {{0.62f, 1.0f, 0.3f, 0.0f}, {0.30f, 2.3f, 1.1f, 1.7f}, {0.08f, 5.1f, 2.0f, 4.1f}};
    float h = 0.0f;
    for (const Octave& o : kOctaves) {
        float c = std::cos(o.angle), s = std::sin(o.angle);
        // The point is turned by the octave's angle and then scaled, so a larger scale gives
        // shorter waves.
        float u = (x * c - z * s) * k * o.scale, v = (x * s + z * c) * k * o.scale;
        h += o.weight * std::sin(u + o.phase) * std::sin(v * 0.83f + o.phase * 0.5f);
    }
    // The weights add up to 1, so the sum stays within -1 .. 1 and usually well inside it. The
    // factor widens the range, with 1.6 as its hard limit.
    return h * 1.6f;
}

float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

TerrainBuilder::TerrainBuilder(const RoadFrames& road, const RoadBuilder& strip, const RoadField& field,
                               const TrackDescription& track)
    : strip_(strip), field_(field), track_(track) {
    float widest = 0.0f;
    for (std::size_t i = 0; i < road.Frames().size(); ++i) widest = std::max(widest, strip.Reach(i));
    // Both the blend and the wall have finished by this distance, measured for the widest part of
    // the road. A smaller radius would leave a step in the ground where the search stops finding a
    // frame.
    radius_ = std::max(widest + kBlend, track.terrain.wallDistance + kWallRise) + 1.0f;
}

float TerrainBuilder::Landscape(float x, float z) const {
    const TerrainDescription& t = track_.terrain;
    float h = t.baseHeight + t.slope.x * x + t.slope.y * z;
    // The largest waves take hillSize metres per cycle along their first axis. The size is used
    // only when there are hills, so flat ground never divides by it.
    if (t.hills > 0.0f) h += t.hills * Hills(x, z, glm::two_pi<float>() / t.hillSize);
    // The limits apply before the wall is added, so walls can rise above maxHeight.
    return std::clamp(h, t.minHeight, t.maxHeight);
}

float TerrainBuilder::Height(float x, float z) const {
    const TerrainDescription& t = track_.terrain;
    float landscape = Landscape(x, z);
    auto near = field_.Nearest(x, z, radius_);
    // No frame in range means blend and wall would both be at 1, which is this sum.
    if (!near) return landscape + t.wallHeight;
    float underRoad = strip_.Ring(near->frame)[0].y + 0.1f;  // a hand below the verge's outer edge
    float flat = strip_.Reach(near->frame);
    // Stays 0 within the strip's reach and becomes 1 a blend width further out. Halfway, 3 m under
    // the road and 11 m of landscape give 7 m.
    float w = Smooth(flat, flat + kBlend, near->distance);
    // Starts at wallDistance and has half its height 12.5 m further out.
    float wall = t.wallHeight * Smooth(t.wallDistance, t.wallDistance + kWallRise, near->distance);
    return underRoad + (landscape - underRoad) * w + wall;
}

glm::vec4 TerrainBuilder::ColorAt(float height, float upness) const {
    glm::vec3 c = track_.terrain.color;
    glm::vec3 rock = glm::mix(c * 0.75f, kRock, 0.45f);  // bare rock, in the ground's own hue
    // Upness is the normal's y, 1 on level ground. Rock begins to show below 0.85 and is complete
    // at 0.6.
    c = glm::mix(c, rock, Smooth(0.85f, 0.6f, upness));
    if (track_.water.present)
        c = glm::mix(kSand, c, Smooth(track_.water.height + 0.5f, track_.water.height + 2.5f, height));
    // Snow comes last so that it covers rock and sand too. It is scaled by upness, so steep faces
    // hold less of it.
    c = glm::mix(c, kSnow, Smooth(track_.terrain.snowLine, track_.terrain.snowLine + 15.0f, height) * upness);
    return glm::vec4(c, 1.0f);
}

void TerrainBuilder::Build(engine::GameObject& parent, const TrackMaterials& materials, int layer) const {
    float size = track_.terrain.size;
    // Rounding up means cells are never larger than kCell; the step is then fitted so the grid
    // ends exactly at the map edge.
    int cells = static_cast<int>(std::ceil(2.0f * size / kCell));
    int n = cells + 1;
    std::vector<float> heights(static_cast<std::size_t>(n) * n);
    auto coord = [&](int i) { return -size + static_cast<float>(i) * (2.0f * size / cells); };
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) heights[iz * n + ix] = Height(coord(ix), coord(iz));
    // Neighbours beyond the border repeat the edge height, so the normals below need no special
    // case.
    auto h = [&](int ix, int iz) { return heights[std::clamp(iz, 0, n - 1) * n + std::clamp(ix, 0, n - 1)]; };

    MeshWriter out("Terrain");
    float step = 2.0f * size / cells;
    for (int iz = 0; iz < n; ++iz) {
        for (int ix = 0; ix < n; ++ix) {
            // The height differences across two cells give the slope. A rise of 1 m per metre
            // along x gives a normal y of 0.707, steep enough for some rock.
            glm::vec3 normal =
                glm::normalize(glm::vec3(h(ix - 1, iz) - h(ix + 1, iz), 2.0f * step, h(ix, iz - 1) - h(ix, iz + 1)));
            out.Vertex({coord(ix), h(ix, iz), coord(iz)}, normal, ColorAt(h(ix, iz), normal.y));
        }
    }
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            // This index relies on the vertices having been written row by row, n to a row.
            // Neighbouring cells share them.
            auto a = static_cast<std::uint32_t>(iz * n + ix);
            out.Quad(a, a + 1, a + 1 + n, a + n, glm::vec3(0, 1, 0));
        }
    }
    engine::GameObject* ground = parent.GetScene()->CreateObject("Terrain", &parent);
    ground->SetLayer(layer);
    auto* collider = ground->AddComponent<engine::MeshCollider>();
    collider->SetSurface(engine::SurfaceKind::Soft);
    collider->SetFriction(0.8f);
    // Collision and drawing come from the same grid, so cars touch the ground where it is seen.
    collider->SetMesh(out.Collision());
    auto* renderer = ground->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(out.Finish());
    renderer->SetSharedMaterial(materials.terrain);

    // Anything added after this return happens only on tracks with water.
    if (!track_.water.present) return;
    MeshWriter water("Water");
    float y = track_.water.height;
    // One sheet spans the whole map and gets no collider; land higher than the water simply rises
    // through it.
    water.FlatQuad({-size, y, -size}, {-size, y, size}, {size, y, size}, {size, y, -size}, glm::vec4(1.0f));
    engine::GameObject* plane = parent.GetScene()->CreateObject("Water", &parent);
    auto* waterRenderer = plane->AddComponent<engine::MeshRenderer>();
    waterRenderer->SetMesh(water.Finish());
    waterRenderer->SetSharedMaterial(materials.water);
}

}  // namespace baton
