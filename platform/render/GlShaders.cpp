/*
 * Holds the shader sources and turns them into the four programs the renderer draws with. Building
 * is all or nothing: if one program fails, the rest are deleted and the whole set is zeroed, so a
 * single bool tells the caller where it stands. Uniform locations are looked up once after
 * linking. Their names must match the sources, because a missing name yields -1 and GL silently
 * ignores values set on it.
 */
#include "platform/render/GlShaders.h"

#include <string>

#include "platform/core/Log.h"

namespace engine::gl {

namespace {

// The world position is passed on for the view direction. Interpolation changes a normal's length,
// so normalizing is left to the fragment shader.
const char* kSurfaceVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorldPos = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

const char* kSurfaceFs = R"(#version 300 es
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uShading;       // 0 lit, 1 car paint, 2 unlit
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uHsv;
uniform float uColorShift;
uniform vec4 uEmission;
uniform float uGloss;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;

vec3 rgb2hsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}
vec3 hsv2rgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

void main() {
    vec4 base = uColor * vColor * texture(uMainTex, vUv);
    vec3 hsv = rgb2hsv(base.rgb);
    if (uShading == 1) {
        hsv.x = fract(hsv.x + uHsv.x);
        hsv.y = clamp(hsv.y * (1.0 + uHsv.y), 0.0, 1.0);
        hsv.z = clamp(hsv.z * (1.0 + uHsv.z), 0.0, 1.0);
    }
    if (uShading != 2) {
        float a = 6.2831853 * uColorShift;
        hsv.x = fract(hsv.x + 0.06 * sin(a));
        hsv.z *= 1.0 - 0.08 * (1.0 - cos(a));
    }
    vec3 col = hsv2rgb(hsv);
    if (uShading == 2) {
        fragColor = vec4(col + uEmission.rgb, base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(-uLightDir);
    float diff = max(dot(n, l), 0.0);
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss;
    vec3 amb = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
    vec3 lit = col * (amb + uLightColor * diff) + uLightColor * spec * 0.6 + uEmission.rgb;
    fragColor = vec4(lit, base.a);
}
)";

// Positions arrive already in world space, so there is no model matrix.
const char* kBlobVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The uv is remapped so that r is 0 at the quad's centre and 1 at the middle of each side. Alpha
// is full up to 0.35 and gone at 1, so the corners, at about 1.41, are invisible and the quad
// shows as a disc.
const char* kBlobFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    fragColor = vec4(vColor.rgb, a);
}
)";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), one triangle that covers the
// viewport, with uv running 0 to 1 across the visible part. It winds counter-clockwise, a back
// face under the renderer's GL_CW setting, so culling must stay off.
const char* kFullscreenVs = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.9999, 1.0);
}
)";

// The gradient follows screen height, not view direction. A quarter of the way up, the mix is
// about 0.16 of the top colour.
const char* kSkyFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 1.0, vUv.y)), 1.0);
}
)";

// Saturation 1, brightness 1 and vignette strength 0 leave the colour unchanged; saturation 0
// gives grey. The factor 1.41421 makes r equal 1 in the corners, where the vignette is strongest.
const char* kPostFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform float uSaturation;
uniform float uBrightness;
uniform vec3 uVignetteColor;
uniform float uVignetteStrength;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, uSaturation) * uBrightness;
    float r = length(vUv - 0.5) * 1.41421;
    c = mix(c, uVignetteColor, smoothstep(0.35, 1.0, r) * uVignetteStrength);
    fragColor = vec4(c, 1.0);
}
)";

// Reads the compile or link status of a shader or program; on failure logs
// the driver's message and deletes the object.
bool Succeeded(GLuint obj, bool program) {
    GLint ok = 0;
    program ? glGetProgramiv(obj, GL_LINK_STATUS, &ok) : glGetShaderiv(obj, GL_COMPILE_STATUS, &ok);
    if (ok) {
        return true;
    }
    char msg[1024] = {};
    program ? glGetProgramInfoLog(obj, sizeof msg, nullptr, msg) : glGetShaderInfoLog(obj, sizeof msg, nullptr, msg);
    log::Error("Shader {} failed: {}", program ? "link" : "compile", msg);
    program ? glDeleteProgram(obj) : glDeleteShader(obj);
    return false;
}

GLuint Compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return Succeeded(s, false) ? s : 0;
}

GLuint Link(const char* vs, const char* fs) {
    // Both are compiled before either is checked, so errors in both get logged.
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    if (v == 0 || f == 0) {
        // GL ignores the name 0, so this frees whichever one compiled.
        glDeleteShader(v);
        glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    return Succeeded(p, true) ? p : 0;
}

GLint U(GLuint p, const char* name) { return glGetUniformLocation(p, name); }

}  // namespace

bool BuildPrograms(Programs& out) {
    auto& s = out.surface;
    s.id = Link(kSurfaceVs, kSurfaceFs);
    out.blob.id = Link(kBlobVs, kBlobFs);
    out.sky.id = Link(kFullscreenVs, kSkyFs);
    out.post.id = Link(kFullscreenVs, kPostFs);
    if (!s.id || !out.blob.id || !out.sky.id || !out.post.id) {
        DeletePrograms(out);
        return false;
    }
    s.model = U(s.id, "uModel");
    s.viewProj = U(s.id, "uViewProj");
    s.normalMat = U(s.id, "uNormalMat");
    s.shading = U(s.id, "uShading");
    s.color = U(s.id, "uColor");
    s.mainTex = U(s.id, "uMainTex");
    s.hsv = U(s.id, "uHsv");
    s.colorShift = U(s.id, "uColorShift");
    s.emission = U(s.id, "uEmission");
    s.gloss = U(s.id, "uGloss");
    s.lightDir = U(s.id, "uLightDir");
    s.lightColor = U(s.id, "uLightColor");
    s.ambient = U(s.id, "uAmbient");
    s.cameraPos = U(s.id, "uCameraPos");
    out.blob.viewProj = U(out.blob.id, "uViewProj");
    out.sky.top = U(out.sky.id, "uTop");
    out.sky.horizon = U(out.sky.id, "uHorizon");
    auto& p = out.post;
    p.source = U(p.id, "uSource");
    p.saturation = U(p.id, "uSaturation");
    p.brightness = U(p.id, "uBrightness");
    p.vignetteColor = U(p.id, "uVignetteColor");
    p.vignetteStrength = U(p.id, "uVignetteStrength");
    return true;
}

void DeletePrograms(Programs& p) {
    for (GLuint id : {p.surface.id, p.blob.id, p.sky.id, p.post.id}) {
        if (id != 0) glDeleteProgram(id);
    }
    // Zeroed ids make a second call harmless, as when the renderer is destroyed after a failed
    // build.
    p = Programs{};
}

}  // namespace engine::gl
