#pragma once
/// IMapWindow: what a track button tells the track-choice window it sits in.
#include <string>

namespace baton {

class IMapWindow {
public:
    virtual ~IMapWindow() = default;
    /// The player chose the track `mapId` (an unlocked one).
    virtual void OnSelectMap(const std::string& mapId) = 0;
};

}  // namespace baton
