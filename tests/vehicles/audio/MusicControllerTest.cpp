// The music player through the silent device, which keeps what a player would hear: which
// track plays, how far into it, and at what level after the player's volume and the fades.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/PlayerSave.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OggVorbisWriter.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "race/LobbyMode.h"
#include "tests/support/TestWorld.h"
#include "vehicles/audio/MusicController.h"
#include "vehicles/audio/MusicLibrary.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

// Shared by the track writer and the cross-fade test, which works out from it when a fade must
// have begun.
constexpr double kTrackSeconds = 4.0;

// Writes a mono sine tone of about 127 Hz (0.05 radians a sample at 16000 samples a second); four
// seconds make 64000 samples. It returns void because ASSERT_TRUE needs that, and a failure leaves
// only this function, not the caller.
void WriteTrack(const fs::path& file, double seconds = kTrackSeconds) {
    const int rate = 16000;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    std::string error;
    ASSERT_TRUE(engine::WriteOggVorbis(file, samples, {.sampleRate = rate, .channels = 1, .quality = 0.0f}, error))
        << error;
}

// The audio system and the player save are process-wide, so the fixture resets them around each
// test to keep one test's voices and volumes out of the next. The prefixes of the file names
// matter: menu_ and race_ decide which group a track belongs to, giving three menu tracks and two
// race tracks.
class MusicControllerTest : public ::testing::Test {
protected:
    MusicControllerTest() {
        engine::AudioSystem::Instance().Reset();
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        musicDir = world.DataPath() / "music";
        for (const char* name : {"menu_a", "menu_b", "menu_c", "race_a", "race_b"}) {
            WriteTrack(musicDir / (std::string(name) + ".ogg"));
        }
        PlayerSave::LoadPlayer();
    }
    ~MusicControllerTest() override {
        PlayerSave::ResetInstance();
        engine::AudioSystem::Instance().Reset();
    }

    // The track files are examined during this call, so a test that wants a broken file, or a log
    // of the complaints, must set it up beforehand.
    MusicController& Player() {
        MusicController* p = AddMusicPlayer(world.Scene(), musicDir);
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Goes through the process-wide instance, so a music player must exist before this or the
    // helpers built on it are used.
    engine::AudioSource& Source() { return *MusicController::Instance()->Source(); }
    std::string Playing() { return Source().IsPlaying() && Source().clip ? Source().clip->Name() : ""; }
    /// The level the device plays the music at: the fade times the mixer's Music group.
    float Heard() {
        // A voice the device does not know, or one that has stopped, counts as silence.
        auto* state = engine::AudioSystem::Instance().Silent()->State(Source().Voice());
        return state && state->playing ? state->settings.gain : 0.0f;
    }
    /// Runs until a track other than `current` plays; its name, or "" when none comes.
    std::string NextTrackAfter(const std::string& current, double maxSeconds = 10.0) {
        // A silent gap between two tracks gives an empty name and does not count as the next
        // track. Passing "" therefore waits for whichever track starts first.
        world.RunUntil([&] { return !Playing().empty() && Playing() != current; }, maxSeconds);
        return Playing();
    }

    engine::test::TestWorld world;
    fs::path musicDir;
};

TEST_F(MusicControllerTest, TheLobbyEntryStartsAMenuTrackThatFadesInToTheFullLevel) {
    Player();
    world.Scene().CreateObject("Lobby")->AddComponent<LobbyMode>();
    world.RunFrames(2);
    EXPECT_TRUE(Playing().starts_with("menu_")) << Playing();
    // Two frames at 1 per second raise the volume to only about 0.03.
    EXPECT_LT(Heard(), 0.1f);  // it starts from silence
    world.RunFor(1.0);         // 0.75 at 1 per second: faded in
    EXPECT_FLOAT_EQ(Source().volume, 0.75f);
    EXPECT_NEAR(Heard(), 0.75f, 1e-4f);  // a fresh profile's music volume is 1: 0 dB
}

TEST_F(MusicControllerTest, TracksCrossFadeIntoTheNextInOneShuffledOrderThatRepeats) {
    MusicController& player = Player();
    player.PlayNextMenu();
    std::vector<std::string> order{NextTrackAfter("")};
    // The first track and five more make six, which is two full rounds of the three menu tracks.
    for (int i = 0; i < 5; ++i) order.push_back(NextTrackAfter(order.back()));
    EXPECT_EQ(std::set<std::string>(order.begin(), order.begin() + 3).size(), 3u) << "each menu track once";
    EXPECT_EQ(std::vector<std::string>(order.begin() + 3, order.end()),
              std::vector<std::string>(order.begin(), order.begin() + 3))
        << "then the same order again";
    // The change starts one second (1 / fadeSpeed) before the end: the old track is fading
    // out while it still plays, and the next begins only when it is silent.
    const std::string current = Playing();
    // The fade begins at 3.0 seconds and this waits until 3.1, so the level has dropped from 0.75
    // to about 0.65, just under the limit of 0.7 below.
    world.RunUntil([&] { return Source().Time() >= kTrackSeconds - 0.9; }, 10.0);
    EXPECT_EQ(Playing(), current);
    EXPECT_TRUE(player.InSwitchMode());
    EXPECT_LT(Heard(), 0.7f);
}

TEST_F(MusicControllerTest, ARaceStartFadesFromWhereTheMenuTrackIsToARaceTrack) {
    MusicController& player = Player();
    player.PlayNextMenu();
    // At 1 per second the volume is near 0.4 by now, well inside the bounds asserted below.
    world.RunFor(0.4);  // still fading in
    const float reached = Source().volume;
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.75f);
    player.PlayNextRace();
    world.RunFrames(1);
    EXPECT_LT(Source().volume, reached);  // fading out from there, not from the top
    EXPECT_TRUE(Playing().starts_with("menu_"));
    EXPECT_TRUE(NextTrackAfter(Playing()).starts_with("race_")) << Playing();
    // A full second is enough for the fade to 0.75, which takes three quarters of one.
    world.RunFor(1.0);
    EXPECT_NEAR(Heard(), 0.75f, 1e-4f);
}

