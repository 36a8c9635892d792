#pragma once
/// One player's race record, as every client of the room keeps it and as the race data
/// exchange carries it between them (the JSON record form, keys in the order below).
/// Plain value type.
#include <string>
#include <vector>

namespace baton {

struct PlayerGameData {
    /// The player's "Name" property.
    std::string name;
    /// The player has completed his last leg.
    bool isFinished = false;
    /// One entry per counted line crossing: seconds since his previous counted crossing (the
    /// first since the race scene was loaded), as measured on his own client.
    std::vector<float> lapsTime;
    /// The player's "Level" property.
    int level = 0;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("isFinished", isFinished);
        v("lapsTime", lapsTime);
        v("level", level);
    }
};

}  // namespace baton
