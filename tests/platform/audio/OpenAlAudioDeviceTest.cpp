// The OpenAL output on OpenAL Soft's "null" backend (it mixes in real time and plays to
// nowhere), so the speaker path runs on machines without a sound card: voices stream,
// drain at the real rate and free their buffers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/EngineSoundGenerator.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/audio/SoundEffects.h"
#include "platform/core/Scene.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

/// Makes OpenAL Soft open its null backend, whatever the machine has.
void UseNullBackend() { setenv("ALSOFT_DRIVERS", "null", 1); }

TEST(OpenAlAudioDevice, AStreamedVoiceDrainsAtTheRealRateOnTheNullBackend) {
    UseNullBackend();
    std::string error;
    auto device = OpenAlAudioDevice::Open(error);
    if (!device) GTEST_SKIP() << "OpenAL Soft's null backend is not available: " << error;
    EXPECT_TRUE(device->Audible());
    const AudioDevice::Voice voice = device->CreateVoice();
    ASSERT_NE(voice, 0u);
    VoiceSettings settings;
    settings.spatial = true;
    settings.position = {3.0f, 0.0f, 4.0f};
    device->Configure(voice, settings);
    std::vector<std::int16_t> block(2205);  // a tenth of a second of mono at 22050 Hz
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
    for (int i = 0; i < 5; ++i) device->Queue(voice, block.data(), 2205, 1, 22050);
    EXPECT_EQ(device->PendingFrames(voice), 5 * 2205);
    device->Play(voice);
    const auto start = std::chrono::steady_clock::now();
    while (device->PendingFrames(voice) > 3 * 2205 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        device->Update(0.0);
    }
    EXPECT_LE(device->PendingFrames(voice), 3 * 2205) << "it plays";
    // Played buffers come back for reuse, and a stopped voice has nothing left.
    device->Queue(voice, block.data(), 2205, 1, 22050);
    device->Stop(voice);
    EXPECT_EQ(device->PendingFrames(voice), 0);
    device->DestroyVoice(voice);
    EXPECT_EQ(device->PendingFrames(voice), 0);
}

TEST(OpenAlAudioDevice, AnEngineAndAnEffectPlayThroughTheOpenedOutput) {
    UseNullBackend();
    AudioSystem& audio = AudioSystem::Instance();
    audio.Reset();
    if (!audio.OpenDevice()) GTEST_SKIP() << "OpenAL Soft's null backend is not available";
    ASSERT_EQ(audio.Silent(), nullptr);
    {
        test::TestWorld world;
        auto* engine = world.Scene().CreateObject("Engine")->AddComponent<EngineSoundGenerator>();
        EngineSoundInputs in;
        in.rpm = 3000.0f;
        in.gasPedalPressed = true;
        engine->SetInputs(in);
        SoundEffects::PlayAt(SoundEffect::Horn, {2.0f, 0.0f, 0.0f});
        // The synthesiser renders real samples now; the engine's playhead follows the output.
        EXPECT_TRUE(world.RunUntilBackground([&] { return engine->Source()->Time() > 0.1; }, 10.0));
        EXPECT_TRUE(engine->Source()->IsPlaying());
    }
    audio.Reset();
}

}  // namespace
}  // namespace engine
