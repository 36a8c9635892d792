#pragma once
// The spawn/respawn blink: every renderer of the car shows the appear material
// for a while, then gets its own materials back.

#include <map>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Material.h"

namespace engine {
class MeshRenderer;
}

namespace baton {

class BlinkController : public engine::Component {
public:
    /// Template of the appear material (content; shared, never changed here).
    std::shared_ptr<engine::Material> appearMaterialBlueprint;
    /// This controller's own copy of the template, made by Init.
    std::shared_ptr<engine::Material> appearMaterial;

    /// Copies the template and remembers every renderer's current materials
    /// (a second Init replaces both maps).
    void Init();
    /// Stops a running blink, shows the appear material on every remembered
    /// renderer and restores their materials after `seconds` of game time.
    void StartBlink(float seconds);
    void OnDestroy() override { appearMaterial.reset(); }

private:
    using Materials = std::vector<std::shared_ptr<engine::Material>>;
    engine::Routine Blink(float seconds);
    void Restore();

    std::vector<std::pair<engine::Handle<engine::MeshRenderer>, Materials>> normalMaterials_;
    std::vector<std::pair<engine::Handle<engine::MeshRenderer>, Materials>> appearMaterials_;
    engine::RoutineHandle running_;
};

}  // namespace baton
