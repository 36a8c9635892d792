#pragma once
/// The game's current mode. A scene started directly, without the menu, runs as Test; the lobby
/// sets Lobby and the standard track choice sets Standard before loading a race.

namespace baton {

class GameState {
public:
    enum class State { Test = 0, Single = 1, Lobby = 2, Standard = 3 };

    static inline State gameState = State::Test;
};

}  // namespace baton
