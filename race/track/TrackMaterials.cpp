/*
 * Makes one set of shared materials from fixed colours, plus two taken from the track description:
 * its terrain colour, darkened, for the verge, and its water colour.
 */
#include "race/track/TrackMaterials.h"

namespace baton {

namespace {

std::shared_ptr<engine::Material> Lit(const char* name, const glm::vec4& color, float gloss = 0.1f) {
    auto m = std::make_shared<engine::Material>(name, engine::ShadingModel::Lit, color);
    m->Properties().SetFloat("_Glossiness", gloss);
    return m;
}

std::shared_ptr<engine::Material> SeeThrough(const char* name, const glm::vec4& color) {
    auto m = Lit(name, color, 0.6f);
    m->SetBlend(engine::BlendMode::Transparent);
    return m;
}

}  // namespace

TrackMaterials TrackMaterials::For(const TrackDescription& track) {
    TrackMaterials m;
    // The order must follow the values of RoadSurface, since the array holds one material for
    // each.
    m.road = {Lit("Asphalt", {0.22f, 0.22f, 0.24f, 1}), Lit("Concrete", {0.58f, 0.57f, 0.54f, 1}),
              Lit("Dirt", {0.50f, 0.38f, 0.25f, 1}, 0.0f), Lit("Cobbles", {0.42f, 0.40f, 0.38f, 1}, 0.0f)};
    m.vertexColored = Lit("Scenery", glm::vec4(1.0f), 0.05f);
    glm::vec3 ground = track.terrain.color;
    // Scaling before the alpha is appended keeps the verge opaque: a ground channel of 0.40
    // becomes 0.34 while alpha stays 1.
    m.verge = Lit("Verge", glm::vec4(ground * 0.85f, 1.0f), 0.0f);
    m.marking = Lit("Marking", {0.92f, 0.92f, 0.88f, 1}, 0.2f);
    m.terrain = Lit("Terrain", glm::vec4(1.0f), 0.0f);
    m.water = SeeThrough("Water", glm::vec4(track.water.color, 0.82f));
    m.pushPad = SeeThrough("PushPad", {1.0f, 0.55f, 0.05f, 0.75f});
    m.dragPad = SeeThrough("DragPad", {0.35f, 0.22f, 0.10f, 0.8f});
    return m;
}

}  // namespace baton
