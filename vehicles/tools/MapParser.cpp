/*
 * Turns the text of a placement list into a root object with optional prop copies, and separately
 * hangs "_Root" props under their owners. ParseMap has Read fill a local list first, and replaces
 * the stored placements, missing names and templates after the whole text has parsed. Place then
 * relies on root and templates, so both are prepared before the placement loop. Poses stay in the
 * tool's frame on the copies, and the root's own rotation and scale convert them together.
 * AttachRootObjects uses just the props list and can run without ParseMap.
 */
#include "vehicles/tools/MapParser.h"

#include <algorithm>
#include <map>

#include <pugixml.hpp>

#include "platform/assets/ModelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "vehicles/tools/XmlText.h"

namespace baton {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kToGameFrame = -1.5707964f;  // -90 degrees about x
constexpr const char* kRootSuffix = "_Root";

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += (text.empty() ? "" : "\n") + l;
    return text;
}

// Searches again from the start after each erase, so a match formed by joining the two remaining
// ends goes as well. `what` must not be empty: an empty string is found at 0 each time and the
// loop would not end.
std::string WithoutEvery(std::string text, const std::string& what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what)) text.erase(at, what.size());
    return text;
}

}  // namespace

// Written-out product of three half-angle quaternions, roll (y) * pitch (x) * yaw (z), so a vector
// is turned by yaw first, then pitch, then roll, about fixed axes. The signs belong to this order;
// another order needs other signs. With yaw 90 degrees and the rest 0, w and z are 0.7071 and x
// and y are 0. The glm constructor takes w first.
glm::quat MapParser::RotationYawPitchRoll(float yaw, float pitch, float roll) {
    const float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
    const float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
    const float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
    return glm::quat(cp * cr * cy + sp * sr * sy,   // w
                     sp * cr * cy + cp * sr * sy,   // x
                     cp * sr * cy - sp * cr * sy,   // y
                     cp * cr * sy - sp * sr * cy);  // z
}

// Appends to `out` as it goes, so after a failure `out` may hold the placements before the bad
// one; the caller must discard it.
bool MapParser::Read(std::vector<MapPlacement>& out) const {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(xmlFile.c_str());
    if (!parsed) {
        engine::log::Error("Map XML: {} at offset {}", parsed.description(), parsed.offset);
        return false;
    }
    // A missing "SpoonerPlacements" element gives a null node with no children, so such a document
    // reads as an empty list and succeeds.
    for (pugi::xml_node node : doc.child("SpoonerPlacements").children("Placement")) {
        MapPlacement p;
        p.hashName = InnerText(node.child("HashName"));
        p.type = InnerText(node.child("Type"));
        const pugi::xml_node pose = node.child("PositionRotation");
        const std::pair<const char*, float*> numbers[] = {{"X", &p.position.x}, {"Y", &p.position.y},
                                                          {"Z", &p.position.z}, {"Pitch", &p.angles.x},
                                                          {"Yaw", &p.angles.y}, {"Roll", &p.angles.z}};
        for (const auto& [name, value] : numbers) {
            const std::string text = InnerText(pose.child(name));
            const std::optional<float> v = ParseDecimal(text);
            if (!v) {
                engine::log::Error("Map XML: {} of {} is \"{}\", not a number", name, p.hashName, text);
                return false;
            }
            *value = *v;
        }
        // The angles are stored as pitch, yaw, roll but passed as yaw, pitch, roll, hence y before
        // x.
        p.rotation = RotationYawPitchRoll(p.angles.y * kDegreesToRadians, p.angles.x * kDegreesToRadians,
                                          p.angles.z * kDegreesToRadians);
        out.push_back(std::move(p));
    }
    return true;
}

bool MapParser::ParseMap() {
    std::map<std::string, engine::GameObject*> byName;
    // Handles whose object is gone are skipped; of two props with the same name the later one is
    // used.
    for (const auto& h : props) {
        if (engine::GameObject* p = h.Get()) byName[p->Name()] = p;
    }
    std::vector<MapPlacement> read;
    if (!Read(read)) return false;
    placements = std::move(read);
    missing.clear();
    // Drops the models captured in an earlier run, so that this run captures the props as they are
    // now.
    templates.clear();
    engine::GameObject* mpRoot = GetScene()->CreateObject("MpRoot");
    root = mpRoot;
    for (const MapPlacement& p : placements) {
        auto prop = byName.find(p.hashName);
        if (prop == byName.end()) {
            // A set keeps a name used by many placements to one line in the log, in sorted order.
            // Unmatched placements of other types are passed over silently but stay in the list.
            if (p.type == "3") missing.insert(p.hashName);
            continue;
        }
        if (placeProps) Place(*prop->second, p);
    }
    // The copies hold local poses, so turning the root after placing them moves them all. Together
    // with the mirroring below, a local point (1, 2, 3) goes to (-1, 3, -2) relative to the root:
    // the tool's z becomes y, and its y becomes -z.
    mpRoot->GetTransform().SetLocalRotation(glm::angleAxis(kToGameFrame, glm::vec3(1.0f, 0.0f, 0.0f)));
    mpRoot->GetTransform().SetLocalScale(glm::vec3(-1.0f, 1.0f, 1.0f));
    if (!missing.empty()) engine::log::Info("{}", Joined(std::vector<std::string>(missing.begin(), missing.end())));
    engine::log::Info("Done");
    return true;
}

void MapParser::Place(engine::GameObject& prop, const MapPlacement& p) {
    // The prop is the template: its meshes and materials are shared by every copy.
    std::shared_ptr<engine::ModelAsset>& model = templates[prop.Name()];
    // Captured at the first placement of a prop and reused for the later ones in the same run.
    if (!model) model = engine::ModelAsset::FromObject(prop);
    engine::GameObject* copy = model->Instantiate(*GetScene(), root.Get());
    copy->SetName(p.hashName);
    copy->SetActive(true);
    copy->GetTransform().SetLocalPosition(p.position);
    copy->GetTransform().SetLocalRotation(p.rotation);
}

void MapParser::AttachRootObjects() {
    // Kept apart so that a "_Root" prop is not chosen as the owner of another one. The suffix test
    // is case-sensitive, unlike the name match below.
    std::vector<engine::GameObject*> roots, others;
    for (const auto& h : props) {
        engine::GameObject* p = h.Get();
        if (p == nullptr) continue;
        (p->Name().ends_with(kRootSuffix) ? roots : others).push_back(p);
    }
    std::vector<std::string> orphans;
    for (engine::GameObject* r : roots) {
        const std::string name = Lower(WithoutEvery(r->Name(), kRootSuffix));
        // The first match in the order of `props` wins: "Barn_Root" is searched as "barn" and fits
        // "OldBarn_2" as well as "Barn", whichever comes first.
        auto owner = std::find_if(others.begin(), others.end(), [&](engine::GameObject* o) {
            return Lower(o->Name()).find(name) != std::string::npos;
        });
        if (owner == others.end()) {
            orphans.push_back(WithoutEvery(r->Name(), kRootSuffix));
            continue;
        }
        r->GetTransform().SetParent(&(*owner)->GetTransform());
    }
    engine::log::Info("{}", Joined(orphans));
}

}  // namespace baton
