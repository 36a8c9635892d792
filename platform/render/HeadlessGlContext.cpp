/*
 * Brings up EGL step by step: display, initialisation, API, config, context, then making it
 * current with no surface. A failure logs the EGL error and returns early, so the two handles
 * record how far setup got. The destructor reads them to undo what succeeded.
 */
#include "platform/render/HeadlessGlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/core/Log.h"

namespace engine {

namespace {

EGLDisplay OpenDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The entry point belongs to an EGL extension, so it can be absent; the default display is the
    // fallback.
    if (getPlatformDisplay != nullptr) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY) {
            return d;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

HeadlessGlContext::HeadlessGlContext() {
    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        log::Error("No EGL display for off-screen rendering (0x{:x})", eglGetError());
        return;
    }
    // Stored only once initialised, so the destructor terminates the display even when context
    // creation fails later.
    display_ = display;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    // With no matching config the context is created without one, which suffices because no EGL
    // surface is ever made.
    EGLContext ctx = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        log::Error("No OpenGL ES 3 context for off-screen rendering (0x{:x})", eglGetError());
        if (ctx != EGL_NO_CONTEXT) {
            eglDestroyContext(display, ctx);
        }
        return;
    }
    context_ = ctx;
}

HeadlessGlContext::~HeadlessGlContext() {
    if (display_ == nullptr) {
        return;
    }
    // Released first, because EGL defers destroying a context that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr) {
        eglDestroyContext(display_, context_);
    }
    eglTerminate(display_);
}

}  // namespace engine
