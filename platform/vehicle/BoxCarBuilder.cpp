#include "platform/vehicle/BoxCarBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace engine {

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
