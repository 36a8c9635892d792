// Sources, clips and the mixer on the silent device: what a player would hear (which clip,
// how far into it, how loud, from where) follows the game clock as it would on speakers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OggVorbisWriter.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/SoundEffects.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Makes a sine clip in memory, at about a quarter of 16-bit full scale. The sample count is frames
// times channels: 0.5 s at 8000 Hz in mono is 4000 samples, and stereo needs twice that because
// the channels are interleaved.
std::shared_ptr<AudioClip> Tone(const char* name, double seconds, int channels = 1, int rate = 8000) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(8000 * std::sin(0.3 * i));
    return AudioClip::FromSamples(name, rate, channels, std::move(samples));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The audio system is one instance for the whole process, so it is reset on both sides of a
    // test; otherwise voices and mixer levels would leak into the next one.
    AudioSourceTest() { AudioSystem::Instance().Reset(); }
    ~AudioSourceTest() override { AudioSystem::Instance().Reset(); }

    // The returned reference points at a component owned by the world's scene, so it must not be
    // used after `world` is gone.
    AudioSource& MakeSource(std::shared_ptr<AudioClip> clip) {
        auto* source = world.Scene().CreateObject("Speaker")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return *source;
    }
    // Looks up what the silent device holds for the source's voice. The pointer is dereferenced
    // unchecked, so the source must already have been given a voice on the current device.
    const SilentAudioDevice::VoiceState& Heard(const AudioSource& s) {
        return *AudioSystem::Instance().Silent()->State(s.Voice());
    }

    test::TestWorld world;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOnTheGameClockThenStops) {
    AudioSource& source = MakeSource(Tone("Beep", 2.0));
    source.Play();
    world.RunFor(1.0);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 1.0, 0.05);  // a frame or two behind the clock at most
    // 1.0 + 1.2 = 2.2 s in total, which is past the end of the 2 s clip even with a frame or two
    // of lag.
    world.RunFor(1.2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Heard(source).playing, false);
}

TEST_F(AudioSourceTest, ALoopingClipGoesRoundAndItsTimeWraps) {
    AudioSource& source = MakeSource(Tone("Hum", 0.5));
    source.loop = true;
    source.Play();
    world.RunFor(1.3);
    EXPECT_TRUE(source.IsPlaying());
    // 1.3 s into a 0.5 s loop is two full rounds and 0.3 s of the third.
    EXPECT_NEAR(source.Time(), 0.3, 0.05);
}

TEST_F(AudioSourceTest, GainIsTheVolumeTimesEveryGroupAboveTheSource) {
    AudioMixer& mixer = AudioSystem::Instance().Mixer();
    AudioSource& source = MakeSource(Tone("Song", 5.0, 2));
    source.outputAudioMixerGroup = &mixer.Music();
    source.volume = 0.5f;
    source.Play();
    world.RunFrames(2);
    // Music and master start at full level, so the source's own volume is all that counts so far.
    EXPECT_NEAR(Heard(source).settings.gain, 0.5f, 1e-5f);
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", LinearToDecibels(0.5f)));
    mixer.SetMasterVolume(0.5f);
    world.RunFrames(1);
    // Source 0.5, music 0.5 and master 0.5 multiply to 0.125. The music level is set in decibels
    // but the master as a linear factor, hence the conversion for the first alone.
    EXPECT_NEAR(Heard(source).settings.gain, 0.125f, 1e-4f);
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", LinearToDecibels(0.0f)));
    world.RunFrames(1);
    EXPECT_EQ(Heard(source).settings.gain, 0.0f);  // -100 dB is silence, not a faint hiss
}

