/*
 * Links the part indices of a save to the scene objects of one car model. FromModel sorts the
 * root's direct children into lists by name, and Apply then uses each saved index as a position in
 * the matching list. Position and name number agree only when the numbering starts at 0 without
 * gaps: Hood_1 and Hood_3 end up at 0 and 1.
 */
#include "vehicles/assembly/TuningPartsApplyHelper.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>

#include "data/CarSave.h"

namespace baton {

void TuningPartsApplyHelper::SetActiveByIndex(const PartList& list, int index) {
    for (size_t p = 0; p < list.size(); ++p) {
        // An object that is gone is skipped but still takes up its position, so the indices of the
        // others do not shift.
        if (engine::GameObject* obj = list[p].Get()) {
            obj->SetActive(static_cast<int>(p) == index);
        }
    }
}

void TuningPartsApplyHelper::Apply(const CarSave& save) {
    const CarLook& look = save.look;
    const std::pair<const PartList*, int> order[] = {{&frBumpers, look.frBumperIndex}, {&bkBumpers, look.bkBumperIndex},
                                                     {&skirts, look.skirtIndex},       {&hoods, look.hoodIndex},
                                                     {&frLights, look.frLightsIndex},  {&bkLights, look.bkLightsIndex},
                                                     {&spoilers, look.spoilerIndex},   {&exhausts, look.exhaustIndex}};
    for (const auto& [list, index] : order) {
        if (!list->empty()) {
            SetActiveByIndex(*list, index);
        }
    }
}

TuningPartsApplyHelper TuningPartsApplyHelper::FromModel(engine::GameObject& root) {
    TuningPartsApplyHelper h;
    const std::pair<std::string_view, PartList*> kinds[] = {
        {"FrBumper", &h.frBumpers}, {"BkBumper", &h.bkBumpers}, {"Skirt", &h.skirts},     {"Hood", &h.hoods},
        {"FrLights", &h.frLights},  {"BkLights", &h.bkLights},  {"Spoiler", &h.spoilers}, {"Exhaust", &h.exhausts}};
    // Sorted by list and then by number, so scene order does not matter and part 10 comes after
    // part 2. Children with the same kind and number share a key, and the later one replaces the
    // earlier.
    std::map<std::pair<PartList*, int>, engine::GameObject*> found;
    for (engine::Transform* child : root.GetTransform().Children()) {
        std::string_view name = child->GetGameObject().Name();
        size_t us = name.rfind('_');
        if (us == std::string_view::npos) continue;
        int n = 0;
        auto digits = name.substr(us + 1);
        // The number must fill the whole suffix: Hood_2 passes, while Hood_2b stops at the b and
        // is skipped.
        if (digits.empty() ||
            std::from_chars(digits.data(), digits.data() + digits.size(), n).ptr != digits.data() + digits.size())
            continue;
        for (const auto& [kind, list] : kinds) {
            if (name.substr(0, us) == kind) found[{list, n}] = &child->GetGameObject();
        }
    }
    for (const auto& [key, obj] : found) {
        key.first->push_back(obj->Handle());
    }
    return h;
}

}  // namespace baton
