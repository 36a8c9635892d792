/*
 * Sets up SDL, an OpenGL ES 3.0 context and Dear ImGui in one window, and draws the widget layer
 * through them. Create runs Init, whose steps depend on each other: attributes before the window,
 * the context before anything that calls GL, the ImGui context before the font and renderer. Each
 * frame then goes BeginFrame, the world's own drawing, DrawUi, Present. The destructor also cleans
 * up after an Init that stopped halfway, so it tests what exists before releasing it.
 */
#include "platform/app/AppWindow.h"

#include "platform/core/Log.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <filesystem>

namespace engine {

namespace {

/// The one font of the game, from the Debian package fonts-dejavu-core.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
/// Sizes the font is rasterised at, px; text is drawn scaled down from the nearest larger one.
/// The largest covers a countdown digit on a 1440p screen.
constexpr float kFontBakeSizes[] = {24.0f, 48.0f, 96.0f, 192.0f};

unsigned UploadSprite(const ui::Sprite& sprite) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps. Only level 0 is uploaded here, so without this
    // line the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sprite.size.x, sprite.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite.pixels.data());
    return texture;
}

}  // namespace

std::unique_ptr<AppWindow> AppWindow::Create(const std::string& title, int width, int height) {
    std::unique_ptr<AppWindow> app(new AppWindow());
    // On failure the unique_ptr destroys the half-built object, and the destructor releases
    // whatever Init had already created. Init can therefore return false at any step without
    // cleaning up itself.
    if (!app->Init(title, width, height)) {
        return nullptr;
    }
    return app;
}

bool AppWindow::Init(const std::string& title, int width, int height) {
    // Stops SDL from also reporting touches as mouse events; otherwise one finger would act as two
    // pointers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Error("Could not start the video system: {}", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so setting them any later
    // would have no effect.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log::Error("Could not open the window: {}", SDL_GetError());
        return false;
    }
    glContext = SDL_GL_CreateContext(window);
    if (!glContext) {
        log::Error("Could not create an OpenGL ES 3.0 context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, glContext);
    // Asks for vsync but does not check the result: RunWindowed sleeps out the frame time itself,
    // so pacing holds without it.
    SDL_GL_SetSwapInterval(1);
    log::Info("OpenGL: {} / {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    LoadFont();
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
        log::Error("Could not set up the user-interface renderer");
        return false;
    }
    // Tells the destructor that the renderer backend may be shut down; doing so without a
    // successful init trips an ImGui assertion.
    imguiReady = true;
    ui::SpriteRegistry::Instance().SetUploader(UploadSprite);
    SDL_StartTextInput();
    return true;
}

void AppWindow::LoadFont() {
    ImGuiIO& io = ImGui::GetIO();
    std::error_code ec;
    // ImGui asserts on a font file it cannot open, so the file is looked for first. The error_code
    // overload turns a file system error into "not found" instead of an exception.
    if (std::filesystem::exists(kFontFile, ec)) {
        for (const float size : kFontBakeSizes) {
            // kFontBakeSizes ascends, which gives fonts its smallest-first order; keep new sizes
            // sorted.
            if (ImFont* font = io.Fonts->AddFontFromFileTTF(kFontFile, size)) {
                fonts.push_back(font);
            }
        }
    }
    if (fonts.empty()) {
        log::Warn("Font {} not found, using the built-in font", kFontFile);
        fonts.push_back(io.Fonts->AddFontDefault());
    }
}

AppWindow::~AppWindow() {
    // Sprite cleanup comes first, while the GL context still exists. The renderer backend likewise
    // has to go before the ImGui context it is registered with and the GL context that holds its
    // objects.
    ui::SpriteRegistry::Instance().SetUploader(nullptr);
    ui::SpriteRegistry::Instance().Clear();
    if (imguiReady) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (ImGui::GetCurrentContext()) {
        ImGui::DestroyContext();
    }
    if (glContext) {
        SDL_GL_DeleteContext(glContext);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
}

glm::ivec2 AppWindow::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

glm::vec2 AppWindow::PixelRatio() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const glm::ivec2 d = DrawableSize();
    // A 1280-wide window with a 2560-wide drawable gives 2.0. A side of zero gives 1 rather than a
    // division by zero.
    return {w > 0 ? static_cast<float>(d.x) / static_cast<float>(w) : 1.0f,
            h > 0 ? static_cast<float>(d.y) / static_cast<float>(h) : 1.0f};
}

void AppWindow::BeginFrame() const {
    const glm::ivec2 size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.06f, 0.08f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void AppWindow::DrawUi() const {
    const glm::ivec2 size = DrawableSize();
    ImGuiIO& io = ImGui::GetIO();
    // The widget layer works in drawable pixels, so ImGui's display is the drawable.
    io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui needs a positive time step. A constant one keeps its clock independent of how fast
    // frames are really drawn.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ui::UiSystem::Instance().SetScreenSize(glm::vec2(size));
    // The background draw list accepts drawing without any ImGui window being open. It is only
    // valid between NewFrame and Render.
    ui::DrawUi(ui::UiSystem::Instance(), ImGui::GetBackgroundDrawList(), fonts);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void AppWindow::Present() const { SDL_GL_SwapWindow(window); }

}  // namespace engine
