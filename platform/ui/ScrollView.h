#pragma once
// ScrollView: a viewport that shows part of a larger content widget and lets
// the player drag it. The content is the first child widget (give it a layout
// with SetFitContent(true) so it grows with its children). Children are
// clipped to the viewport.
//
// The scroll position is how far the content is moved left/up, reference px,
// clamped to [0, content size - viewport size] on each scrolling axis. After a
// drag the content coasts with the release speed, which decays by
// `decelerationRate` per second; SetVelocity sets the coasting speed directly.
// Velocities are content movement in screen px per second (positive x moves the
// content to the right, i.e. towards scroll position 0).

#include "platform/ui/Widget.h"

namespace engine::ui {

class ScrollView : public Widget {
public:
    ScrollView();

    void SetHorizontal(bool value) { horizontal = value; }
    void SetVertical(bool value) { vertical = value; }
    bool Horizontal() const { return horizontal; }
    bool Vertical() const { return vertical; }
    /// The content widget (first child widget), or nullptr.
    Widget* Content() const;

    /// Scroll position, reference px.
    glm::vec2 ScrollPosition() const { return scroll; }
    void SetScrollPosition(glm::vec2 position);
    /// The largest scroll position on each axis for the present content, reference px.
    glm::vec2 MaxScroll() const;
    glm::vec2 Velocity() const { return velocity; }
    void SetVelocity(glm::vec2 screenPxPerSecond) { velocity = screenPxPerSecond; }
    /// Share of the coasting speed kept after one second, 0..1 (0 stops at once, 1 never slows).
    void SetDecelerationRate(float rate);
    bool IsDragging() const { return dragging; }

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool ClipsChildren() const override { return true; }
    void HandleBeginDrag(const PointerEvent& e) override;
    void HandleDrag(const PointerEvent& e) override;
    void HandleEndDrag(const PointerEvent& e) override;
    void HandlePointerCancel() override;
    void BeforeChildrenLayout() override;
    /// Coasting, once per frame with the frame time.
    void Update() override;

protected:
    /// Moves the content by `screenDelta` screen px (drag or coasting).
    virtual void MoveBy(glm::vec2 screenDelta);
    /// Keeps a scroll position inside the scrollable range.
    virtual glm::vec2 Constrain(glm::vec2 position) const;
    /// Canvas scale (screen px per reference px), at least a tiny positive value.
    float ScaleNow() const;

    glm::vec2 scroll{0.0f};
    glm::vec2 velocity{0.0f};
    float decelerationRate = 0.135f;
    bool dragging = false;

private:
    glm::vec2 dragVelocity{0.0f};
    bool horizontal = false;
    bool vertical = true;
};

}  // namespace engine::ui
