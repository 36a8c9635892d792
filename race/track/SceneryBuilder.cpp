/*
 * Chooses places for trees, buildings and rocks, then draws them as one mesh per kind and gives
 * each piece its own box collider. Scatter proposes random places beside the road and Clear turns
 * down those too near the map edge, the road or the water. Build adds the hand-placed items to the
 * result and sets every piece on the ground height it gets from the terrain. The layout hangs on
 * the sequence of random draws, so adding or moving a draw changes scattered pieces.
 */
#include "race/track/SceneryBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "race/track/MeshWriter.h"

namespace baton {

namespace {

constexpr int kTriesPerPiece = 6;    // a scattered piece that lands on the road or in water is tried again
constexpr float kRoadMargin = 4.0f;  // scenery keeps this far from the verge, metres
const glm::vec3 kTrunk{0.36f, 0.25f, 0.15f};

// Keeps the top 24 bits and divides by 2 to the 24th. A float holds such numbers exactly, so the
// result can be 0 but never rounds up to 1.
float Unit(std::mt19937& rng) { return static_cast<float>(rng() >> 8) / 16777216.0f; }
float Between(std::mt19937& rng, float a, float b) { return a + (b - a) * Unit(rng); }

// A colour a little lighter or darker than the designer's, so a wood is not one flat green.
glm::vec3 Vary(const glm::vec3& c, std::mt19937& rng) {
    return glm::clamp(c * Between(rng, 0.8f, 1.15f), glm::vec3(0.0f), glm::vec3(1.0f));
}

// Footprint radius of a piece, metres.
float Radius(SceneryKind kind, const glm::vec3& size) {
    // A tree is sized by height alone; a quarter of it slightly exceeds the 0.22 crown radius used
    // in WriteTree. Other kinds take half their longer horizontal side, so 10 by 20 m gives 10.
    return kind == SceneryKind::Tree ? size.y * 0.25f : 0.5f * std::max(size.x, size.z);
}

// Every measure comes from the height, and size.x and size.z play no part. A 10 m tree has a lower
// crown radius of 2.2 m and an upper one of about 1.58 m.
void WriteTree(MeshWriter& out, const glm::mat4& at, const glm::vec3& size, const glm::vec3& color) {
    float h = size.y, r = h * 0.22f;
    out.Cylinder(at, h * 0.035f, h * 0.3f, 6, glm::vec4(kTrunk, 1.0f));
    out.Cone(glm::translate(at, {0, h * 0.22f, 0}), r, h * 0.5f, 8, glm::vec4(color, 1.0f));
    out.Cone(glm::translate(at, {0, h * 0.5f, 0}), r * 0.72f, h * 0.5f, 8, glm::vec4(color * 1.1f, 1.0f));
}

void WriteBuilding(MeshWriter& out, const glm::mat4& at, const glm::vec3& size, const glm::vec3& color) {
    glm::vec3 half = size * 0.5f;
    out.Box(glm::translate(at, {0, half.y, 0}), half, glm::vec4(color, 1.0f));
    // The roof slab is 0.6 m thick and centred 0.3 m above the walls, so it rests on their top and
    // overhangs by 0.3 m.
    out.Box(glm::translate(at, {0, size.y + 0.3f, 0}), {half.x + 0.3f, 0.3f, half.z + 0.3f},
            glm::vec4(color * 0.6f, 1.0f));
    // Rows of windows: dark bands a little proud of the walls.
    const glm::vec4 glass{0.16f, 0.20f, 0.26f, 1.0f};
    // A band is drawn only if it ends below the roof. A 10 m building gets bands from 2.0 and 5.5
    // m; the next would end at 10.2 m and is left out.
    for (float y = 2.0f; y + 1.2f < size.y; y += 3.5f)
        out.Box(glm::translate(at, {0, y + 0.6f, 0}), {half.x + 0.05f, 0.6f, half.z + 0.05f}, glass);
}

void WriteRock(MeshWriter& out, const glm::mat4& at, const glm::vec3& size, const glm::vec3& color, unsigned shape) {
    // The centre sits at 0.3 of the height, lower than half, so the rock's underside is buried.
    out.Rock(glm::translate(at, {0, size.y * 0.3f, 0}), size * 0.5f, glm::vec4(color, 1.0f), shape);
}

}  // namespace

SceneryBuilder::SceneryBuilder(const RoadFrames& road, const RoadField& field, const TerrainBuilder& ground,
                               const TrackDescription& track)
    : road_(road), field_(field), ground_(ground), track_(track) {}

bool SceneryBuilder::Clear(const glm::vec2& position, float radius) const {
    // Leaves a strip of 20 m free inside the map edge. The vector's y holds the world z here.
    float bound = track_.terrain.size - 20.0f;
    if (std::abs(position.x) > bound || std::abs(position.y) > bound) return false;
    // The road's half width is unknown until a frame is found, so the search allows 30 m for it.
    // If this radius were smaller than the distance tested below, pieces close to a wide road
    // would pass as clear.
    float keepOff = 2.0f * radius + kRoadMargin + RoadBuilder::kKerbWidth + track_.terrain.verge + 30.0f;
    if (auto near = field_.Nearest(position.x, position.y, keepOff)) {
        float edge = road_.Frames()[near->frame].halfWidth + RoadBuilder::kKerbWidth + track_.terrain.verge;
        if (near->distance < edge + kRoadMargin + radius) return false;
    }
    // Only the centre of the piece is tested, and it must stand more than half a metre above the
    // water.
    return !track_.water.present || ground_.Height(position.x, position.y) > track_.water.height + 0.5f;
}

std::vector<SceneryBuilder::Piece> SceneryBuilder::Scatter(const SceneryScatter& s) const {
    // Each scatter entry has its own generator, so changing one entry leaves the pieces of the
    // others as they were.
    std::mt19937 rng(s.seed);
    std::vector<Piece> pieces;
    const auto& frames = road_.Frames();
    for (int n = 0; n < s.count; ++n) {
        // A piece that fails all its tries is dropped, so fewer than the requested count may come
        // back.
        for (int attempt = 0; attempt < kTriesPerPiece; ++attempt) {
            const RoadFrame& f = frames[rng() % frames.size()];
            float side = rng() % 2 ? 1.0f : -1.0f;
            // The distance runs from the road's edge: a half width of 6 m with limits of 10 and 20
            // m puts the piece 16 to 26 m from the centre line.
            float away = f.halfWidth + Between(rng, s.minDistance, s.maxDistance);
            // The frame's right vector is tilted by banking; flattening and renormalising it keeps
            // the distance horizontal.
            glm::vec3 flat = glm::normalize(glm::vec3(f.right.x, 0.0f, f.right.z));
            glm::vec2 at(f.centre.x + flat.x * side * away, f.centre.z + flat.z * side * away);
            float height = Between(rng, s.minSize, s.maxSize);
            glm::vec3 size =
                s.kind == SceneryKind::Building
                    ? glm::vec3(Between(rng, 8.0f, 22.0f), height, Between(rng, 8.0f, 22.0f))
                    : glm::vec3(height * Between(rng, 0.8f, 1.4f), height, height * Between(rng, 0.8f, 1.3f));
            // Buildings line up with the road: a forward of +x gives 90 degrees. Other kinds are
            // turned at random.
            float yaw = s.kind == SceneryKind::Building ? glm::degrees(std::atan2(f.forward.x, f.forward.z))
                                                        : Between(rng, 0.0f, 360.0f);
            // Shape and colour are drawn before the place is checked, so a rejected try uses up as
            // many numbers as an accepted one.
            unsigned shape = rng();
            glm::vec3 color = Vary(s.color, rng);
            if (!Clear(at, Radius(s.kind, size))) continue;
            pieces.push_back({s.kind, at, size, yaw, color, shape});
            break;
        }
    }
    return pieces;
}

void SceneryBuilder::Build(engine::GameObject& parent, const TrackMaterials& materials, int layer) const {
    std::vector<Piece> pieces;
    for (const SceneryScatter& s : track_.scatter) {
        auto more = Scatter(s);
        pieces.insert(pieces.end(), more.begin(), more.end());
    }
    // Hand-placed items skip Clear and stay where the track puts them, even on the road. They all
    // share one shape number.
    for (const SceneryItem& item : track_.items)
        pieces.push_back({item.kind, item.position, item.size, item.yaw, item.color, 7u});

    engine::Scene& scene = *parent.GetScene();
    engine::GameObject* root = scene.CreateObject("Scenery", &parent);
    // The order must match the values of SceneryKind, because a piece's kind is used as the index.
    std::array<MeshWriter, 3> meshes{MeshWriter("Trees"), MeshWriter("Buildings"), MeshWriter("Rocks")};
    for (const Piece& p : pieces) {
        // Stand on the lowest ground under the footprint, sunk a little so no edge floats.
        float r = Radius(p.kind, p.size);
        float ground = ground_.Height(p.position.x, p.position.y);
        for (glm::vec2 d : {glm::vec2(r, 0), glm::vec2(-r, 0), glm::vec2(0, r), glm::vec2(0, -r)})
            ground = std::min(ground, ground_.Height(p.position.x + d.x, p.position.y + d.y));
        // With the centre at 5.0 m and the lowest side at 4.2 m, the base lies at 3.9 m.
        glm::vec3 base(p.position.x, ground - 0.3f, p.position.y);
        glm::mat4 at = glm::rotate(glm::translate(glm::mat4(1.0f), base), glm::radians(p.yaw), glm::vec3(0, 1, 0));
        MeshWriter& out = meshes[static_cast<int>(p.kind)];
        if (p.kind == SceneryKind::Tree) WriteTree(out, at, p.size, p.color);
        if (p.kind == SceneryKind::Building) WriteBuilding(out, at, p.size, p.color);
        if (p.kind == SceneryKind::Rock) WriteRock(out, at, p.size, p.color, p.shape);

        engine::GameObject* solid = scene.CreateObject("SceneryCollider", root);
        solid->SetLayer(layer);
        // The drawn piece has its position and yaw baked into the merged mesh, so the collider
        // must get the same base and yaw to coincide with it.
        solid->GetTransform().SetPositionAndRotation(base, glm::angleAxis(glm::radians(p.yaw), glm::vec3(0, 1, 0)));
        // A tree's box is as wide as its trunk, twice the 0.035 radius, but as tall as the whole
        // tree. A rock's box is shrunk to 0.7 of its size, as its outline does not fill the
        // corners.
        glm::vec3 box = p.kind == SceneryKind::Tree ? glm::vec3(p.size.y * 0.07f, p.size.y, p.size.y * 0.07f)
                                                    : p.size * (p.kind == SceneryKind::Rock ? 0.7f : 1.0f);
        auto* collider = solid->AddComponent<engine::BoxCollider>();
        collider->SetSize(box);
        // The object's origin is at the foot of the piece, so the box is raised by half its
        // height.
        collider->SetCenter({0, box.y * 0.5f, 0});
    }
    for (MeshWriter& m : meshes) {
        // A kind with no pieces gets no object.
        if (m.Empty()) continue;
        engine::GameObject* o = scene.CreateObject(m.Raw().name, root);
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(m.Finish());
        renderer->SetSharedMaterial(materials.vertexColored);
    }
}

}  // namespace baton
