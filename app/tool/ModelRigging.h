#pragma once
// The rigging commands behind `baton-tool models rig` and `models collect-wheels`,
// run on model files in a scratch scene.
//
// rig: the raw model must hold nodes "wAnchorFL", "wAnchorRL" (front-left and
// rear-left wheel centres) and "wheelRef" (one wheel). The rigged file's root
// is named after the raw model's root; its holders "WheelHolder_FL/FR/RL/RR"
// carry a copy of the wheel each, and its origin is on the ground (the rig's
// wheel-centre origin raised by the wheel radius), which is what the game's car
// assembly expects.

#include <filesystem>
#include <vector>

namespace baton {

/// 0 on success; failures are logged.
int RigModel(const std::filesystem::path& in, const std::filesystem::path& out);
/// Writes <outDir>/Wheel_<n>.gltf for every rigged model from position `start`.
int CollectWheelSets(const std::vector<std::filesystem::path>& models, const std::filesystem::path& outDir, int start);

}  // namespace baton
