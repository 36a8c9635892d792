// A purchase survives a kill at any moment between the store's completion and its confirmation:
// a child process buys a currency pack and is killed with SIGKILL at a random moment after the
// store has recorded the purchase, 200 times. After each kill the stored profile and the store's
// ledger agree (money unchanged with the purchase still unconfirmed, or granted exactly once,
// its transaction recorded, confirmed or not yet), and the next start settles it: granted
// exactly once, confirmed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "data/C.h"
#include "platform/store/SettingsStore.h"
#include "tests/live/iap/PurchaseFixture.h"

extern char** environ;

namespace baton::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPack = "pack";
constexpr int kPackMoney = 1000;
// What the child writes when the store has recorded the purchase, and once it is confirmed.
constexpr char kRecordedByte = 'R';
constexpr char kDoneByte = 'D';

engine::ProductCatalogue PackCatalogue() {
    engine::Product pack;
    pack.id = kPack;
    pack.localizedPriceString = "$0.99";
    pack.isoCurrencyCode = "USD";
    return engine::ProductCatalogue({pack});
}

struct Stored {
    int money = 0;
    std::vector<std::string> granted;
    std::vector<engine::LedgerEntry> unconfirmed;
};

// What the killed child left on disk in `dir`.
Stored ReadStored(const fs::path& dir) {
    Stored s;
    engine::SettingsStore store(dir / engine::SettingsStore::kFileName);
    if (auto text = store.GetString(C::PlayerSavePrefsKey)) {
        std::string error;
        auto profile = PlayerSave::FromJson(*text, error);
        EXPECT_NE(profile, nullptr) << error;
        if (profile) {
            s.money = profile->SoftMoney();
            s.granted = profile->grantedTransactionIds;
        }
    }
    s.unconfirmed = engine::LocalStoreLedger(dir / engine::LocalStore::kLedgerFileName).Unconfirmed();
    return s;
}

class PurchaseKillTest : public MenuTest {
protected:
    struct Child {
        pid_t pid = -1;
        int out = -1;
    };

    // Starts the child on `dir` with its stdout into a pipe we read.
    Child Spawn(const fs::path& dir) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string path = BATON_PURCHASE_KILL_CHILD;
        std::string args[] = {path, dir.string(), kPack, std::to_string(kPackMoney)};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
        Child child;
        EXPECT_EQ(posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        child.out = fds[0];
        return child;
    }
    static char Next(const Child& child) {
        char byte = 0;
        return ::read(child.out, &byte, 1) == 1 ? byte : 0;
    }
    static void Kill(Child& child) {
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ::close(child.out);
    }

    // The next start of the game on `dir`, in this process: the store delivers what waits, the
    // controller grants it.
    void Settle(const fs::path& dir) {
        engine::SetDataDir(dir);
        engine::SettingsStore::CloseShared();
        PlayerSave::LoadPlayer();
        engine::PurchaseService::Initialize(
            PackCatalogue(), std::make_unique<engine::LocalStore>(engine::LocalStoreSettings{
                                 engine::LocalStoreOutcome::Complete, dir / engine::LocalStore::kLedgerFileName}));
    }

    void SetUp() override {
        controller = world.Scene().CreateObject("Purchases")->AddComponent<IAPController>();
        controller->prizes.Add(kPack, Grant(MintBattlePrize::PrizeType::Currency, kPackMoney));
        controller->Listen(*world.Scene().CreateObject("Listener")->AddComponent<engine::PurchaseListener>());
    }
    void TearDown() override {
        engine::PurchaseService::Shutdown();
        engine::SettingsStore::CloseShared();
        engine::SetDataDir(home);
    }

    fs::path home = engine::DataDir();
    IAPController* controller = nullptr;
};

TEST_F(PurchaseKillTest, AKillBetweenTheStoresCompletionAndTheConfirmNeitherLosesNorDoublesThePurchase) {
    // How long the child takes from the store's record to the confirm, to spread the kills over
    // that stretch (and a little past it).
    Child probe = Spawn(home / "probe");
    ASSERT_EQ(Next(probe), kRecordedByte);
    const auto recordedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(Next(probe), kDoneByte);
    const auto window =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - recordedAt);
    Kill(probe);
    std::mt19937 random(20240101);
    std::uniform_int_distribution<long> delay(0, std::max<long>(500, window.count() * 6 / 5));

    int pending = 0, unconfirmed = 0, confirmed = 0;
    for (int run = 0; run < 200; ++run) {
        const fs::path dir = home / ("run" + std::to_string(run));
        fs::create_directories(dir);
        Child child = Spawn(dir);
        ASSERT_EQ(Next(child), kRecordedByte) << "run " << run;
        ::usleep(static_cast<useconds_t>(delay(random)));
        Kill(child);

        const Stored s = ReadStored(dir);
        if (s.money == 0) {
            EXPECT_TRUE(s.granted.empty()) << "run " << run;
            EXPECT_EQ(s.unconfirmed.size(), 1u) << "run " << run << ": unchanged money, purchase still pending";
            ++pending;
        } else {
            EXPECT_EQ(s.money, kPackMoney) << "run " << run;
            ASSERT_EQ(s.granted.size(), 1u) << "run " << run;
            EXPECT_LE(s.unconfirmed.size(), 1u) << "run " << run;
            if (s.unconfirmed.empty()) {
                ++confirmed;
            } else {
                EXPECT_EQ(s.unconfirmed[0].transactionId, s.granted[0]) << "run " << run;
                ++unconfirmed;
            }
        }

        Settle(dir);
        EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), kPackMoney) << "run " << run;
        EXPECT_EQ(StoredProfile()->SoftMoney(), kPackMoney) << "run " << run;
        EXPECT_EQ(StoredProfile()->grantedTransactionIds.size(), 1u) << "run " << run;
        EXPECT_TRUE(engine::LocalStoreLedger(dir / engine::LocalStore::kLedgerFileName).Unconfirmed().empty())
            << "run " << run;
    }
    RecordProperty("killedPending", pending);
    RecordProperty("killedGrantedUnconfirmed", unconfirmed);
    RecordProperty("killedConfirmed", confirmed);
    std::printf("kills over %ld us: %d pending, %d granted not confirmed, %d confirmed\n",
                static_cast<long>(window.count()), pending, unconfirmed, confirmed);
}

}  // namespace
}  // namespace baton::test
