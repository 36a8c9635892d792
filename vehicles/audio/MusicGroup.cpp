/*
 * Holds a playlist as a list and the index of the clip last handed out. GetNext steps that index
 * round the list, and Remove shifts it so the order goes on unbroken. Shuffle leaves the index
 * alone.
 */
#include "vehicles/audio/MusicGroup.h"

#include <algorithm>
#include <utility>

#include "platform/core/Random.h"

namespace baton {

MusicGroup::Clip MusicGroup::GetNext() {
    if (clips.empty()) return nullptr;
    curIndex += 1;
    if (curIndex >= static_cast<int>(clips.size())) curIndex = 0;
    return clips[static_cast<std::size_t>(curIndex)];
}

void MusicGroup::Shuffle() {
    std::vector<std::pair<int, Clip>> keyed;
    for (Clip& c : clips) keyed.emplace_back(engine::Random::Range(0, 100), std::move(c));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) clips[i] = std::move(keyed[i].second);
}

void MusicGroup::Remove(const Clip& clip) {
    auto it = std::find(clips.begin(), clips.end(), clip);
    if (it == clips.end()) return;
    // With A, B, C and B last played (index 1), removing B makes the index 0, so GetNext returns
    // C.
    if (static_cast<int>(it - clips.begin()) <= curIndex) curIndex -= 1;
    clips.erase(it);
}

}  // namespace baton
