// A process killed in the middle of repeated saves leaves a complete profile behind: the last
// one whose save returned, or the one being written when the kill came. Never a torn one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "data/C.h"
#include "data/PlayerSave.h"
#include "data/PrefsHelper.h"
#include "platform/core/LogCapture.h"
#include "tests/support/data/PlayerSaveFixture.h"

namespace baton {
namespace {

constexpr int kMaxSaves = 3000;  // bounds the child if the kill comes late
constexpr int kRounds = 8;

/// Profile number `n`: every field that grows with the save count differs between numbers, so
/// a mix of two saves would not read back as either.
void Fill(PlayerSave& save, int n) {
    save.SetSoftMoney(n);
    save.SetTotalXp(n * 3);
    save.name = "Player" + std::to_string(n);
    save.cars.clear();
    for (int i = 0; i < 50; ++i) {
        CarSave car;
        car.id = "Car_" + std::to_string(i);
        car.levels.speed = n;
        car.look.colorHsv = {static_cast<float>(n % 360) / 360.0f, 0.5f, 1.0f};
        car.look.wheelId = "Wheel_" + std::to_string(n);
        save.cars.push_back(car);
    }
}

std::string ProfileText(int n) {
    PlayerSave save;
    Fill(save, n);
    return save.ToJson();
}

/// The child: saves profiles 0, 1, 2, ... and reports each number once its save has returned.
[[noreturn]] void SaveUntilKilled(int reportFd) {
    PlayerSave save;
    for (int n = 0; n < kMaxSaves; ++n) {
        Fill(save, n);
        if (!save.SavePlayer()) _exit(2);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
    }
    _exit(0);
}

/// Reads reports until `count` have arrived or the pipe closes; returns the last number seen.
int ReadReports(int fd, int count, int last) {
    for (int got = 0; count < 0 || got < count; ++got) {
        int n = 0;
        if (read(fd, &n, sizeof n) != sizeof n) break;
        last = n;
    }
    return last;
}

class PlayerSaveCrashTest : public test::PlayerSaveFixture {};

TEST_F(PlayerSaveCrashTest, KilledWhileSavingLeavesTheLastOrThePreviousCompleteProfile) {
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        engine::SetDataDir(dir.Path() / std::to_string(round));
        engine::SettingsStore::CloseShared();  // no open store crosses the fork
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveUntilKilled(fds[1]);
        }
        close(fds[1]);

        // Let a few saves complete (none in round 0), then kill at a random moment within the
        // next two saves, timed by how long those took on this machine.
        auto start = std::chrono::steady_clock::now();
        int last = ReadReports(fds[0], round * 5, -1);
        auto perSave = (std::chrono::steady_clock::now() - start) / std::max(round * 5, 1);
        auto window = std::chrono::duration_cast<std::chrono::microseconds>(2 * perSave).count() + 1000;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(0, window)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        last = ReadReports(fds[0], -1, last);
        close(fds[0]);

        engine::LogCapture log;
        std::string stored;
        bool found = PrefsHelper::LoadString(C::PlayerSavePrefsKey, stored);
        EXPECT_FALSE(engine::SettingsStore::Shared().InMemory());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        if (!found) {
            EXPECT_EQ(last, -1) << "a save that returned was lost";
            continue;
        }
        bool isLast = last >= 0 && stored == ProfileText(last);
        bool isInFlight = last + 1 < kMaxSaves && stored == ProfileText(last + 1);
        EXPECT_TRUE(isLast || isInFlight) << "last reported save " << last;
        PlayerSave::LoadPlayer();
        EXPECT_GE(PlayerSave::Instance()->SoftMoney(), last);
    }
}

}  // namespace
}  // namespace baton
