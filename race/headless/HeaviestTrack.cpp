/*
 * Builds each readable track description in turn into a scratch scene, counts its collision
 * triangles and keeps the description with the highest count, so the weight compared is that of
 * the built track, not of its file.
 */
#include "race/headless/HeaviestTrack.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/MeshCollider.h"

namespace baton {

namespace {

std::size_t Triangles(const engine::Scene& scene) {
    std::size_t count = 0;
    for (const engine::MeshCollider* c : scene.FindObjectsOfType<engine::MeshCollider>(true)) {
        // Three indices make a triangle, so 36 indices add 12; a mesh shared by two colliders
        // counts twice.
        if (c->Mesh()) count += c->Mesh()->indices.size() / 3;
    }
    return count;
}

}  // namespace

std::optional<TrackDescription> HeaviestTrack(engine::SceneManager& scenes, const std::filesystem::path& contentDir,
                                              const TrackBuildOptions& options, std::size_t* triangles) {
    std::optional<TrackDescription> heaviest;
    // With the error code a missing folder gives an empty loop, and so no track, instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "tracks", error)) {
        if (entry.path().extension() != ".json") continue;
        std::optional<TrackDescription> track = LoadTrackDescription(entry.path());
        if (!track) continue;
        engine::Scene& scratch = scenes.CreateScene("Scratch-" + track->mapId);
        BuildTrack(scratch, *track, options);
        const std::size_t count = Triangles(scratch);
        scratch.DestroyAll();
        // The caller's starting value is the bar to beat, so it must be set beforehand; on a tie
        // the track met first stays.
        if (count > *triangles) {
            *triangles = count;
            heaviest = std::move(track);
        }
    }
    return heaviest;
}

}  // namespace baton
