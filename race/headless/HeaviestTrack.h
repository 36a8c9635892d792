#pragma once
/// The track of a content folder whose built colliders hold the most triangles: the worst case
/// a player's machine meets, which the race benchmarks measure on.
#include <cstddef>
#include <filesystem>
#include <optional>

#include "race/track/TrackBuilder.h"
#include "race/track/TrackDescription.h"

namespace engine {
class SceneManager;
}

namespace baton {

/// Builds every track of `contentDir`/tracks into a scratch scene of `scenes` (destroyed
/// again) and gives the heaviest, with its triangle count in `triangles`; nothing when the
/// folder holds no readable track.
std::optional<TrackDescription> HeaviestTrack(engine::SceneManager& scenes, const std::filesystem::path& contentDir,
                                              const TrackBuildOptions& options, std::size_t* triangles);

}  // namespace baton
