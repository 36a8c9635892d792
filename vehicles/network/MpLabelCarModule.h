#pragma once
/// Puts the name label over another player's vehicle: a copy of the label template, a child
/// of the vehicle. Owned by the vehicle's MultiplayerCarController.
#include "platform/core/Handle.h"

#include <functional>

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace baton {

class MpCarLabel;
class PlLvlSpritesConfigSO;
struct RacePlayerInfo;

class MpLabelCarModule {
public:
    /// Makes one label in a scene (the label template).
    using LabelBlueprint = std::function<MpCarLabel&(engine::Scene&)>;
    static constexpr float kSpawnHeight = 2.0f;  ///< metres above the vehicle

    /// The label template; MpCarLabel::Create with `lvlSpritesConfigSo` when empty.
    LabelBlueprint carLabelBlueprint;
    /// Level badges for the default template (scene data, not owned).
    const PlLvlSpritesConfigSO* lvlSpritesConfigSo = nullptr;
    /// The label made by Init, while it exists.
    engine::Handle<MpCarLabel> label;

    /// Places a new label kSpawnHeight above `car` with its rotation, parents it to `car`,
    /// points it at `camera` (may be null) and fills it with `player`.
    MpCarLabel& Init(engine::GameObject& car, const RacePlayerInfo& player, engine::Camera* camera);
};

}  // namespace baton
