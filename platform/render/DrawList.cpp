/*
 * Turns the registered renderers into one camera's draw list. BuildDrawList takes frustum planes
 * and eye from the camera and passes over hidden renderers, undrawn layers and boxes outside the
 * view; AddItems splits the rest by blend mode, and sorting by distance comes last.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <array>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

namespace {

using Planes = std::array<glm::vec4, 6>;

// Gribb-Hartmann planes of a view-projection matrix, normals pointing inwards.
Planes FrustumPlanes(const glm::mat4& m) {
    // glm stores columns, so the transpose makes t[i] row i of the matrix.
    glm::mat4 t = glm::transpose(m);
    // Row 3 plus row 2 is the near plane because the projection maps depth to -1..1.
    Planes p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& plane : p) {
        plane /= glm::length(glm::vec3(plane));
    }
    return p;
}

// May keep a box just outside a frustum corner, but drops only boxes wholly behind one plane.
bool Touches(const Planes& planes, const Bounds& b) {
    return std::all_of(planes.begin(), planes.end(), [&](const glm::vec4& pl) {
        glm::vec3 n(pl);
        // Extents (1, 2, 3) along normal (0, 1, 0) reach 2, so a centre 1.5 outside still touches.
        float reach = glm::dot(glm::abs(n), b.extents);
        return glm::dot(n, b.center) + pl.w >= -reach;
    });
}

void AddItems(const MeshRenderer& r, const glm::vec3& eye, DrawList& out) {
    glm::mat4 model = r.GetTransform().LocalToWorldMatrix();
    float distance = glm::length(r.WorldBounds().center - eye);
    for (size_t s = 0; s < r.GetMesh()->subMeshes.size(); ++s) {
        const Material* m = r.MaterialForSlot(s);
        if (m == nullptr || r.GetMesh()->subMeshes[s].indexCount == 0) {
            continue;
        }
        auto& list = m->Blend() == BlendMode::Transparent ? out.transparent : out.opaque;
        list.push_back(DrawItem{&r, m, s, model, distance});
    }
}

}  // namespace

DrawList BuildDrawList(const Camera& camera, float aspect) {
    DrawList out;
    Planes planes = FrustumPlanes(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    glm::vec3 eye = camera.Position();
    for (const MeshRenderer* r : RenderRegistry<MeshRenderer>::All()) {
        if (!r->IsVisible() || !camera.DrawsLayer(r->GetGameObject().Layer())) {
            continue;
        }
        if (Touches(planes, r->WorldBounds())) {
            AddItems(*r, eye, out);
        }
    }
    // Sub-meshes of one renderer share a distance; the stable sorts keep them in slot order.
    auto nearFirst = [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; };
    std::stable_sort(out.opaque.begin(), out.opaque.end(), nearFirst);
    // Swapping the arguments reverses the order yet leaves ties equal, which negating the result
    // would not.
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [&](const DrawItem& a, const DrawItem& b) { return nearFirst(b, a); });
    return out;
}

std::vector<const Camera*> CamerasInOrder() {
    std::vector<const Camera*> cams;
    for (const Camera* c : RenderRegistry<Camera>::All()) {
        if (c->IsActiveAndEnabled()) {
            cams.push_back(c);
        }
    }
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

}  // namespace engine
