/*
 * Derives the place of every panel from scroll.x and brings the strip to rest on one of them.
 * Update either eases scroll.x towards snapTarget or lets ScrollView coast, starting a snap once
 * the speed is low enough. BeforeChildrenLayout turns the position into panel rectangles. While a
 * snap runs on a looping strip, scroll.x and snapTarget may lie outside the wrapped range.
 */
#include "platform/ui/ScrollSnapList.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

/// Share of the remaining distance covered per second while settling on a panel.
constexpr float kSnapRate = 14.0f;
/// Distance at which settling ends exactly on the panel, reference px.
constexpr float kSnapDone = 0.5f;

/// `v` wrapped into [0, period).
float Wrap(float v, float period) {
    if (period <= 0.0f) {
        return 0.0f;
    }
    // fmod keeps the sign of v, so a negative remainder is moved up: -50 with period 320 gives
    // 270.
    const float r = std::fmod(v, period);
    return r < 0.0f ? r + period : r;
}

}  // namespace

ScrollSnapList::ScrollSnapList() {
    SetHorizontal(true);
    SetVertical(false);
}

std::vector<Widget*> ScrollSnapList::Panels() const {
    std::vector<Widget*> shown;
    if (const Widget* content = Content()) {
        for (Widget* panel : content->ChildWidgets()) {
            if (panel->ActiveSelf()) {
                shown.push_back(panel);
            }
        }
    }
    return shown;
}

int ScrollSnapList::PanelCount() const { return static_cast<int>(Panels().size()); }

int ScrollSnapList::NearestPanel() const {
    const int n = PanelCount();
    if (n == 0 || Stride() <= 0.0f) {
        return 0;
    }
    const int index = static_cast<int>(std::lround(scroll.x / Stride()));
    // The second modulo brings negative indices into range: with 5 panels, -1 becomes 4.
    return looping ? ((index % n) + n) % n : std::clamp(index, 0, n - 1);
}

glm::vec2 ScrollSnapList::Constrain(glm::vec2 position) const {
    const int n = PanelCount();
    if (looping) {
        return {Wrap(position.x, static_cast<float>(n) * Stride()), 0.0f};
    }
    return {std::clamp(position.x, 0.0f, static_cast<float>(std::max(n - 1, 0)) * Stride()), 0.0f};
}

void ScrollSnapList::SnapToPanel(int index, bool instant) {
    const int n = PanelCount();
    velocity = {0.0f, 0.0f};
    if (n == 0) {
        return;
    }
    index = looping ? ((index % n) + n) % n : std::clamp(index, 0, n - 1);
    snapTarget = static_cast<float>(index) * Stride();
    if (looping) {
        // Go the short way round: the copy of the target nearest the present position.
        const float period = static_cast<float>(n) * Stride();
        // With 5 panels, stride 320 and scroll 1500, target 0 becomes 1600: 100 px ahead instead
        // of 1500 back.
        snapTarget += std::round((scroll.x - snapTarget) / period) * period;
    }
    snapping = !instant;
    if (instant) {
        scroll = Constrain({snapTarget, 0.0f});
    }
    NotifyNearest();
}

void ScrollSnapList::HandleBeginDrag(const PointerEvent& e) {
    snapping = false;
    ScrollView::HandleBeginDrag(e);
}

void ScrollSnapList::BeforeChildrenLayout() {
    Widget* content = Content();
    if (!content) {
        return;
    }
    content->Stretch();
    // Wrapping during a snap would move scroll.x a whole period away from snapTarget and send the
    // strip the long way round.
    if (!snapping) {
        scroll = Constrain(scroll);
    }
    const glm::vec2 viewport = Size();
    const auto panels = Panels();
    const float period = static_cast<float>(panels.size()) * Stride();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        float offset = static_cast<float>(i) * Stride() - scroll.x;
        if (looping) {
            // Picks the copy nearest the centre: of 5 panels with stride 320, panel 4 at scroll 0
            // goes from offset 1280 to -320, just left of panel 0.
            offset = Wrap(offset + period * 0.5f, period) - period * 0.5f;
        }
        const glm::vec2 pos{viewport.x * 0.5f + offset - panelSize.x * 0.5f, (viewport.y - panelSize.y) * 0.5f};
        panels[i]->SetRect(pos, panelSize, {0.0f, 0.0f});
    }
}

void ScrollSnapList::Update() {
    if (dragging) {
        NotifyNearest();
        return;
    }
    // A velocity of at least the snap speed, set while easing, takes over from the snap; a slower
    // one does not.
    if (std::abs(velocity.x) > 0.0f && std::abs(velocity.x) >= snapSpeed) {
        snapping = false;
    }
    if (snapping) {
        const float dt = engine::Time::UnscaledDeltaTime();
        const float remaining = snapTarget - scroll.x;
        // The cap of 1 keeps a long frame from overshooting the target.
        const float step = remaining * std::min(1.0f, dt * kSnapRate);
        if (std::abs(remaining - step) < kSnapDone) {
            scroll = Constrain({snapTarget, 0.0f});
            snapping = false;
        } else {
            scroll.x += step;
        }
    } else {
        ScrollView::Update();
        if (snapSpeed > 0.0f && std::abs(velocity.x) < snapSpeed && PanelCount() > 0) {
            const float aligned = static_cast<float>(NearestPanel()) * Stride();
            // Measures the distance to the nearest panel position across the loop seam: scroll
            // 1590 with aligned 0 and stride 320 gives -10. The tolerance keeps a settled strip
            // from snapping again each frame.
            if (std::abs(Wrap(scroll.x - aligned + Stride() * 0.5f, Stride()) - Stride() * 0.5f) > kSnapDone) {
                SnapToPanel(NearestPanel());
            }
        }
    }
    NotifyNearest();
}

void ScrollSnapList::NotifyNearest() {
    const int nearest = NearestPanel();
    if (lastNearest < 0) {
        lastNearest = nearest;  // the starting panel is no change
        return;
    }
    if (nearest != lastNearest) {
        // Stored before the call, so a handler that calls SnapToPanel does not get the same index
        // reported again.
        lastNearest = nearest;
        OnNearestPanelChanged.Invoke(nearest);
    }
}

}  // namespace engine::ui
