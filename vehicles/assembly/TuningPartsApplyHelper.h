#pragma once
// The body-part variants of one car model: eight lists of scene objects, one per
// kind; an object's position in its list is the part index stored in CarSave.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace baton {

class CarSave;

class TuningPartsApplyHelper {
public:
    using PartList = std::vector<engine::Handle<engine::GameObject>>;

    PartList spoilers, frBumpers, bkBumpers, skirts, hoods, frLights, bkLights, exhausts;

    /// Switches on the saved variant of every non-empty list (the others are left
    /// alone), in the order front bumpers, rear bumpers, skirts, hoods, front
    /// lights, rear lights, spoilers, exhausts.
    void Apply(const CarSave& save);
    /// Activates the object at `index` and deactivates every other one; an index
    /// outside the list (e.g. -1) switches the whole part off.
    static void SetActiveByIndex(const PartList& list, int index);

    /// Fills the lists from the children of `root` named "<Kind>_<n>" (Kind as in
    /// FrBumper, BkBumper, Skirt, Hood, FrLights, BkLights, Spoiler, Exhaust), at
    /// position n. Gaps in the numbering are closed up.
    static TuningPartsApplyHelper FromModel(engine::GameObject& root);
};

}  // namespace baton