TEST_F(MusicControllerTest, TheMusicVolumeSettingScalesWhatIsHeardAtOnce) {
    MusicController& player = Player();
    PlayerSave::Instance()->SetMusicVol(0.5f);  // what the audio settings' slider does
    player.PlayNextMenu();
    world.RunFor(1.5);
    auto mixer = [] { return *engine::AudioSystem::Instance().Mixer().GetFloat("MusicVolume"); };
    // Half volume in decibels is 20 * log10(0.5) = -6.0206, and the level heard is 0.75 * 0.5 =
    // 0.375.
    EXPECT_NEAR(mixer(), -6.0206f, 1e-3f);
    EXPECT_NEAR(Heard(), 0.375f, 1e-4f);
    PlayerSave::Instance()->SetMusicVol(0.0f);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(mixer(), -100.0f);  // the floor, not minus infinity
    // The comparison is exact: -100 dB taken as a plain gain would still leave a tiny level, so
    // the floor has to count as full silence.
    EXPECT_EQ(Heard(), 0.0f);
    PlayerSave::Instance()->SetMusicVol(1.0f);
    world.RunFrames(1);
    EXPECT_NEAR(Heard(), 0.75f, 1e-4f);
}

TEST_F(MusicControllerTest, ASecondPlayerDestroysItselfAndTheMusicGoesOnAcrossScenes) {
    MusicController& first = Player();
    first.PlayNextMenu();
    // Two seconds in, the track is past its fade-in and still a second short of its fade-out, so
    // the frames that follow cannot change the track on their own.
    world.RunFor(2.0);
    const std::string track = Playing();
    const double at = Source().Time();
    world.Scenes().RegisterScene("Track", [](engine::Scene&) {});
    world.Scenes().LoadScene("Track");
    world.RunFrames(1);
    EXPECT_EQ(MusicController::Instance(), &first);  // survived the scene change
    engine::GameObject* later = world.Scenes().ActiveScene()->CreateObject("AnotherPlayer");
    later->AddComponent<MusicController>();
    world.RunFrames(2);
    EXPECT_EQ(MusicController::Instance(), &first);
    // The whole object must go, not just its component, so the lookup is by the object's name.
    EXPECT_EQ(world.Scenes().Find("AnotherPlayer"), nullptr);
    EXPECT_EQ(Playing(), track);
    EXPECT_GT(Source().Time(), at);  // no break, no restart
}

