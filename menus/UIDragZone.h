#pragma once
/// UIDragZone: connects a touch drag area (a screen area receiving touches) to the MenuRotate it
/// drives: pointer down starts drag mode, each drag step is passed on in screen widths, the end
/// of the drag leaves drag mode (and starts coasting).
///
/// Sits on the object of an engine::ui::TouchDragArea; the rotator is scene data.
#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace baton {

class MenuRotate;

class UIDragZone : public engine::Component {
public:
    /// The rotator it drives.
    MenuRotate* menuRotate = nullptr;

    /// Listens to the touch drag area of its own object.
    void Start() override;

private:
    void OnPointerDown();
    void OnDrag(float deltaXPixels);
    void OnEndDrag();

    engine::Subscription down;
    engine::Subscription drag;
    engine::Subscription end;
};

}  // namespace baton
