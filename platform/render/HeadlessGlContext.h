#pragma once
// An OpenGL ES 3.0 context without a window (EGL, Mesa's surfaceless platform),
// for tests, benchmarks and tools that render off-screen. There is no default
// framebuffer: draw into a RenderTarget (GlRenderer::SetScreenTarget).

namespace engine {

class HeadlessGlContext {
public:
    /// Creates the context and makes it current; check IsValid (failures are logged).
    HeadlessGlContext();
    ~HeadlessGlContext();
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    bool IsValid() const { return context_ != nullptr; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
