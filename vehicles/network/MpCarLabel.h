#pragma once
/// The floating name tag over another player's vehicle: his name and his level badge.
///
/// The component sits on a scene node that is a child of the vehicle; once activated it
/// keeps that node 3 m above the vehicle, facing the way the main camera looks, and places
/// its panel (a widget under a screen canvas) where the camera sees that node. The panel is
/// hidden until Init and while the node is behind the camera.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Camera;
class Scene;
namespace ui {
class Image;
class Label;
class Panel;
}  // namespace ui
}  // namespace engine

namespace baton {

class PlLvlSpritesConfigSO;
struct RacePlayerInfo;

class MpCarLabel : public engine::Component {
public:
    static constexpr float kHeight = 3.0f;  ///< metres above the vehicle

    engine::Handle<engine::ui::Panel> panel;
    engine::Handle<engine::ui::Label> nameTxt;
    engine::Handle<engine::ui::Label> levelTxt;
    engine::Handle<engine::ui::Image> levelIconImage;
    engine::Handle<engine::ui::Image> levelBgImage;
    /// Level badges (scene data, not owned); without it the badge images stay as they are.
    const PlLvlSpritesConfigSO* lvlSpritesConfigSo = nullptr;
    /// The camera the label faces and is seen through; without one the label stays put.
    engine::Handle<engine::Camera> mainCamera;
    bool isActivated = false;

    /// The default label: a node carrying this component and a canvas with the panel.
    static MpCarLabel& Create(engine::Scene& scene, const PlLvlSpritesConfigSO* sprites);

    /// Name, level number and badges of `player`; activates the label and shows the panel.
    void Init(const RacePlayerInfo& player);

    void Awake() override;
    void LateUpdate() override;

private:
    /// Puts the panel over the node as `camera` sees it (hidden behind the camera).
    void PlacePanel(const engine::Camera& camera);
};

}  // namespace baton
