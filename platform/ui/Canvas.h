#pragma once
// Canvas: the root widget of a user-interface tree; it covers the whole screen.
//
// Children are placed in reference px. The canvas scales them so that the
// reference size fits the screen: scale = min(screen width / reference width,
// screen height / reference height). At 1280x720 with the default reference the
// scale is 1, at 2560x1440 it is 2; on a wider phone screen (2400x1080) it is 1.5
// and the canvas is 1600 reference px wide, so anchored widgets spread out.
// Every enabled canvas registers itself with UiSystem; canvases with a higher
// sort order are drawn later (on top) and receive pointers first.

#include "platform/ui/Widget.h"

namespace engine::ui {

class Canvas : public Widget {
public:
    /// Default reference resolution, reference px.
    static constexpr glm::vec2 kDefaultReferenceSize{1280.0f, 720.0f};

    void SetReferenceSize(glm::vec2 size) { referenceSize = size; }
    glm::vec2 ReferenceSize() const { return referenceSize; }
    /// Screen px per reference px for a screen of `screenSize` px.
    float ScaleFor(glm::vec2 screenSize) const;
    /// The scale of the last layout pass.
    float Scale() const { return scale; }
    /// Higher orders are drawn on top and hit first; equal orders keep creation order.
    void SetSortOrder(int order) { sortOrder = order; }
    int SortOrder() const { return sortOrder; }

    /// Lays the whole tree out for a screen of `screenSize` px (UiSystem calls it).
    void LayoutTree(glm::vec2 screenSize);

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 referenceSize = kDefaultReferenceSize;
    float scale = 1.0f;
    int sortOrder = 0;
};

}  // namespace engine::ui
