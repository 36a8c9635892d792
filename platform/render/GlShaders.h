#pragma once
// The GLSL ES 300 programs of the GL renderer and their uniform locations.
// Needs a current OpenGL ES 3.0 context.

#include <GLES3/gl3.h>

namespace engine::gl {

/// The lit/car-paint/unlit surface program (formulas documented in Material.h).
struct SurfaceProgram {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMat = -1, shading = -1, color = -1, mainTex = -1, hsv = -1, colorShift = -1,
          emission = -1, gloss = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1;
};
/// Soft discs: particles and contact shadows. Vertex colour times a radial falloff.
struct BlobProgram {
    GLuint id = 0;
    GLint viewProj = -1;
};
/// Full-screen gradient sky.
struct SkyProgram {
    GLuint id = 0;
    GLint top = -1, horizon = -1;
};
/// Full-screen post pass (the wasted look) reading a resolved colour texture.
struct PostProgram {
    GLuint id = 0;
    GLint source = -1, saturation = -1, brightness = -1, vignetteColor = -1, vignetteStrength = -1;
};

struct Programs {
    SurfaceProgram surface;
    BlobProgram blob;
    SkyProgram sky;
    PostProgram post;
};

/// Compiles and links all programs; logs the driver's message and returns false
/// on failure.
bool BuildPrograms(Programs& out);
void DeletePrograms(Programs& p);

}  // namespace engine::gl