TEST_F(AudioSourceTest, DecibelsOfALevelHaveAFloorAndUnknownParametersAreRefused) {
    EXPECT_FLOAT_EQ(LinearToDecibels(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(LinearToDecibels(0.0f), -100.0f);
    // 20 * log10(0.5) is about -6.0206 dB, so halving the amplitude comes back as 0.5.
    EXPECT_NEAR(DecibelsToLinear(-6.0206f), 0.5f, 1e-4f);
    LogCapture log;
    EXPECT_FALSE(AudioSystem::Instance().Mixer().SetFloat("Loudness", 0.0f));
    EXPECT_TRUE(log.Contains(log::Level::Error, "Audio mixer has no parameter \"Loudness\""));
    EXPECT_FALSE(AudioSystem::Instance().Mixer().SetFloat("", 0.0f));
}

TEST_F(AudioSourceTest, AMonoSoundIsPlacedAtItsObjectAndMovesWithIt) {
    AudioSource& source = MakeSource(Tone("Engine", 10.0));
    source.spatialBlend = 1.0f;
    source.Play();
    // The first frame gives the source a known position at the origin; without it there would be
    // no earlier place to measure the velocity from after the jump.
    world.RunFrames(1);
    source.GetTransform().SetPosition({0, 0, 10});
    world.RunFrames(1);
    const VoiceSettings& heard = Heard(source).settings;
    EXPECT_TRUE(heard.spatial);
    EXPECT_EQ(heard.position, glm::vec3(0, 0, 10));
    EXPECT_NEAR(heard.velocity.z, 10.0f * 60.0f, 1.0f);  // 10 m in one 1/60 s frame
    // Stereo sounds cannot be placed: they are always heard as they are.
    AudioSource& music = MakeSource(Tone("Music", 10.0, 2));
    music.spatialBlend = 1.0f;
    music.Play();
    world.RunFrames(1);
    EXPECT_FALSE(Heard(music).settings.spatial);
}

TEST_F(AudioSourceTest, TheListenerFollowsTheCamerasObject) {
    GameObject* camera = world.Scene().CreateObject("Camera");
    camera->AddComponent<AudioListener>();
    camera->GetTransform().SetPosition({3, 2, 1});
    // The target differs from the camera's position in z alone, from 1 to -5, so the forward
    // vector must be (0, 0, -1).
    camera->GetTransform().LookAt({3, 2, -5});
    MakeSource(Tone("Tick", 1.0)).Play();
    world.RunFrames(3);
    const ListenerSettings& ears = AudioSystem::Instance().Silent()->Listener();
    EXPECT_EQ(ears.position, glm::vec3(3, 2, 1));
    EXPECT_NEAR(ears.forward.z, -1.0f, 1e-5f);
}

TEST_F(AudioSourceTest, OggFilesRoundTripAndBadOnesAreRefusedWithTheirReason) {
    const auto dir = world.DataPath();
    std::vector<float> samples(32000 * 3);  // 1.5 s of stereo at 32 kHz
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        // `i / 2` is the frame number, because each frame takes two slots. Both channels get the
        // same value; using `i` itself would double the pitch to 880 Hz.
        samples[i] = samples[i + 1] = 0.5f * static_cast<float>(std::sin(6.283185307 * 440.0 * (i / 2) / 32000.0));
    }
    std::string error;
    // The empty options have to mean stereo at 32 kHz, as the channel count and length checked
    // below depend on it.
    ASSERT_TRUE(WriteOggVorbis(dir / "tone.ogg", samples, {}, error)) << error;
    auto clip = AudioClip::LoadOgg(dir / "tone.ogg");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_NEAR(clip->Length(), 1.5, 0.01);
    // Decoded, it is still a 440 Hz tone: count the rising zero crossings of the left channel.
    auto reader = clip->OpenReader();
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(clip->Frames()) * 2);
    ASSERT_EQ(reader->Read(pcm.data(), static_cast<int>(clip->Frames())), clip->Frames());
    int rising = 0;
    // Steps of two stay on the left channel. A sine rises through zero once per cycle, so 1.5 s at
    // 440 Hz gives about 660 crossings; the 3 Hz tolerance allows for 4 or 5 lost or extra ones at
    // the ends.
    for (std::size_t i = 2; i < pcm.size(); i += 2) rising += pcm[i - 2] < 0 && pcm[i] >= 0;
    EXPECT_NEAR(rising / 1.5, 440.0, 3.0);

    // Starts with the four letters that open a real Ogg page, so the refusal has to come from
    // reading further than the signature.
    std::ofstream(dir / "broken.ogg") << "OggS but not really";
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadOgg(dir / "broken.ogg"));
    EXPECT_FALSE(AudioClip::LoadOgg(dir / "missing.ogg"));
    EXPECT_TRUE(log.Contains(log::Level::Error, "broken.ogg could not be read: not an Ogg Vorbis stream"));
    EXPECT_TRUE(log.Contains(log::Level::Error, "missing.ogg could not be read: no such file"));
}

