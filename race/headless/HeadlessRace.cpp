#include "race/headless/HeadlessRace.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "data/CarSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "race/NetSettings.h"
#include "race/NetStandardMode.h"
#include "race/headless/HeadlessRaceWorld.h"
#include "vehicles/airplane/PlaneController.h"
#include "vehicles/input/IVehicle.h"
#include "vehicles/network/MultiplayerCarController.h"

namespace baton {

namespace {

/// Headway along the line that counts as getting on, metres (as the driver judges it).
constexpr float kHeadway = 3.0f;
/// Frames between two looks at every car (20 a second is plenty for sections and headway).
constexpr int kObserveEvery = 3;

Pose PoseOf(const engine::Transform& node) { return {node.Position(), node.Rotation()}; }

/// A per-bot seed drawn from the race's: bots of one race differ, races of one seed repeat.
uint32_t BotSeed(uint32_t seed, int index) {
    std::seed_seq sequence{seed, uint32_t(index)};
    uint32_t out = 0;
    sequence.generate(&out, &out + 1);
    return out;
}

}  // namespace

struct HeadlessRace::Bot {
    std::string userId;
    std::string name;
    int level = 1;
    BotSkill skill;
    CarSave save;
    BotDriver* driver = nullptr;
    engine::Handle<MultiplayerCarController> car;
    std::optional<RelayLegs> relay;
    Pose reset;
    /// The vehicle to create after this frame (a swap decided inside a contact callback).
    std::optional<std::pair<std::string, Pose>> pending;
    std::vector<HeadlessLeg> legs;
    /// Seconds spent on each section of the line, per leg.
    std::vector<std::vector<double>> sections;
    // Where the current leg started along its line (the standing start is no slow section).
    std::optional<float> legStart;
    // Headway on the current leg: how far the car has come along its line (a reset that puts
    // it back takes the distance back), the furthest it has been and since when.
    bool tracking = false;
    bool relocated = false;
    float along = 0.0f;
    float progress = 0.0f;
    float furthest = 0.0f;
    double furthestSince = 0.0;