TEST_F(MusicControllerTest, BrokenAndMissingTracksAreLoggedAndLeftOut) {
    // Written before the player is made so that it is there when the folder is read. The count of
    // three further down shows that it was not taken into the group.
    std::ofstream(musicDir / "menu_broken.ogg") << "not music";
    engine::LogCapture log;
    MusicController& player = Player();
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "menu_broken.ogg could not be read"));
    ASSERT_EQ(player.MenuGroup().Clips().size(), 3u);
    // A listed track whose file goes away is skipped with a line in the log; the others play.
    fs::remove(musicDir / "menu_b.ogg");
    player.PlayNextMenu();
    std::set<std::string> heard;
    // Four changes among the tracks that are left are enough for menu_b's turn to come up, which
    // is when its absence is noticed and the group shrinks to two.
    for (int i = 0; i < 4; ++i) heard.insert(NextTrackAfter(Playing()));
    EXPECT_EQ(heard, (std::set<std::string>{"menu_a", "menu_c"}));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Music track menu_b skipped: it cannot be played"));
    EXPECT_EQ(player.MenuGroup().Clips().size(), 2u);
}

TEST_F(MusicControllerTest, WithoutAnyTrackTheGameIsSilentAndSaysWhy) {
    engine::LogCapture log;
    MusicController* player = AddMusicPlayer(world.Scene(), world.DataPath() / "nothing-here");
    ASSERT_NE(player, nullptr);
    // Asking an empty group for a track must be harmless: nothing starts, and the player object
    // stays.
    player->PlayNextMenu();
    world.RunFor(2.0);
    EXPECT_FALSE(Source().IsPlaying());
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "No music tracks in"));
}

TEST_F(MusicControllerTest, EveryButtonClickIsHeardAsAClickBesideTheMusic) {
    Player();
    auto& canvas = engine::ui::CreateCanvas(world.Scene(), "Menu");
    engine::ui::CreateButton(canvas, "Ok", "Ok");
    world.RunFrames(1);
    engine::ui::UiDriver ui;
    ASSERT_TRUE(ui.Click("Menu/Ok"));
    ASSERT_EQ(engine::AudioSystem::Instance().OneShotsPlaying(), 1u);
    engine::SilentAudioDevice& device = *engine::AudioSystem::Instance().Silent();
    // The newest voice is taken to be the click. It must not be spatial, so that its level does
    // not depend on where the listener stands.
    const auto* click = device.State(device.Voices().back());
    EXPECT_FALSE(click->settings.spatial);
    EXPECT_GT(click->settings.gain, 0.0f);
}

TEST(MusicGroup, ShuffleOrdersByRandomKeysKeepingTiesInOrder) {
    MusicGroup group;
    for (const char* name : {"a", "b", "c", "d"}) {
        group.Clips().push_back(engine::AudioClip::FromSamples(name, 8000, 1, std::vector<std::int16_t>(8)));
    }
    // Predicts the shuffle by drawing the same keys first: one number per clip, in clip order.
    // Drawing moves the generator on, so it is seeded with 7 again before the real shuffle. The
    // stable sort keeps clips with equal keys in their old order, and `x[0] - 'a'` turns a name
    // into the index of its key.
    engine::Random::Seed(7);
    std::vector<int> keys;
    for (int i = 0; i < 4; ++i) keys.push_back(engine::Random::Range(0, 100));
    std::vector<std::string> expected{"a", "b", "c", "d"};
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const std::string& x, const std::string& y) { return keys[x[0] - 'a'] < keys[y[0] - 'a']; });
    engine::Random::Seed(7);
    group.Shuffle();
    std::vector<std::string> got;
    for (const auto& c : group.Clips()) got.push_back(c->Name());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(MusicGroup().GetNext(), nullptr);
}

}  // namespace
}  // namespace baton
