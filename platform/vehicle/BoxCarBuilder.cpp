/*
 * Assembles simple physics objects in a scene: a flat ground made of a triangle grid, and a
 * four-wheeled box car. The car's root carries the Rigidbody and the controller, while the hull
 * collider and the wheels sit on child objects. Each wheel is placed and sized before it is handed
 * to the controller, and the burnout defaults are saved once all four are added.
 */
#include "platform/vehicle/BoxCarBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace engine {

GameObject& BuildFlatGround(Scene& scene, const std::string& name, float width, float length, float cell) {
    auto mesh = std::make_shared<CollisionMesh>();
    // Rounding up keeps cells no larger than asked while the ground keeps its exact size: width 25
    // with cell 10 gives 3 cells of about 8.33. `cell` must be above zero.
    int nx = std::max(1, static_cast<int>(std::ceil(width / cell)));
    int nz = std::max(1, static_cast<int>(std::ceil(length / cell)));
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x)
            mesh->vertices.emplace_back(-0.5f * width + width * x / nx, 0.0f, -0.5f * length + length * z / nz);
    // Vertices are stored row by row with nx + 1 in each, so with nx = 3 the corner (1, 2) is
    // index 2 * 4 + 1 = 9.
    auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (nx + 1) + x); };
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            // Both triangles are wound so that their right-hand normal points up, along +y;
            // swapping two indices would turn a face downwards.
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            mesh->indices.insert(mesh->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    GameObject* ground = scene.CreateObject(name);
    ground->AddComponent<MeshCollider>()->SetMesh(std::move(mesh));
    return *ground;
}

VehicleController& BuildBoxCar(Scene& scene, const std::string& name, const glm::vec3& position,
                               const BoxCarShape& shape) {
    GameObject* root = scene.CreateObject(name);
    root->GetTransform().SetPosition(position);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(shape.mass);
    GameObject* hull = scene.CreateObject("Body", root);
    hull->AddComponent<BoxCollider>()->SetSize(shape.bodySize);
    auto* car = root->AddComponent<VehicleController>();
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* mount = scene.CreateObject(names[i], root);
        // Even indices go to negative x and the first two to positive z. With the default shape,
        // index 2 (WheelRL) lands at x -0.8 and z -1.3.
        float x = (i % 2 == 0 ? -0.5f : 0.5f) * shape.track;
        float z = (i < 2 ? 0.5f : -0.5f) * shape.wheelbase;
        mount->GetTransform().SetLocalPosition(glm::vec3(x, shape.mountHeight, z));
        auto* wheel = mount->AddComponent<WheelCollider>();
        wheel->SetRadius(shape.wheelRadius);
        car->AddWheel(*wheel);
    }
    car->SaveBurnoutDefaults();
    return *car;
}

}  // namespace engine
