#pragma once
/// One playlist of the music player: its clips in a shuffled order that then repeats.
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace baton {

class MusicGroup {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    std::vector<Clip>& Clips() { return clips; }
    const std::vector<Clip>& Clips() const { return clips; }
    /// Position of the clip last handed out; -1 before the first.
    int CurIndex() const { return curIndex; }

    /// The next clip, going round to the first after the last; null for an empty playlist.
    Clip GetNext();
    /// Gives every clip a random key 0..99 (engine::Random) and orders the clips by it; clips
    /// that draw the same key keep their order.
    void Shuffle();
    /// Takes `clip` out of the playlist (a track whose file cannot be played any more); the
    /// clip after it comes next.
    void Remove(const Clip& clip);

private:
    std::vector<Clip> clips;
    int curIndex = -1;
};

}  // namespace baton
