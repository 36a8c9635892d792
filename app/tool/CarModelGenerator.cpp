/*
 * Builds car, wheel and aeroplane models in code from boxes, tapered boxes and cylinders. For a
 * car, SuspensionSag gives the spring travel at rest, ShapeForCar takes it with the id and index
 * and chooses the dimensions, and GenerateCar turns those into nodes and meshes. The same input
 * gives the same model, since the variation comes from a hash of the id and from the index. Each
 * mesh carries the whole palette, and a shape picks its material by slot number. +z is forward,
 * and wheels stand on y = 0.
 */
#include "app/tool/CarModelGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/tool/ShapeBuilder.h"
#include "data/CarConfig.h"
#include "platform/assets/ModelAsset.h"
#include "platform/vehicle/WheelSim.h"

namespace baton {

namespace {

using engine::BlendMode;
using engine::Material;
using engine::ModelAsset;
using engine::ModelNode;
using engine::ShadingModel;
using glm::vec3;
using MaterialPtr = std::shared_ptr<Material>;

MaterialPtr MakeMaterial(const std::string& name, ShadingModel s, const glm::vec4& color, float gloss) {
    auto m = std::make_shared<Material>(name, s, color);
    m->Properties().SetFloat("_Glossiness", gloss);
    return m;
}

MaterialPtr Emissive(const std::string& name, const glm::vec3& color) {
    auto m = MakeMaterial(name, ShadingModel::Lit, glm::vec4(color, 1.0f), 0.8f);
    m->Properties().SetVector("_Emission", glm::vec4(color * 0.6f, 0.0f));
    return m;
}

// Hue in turns, saturation and value 0..1 to RGB.
glm::vec3 HsvToRgb(float h, float s, float v) {
    // Each channel is a triangle wave over the hue, a third of a turn apart. For h = 0, k is (3,
    // 1, 1), which clamps to pure red; s = 0.75 and v = 0.85 then give about (0.85, 0.21, 0.21).
    glm::vec3 k = glm::abs(glm::fract(glm::vec3(h) + glm::vec3(1.0f, 2.0f / 3.0f, 1.0f / 3.0f)) * 6.0f - 3.0f);
    return v * glm::mix(glm::vec3(1.0f), glm::clamp(k - 1.0f, 0.0f, 1.0f), s);
}

// The shared palette of one car model; index = material slot of its meshes.
struct Palette {
    // The order has to match the list given to `mats`, because shapes refer to materials by these
    // numbers. Count is the number of slots each ShapeBuilder is made with.
    enum Slot { Paint = 0, Trim, Glass, Chrome, Head, Tail, Count };
    std::vector<MaterialPtr> mats;
    explicit Palette(float hue) {
        glm::vec3 paint = HsvToRgb(hue, 0.75f, 0.85f);
        auto glass = MakeMaterial("Glass", ShadingModel::Lit, glm::vec4(0.12f, 0.18f, 0.25f, 0.75f), 0.95f);
        glass->SetBlend(BlendMode::Transparent);
        mats = {MakeMaterial("Paint", ShadingModel::CarPaint, glm::vec4(paint, 1.0f), 0.7f),
                MakeMaterial("Trim", ShadingModel::Lit, glm::vec4(0.08f, 0.08f, 0.09f, 1.0f), 0.2f),
                glass,
                MakeMaterial("Chrome", ShadingModel::Lit, glm::vec4(0.78f, 0.79f, 0.82f, 1.0f), 0.95f),
                Emissive("HeadLight", glm::vec3(1.0f, 0.96f, 0.82f)),
                Emissive("TailLight", glm::vec3(0.85f, 0.05f, 0.05f))};
    }
};

// FNV-1a: the same shapes from the same id on every platform.
size_t StableHash(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return static_cast<size_t>(h);
}

// Gives 0 to 1 with both ends included, as a remainder of 999 yields exactly 1. Each salt shifts
// the hash by 5 more bits; a salt used twice gives the same number twice.
float Unit(size_t hash, int salt) { return static_cast<float>((hash >> (salt * 5)) % 1000) / 999.0f; }

struct ModelWriter {
    ModelAsset& model;
    const Palette& palette;

