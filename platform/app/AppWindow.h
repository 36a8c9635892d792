#pragma once
// AppWindow: the SDL2 window with its OpenGL ES 3.0 context and the Dear ImGui
// context that draws the widget layer. Owns all three; destroying it releases
// them in reverse order. Creating one fails (returns nullptr, logged) when no
// display or no GLES 3 context is available.
//
// Sizes: the window size is in screen coordinates, the drawable size in pixels
// (larger on high-DPI screens); the widget layer works in drawable pixels.

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct ImFont;

namespace engine {

class AppWindow {
public:
    static std::unique_ptr<AppWindow> Create(const std::string& title, int width, int height);
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    SDL_Window* Sdl() const { return window; }
    /// Drawable size, px.
    glm::ivec2 DrawableSize() const;
    /// Drawable px per window coordinate (1 on ordinary screens, 2 on most high-DPI ones).
    glm::vec2 PixelRatio() const;

    /// Clears the drawable to the background colour.
    void BeginFrame() const;
    /// Draws the widget layer over whatever the frame rendered so far.
    void DrawUi() const;
    void Present() const;

private:
    AppWindow() = default;
    bool Init(const std::string& title, int width, int height);
    void LoadFont();

    SDL_Window* window = nullptr;
    void* glContext = nullptr;
    bool imguiReady = false;
    /// The game font (DejaVu Sans when installed, else Dear ImGui's built-in font), rasterised at
    /// a few sizes, smallest first, so large and small text both stay sharp.
    std::vector<ImFont*> fonts;
};

}  // namespace engine
