// Drawing through a headless Dear ImGui context: what is hidden or faded out
// adds nothing to the draw list, canvas groups multiply their alpha, fills
// shrink what is drawn.

#include "UiFixture.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiRenderer.h"

#include <imgui.h>

#include <vector>

namespace engine::ui::test {
namespace {

class DrawTest : public UiTest {
protected:
    DrawTest() {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280, 720);
        io.IniFilename = nullptr;
        font = io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~DrawTest() override { ImGui::DestroyContext(context); }

    /// Draws the UI once; the vertices it produced. Copied by range: ImVector's
    /// own copy passes a null pointer to memcpy when the list is empty.
    const std::vector<ImDrawVert>& Draw() {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        DrawUi(UiSystem::Instance(), list, {&font, 1});
        vertices.assign(list->VtxBuffer.begin(), list->VtxBuffer.end());
        ImGui::EndFrame();
        return vertices;
    }

    ImGuiContext* context = nullptr;
    ImFont* font = nullptr;
    std::vector<ImDrawVert> vertices;
};

unsigned Alpha(const ImDrawVert& v) { return (v.col >> IM_COL32_A_SHIFT) & 0xFF; }

TEST_F(DrawTest, HiddenAndFullyFadedWidgetsDrawNothing) {
    Image& box = Create<Image>(canvas, "Box");
    box.SetRect({10, 10}, {100, 100});
    ASSERT_GT(Draw().size(), 0u);
    box.SetActive(false);
    EXPECT_EQ(Draw().size(), 0u);
    box.SetActive(true);
    box.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_EQ(Draw().size(), 0u);
}

TEST_F(DrawTest, NestedGroupsMultiplyTheirAlpha) {
    Panel& outer = CreatePanel(canvas, "Outer");
    outer.SetColor({1, 1, 1, 0});  // draws nothing itself
    outer.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Panel& inner = CreatePanel(outer, "Inner");
    inner.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image& box = Create<Image>(inner, "Box");
    box.SetColor({1, 0, 0, 1});
    inner.SetColor({1, 1, 1, 0});
    const auto& verts = Draw();
    ASSERT_GT(verts.size(), 0u);
    EXPECT_NEAR(Alpha(verts[0]), 64, 1);  // 255 x 0.5 x 0.5
    for (const ImDrawVert& v : verts) {
        EXPECT_EQ(Alpha(v), Alpha(verts[0]));  // the group's fade ends with its subtree
    }
}

TEST_F(DrawTest, HorizontalFillDrawsTheLeftShare) {
    Image& bar = Create<Image>(canvas, "Bar");
    bar.SetRect({100, 10}, {400, 20});
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.25f);
    float right = 0;
    for (const ImDrawVert& v : Draw()) {
        right = std::max(right, v.pos.x);
    }
    EXPECT_FLOAT_EQ(right, 200);
    bar.SetFillAmount(-3);  // clamped to 0: nothing at all
    EXPECT_EQ(Draw().size(), 0u);
}

TEST_F(DrawTest, LabelsDrawTheirText) {
    Label& label = CreateLabel(canvas, "Label", "", 30);
    EXPECT_EQ(Draw().size(), 0u);
    label.SetText("Race");
    EXPECT_GE(Draw().size(), 4u * 4u);  // a quad per glyph
}

}  // namespace
}  // namespace engine::ui::test
