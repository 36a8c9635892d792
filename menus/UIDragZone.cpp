/*
 * Turns touches on a drag area into movement of a MenuRotate. Start subscribes the three handlers
 * only when its own object has a touch area, and each handler does nothing while no rotator is
 * set.
 */
#include "menus/UIDragZone.h"

#include "menus/MenuRotate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/TouchDragArea.h"
#include "platform/ui/UiSystem.h"

namespace baton {

void UIDragZone::Start() {
    auto* zone = GetGameObject().GetComponent<engine::ui::TouchDragArea>();
    if (!zone) {
        engine::log::Error("Drag zone '{}' has no touch area to listen to", GetGameObject().Name());
        return;
    }
    down = zone->OnPointerDown.Subscribe([this](glm::vec2) { OnPointerDown(); });
    drag = zone->OnDrag.Subscribe([this](glm::vec2 delta) { OnDrag(delta.x); });
    end = zone->OnEndDrag.Subscribe([this] { OnEndDrag(); });
}

void UIDragZone::OnPointerDown() {
    if (!menuRotate) return;
    menuRotate->SetDragMode(true);
    // Drops leftover inertia, so an earlier spin does not carry into the new gesture.
    menuRotate->inertia = 0.0f;
}

void UIDragZone::OnDrag(float deltaXPixels) {
    const float screenWidth = engine::ui::UiSystem::Instance().ScreenSize().x;
    if (!menuRotate || screenWidth <= 0.0f) return;
    // Sent as a share of the width: 108 px on a 1080 px screen gives 0.1.
    menuRotate->SetDelta({deltaXPixels / screenWidth, 0.0f});
}

void UIDragZone::OnEndDrag() {
    if (menuRotate) menuRotate->SetDragMode(false);
}

}  // namespace baton
