/*
 * Builds a name tag and keeps it over its vehicle on the screen. Create makes the node, canvas and
 * hidden panel; Init fills in the player and activates the label; from then on LateUpdate moves
 * the node and projects its position through the camera to place the panel. Until both Init has
 * run and a camera is set, LateUpdate does nothing.
 */
#include "vehicles/network/MpCarLabel.h"

#include "data/PlLvlSpritesConfigSO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "vehicles/network/IRaceSession.h"

#include <glm/glm.hpp>

#include <string>

namespace baton {

namespace {

constexpr glm::vec2 kPanelSize{240.0f, 56.0f};  // reference px
constexpr float kBadgeSize = 48.0f;             // reference px
constexpr float kDefaultAspect = 16.0f / 9.0f;  // until the canvas has been laid out once

}  // namespace

MpCarLabel& MpCarLabel::Create(engine::Scene& scene, const PlLvlSpritesConfigSO* sprites) {
    engine::GameObject* node = scene.CreateObject("CarLabel");
    MpCarLabel& label = *node->AddComponent<MpCarLabel>();
    label.lvlSpritesConfigSo = sprites;
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(scene, "CarLabelCanvas");
    canvas.GetTransform().SetParent(&node->GetTransform(), false);
    engine::ui::Panel& panel = engine::ui::CreatePanel(canvas, "Panel");
    panel.SetRect({0.0f, 0.0f}, kPanelSize);
    auto& bg = engine::ui::Create<engine::ui::Image>(panel, "LevelBg");
    bg.SetRect({4.0f, 4.0f}, {kBadgeSize, kBadgeSize});
    auto& icon = engine::ui::Create<engine::ui::Image>(bg, "LevelIcon");
    icon.Stretch();
    auto& level = engine::ui::CreateLabel(bg, "Level", "", 24.0f);
    auto& name = engine::ui::CreateLabel(panel, "Name", "", 26.0f);
    name.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The name starts 48 + 12 = 60 px from the panel's left edge, clear of the badge, and ends 8
    // px before the right edge.
    name.SetOffsets({kBadgeSize + 12.0f, 0.0f}, {-8.0f, 0.0f});
    name.SetAlignment(engine::ui::Align::Left);
    label.panel = &panel;
    label.nameTxt = &name;
    label.levelTxt = &level;
    label.levelIconImage = &icon;
    label.levelBgImage = &bg;
    // The panel handle is filled only after AddComponent, so an Awake run during that call would
    // have found nothing to hide.
    panel.SetActive(false);
    return label;
}

void MpCarLabel::Awake() {
    // The isActivated test keeps a late Awake from hiding a label that Init has already shown.
    if (engine::ui::Panel* p = panel.Get(); p && !isActivated) p->SetActive(false);
}

void MpCarLabel::Init(const RacePlayerInfo& player) {
    if (engine::ui::Label* t = nameTxt.Get()) t->SetText(player.name);
    if (engine::ui::Label* t = levelTxt.Get()) t->SetText(std::to_string(player.level));
    if (lvlSpritesConfigSo) {
        if (engine::ui::Image* i = levelBgImage.Get()) i->SetSprite(lvlSpritesConfigSo->GetBg(player.level));
        if (engine::ui::Image* i = levelIconImage.Get()) i->SetSprite(lvlSpritesConfigSo->GetIcon(player.level));
    }
    isActivated = true;
    if (engine::ui::Panel* p = panel.Get()) p->SetActive(true);
}

void MpCarLabel::LateUpdate() {
    const engine::Camera* camera = mainCamera.Get();
    if (!isActivated || !camera) return;
    engine::Transform& node = GetTransform();
    if (const engine::Transform* parent = node.Parent()) {
        // The height is added along the world's up axis each frame, so a rolling vehicle does not
        // swing the label round to its side.
        node.SetPosition(parent->Position() + glm::vec3(0.0f, kHeight, 0.0f));
    }
    node.LookAt(node.Position() + camera->GetTransform().Forward());
    PlacePanel(*camera);
}

void MpCarLabel::PlacePanel(const engine::Camera& camera) {
    engine::ui::Panel* p = panel.Get();
    if (!p) return;
    const engine::ui::Canvas* canvas = p->GetCanvas();
    const engine::ui::Rect screen = canvas ? canvas->ScreenRect() : engine::ui::Rect{};
    // Before the first layout the height is 0, and the fallback avoids dividing by it.
    const float aspect = screen.Height() > 0.0f ? screen.Width() / screen.Height() : kDefaultAspect;
    const glm::vec4 clip =
        camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(GetTransform().Position(), 1.0f);
    // With a perspective projection, w is zero or negative for a point level with or behind the
    // camera; dividing by it would fail or give a mirrored position, so the panel is hidden
    // instead.
    p->SetActive(clip.w > 0.0f);
    if (clip.w <= 0.0f) return;
    // Normalised device coordinates to fractions of the screen, from its top-left corner.
    const glm::vec2 at{(clip.x / clip.w + 1.0f) * 0.5f, (1.0f - clip.y / clip.w) * 0.5f};
    const glm::vec2 size = p->Size();
    // Equal anchors pin the panel to one point and leave its size to the offsets: a 240 x 56 panel
    // spans -120..120 and -56..0, so the middle of its bottom edge sits on the point.
    p->SetAnchors(at, at);
    p->SetOffsets({-size.x * 0.5f, -size.y}, {size.x * 0.5f, 0.0f});
}

}  // namespace baton
