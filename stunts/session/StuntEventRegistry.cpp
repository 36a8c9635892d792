/*
 * Keeps one owned builder per event kind in a sorted map and hands out bare pointers to them,
 * valid until the registry dies or the kind is registered again.
 */
#include "stunts/session/StuntEventBuilder.h"

namespace baton {

void StuntEventRegistry::Register(const std::string& kind, std::unique_ptr<StuntEventBuilder> builder) {
    builders[kind] = std::move(builder);
}

StuntEventBuilder* StuntEventRegistry::Find(const std::string& kind) const {
    auto found = builders.find(kind);
    return found == builders.end() ? nullptr : found->second.get();
}

std::vector<std::string> StuntEventRegistry::Kinds() const {
    std::vector<std::string> kinds;
    for (const auto& [kind, builder] : builders) kinds.push_back(kind);
    return kinds;
}

}  // namespace baton