    HeadlessLeg& Leg() { return legs[std::min(legs.size() - 1, std::size_t(relay->LocalLap()))]; }
    bool Finished() const { return relay && relay->Finished(); }
};

HeadlessRace::HeadlessRace(HeadlessRaceOptions o) : options(std::move(o)) {}

HeadlessRace::~HeadlessRace() {
    bots.clear();
    world.reset();
    if (IRaceSession::current == this) IRaceSession::current = nullptr;
}

// ---- preparing -----------------------------------------------------------------------

bool HeadlessRace::Prepare(std::string& error) {
    if (options.bots < 1 || options.bots > NetSettings::maxPlayersInRoom) {
        error = "--bots must be 1.." + std::to_string(NetSettings::maxPlayersInRoom) + " (the room's maximum), got " +
                std::to_string(options.bots);
        return false;
    }
    if (options.lapsCount < 0) {
        error = "--laps must be 1 or more, got " + std::to_string(options.lapsCount);
        return false;
    }
    world = std::make_unique<HeadlessRaceWorld>(options.contentDir);
    if (!world->LoadContent(error)) return false;
    const MapConfig* config = world->Map(options.mapId);
    if (!config) {
        error = "unknown map id \"" + options.mapId + "\"";
        return false;
    }
    if (!options.carId.empty() && !world->Catalogues().carConfigSo.Find(options.carId)) {
        error = "unknown car id \"" + options.carId + "\"";
        return false;
    }
    map = *config;
    if (options.lapsCount > 0) map.lapsCount = options.lapsCount;
    records.SetTotalLegs(map.TotalLapsCount());
    IRaceSession::current = this;
    if (!world->LoadTrack(options.mapId, error)) return false;
    sceneStart = engine::Time::TimeSeconds();
    DrawRoom();
    return true;
}

// The room as its master sets it up: the extra vehicles of the relay, then every player with
// his car, name and level on his start slot.
void HeadlessRace::DrawRoom() {
    const ContentCatalogues& content = world->Catalogues();
    engine::Random::Seed(options.seed);
    addCarIds = NetStandardMode::DrawAdditionalCarsIds(options.mapId, content.mapConfigsSo, content.carConfigSo)
                    .value_or(std::vector<std::string>{});
    addCarIds.resize(std::min(addCarIds.size(), std::size_t(std::max(map.TotalLapsCount() - 1, 0))));
    const std::vector<CarConfig>& cars = content.carConfigSo.carConfigs;
    for (int i = 0; i < options.bots; ++i) {
        auto bot = std::make_unique<Bot>();
        const uint32_t seed = BotSeed(options.seed, i);
        bot->userId = "bot-" + std::to_string(i + 1);
        bot->name = "Bot " + std::to_string(i + 1);
        bot->level = BotSkill::LevelOfSeed(seed);
        bot->skill = BotSkill::FromLevel(bot->level, seed);
        bot->save.id = options.carId.empty() ? cars[seed % cars.size()].id : options.carId;
        const Pose spawn = PoseOf(world->Track().spawnPoints[std::size_t(i)]->GetTransform());
        bot->relay.emplace(map.carSwitchMode, map.TotalLapsCount(), spawn, sceneStart, static_cast<int>(i));
        bot->reset = spawn;
        for (int leg = 0; leg < map.TotalLapsCount(); ++leg) {
            const std::string id = leg == 0                                  ? bot->save.id
                                   : std::size_t(leg - 1) < addCarIds.size() ? addCarIds[std::size_t(leg - 1)]
                                                                             : bot->save.id;
            bot->legs.push_back({id, id == content.carConfigSo.planeId});
        }
        bot->sections.resize(bot->legs.size());
        engine::GameObject* object = world->Scene().CreateObject(bot->name);
        bot->driver = object->AddComponent<BotDriver>();
        bot->driver->FollowTrack(world->Track());
        bot->driver->skill = bot->skill;
        bot->driver->name = bot->name;
        PlayerGameData data;
        data.name = bot->name;
        data.level = bot->level;
        records.Set(bot->userId, data);
        SpawnBot(*bot, bot->save.id, spawn, false);
        bots.push_back(std::move(bot));
    }
}

void HeadlessRace::SpawnBot(Bot& bot, const std::string& vehicleId, const Pose& pose, bool isCarChange) {
    // A player's saved tuning and wheels belong to his own car: another vehicle of the relay
    // races as the catalogue has it. (Dressing it in the owner's save would put one car's tuning
    // and wheels on another's body: a Hornet on a Mule's settings cannot pull away at all.)
    CarSave save = bot.save;
    if (vehicleId != bot.save.id) {
        save = CarSave();
        save.id = vehicleId;
    }
    MultiplayerCarController* car =
        world->SpawnVehicle(vehicleId, bot.userId, save, pose.position, pose.rotation, isCarChange);
    bot.car = car;
    bot.tracking = false;
    bot.legStart.reset();
    if (!car) {
        engine::log::Error("Headless race: no model for vehicle {}; {} cannot go on", vehicleId, bot.name);
        return;
    }
    if (auto* plane = car->GetComponent<PlaneController>()) {
        // The flight every client of a room gives every airplane (the race session's defaults).
        plane->forwardSpeed = 40.0f;
        plane->rotationSpeed = 30.0f;
        plane->rollSpeed = 30.0f;
        plane->rotSpring = 30.0f;
    }
    bot.driver->SetTarget(car->Vehicle());
    bot.driver->SetIsInteractable(started);
}

// ---- running -------------------------------------------------------------------------

HeadlessRaceResult HeadlessRace::Run() {
    engine::Loop& loop = world->Loop();
    const float dt = float(loop.FrameSeconds());
    while (!Over()) {
        loop.RunFrames(1);
        if (!started && RaceClock() >= kCountdownSeconds) StartRace();
        SpawnPending();
        if (started && engine::Time::FrameCount() % kObserveEvery == 0) {
            for (auto& bot : bots) Observe(*bot, dt * kObserveEvery);
        }
        if (options.onFrame) options.onFrame(RaceClock());
    }
    return Results();
}

void HeadlessRace::StartRace() {
    started = true;
    for (auto& bot : bots) bot->driver->SetIsInteractable(true);
}

void HeadlessRace::SpawnPending() {
    for (auto& bot : bots) {
        if (!bot->pending) continue;
        auto [id, pose] = std::move(*bot->pending);
        bot->pending.reset();
        SpawnBot(*bot, id, pose, true);
    }
}

bool HeadlessRace::Over() const {
    if (RaceClock() >= options.timeLimit) return true;
    return std::all_of(bots.begin(), bots.end(), [](const auto& bot) { return bot->Finished(); });
}

double HeadlessRace::RaceClock() const { return engine::Time::TimeSeconds() - sceneStart; }

// Where on its line the bot's car is, how long it has made no headway, and which section of
// the line its time goes to.
void HeadlessRace::Observe(Bot& bot, float dt) {
    MultiplayerCarController* car = bot.car.Get();
    engine::Rigidbody* body = car && car->Vehicle() ? car->Vehicle()->CachedRigidbody() : nullptr;
    if (!body || bot.Finished()) return;
    HeadlessLeg& leg = bot.Leg();
    const TrackPath& line = leg.airplane ? bot.driver->airplaneRoute : bot.driver->racingLine;
    if (line.Empty()) return;
    const double now = engine::Time::TimeSeconds();
    const float previous = bot.along;
    const bool near = bot.tracking && !bot.relocated;
    bot.along = near ? line.ProjectNear(body->Position(), bot.along, 60.0f) : line.Project(body->Position());
    if (!bot.tracking) {
        bot.tracking = true;
        bot.progress = 0.0f;
    } else {
        float step = bot.along - previous;
        if (line.Closed() && std::abs(step) > line.Length() * 0.5f) step -= std::copysign(line.Length(), step);
        bot.progress += step;
    }
    // A reset ends a stuck spell: the car starts again from its checkpoint (a car that keeps
    // being reset shows in the leg's resets instead).
    if (!near) {
        bot.furthest = std::abs(bot.progress);
        bot.furthestSince = now;
    }
    bot.relocated = false;
    if (std::abs(bot.progress) > bot.furthest + kHeadway) {
        bot.furthest = std::abs(bot.progress);
        bot.furthestSince = now;
    }
    leg.longestStuck = std::max(leg.longestStuck, now - bot.furthestSince);
    if (!bot.legStart) bot.legStart = bot.along;
    const float fromStart = std::abs(bot.along - *bot.legStart);
    if (std::min(fromStart, line.Closed() ? line.Length() - fromStart : fromStart) < options.sectionLength) return;
    std::vector<double>& sections = bot.sections[std::size_t(bot.relay->LocalLap())];
    const std::size_t section = std::size_t(std::max(bot.along, 0.0f) / options.sectionLength);
    if (sections.size() <= section) sections.resize(section + 1, 0.0);
    sections[section] += dt;
}

// ---- what the vehicles call ---------------------------------------------------------------

void HeadlessRace::InitVehicle(MultiplayerCarController&, engine::net::NetObject&, bool) {}

void HeadlessRace::OnLapFinish(const std::string& ownerUserId, FinishMode mode, engine::Transform& triggerNode,
                               MultiplayerCarController& car) {
    Bot* bot = BotOf(ownerUserId);
    PlayerGameData* data = records.Find(ownerUserId);
    if (!bot || !data) return engine::log::Error("Data mot found");
    if (data->isFinished || bot->car.Get() != &car) return;
    const LegCrossing crossing = bot->relay->Cross(mode, PoseOf(triggerNode), engine::Time::TimeSeconds());
    if (crossing.outcome == LegCrossing::Outcome::Ignored) return;
    HeadlessLeg& leg = bot->legs[std::size_t(crossing.leg)];
    leg.seconds = crossing.lapTime;
    leg.completed = true;
    bot->reset = crossing.resetPoint;
    data->lapsTime.push_back(crossing.lapTime);
    car.SetMarkedUnusable(true);
    if (engine::Scene* scene = car.GetScene()) scene->Destroy(&car.GetGameObject());
    if (crossing.outcome == LegCrossing::Outcome::Finished) {
        data->isFinished = true;
        bot->driver->SetIsInteractable(false);
        return;
    }
    bot->pending.emplace(bot->legs[std::size_t(crossing.leg + 1)].vehicleId, crossing.resetPoint);
}

std::optional<RacePlayerInfo> HeadlessRace::GetPlayerGameData(const std::string& userId) const {
    const PlayerGameData* data = records.Find(userId);
    if (!data) return std::nullopt;
    return RacePlayerInfo{data->name, data->level};
}

// Each bot's car is this process's own: the reset point is always the car's bot's.
glm::vec3 HeadlessRace::LocalResetPos() const { return bots.empty() ? glm::vec3(0.0f) : bots.front()->reset.position; }
glm::quat HeadlessRace::LocalResetRot() const {
    return bots.empty() ? glm::quat(1, 0, 0, 0) : bots.front()->reset.rotation;
}
void HeadlessRace::SetLocalReset(const glm::vec3& position, const glm::quat& rotation) {
    if (!bots.empty()) bots.front()->reset = {position, rotation};
}

glm::vec3 HeadlessRace::ResetPosOf(const MultiplayerCarController& car) const {
    Bot* bot = BotOf(car);
    if (!bot) return LocalResetPos();
    // Asked once per reset, just before the car is moved: the count of the leg's resets.
    bot->Leg().resets++;
    bot->relocated = true;
    return bot->reset.position;
}

glm::quat HeadlessRace::ResetRotOf(const MultiplayerCarController& car) const {
    const Bot* bot = BotOf(car);
    return bot ? bot->reset.rotation : LocalResetRot();
}

void HeadlessRace::SetResetOf(MultiplayerCarController& car, const glm::vec3& position, const glm::quat& rotation) {
    if (Bot* bot = BotOf(car)) bot->reset = {position, rotation};
}

SyncFactors HeadlessRace::SyncLerps() const {
    return {NetSettings::SlowPosSyncLerp, NetSettings::SlowRotSyncLerp, NetSettings::FastPosSyncLerp,
            NetSettings::FastRotSyncLerp};
}

HeadlessRace::Bot* HeadlessRace::BotOf(const std::string& userId) {
    for (auto& bot : bots) {
        if (bot->userId == userId) return bot.get();
    }
    return nullptr;
}

HeadlessRace::Bot* HeadlessRace::BotOf(const MultiplayerCarController& car) const {
    for (const auto& bot : bots) {
        if (bot->userId == car.OwnerUserId()) return bot.get();
    }
    return nullptr;
}

// ---- results ---------------------------------------------------------------------------

HeadlessRaceResult HeadlessRace::Results() const {
    HeadlessRaceResult result;
    result.mapId = options.mapId;
    result.mode = map.carSwitchMode;
    result.totalLegs = map.TotalLapsCount();
    result.raceSeconds = RaceClock();
    for (const auto& [userId, data] : records.SortedByPlaces()) {
        const Bot* bot = nullptr;
        for (const auto& b : bots) {
            if (b->userId == userId) bot = b.get();
        }
        if (!bot) continue;
        result.order.push_back({bot->userId, bot->name, bot->level, bot->save.id, bot->skill, bot->legs,
                                data.isFinished, records.CalcTotalTime(data.lapsTime)});
    }
    result.legs = LegReports();
    return result;
}

std::vector<HeadlessLegReport> HeadlessRace::LegReports() const {
    std::vector<HeadlessLegReport> reports(std::size_t(map.TotalLapsCount()));
    for (std::size_t leg = 0; leg < reports.size(); ++leg) {
        HeadlessLegReport& report = reports[leg];
        std::vector<double> seconds;
        std::vector<int> cars;
        for (const auto& bot : bots) {
            const HeadlessLeg& mine = bot->legs[leg];
            report.airplane = mine.airplane;
            if (leg > 0) report.vehicleId = mine.vehicleId;
            report.resets += mine.resets;
            if (mine.longestStuck > kStuckLimit || mine.resets >= kResetsForStuck) report.stuck.push_back(bot->name);
            const std::vector<double>& spent = bot->sections[leg];
            if (seconds.size() < spent.size()) seconds.resize(spent.size(), 0.0), cars.resize(spent.size(), 0);
            for (std::size_t s = 0; s < spent.size(); ++s) {
                seconds[s] += spent[s];
                cars[s] += spent[s] > 0.0 ? 1 : 0;
            }
        }
        double slowest = -1.0;
        for (std::size_t s = 0; s < seconds.size(); ++s) {
            if (cars[s] == 0) continue;
            const double mean = seconds[s] / cars[s];
            if (mean <= slowest) continue;
            slowest = mean;
            report.slowestSectionFrom = float(s) * options.sectionLength;
            report.slowestSectionTo = float(s + 1) * options.sectionLength;
            report.slowestSectionSeconds = mean;
        }
    }
    return reports;
}

}  // namespace baton
