#pragma once
// The default low-poly models: one distinct car per catalogue entry, wheel sets
// and the airplane, as ModelAssets ready to be written as glTF.
//
// Car model layout (metres, x right, y up, z forward, origin on the ground under
// the middle of the car):
//   "<carId>"                 root
//     "Body"                  paint shell, dark underside, glass
//     "<Kind>_<n>"            body-part variants, n = part index from 0; Kind is
//                             FrBumper, BkBumper, Skirt, Hood, FrLights,
//                             BkLights, Spoiler, Exhaust
//     "WheelHolder_FL/FR/RL/RR"  empty nodes at the wheel centres
// Wheel set "<wheelId>": one node whose mesh is a wheel of radius 0.5 with its
// axle along x (tyre, rim, spokes), so fitting scales it to any collider.

#include <memory>
#include <string>

namespace engine {
class ModelAsset;
}

namespace baton {

class CarConfig;

/// Shape numbers of one car, derived from its id and catalogue position.
struct CarShape {
    float length = 4.3f, width = 1.8f, bodyHeight = 0.6f, groundClearance = 0.22f;
    float cabinHeight = 0.5f, cabinLength = 1.9f, cabinShift = -0.2f;
    float wheelRadius = 0.33f, wheelBase = 2.6f;
    int style = 0;                                   ///< 0 coupe, 1 hatch, 2 sedan, 3 tall, 4 pickup
    float paintHue = 0.0f;                           ///< turns
    int partVariants[8] = {2, 2, 2, 2, 2, 2, 2, 2};  ///< FrBumper..Exhaust order of kPartKinds
};

/// The eight part kinds, in node-name form.
inline constexpr const char* kPartKinds[8] = {"FrBumper", "BkBumper", "Skirt",   "Hood",
                                              "FrLights", "BkLights", "Spoiler", "Exhaust"};
inline constexpr const char* kWheelHolders[4] = {"WheelHolder_FL", "WheelHolder_FR", "WheelHolder_RL",
                                                 "WheelHolder_RR"};

/// Metres the body of `car` settles on its springs at rest below the pose its model is drawn in
/// (the wheels hanging at full travel at the holders): each wheel carries a quarter of the
/// weight on the engine's spring, whose stiffness and preload the catalogue leaves as they are.
float SuspensionSag(const CarConfig& car);
/// `suspensionSag` (see SuspensionSag) raises the body's underside when the car would settle
/// onto it: a hull on the ground drags the car to a crawl.
CarShape ShapeForCar(const std::string& id, int catalogueIndex, float suspensionSag = 0.0f);
std::shared_ptr<engine::ModelAsset> GenerateCar(const std::string& id, const CarShape& shape);
/// `variant` picks spoke count and rim colour.
std::shared_ptr<engine::ModelAsset> GenerateWheel(const std::string& id, int variant);
std::shared_ptr<engine::ModelAsset> GenerateAirplane(const std::string& id);

}  // namespace baton
