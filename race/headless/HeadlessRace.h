#pragma once
/// A whole race of bots with no window and no sockets. Every bot has a name, a level, a skill
/// and a car, a driver (BotDriver) and its relay of legs (RelayLegs): the race applies the rules
/// of the online race to each of them in one shared physics world, where they meet each other
/// on the road as players' cars do. It draws the room's extra vehicles ("AddCars") the way the
/// room's master does, spawns each bot's car on its start slot, counts the countdown down, swaps
/// vehicles at every counted crossing, resets cars to their checkpoints and ranks the players
/// by total time (RaceRecords). The race ends when every bot has finished or the time limit has
/// passed; bots still on the road then rank behind with the penalty of their missing legs.
///
/// It runs on the virtual clock of a HeadlessRaceWorld, as fast as the machine allows, and all
/// its randomness comes from the seed: the same seed and build give the same race.
///
/// Besides the ranking it watches every car the way a designer would: the time each leg's cars
/// spend on every section of the line, resets, and how long a car made no headway.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/MapConfig.h"
#include "race/bots/BotDriver.h"
#include "race/session/PlayerGameData.h"
#include "race/session/RaceRecords.h"
#include "race/session/RelayLegs.h"
#include "vehicles/network/IRaceSession.h"

namespace baton {

class HeadlessRaceWorld;

struct HeadlessRaceOptions {
    std::string mapId;
    int bots = 8;
    uint32_t seed = 1;
    /// Every bot races this car; empty: each draws one from the catalogue.
    std::string carId;
    std::filesystem::path contentDir;
    /// Laps in place of the map's own (0: the map's); a shorter race of the same kind.
    int lapsCount = 0;
    /// Seconds of race after which bots still on the road are left unfinished.
    double timeLimit = 1800.0;
    /// Length of the sections of the line the report compares, metres.
    float sectionLength = 100.0f;
    /// Called after every frame with the race seconds so far (pacing, progress).
    std::function<void(double)> onFrame;
};

/// One leg of one bot.
struct HeadlessLeg {
    std::string vehicleId;
    bool airplane = false;
    /// Seconds of the leg (the lap entry); 0 while it was not completed.
    float seconds = 0.0f;
    bool completed = false;
    int resets = 0;
    /// Longest time the car made no headway along its line on this leg, seconds.
    double longestStuck = 0.0;
};

struct HeadlessBotResult {
    std::string userId;
    std::string name;
    int level = 0;
    std::string carId;
    BotSkill skill;
    std::vector<HeadlessLeg> legs;
    bool finished = false;
    /// The ranking total: the sum of the lap entries plus the penalty of the missing legs.
    float totalTime = 0.0f;
};

/// What the cars of one leg did on the track, for designers.
struct HeadlessLegReport {
    bool airplane = false;
    /// The vehicle every bot drives on this leg; empty on the first, where each has his own.
    std::string vehicleId;
    /// The section where the leg's cars were slowest (seconds per metre): its start along the
    /// line, metres, and the mean seconds a car spent in it; -1 when no car drove the leg.
    float slowestSectionFrom = -1.0f;
    float slowestSectionTo = -1.0f;
    double slowestSectionSeconds = 0.0;
    int resets = 0;
    /// Names of the bots whose cars made no headway for longer than the stuck limit, or were
    /// reset kResetsForStuck times or more.
    std::vector<std::string> stuck;
};

struct HeadlessRaceResult {
    std::string mapId;
    CarSwitchMode mode = CarSwitchMode::Teleport;
    int totalLegs = 0;
    /// Bots in finishing order.
    std::vector<HeadlessBotResult> order;
    std::vector<HeadlessLegReport> legs;
    /// Seconds of race simulated (from the scene's start to the end of the race).
    double raceSeconds = 0.0;
};

class HeadlessRace : public IRaceSession {
public:
    /// Seconds of the start countdown (numbers, "GO" and the pause after it).
    static constexpr double kCountdownSeconds = 7.0;
    /// No headway for longer than this marks a car as stuck in the report, seconds; so do this
    /// many resets on one leg (a car reset again and again at the same spot).
    static constexpr double kStuckLimit = 10.0;
    static constexpr int kResetsForStuck = 3;

    explicit HeadlessRace(HeadlessRaceOptions options);
    ~HeadlessRace() override;
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    /// Loads the content and the track and checks the options; false with `error` set for an
    /// unknown map or car, a count of bots the room cannot hold, or content that fails.
    bool Prepare(std::string& error);
    /// Runs the prepared race to its end.
    HeadlessRaceResult Run();
    /// Replaces the options' frame callback (a pacer that starts with the race).
    void SetOnFrame(std::function<void(double)> onFrame) { options.onFrame = std::move(onFrame); }

    // ---- what the vehicles call ----------------------------------------------------
    void InitVehicle(MultiplayerCarController& car, engine::net::NetObject& info, bool isCarChange) override;
    void OnLapFinish(const std::string& ownerUserId, FinishMode mode, engine::Transform& triggerNode,
                     MultiplayerCarController& car) override;
    std::optional<RacePlayerInfo> GetPlayerGameData(const std::string& userId) const override;
    glm::vec3 LocalResetPos() const override;
    glm::quat LocalResetRot() const override;
    void SetLocalReset(const glm::vec3& position, const glm::quat& rotation) override;
    glm::vec3 ResetPosOf(const MultiplayerCarController& car) const override;
    glm::quat ResetRotOf(const MultiplayerCarController& car) const override;
    void SetResetOf(MultiplayerCarController& car, const glm::vec3& position, const glm::quat& rotation) override;
    uint32_t PlaneKillingLayers() const override { return planeKillingLayers; }
    engine::VehicleCamera* FollowCamera() override { return nullptr; }
    ScreenFX* ScreenFx() override { return nullptr; }
    SyncFactors SyncLerps() const override;

private:
    struct Bot;

    void DrawRoom();
    void SpawnBot(Bot& bot, const std::string& vehicleId, const Pose& pose, bool isCarChange);
    void StartRace();
    void SpawnPending();
    void Observe(Bot& bot, float dt);
    bool Over() const;
    Bot* BotOf(const std::string& userId);
    /// The bot whose car this is (a reset of it changes the bot's counts), or nullptr.
    Bot* BotOf(const MultiplayerCarController& car) const;
    double RaceClock() const;
    HeadlessRaceResult Results() const;
    std::vector<HeadlessLegReport> LegReports() const;

    HeadlessRaceOptions options;
    std::unique_ptr<HeadlessRaceWorld> world;
    MapConfig map;
    std::vector<std::string> addCarIds;
    std::vector<std::unique_ptr<Bot>> bots;
    RaceRecords records;
    /// The track's solid parts: two airplanes that meet at the spawn node of a line bounce off
    /// each other instead of blowing each other up again at every reset.
    uint32_t planeKillingLayers = 1u << 1;
    double sceneStart = 0.0;
    bool started = false;
};

}  // namespace baton
