#pragma once
// ScrollSnapList: a horizontal strip of equal panels (the children of the
// content widget, the first child) that scrolls with a velocity, reports the
// panel nearest the centre and settles on a panel. The gacha wheel spins it.
//
// Panel i is centred when the scroll position is i x stride, stride = panel
// width + spacing (reference px); the list places the panels itself (the
// content needs no layout). With looping on the strip repeats endlessly, so a
// spin may run past the last panel back to the first. When no pointer drags it
// and its speed falls below the snap speed, it eases onto the nearest panel.
// Velocity: panel movement in screen px per second (positive x moves the panels
// to the right, bringing lower indices to the centre).

#include "platform/core/Event.h"
#include "platform/ui/ScrollView.h"

#include <vector>

namespace engine::ui {

class ScrollSnapList : public ScrollView {
public:
    ScrollSnapList();

    /// Raised with the new index when the nearest panel changes.
    Event<int> OnNearestPanelChanged;

    /// Size of every panel, reference px.
    void SetPanelSize(glm::vec2 size) { panelSize = size; }
    void SetPanelSpacing(float value) { panelSpacing = value; }
    void SetLooping(bool value) { looping = value; }
    bool Looping() const { return looping; }
    /// Speed below which the list settles on the nearest panel, screen px per second; 0 turns
    /// the settling off (a spin that sets the velocity every frame and snaps itself).
    void SetSnapSpeed(float value) { snapSpeed = value; }

    /// Number of visible panels.
    int PanelCount() const;
    /// Index of the panel nearest the centre (0 with no panels).
    int NearestPanel() const;
    /// Stops the list and eases it onto panel `index` (wrapped into range when looping,
    /// clamped otherwise); `instant` places it at once.
    void SnapToPanel(int index, bool instant = false);
    /// True while easing onto a panel.
    bool IsSnapping() const { return snapping; }

    void BeforeChildrenLayout() override;
    void HandleBeginDrag(const PointerEvent& e) override;
    void Update() override;

protected:
    glm::vec2 Constrain(glm::vec2 position) const override;

private:
    float Stride() const { return panelSize.x + panelSpacing; }
    /// The active children of the content, in order.
    std::vector<Widget*> Panels() const;
    void NotifyNearest();

    glm::vec2 panelSize{300.0f, 400.0f};
    float panelSpacing = 20.0f;
    float snapSpeed = 150.0f;
    float snapTarget = 0.0f;
    int lastNearest = -1;
    bool looping = false;
    bool snapping = false;
};

}  // namespace engine::ui
