/*
 * These tests drive a player profile through its life: load from the preference store, change
 * through setters, save, and load again. LoadPlayer replaces the shared instance that Instance
 * hands out, so a test that needs stored text writes it first and fetches the instance after the
 * load. Tests of pure in-memory rules build a PlayerSave directly and skip the store. Whole
 * profiles are compared through their JSON text, which covers all stored fields at once.
 * Time-dependent tests move the fixture's `now`, and tests of bad input check the logged error
 * beside the fallback value.
 */
#include "data/PlayerSave.h"

#include <gtest/gtest.h>

#include "data/C.h"
#include "data/PrefsHelper.h"
#include "platform/core/LogCapture.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/MemoryAnalyticsSink.h"
#include "tests/support/data/PlayerSaveFixture.h"

namespace baton {
namespace {

using engine::Clock;

class PlayerSaveTest : public test::PlayerSaveFixture {
protected:
    /// Stores `text` as the profile and loads it.
    static std::shared_ptr<PlayerSave> LoadFrom(const std::string& text) {
        // Writing the text straight under the profile key bypasses SavePlayer, so a test can store
        // text that no save would produce, such as truncated JSON or an old format.
        PrefsHelper::SaveString(C::PlayerSavePrefsKey, text);
        PlayerSave::LoadPlayer();
        return PlayerSave::Instance();
    }
};

TEST_F(PlayerSaveTest, FreshNamedProfileIsStoredAsTheSampleLine) {
    PlayerSave fresh;
    // The name is set to the one in the sample, so what remains of the comparison checks the
    // defaults of a new profile and the layout of its JSON.
    fresh.name = "Player12345";
    EXPECT_EQ(fresh.ToJson(), test::SampleProfileText());
}

TEST_F(PlayerSaveTest, SavedAndLoadedProfileComesBackWholeWithThreeEmptySlots) {
    PlayerSave::LoadPlayer();
    auto save = PlayerSave::Instance();
    ASSERT_TRUE(save);
    CarSave car;
    car.id = "Car_3";
    car.look.colorHsv = {0.5f, 1.0f, 0.25f};
    car.look.wheelId = "Wheel_2";
    save->cars.push_back(car);
    save->SetSoftMoney(1500);
    save->name = "Ann";
    ASSERT_TRUE(save->SavePlayer());
    // The text is taken before the reload so that the second instance is compared with what was
    // saved, not with an object that might have changed since.
    std::string saved = save->ToJson();

    PlayerSave::LoadPlayer();
    auto loaded = PlayerSave::Instance();
    // `save` still holds the first instance here, so its address cannot be reused and different
    // pointers prove that there are two objects.
    EXPECT_NE(loaded, save);  // a new instance, read from the store
    EXPECT_EQ(loaded->ToJson(), saved);
    ASSERT_EQ(loaded->favoriteCarIDs.size(), 3u);
    for (std::size_t slot = 0; slot < 3; ++slot) EXPECT_TRUE(loaded->IsFavoriteSlotEmpty(slot));
    EXPECT_TRUE(CarSave::IsSame(loaded->cars.at(0), car));
}

TEST_F(PlayerSaveTest, NoStoredProfileGivesAFreshOneWithoutAnyLog) {
    engine::LogCapture log;
    // Before the first load there is no instance at all, so callers have to run LoadPlayer before
    // they use the result of Instance.
    EXPECT_FALSE(PlayerSave::Instance());
    PlayerSave::LoadPlayer();
    ASSERT_TRUE(PlayerSave::Instance());
    EXPECT_EQ(PlayerSave::Instance()->ToJson(), PlayerSave().ToJson());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerSaveTest, OlderProfileWithoutNewerKeysLoadsTheirFreshValues) {
    // The text has only two known keys. The 300 xp gives level 1, the unknown nested object is
    // ignored rather than treated as an error, and the absent keys take the values of a new
    // profile.
    auto save = LoadFrom(R"({"softMoney":70,"xp":300,"unknownKey":{"a":1}})");
    EXPECT_EQ(save->SoftMoney(), 70);
    EXPECT_EQ(save->Level(), 1);
    EXPECT_EQ(save->adsWatchedCount, 0);
    EXPECT_FALSE(save->adsToCarClaimed);
    EXPECT_EQ(save->MusicVol(), 1.0f);
    EXPECT_EQ(save->favoriteCarIDs.size(), 3u);
}

TEST_F(PlayerSaveTest, UnreadableStoredProfileIsKeptAsideAndPlayGoesOnFresh) {
    // Each text fails differently: cut-off JSON, an array where an object is expected, a string
    // for a number, a number for a string inside a nested record, and an xp above the int limit of
    // 2147483647. One bad field is enough to reject the whole profile, so the result equals a
    // fresh one.
    const std::string cases[] = {
        "{\"softMoney\":12, truncated", "[1,2,3]", R"({"softMoney":"lots"})", R"({"cars":[{"id":5}]})",
        R"({"xp":99999999999})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Clearing the store and opening a new log for each case keeps a copy or message left by
        // the previous text from satisfying the checks.
        PrefsHelper::DeleteAll();
        engine::LogCapture log;

        auto save = LoadFrom(text);

        ASSERT_TRUE(save);
        EXPECT_EQ(save->ToJson(), PlayerSave().ToJson());
        EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Stored profile could not be read"));
        std::string kept;
        // The key is computed from the unreadable text itself, so loading the same text twice
        // leads to the same key instead of piling up copies.
        ASSERT_TRUE(PrefsHelper::LoadString(PlayerSave::UnreadableKey(text), kept));
        EXPECT_EQ(kept, text);
        // Loading again keeps the same single copy; the fresh profile's save leaves it alone.
        PlayerSave::LoadPlayer();
        PlayerSave::Instance()->SavePlayer();
        PlayerSave::LoadPlayer();
        EXPECT_TRUE(PrefsHelper::LoadString(PlayerSave::UnreadableKey(text), kept));
        EXPECT_EQ(kept, text);
    }
}

TEST_F(PlayerSaveTest, LevelFollowsTheDoublingThresholds) {
    // Level n starts at 150 * 2^n xp: 300 is level 1, 600 level 2, 1200 level 3. Everything below
    // 300, negative values included, is level 0. The largest int gives 23, because level 23 starts
    // at 1258291200 and level 24 would need 2516582400, which an int cannot hold.
    const std::pair<int, int> cases[] = {
        {-50, 0}, {0, 0},   {149, 0},  {150, 0},  {299, 0},  {300, 1},
        {599, 1}, {600, 2}, {1200, 3}, {2399, 3}, {2400, 4}, {2147483647, 23},
    };
    PlayerSave save;
    for (auto [xp, level] : cases) {
        save.xp = xp;
        EXPECT_EQ(save.Level(), level) << "xp " << xp;
    }
}

TEST_F(PlayerSaveTest, BoostLastsExactlyADayFromTheLastActivation) {
    PlayerSave save;
    EXPECT_FALSE(save.X2BoostIsActive());
    save.ActivateX2Boost();
    now = Clock::AddHours(now, 1);
    save.ActivateX2Boost();  // restarts the day; the hour left over is not added
    // This is 23.99 hours after the second activation and 24.99 after the first, so the boost is
    // active only if the second call moved the end. The next step of 0.02 hours brings it to 24.01
    // and past the end.
    now = Clock::AddHours(now, 23.99);
    EXPECT_TRUE(save.X2BoostIsActive());
    EXPECT_FALSE(save.X5BoostIsActive());
    now = Clock::AddHours(now, 0.02);
    EXPECT_FALSE(save.X2BoostIsActive());

    save.ActivateX5Boost();
    EXPECT_TRUE(save.X5BoostIsActive());
    EXPECT_FALSE(save.X2BoostIsActive());
}

TEST_F(PlayerSaveTest, DateTextsThatAreNotTickCountsReadAsPastAndAreLogged) {
    const std::string farFuture = Clock::ToString(Clock::kMaxTicks);
    // A valid date is a plain run of digits that fits the tick type. These break that with
    // letters, a sign, a fraction, a leading space, an exponent and a value too large for 64 bits.
    const char* badTexts[] = {"abc", "-5", "12.5", " 123", "1e30", "99999999999999999999999"};
    for (const char* bad : badTexts) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        // Doubled braces come out of fmt as single JSON braces, while each {0} puts the same bad
        // text into all four date fields.
        std::string text = fmt::format(
            R"({{"x2BoostEndDate":"{0}","x5BoostEndDate":"{0}","dailyChoresContainer":{{"stringDateAsTicks":"{0}"}},)"
            R"("saleChoresContainer":{{"stringDateAsTicks":"{0}"}}}})",
            bad);
        auto save = LoadFrom(text);
        EXPECT_FALSE(save->X2BoostIsActive());
        EXPECT_FALSE(save->X5BoostIsActive());
        // An unreadable chore date reads as 0, the same value a container gives when no date was
        // set.
        EXPECT_EQ(save->dailyChoresContainer.Date(), 0);
        EXPECT_EQ(save->saleChoresContainer->Date(), 0);
        EXPECT_TRUE(log.Contains(engine::log::Level::Error, "x2 boost end date"));
        EXPECT_TRUE(log.Contains(engine::log::Level::Error, "chore date"));
        // The text is kept as it was: the profile is not rewritten behind the player's back.
        EXPECT_NE(save->ToJson().find(fmt::format("\"x2BoostEndDate\":\"{}\"", bad)), std::string::npos);
    }
    // Well-formed texts are the counterpart: the largest tick count leaves x2 active, while
    // yesterday's date is readable but already over for x5.
    auto good = LoadFrom(fmt::format(R"({{"x2BoostEndDate":"{}","x5BoostEndDate":"{}"}})", farFuture,
                                     Clock::ToString(Clock::AddDays(now, -1))));
    EXPECT_TRUE(good->X2BoostIsActive());
    EXPECT_FALSE(good->X5BoostIsActive());  // its instant has passed
}

TEST_F(PlayerSaveTest, SettersStoreThenRaiseEvenForTheSameValue) {
    PlayerSave save;
    std::vector<std::pair<std::string, int>> seen;
    // The handler outlives this call, so it copies `name` and `read`, while `seen` and `save`
    // belong to the test and are captured by reference.
    auto watch = [&](engine::Event<int>& event, std::string name, auto read) {
        return event.Subscribe([&seen, name, read, &save](int v) {
            EXPECT_EQ(read(save), v);  // the value is stored before the event is raised
            seen.emplace_back(name, v);
        });
    };
    auto s1 = watch(save.EOnUpdateSoftMoney, "soft", [](PlayerSave& p) { return p.SoftMoney(); });
    auto s2 = watch(save.EOnUpdateHardMoney, "hard", [](PlayerSave& p) { return p.HardMoney(); });
    auto s3 = watch(save.EOnUpdateMints, "mints", [](PlayerSave& p) { return p.Mints(); });
    auto s4 = watch(save.EOnUpdateXp, "xp", [](PlayerSave& p) { return p.xp; });

    save.SetSoftMoney(0);
    save.SetSoftMoney(0);
    save.SetHardMoney(-5);  // no validation: callers check affordability
    save.SetMints(3);
    save.SetTotalXp(600);

    std::vector<std::pair<std::string, int>> expected = {
        {"soft", 0}, {"soft", 0}, {"hard", -5}, {"mints", 3}, {"xp", 600}};
    EXPECT_EQ(seen, expected);
}

TEST_F(PlayerSaveTest, StaticEventsOutliveAReloadInstanceEventsDoNot) {
    PlayerSave::LoadPlayer();
    int softEvents = 0;
    // The starting values differ from those set below, so a handler that never ran would be
    // noticed.
    float volume = -1;
    ControlType control = ControlType::Arrows;
    auto soft = PlayerSave::Instance()->EOnUpdateSoftMoney.Subscribe([&](int) { ++softEvents; });
    auto vol = PlayerSave::EOnSetMusicVol.Subscribe([&](float v) { volume = v; });
    auto ctl = PlayerSave::EOnSetControlType.Subscribe([&](ControlType c) { control = c; });

    // The reload swaps the instance. The money handler stays attached to the old one and counts
    // nothing, while the volume and control handlers sit on static events and still hear the new
    // instance.
    PlayerSave::LoadPlayer();
    auto save = PlayerSave::Instance();
    save->SetSoftMoney(10);
    save->SetMusicVol(0.5f);
    save->SetControlType(ControlType::Gyroscope);

    EXPECT_EQ(softEvents, 0);
    EXPECT_EQ(volume, 0.5f);
    EXPECT_EQ(control, ControlType::Gyroscope);
    EXPECT_EQ(save->MusicVol(), 0.5f);
    EXPECT_EQ(save->ControlType(), ControlType::Gyroscope);
}

TEST_F(PlayerSaveTest, RemoveCarEmptiesItsSlotAndKeepsThreeSlots) {
    PlayerSave save;
    for (const char* id : {"A", "B", "C", "B"}) {
        CarSave car;
        car.id = id;
        save.cars.push_back(car);
    }
    save.favoriteCarIDs = {"A", "B", "C"};

    // The slot is blanked, not erased, so the other favorites keep their positions: A, B, C
    // becomes A, "", C. It is blanked even though a second car with id B remains.
    save.RemoveCar("B");

    ASSERT_EQ(save.cars.size(), 3u);
    EXPECT_EQ(save.cars[1].id, "C");
    EXPECT_EQ(save.cars[2].id, "B");  // only the first match goes
    EXPECT_EQ(save.favoriteCarIDs, (std::vector<std::string>{"A", "", "C"}));

    std::string before = save.ToJson();
    save.RemoveCar("Nope");
    EXPECT_EQ(save.ToJson(), before);
}

TEST_F(PlayerSaveTest, FavoriteSlotIsEmptyWhenBlankOrMissing) {
    PlayerSave save;
    save.favoriteCarIDs = {"Car_1", " \t", ""};
    EXPECT_FALSE(save.IsFavoriteSlotEmpty(0));
    EXPECT_TRUE(save.IsFavoriteSlotEmpty(1));
    EXPECT_TRUE(save.IsFavoriteSlotEmpty(2));
    // Index 3 lies past the end of the list and answers "empty" instead of failing, so callers
    // need no bounds check.
    EXPECT_TRUE(save.IsFavoriteSlotEmpty(3));
}

TEST_F(PlayerSaveTest, UnclaimedPrizeCarsKeepDuplicatesAndLoseOneAtATime) {
    PlayerSave save;
    save.AddUnclaimedPrizeCar("X");
    save.AddUnclaimedPrizeCar("Y");
    save.AddUnclaimedPrizeCar("X");
    // Removal takes the first match only: X, Y, X becomes Y, X. Removing an id that is absent
    // changes nothing.
    save.RemoveUnclaimedPrizeCar("X");
    save.RemoveUnclaimedPrizeCar("absent");
    EXPECT_EQ(save.unclaimedPrizeCars, (std::vector<std::string>{"Y", "X"}));
}

TEST_F(PlayerSaveTest, UnlockMapRecordsAndReportsEachIdOnce) {
    auto sink = std::make_shared<engine::MemoryAnalyticsSink>();
    engine::AnalyticsService::SetSink(sink);
    PlayerSave save;
    save.UnlockMap("Desert");
    save.UnlockMap("Desert");
    save.UnlockMap("");
    // The sink is global, so it is reset before the checks. The test's own pointer keeps the
    // recorded names readable afterwards.
    engine::AnalyticsService::ResetSink();

    EXPECT_EQ(save.unlockMapsIds, (std::vector<std::string>{"Desert"}));
    EXPECT_EQ(sink->Names(), (std::vector<std::string>{"UnlockMap_Desert"}));
    EXPECT_TRUE(save.IsMapUnlocked("Desert"));
    // The empty id was passed to UnlockMap above, yet it is neither stored nor reported.
    EXPECT_FALSE(save.IsMapUnlocked(""));
    EXPECT_FALSE(save.IsMapUnlocked("Harbor"));
}

TEST_F(PlayerSaveTest, ChoreContainerCountsCompletedChoresAndStoresItsDate) {
    DailyChoresSaveContainer container;
    EXPECT_EQ(container.Date(), 0);
    container.SetDate(now);
    EXPECT_EQ(container.Date(), now);
    // 3 of 3 is complete and 2 of 3 is not. A chore with target 0 and value 0 counts as complete,
    // which gives 2.
    container.chores = {{.value = 3, .targetValue = 3}, {.value = 2, .targetValue = 3}, {.value = 0, .targetValue = 0}};
    EXPECT_EQ(container.CompletedCount(), 2);
}

}  // namespace
}  // namespace baton