    // A parent has to be added before its children, as `parent` is an index into the nodes already
    // there; a negative one makes a root. Meshes and their material lists grow together, so one
    // index serves both.
    int AddNode(const std::string& name, const vec3& pos, int parent, std::shared_ptr<engine::Mesh> mesh = nullptr) {
        ModelNode n;
        n.name = name;
        n.translation = pos;
        if (mesh) {
            n.mesh = static_cast<int>(model.meshes.size());
            model.meshes.push_back(std::move(mesh));
            model.meshMaterials.push_back(palette.mats);
        }
        model.nodes.push_back(std::move(n));
        int index = static_cast<int>(model.nodes.size()) - 1;
        if (parent >= 0) {
            model.nodes[parent].children.push_back(index);
        } else {
            model.roots.push_back(index);
        }
        return index;
    }
    // Calls `build` before returning, so the lambdas may capture locals by reference. The node
    // sits at the origin, so part coordinates are those of the whole model.
    void AddPart(const std::string& name, int parent, const std::function<void(ShapeBuilder&)>& build) {
        ShapeBuilder b(Palette::Count);
        build(b);
        AddNode(name, vec3(0.0f), parent, b.Build(name));
    }
};

// Per car, the body extents used by all parts.
struct Frame {
    float hw, hl, y0, y1;  // half width, half length, body bottom and top
    float cabinY1, cabinZ0, cabinZ1;
};

void BuildBody(const CarShape& s, const Frame& f, ShapeBuilder& b) {
    float midY = (f.y0 + f.y1) * 0.5f, hh = (f.y1 - f.y0) * 0.5f;
    b.Tapered(vec3(0, midY, 0), vec3(f.hw, hh, f.hl), glm::vec2(0.06f, 0.12f), 0.0f, Palette::Paint);
    b.Box(vec3(0, f.y0 + 0.03f, 0), vec3(f.hw - 0.1f, 0.05f, f.hl - 0.25f), Palette::Trim);
    float cz = (f.cabinZ0 + f.cabinZ1) * 0.5f, chl = (f.cabinZ1 - f.cabinZ0) * 0.5f;
    float ch = (f.cabinY1 - f.y1) * 0.5f;
    glm::vec2 shrink(0.16f, s.style == 3 ? 0.1f : 0.32f);
    // Glass band first, then the roof above it so the roof reads as painted.
    b.Tapered(vec3(0, f.y1 + ch * 0.85f, cz), vec3(f.hw - 0.1f, ch * 0.85f, chl), shrink, -0.05f, Palette::Glass);
    // The centre lies one half height below cabinY1, so the roof's top lands exactly there. For a
    // cabin 0.5 high the glass ends 0.425 above the body and the roof begins at 0.42, an overlap
    // of 5 mm.
    b.Tapered(vec3(0, f.cabinY1 - 0.04f, cz - 0.05f), vec3(f.hw - 0.1f - shrink.x, 0.04f, chl - shrink.y),
              glm::vec2(0.02f), 0.0f, Palette::Paint);
    if (s.style == 4) {  // pickup bed walls behind the cabin
        // The bed lies between the tail and the cabin's rear end. With hl = 2.15 and cabinZ0 =
        // -0.25, bedZ is -1.2 and bedHl 0.9, so the side walls span -2.1 to -0.3.
        float bedZ = (f.cabinZ0 - f.hl) * 0.5f, bedHl = (f.cabinZ0 + f.hl) * 0.5f - 0.05f;
        for (float side : {-1.0f, 1.0f})
            b.Box(vec3(side * (f.hw - 0.05f), f.y1 + 0.12f, bedZ), vec3(0.05f, 0.12f, bedHl), Palette::Paint);
        b.Box(vec3(0, f.y1 + 0.12f, -f.hl + 0.05f), vec3(f.hw - 0.05f, 0.12f, 0.05f), Palette::Paint);
    }
}

// `kind` is the number that also indexes kPartKinds in GenerateCar, so the cases and that table
// must keep one order. `v` runs from 0 to 2; higher variants often enlarge a part or add pieces.
void BuildPart(int kind, int v, const CarShape& s, const Frame& f, ShapeBuilder& b) {
    float fv = static_cast<float>(v);
    switch (kind) {
        case 0:  // front bumper
            b.Box(vec3(0, f.y0 + 0.12f, f.hl + 0.05f + 0.03f * fv),
                  vec3(f.hw - 0.02f, 0.1f + 0.02f * fv, 0.08f + 0.03f * fv), v % 2 ? Palette::Trim : Palette::Paint);
            if (v >= 1)
                b.Box(vec3(0, f.y0 + 0.03f, f.hl + 0.12f + 0.04f * fv), vec3(f.hw - 0.15f, 0.025f, 0.06f),
                      Palette::Trim);
            break;
        case 1:  // rear bumper
            b.Box(vec3(0, f.y0 + 0.13f, -f.hl - 0.05f - 0.03f * fv), vec3(f.hw - 0.02f, 0.11f, 0.07f + 0.03f * fv),
                  v % 2 ? Palette::Trim : Palette::Paint);
            if (v >= 1)
                b.Box(vec3(0, f.y0 + 0.03f, -f.hl - 0.1f - 0.03f * fv), vec3(f.hw - 0.3f, 0.03f, 0.05f), Palette::Trim);
            break;
        case 2:  // side skirts
            // The half length stops 5 cm short of the tyres: a wheel base of 2.6 and a radius of
            // 0.35 give 0.9, while the tyre begins at 0.95.
            for (float side : {-1.0f, 1.0f})
                b.Box(vec3(side * (f.hw + 0.02f + 0.02f * fv), f.y0 + 0.05f, 0),
                      vec3(0.03f + 0.02f * fv, 0.05f + 0.02f * fv, s.wheelBase * 0.5f - s.wheelRadius - 0.05f),
                      v % 2 ? Palette::Trim : Palette::Paint);
            break;
        case 3: {  // hood: flat panel, bulge or scoop
            float hz = (f.cabinZ1 + f.hl) * 0.5f, hhl = (f.hl - f.cabinZ1) * 0.5f - 0.1f;
            b.Box(vec3(0, f.y1 + 0.01f, hz), vec3(f.hw - 0.2f, 0.015f, hhl), Palette::Paint);
            if (v >= 1)
                b.Tapered(vec3(0, f.y1 + 0.06f, hz), vec3(0.3f, 0.05f, hhl * 0.7f), glm::vec2(0.08f, 0.1f), 0.0f,
                          Palette::Paint);
            if (v >= 2) b.Box(vec3(0, f.y1 + 0.13f, hz + 0.1f), vec3(0.14f, 0.04f, 0.12f), Palette::Trim);
            break;
        }
        case 4:  // headlights
            for (float side : {-1.0f, 1.0f})
                b.Box(vec3(side * (f.hw - 0.3f), f.y1 - 0.12f, f.hl - 0.08f),
                      vec3(v % 2 ? 0.22f : 0.14f, v % 2 ? 0.05f : 0.08f, 0.1f), Palette::Head);
            break;
        case 5:  // tail lights
            for (float side : {-1.0f, 1.0f})
                b.Box(vec3(side * (f.hw - 0.25f), f.y1 - 0.12f, -f.hl + 0.08f), vec3(v % 2 ? 0.1f : 0.2f, 0.06f, 0.1f),
                      Palette::Tail);
            if (v >= 2) b.Box(vec3(0, f.y1 - 0.12f, -f.hl + 0.06f), vec3(f.hw - 0.4f, 0.02f, 0.1f), Palette::Tail);
            break;
        case 6: {  // spoiler: lip, wing on struts, tall wing
            // Hatches carry it on the roof's rear edge (the roof is inset from the glass).
            float z = s.style == 1 ? f.cabinZ0 + 0.42f : -f.hl + 0.2f;
            float top = s.style == 1 ? f.cabinY1 : f.y1;
            if (v == 0) {
                b.Box(vec3(0, top + 0.03f, z - 0.05f), vec3(f.hw - 0.2f, 0.03f, 0.12f), Palette::Paint);
                break;
            }
            // Variant 1 gives 0.12 and variant 2 gives 0.24. The struts reach from `top` to `top +
            // h`, and the wing's underside lies 5 mm lower than that, so no gap shows.
            float h = 0.12f * fv;
            for (float side : {-1.0f, 1.0f})
                b.Box(vec3(side * (f.hw - 0.35f), top + h * 0.5f, z), vec3(0.03f, h * 0.5f, 0.06f), Palette::Trim);
            b.Tapered(vec3(0, top + h + 0.02f, z - 0.03f), vec3(f.hw - 0.08f, 0.025f, 0.16f), glm::vec2(0.0f, 0.06f),
                      -0.04f, Palette::Paint);
            break;
        }
        default:  // exhaust: one, two or four pipes
            // Variants 0, 1 and 2 give 1, 2 and 4 pipes. p / 2 is a whole-number division that
            // counts pairs, so four pipes sit at x = -0.35, 0.35, -0.47 and 0.47.
            for (int p = 0; p < (v == 0 ? 1 : v * 2); ++p) {
                float x = (v == 0 ? 0.45f : (p % 2 ? 1.0f : -1.0f) * (0.35f + 0.12f * (p / 2)));
                b.Cylinder(vec3(x, f.y0 + 0.1f, -f.hl - 0.12f), vec3(0, 0, 1), 0.045f + 0.01f * fv, 0.1f, 8,
                           Palette::Chrome);
            }
            break;
    }
}

// Metres of air under the body of a car standing at rest on flat ground: room for the
// weight moving to one axle under braking and climbing, and for the kerbs.
constexpr float kRestClearance = 0.1f;
constexpr float kGravity = 9.81f;
// The bump stop at the end of the travel is this many times stiffer than the spring.
constexpr float kBumpStopRate = 10.0f;

}  // namespace

// How far the suspension is pressed in at rest, with a quarter of the car's weight on each wheel.
// The spring values are the defaults of SuspensionSpring; only mass and travel come from the car.
float SuspensionSag(const CarConfig& car) {
    const engine::SuspensionSpring spring;
    const float load = car.mass * kGravity * 0.25f, travel = car.suspensionDistance;
    float compression = spring.targetPosition * travel + load / spring.spring;
    // As an example, a load of 3000, a spring of 30000, a target of 0.5 and a travel of 0.3 give
    // 0.15 + 0.1 = 0.25, which is within the travel.
    if (compression <= travel) return compression;
    // Beyond the travel, spring and bump stop together carry what the spring alone could not. The
    // same example with a travel of 0.1 leaves 3000 - 1500 = 1500, and 1500 / 330000 adds about
    // 0.0045 to the 0.1.
    const float overTravel = load - spring.spring * (1.0f - spring.targetPosition) * travel;
    return travel + overTravel / (spring.spring * (1.0f + kBumpStopRate));
}

// `index` must not be negative, since its remainder selects from `shifts`. Style and variant
// counts follow the index while the hashed sizes and the colour follow the id, so reordering the
// cars changes their body styles.
CarShape ShapeForCar(const std::string& id, int index, float suspensionSag) {
    size_t h = StableHash(id);
    CarShape s;
    s.style = index % 5;
    s.length = 3.9f + 0.8f * Unit(h, 0);
    s.width = 1.72f + 0.22f * Unit(h, 1);
    s.wheelRadius = 0.31f + 0.06f * Unit(h, 2) + (s.style >= 3 ? 0.04f : 0.0f);
    // The larger value wins, so a car that sinks deeper is built higher. A sag of 0.25 needs 0.35,
    // which beats both the 0.32 of styles 3 and 4 and the 0.25 the others reach at most.
    s.groundClearance = std::max(s.style >= 3 ? 0.32f : 0.2f + 0.05f * Unit(h, 3), suspensionSag + kRestClearance);
    s.bodyHeight = s.style >= 3 ? 0.72f : 0.5f + 0.12f * Unit(h, 4);
    s.cabinHeight = s.style == 0 ? 0.4f : s.style == 3 ? 0.65f : 0.5f;
    s.cabinLength = s.length * (s.style == 1 || s.style == 3 ? 0.55f : s.style == 4 ? 0.3f : 0.45f);
    const float shifts[5] = {-0.3f, -0.5f, -0.1f, -0.45f, 0.4f};
    s.cabinShift = shifts[s.style] * (s.length / 4.3f);
    s.wheelBase = s.length * 0.6f;
    s.paintHue = Unit(h, 5);
    // For index 2 the counts run 1, 3, 2, 1, 2, 3, 1, 3.
    for (int k = 0; k < 8; ++k) {
        // Most cars get two or three of each part; every third car has a single
        // variant of some kinds so the part counts differ between models.
        s.partVariants[k] = (index % 3 == 2 && k % 3 == 0) ? 1 : 2 + (index + k) % 2;
    }
    return s;
}

std::shared_ptr<ModelAsset> GenerateCar(const std::string& id, const CarShape& s) {
    auto model = std::make_shared<ModelAsset>();
    model->key = id;
    Palette palette(s.paintHue);
    ModelWriter w{*model, palette};
    Frame f;
    f.hw = s.width * 0.5f;
    f.hl = s.length * 0.5f;
    f.y0 = s.groundClearance;
    f.y1 = s.groundClearance + s.bodyHeight;
    f.cabinY1 = f.y1 + s.cabinHeight;
    f.cabinZ0 = s.cabinShift - s.cabinLength * 0.5f;
    f.cabinZ1 = s.cabinShift + s.cabinLength * 0.5f;
    int root = w.AddNode(id, vec3(0.0f), -1);
    w.AddPart("Body", root, [&](ShapeBuilder& b) { BuildBody(s, f, b); });
    // All variants of a kind are put into the model, in the same place, so whoever shows the car
    // has to pick one of each.
    for (int k = 0; k < 8; ++k) {
        for (int v = 0; v < s.partVariants[k]; ++v) {
            w.AddPart(std::string(kPartKinds[k]) + "_" + std::to_string(v), root,
                      [&](ShapeBuilder& b) { BuildPart(k, v, s, f, b); });
        }
    }
    // The holders are nodes without a mesh at the wheel centres. Their height equals the wheel
    // radius, so a wheel of that radius touches y = 0.
    float x = f.hw - 0.12f, z = s.wheelBase * 0.5f;
    const vec3 holders[4] = {
        {-x, s.wheelRadius, z}, {x, s.wheelRadius, z}, {-x, s.wheelRadius, -z}, {x, s.wheelRadius, -z}};
    for (int i = 0; i < 4; ++i) w.AddNode(kWheelHolders[i], holders[i], root);
    return model;
}

// `variant` must not be negative because its remainder indexes `rims`. The remainders by 4, 3 and
// 2 combine, so looks repeat after 12: variant 7 has a width of 0.24, a rim radius of 0.36 and six
// spokes.
std::shared_ptr<ModelAsset> GenerateWheel(const std::string& id, int variant) {
    auto model = std::make_shared<ModelAsset>();
    model->key = id;
    Palette palette(0.0f);
    const glm::vec3 rims[4] = {{0.8f, 0.8f, 0.82f}, {0.15f, 0.15f, 0.16f}, {0.85f, 0.7f, 0.3f}, {0.9f, 0.9f, 0.9f}};
    palette.mats[Palette::Paint] = MakeMaterial("Rim", ShadingModel::Lit, glm::vec4(rims[variant % 4], 1.0f), 0.9f);
    palette.mats[Palette::Trim] = MakeMaterial("Tyre", ShadingModel::Lit, glm::vec4(0.05f, 0.05f, 0.05f, 1.0f), 0.1f);
    ModelWriter w{*model, palette};
    ShapeBuilder b(Palette::Count);
    const float width = 0.22f + 0.02f * static_cast<float>(variant % 3);
    // The radius is fixed at 0.5, whatever wheelRadius a car has, so fitting the wheel to a car
    // takes a scale of twice that radius.
    b.Cylinder(vec3(0.0f), vec3(1, 0, 0), 0.5f, width, 16, Palette::Trim);
    float rimR = 0.30f + 0.02f * static_cast<float>(variant % 4);
    b.Cylinder(vec3(0.0f), vec3(1, 0, 0), rimR, width + 0.01f, 12, Palette::Chrome);
    // Five or six evenly spread spokes: a plain alloy look, no badge-like star.
    int spokes = 5 + variant % 2;
    // Both faces get a hub and spokes, so the model looks the same from either side.
    for (float side : {-1.0f, 1.0f}) {
        b.Cylinder(vec3(side * (width + 0.02f), 0, 0), vec3(1, 0, 0), 0.07f, 0.02f, 8, Palette::Paint);
        for (int i = 0; i < spokes; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(spokes);
            vec3 dir(0, std::cos(a), std::sin(a));
            b.Cylinder(vec3(side * (width + 0.02f), 0, 0) + dir * (rimR * 0.5f), dir, 0.035f, rimR * 0.5f, 4,
                       Palette::Paint);
        }
    }
    w.AddNode(id, vec3(0.0f), -1, b.Build(id));
    return model;
}

std::shared_ptr<ModelAsset> GenerateAirplane(const std::string& id) {
    auto model = std::make_shared<ModelAsset>();
    model->key = id;
    Palette palette(0.58f);
    ModelWriter w{*model, palette};
    int root = w.AddNode(id, vec3(0.0f), -1);
    w.AddPart("Fuselage", root, [](ShapeBuilder& b) {
        b.Tapered(vec3(0, 1.2f, 0), vec3(0.6f, 0.55f, 3.2f), glm::vec2(0.15f, 0.6f), 0.2f, Palette::Paint);
        b.Tapered(vec3(0, 1.85f, 0.9f), vec3(0.4f, 0.2f, 0.7f), glm::vec2(0.1f, 0.3f), -0.1f, Palette::Glass);
        b.Box(vec3(0, 1.3f, 0.3f), vec3(4.5f, 0.07f, 0.7f), Palette::Paint);
        b.Box(vec3(0, 1.5f, -2.9f), vec3(1.6f, 0.05f, 0.4f), Palette::Paint);
        b.Tapered(vec3(0, 2.1f, -2.9f), vec3(0.05f, 0.6f, 0.45f), glm::vec2(0.0f, 0.25f), -0.2f, Palette::Paint);
        for (float side : {-1.0f, 1.0f}) {
            b.Box(vec3(side * 0.9f, 0.45f, 0.8f), vec3(0.04f, 0.4f, 0.05f), Palette::Trim);
            b.Cylinder(vec3(side * 0.9f, 0.3f, 0.8f), vec3(1, 0, 0), 0.3f, 0.1f, 12, Palette::Trim);
        }
        b.Box(vec3(4.5f, 1.3f, 0.3f), vec3(0.05f, 0.08f, 0.15f), Palette::Head);
        b.Box(vec3(-4.5f, 1.3f, 0.3f), vec3(0.05f, 0.08f, 0.15f), Palette::Tail);
    });
    ShapeBuilder prop(Palette::Count);
    prop.Cylinder(vec3(0.0f), vec3(0, 0, 1), 0.18f, 0.15f, 10, Palette::Chrome);
    prop.Box(vec3(0.0f), vec3(1.1f, 0.08f, 0.03f), Palette::Trim);
    // The propeller is a node of its own with its mesh centred on the hub, so turning the node
    // spins it in place; the other shapes share one mesh.
    w.AddNode("Propeller", vec3(0, 1.2f, 3.35f), root, prop.Build("Propeller"));
    return model;
}

}  // namespace baton