TEST_F(AudioSourceTest, AClipWhoseFileVanishedPlaysNothingAndSaysSo) {
    const auto file = world.DataPath() / "gone.ogg";
    std::string error;
    ASSERT_TRUE(WriteOggVorbis(file, std::vector<float>(64000, 0.1f), {}, error)) << error;
    auto clip = AudioClip::LoadOgg(file);
    ASSERT_TRUE(clip);
    // Loading has already succeeded here. The clip goes back to its file when it is played, so the
    // failure shows up after Play and must stop the source instead of leaving it playing silence.
    std::filesystem::remove(file);
    LogCapture log;
    AudioSource& source = MakeSource(clip);
    source.Play();
    world.RunFrames(2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains(log::Level::Error, "gone.ogg could not be read"));
}

TEST_F(AudioSourceTest, ASourceGetsANewVoiceWhenTheDeviceChanges) {
    AudioSource& source = MakeSource(Tone("Long", 10.0));
    source.Play();
    world.RunFrames(2);
    // Throws away the device while the source is playing, and with it the voice the source was
    // using. The source has to notice during the next frames and get a voice on the new device.
    AudioSystem::Instance().Reset();
    world.RunFrames(2);
    // Checked for null first, because Heard dereferences the same pointer.
    ASSERT_NE(AudioSystem::Instance().Silent()->State(source.Voice()), nullptr);
    EXPECT_TRUE(Heard(source).playing);
}

TEST_F(AudioSourceTest, EffectsPlayOnceWhereTheyHappenAndAreFreedAfterwards) {
    SoundEffects::PlayAt(SoundEffect::Collision, {5, 0, 0});
    SoundEffects::Play(SoundEffect::Click);
    // Both effects count at once, before a frame has run.
    ASSERT_EQ(AudioSystem::Instance().OneShotsPlaying(), 2u);
    SilentAudioDevice& device = *AudioSystem::Instance().Silent();
    // Voices are expected in the order they were started: first the placed collision, then the
    // click, which has no position.
    const auto voices = device.Voices();
    EXPECT_TRUE(device.State(voices[0])->settings.spatial);
    EXPECT_FALSE(device.State(voices[1])->settings.spatial);
    world.RunFor(0.5);  // longer than the collision (0.4 s)
    EXPECT_EQ(AudioSystem::Instance().OneShotsPlaying(), 0u);
    EXPECT_TRUE(device.Voices().empty());
}

TEST(SoundEffects, EveryEffectIsMadeLoudButNeverClipped) {
    for (SoundEffect e : {SoundEffect::Click, SoundEffect::CountdownBeep, SoundEffect::CountdownGo,
                          SoundEffect::Collision, SoundEffect::Explosion, SoundEffect::Horn}) {
        auto clip = SoundEffects::Clip(e);
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->Name());
        int peak = 0;
        // Widened to int before abs, since -32768 has no positive 16-bit counterpart. As an int it
        // becomes 32768 and fails the upper bound as it should.
        for (std::int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The peak must be above 4095, an eighth of full scale, and below 32767, so no sample sits
        // at the limit where clipping would leave it.
        EXPECT_GT(peak, 32767 / 8);
        EXPECT_LT(peak, 32767);
    }
}

}  // namespace
}  // namespace engine
