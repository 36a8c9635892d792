#pragma once
/// Builds a plain car for test grounds, benches and the designers' car test: a box
/// body on a Rigidbody with a VehicleController and four wheels (0 front left,
/// 1 front right, 2 rear left, 3 rear right), each a child object with a WheelCollider.
/// The scene owns everything it creates. Dimensions in metres, mass in kg.
#include <string>

#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Scene;
class VehicleController;

struct BoxCarShape {
    glm::vec3 bodySize{1.8f, 0.8f, 4.2f};  ///< full extents of the body box
    float wheelbase = 2.6f;                ///< front to rear axle
    float track = 1.6f;                    ///< left to right wheel
    float wheelRadius = 0.34f;
    /// Height of the suspension mounts above the body origin (negative: below it).
    float mountHeight = -0.1f;
    float mass = 1200.0f;
};

/// Creates a flat ground of `width` x `length` metres centred on the origin in the
/// x-z plane, as a triangle mesh of square cells of `cell` metres (the way a track
/// arrives from a model; a single giant box would strain the contact precision).
GameObject& BuildFlatGround(Scene& scene, const std::string& name, float width, float length, float cell = 10.0f);

/// Creates the car at `position` (body origin, world metres) facing +z.
VehicleController& BuildBoxCar(Scene& scene, const std::string& name, const glm::vec3& position,
                               const BoxCarShape& shape = {});

}  // namespace engine
