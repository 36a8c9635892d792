#pragma once
// A race session in a headless world without a network: a fake room service that answers at
// once (properties, remote calls and vehicle creation reach this client in the same call), the
// content catalogues and car models, and the session's scene references a race scene sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/C.h"
#include "data/ContentCatalogues.h"
#include "data/JsonStringList.h"
#include "data/PlayerSave.h"
#include "menus/framework/WindowManager.h"
#include "platform/assets/AssetStoreHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/json/JsonRecord.h"
#include "platform/net/NetClient.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "race/session/RaceNetwork.h"
#include "race/session/StandardNetGame.h"
#include "race/windows/RaceWindowsBuilder.h"
#include "tests/support/TestWorld.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/input/KeyboardCarInput.h"
#include "vehicles/network/MultiplayerCarController.h"
#include "vehicles/network/RaceVehicleBuilder.h"
#include "vehicles/track/ExitController.h"

namespace baton::test {

namespace net = engine::net;

inline std::filesystem::path SessionContentDir() {
    const char* source = std::getenv("BATON_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

/// The room service as one client sees it, answering at once.
class FakeRaceNetwork : public RaceNetwork {
public:
    struct Created {
        std::string model;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        net::ValueArray data;
        MultiplayerCarController* car = nullptr;
    };

    explicit FakeRaceNetwork(engine::Scene& scene) : scene(scene) {}

    bool IsConnected() const override { return connected; }
    const net::NetRoom* Room() const override { return inRoom ? &room : nullptr; }
    int32_t LocalActorNumber() const override { return 1; }
    std::string LocalUserId() const override { return "u1"; }

    void SetLocalPlayerProperties(const net::PropertyTable& properties) override { SetProperties(1, properties); }
    void SendRoomRpc(const std::string& method, net::ValueArray args) override {
        sent.push_back({method, args});
        Deliver(method, args, 1);
    }
    void OnRoomRpc(const std::string& method, RoomRpcHandler handler) override { handlers[method] = handler; }
    void RegisterVehicleModel(const std::string& name, const Blueprint& model, VehicleType type) override {
        models[name] = {model, type};
    }
    void Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                     net::ValueArray data) override {
        Created c{name, position, rotation, data};
        auto model = models.find(name);
        if (model != models.end()) {
            c.car = BuildRaceVehicle(model->second.first, model->second.second, scene, position, rotation, {});
            c.car->Bind(true, LocalUserId());
            net::Instantiated creation{static_cast<int32_t>(created.size() + 1), 1, name, {}, {}, data, 0};
            objects.push_back(std::make_unique<net::NetObject>(dummy, creation));
            StandardNetGame::Instance()->InitVehicle(*c.car, *objects.back(),
                                                     MultiplayerCarController::ReadIsCarChange(data));
        }
        created.push_back(c);
    }
    void Destroy(int32_t viewId) override { destroyed.push_back(viewId); }
    void LeaveRoom() override {
        inRoom = false;
        for (auto* t : targets) t->OnLeftRoom();
    }
    void Disconnect() override {
        disconnectCalls++;
        connected = false;
    }
    void AddCallbackTarget(net::INetCallbacks* target) override { targets.push_back(target); }
    void RemoveCallbackTarget(net::INetCallbacks* target) override { std::erase(targets, target); }

    // ---- what the test does as the service and the other players ---------------------------
    /// Another player is ready unless told otherwise; the local one (actor 1) gets ready himself.
    net::NetPlayer& AddPlayer(int32_t actor, const std::string& userId, const std::string& carId,
                              const std::string& name = "", int level = 0, bool ready = true) {
        CarSave car;
        car.id = carId;
        net::NetPlayer p{actor, userId, {}, false, actor == 1};
        p.properties[std::string(C::SelCarSave)] = engine::json::Write(car);
        p.properties[std::string(C::Ready)] = ready && actor != 1;
        p.properties[std::string(C::Name)] = name.empty() ? userId : name;
        p.properties[std::string(C::Level)] = level;
        room.players.push_back(p);
        return room.players.back();
    }
    net::NetPlayer* Player(int32_t actor) {
        for (auto& p : room.players)
            if (p.actorNumber == actor) return &p;
        return nullptr;
    }
    void SetProperties(int32_t actor, const net::PropertyTable& properties) {
        net::NetPlayer* p = Player(actor);
        if (!p) return;
        for (const auto& [k, v] : properties) p->properties[k] = v;
        const net::NetPlayer copy = *p;
        for (auto* t : targets) t->OnPlayerPropertiesUpdate(copy, properties);
    }
    void RemovePlayer(int32_t actor) {
        net::NetPlayer* p = Player(actor);
        if (!p) return;
        const net::NetPlayer copy = *p;
        std::erase_if(room.players, [&](const net::NetPlayer& q) { return q.actorNumber == actor; });
        for (auto* t : targets) t->OnPlayerLeftRoom(copy);
    }
    void Deliver(const std::string& method, const net::ValueArray& args, int32_t sender) {
        auto h = handlers.find(method);
        if (h != handlers.end() && h->second) h->second(args, sender);
    }
    /// The room's extra vehicles, as the master publishes them.
    void SetAddCars(const std::vector<std::string>& ids) {
        JsonStringList list;
        list.strings = ids;
        room.options.customProperties[std::string(C::AddCars)] = engine::json::Write(list);
    }

    engine::Scene& scene;
    net::NetRoom room;
    bool connected = true;
    bool inRoom = true;
    int disconnectCalls = 0;
    std::map<std::string, std::pair<Blueprint, VehicleType>> models;
    std::vector<Created> created;
    std::vector<int32_t> destroyed;
    std::vector<std::pair<std::string, net::ValueArray>> sent;
    std::map<std::string, RoomRpcHandler> handlers;
    std::vector<net::INetCallbacks*> targets;
    net::NetClient dummy;  // only gives the objects a client; never connects
    std::vector<std::unique_ptr<net::NetObject>> objects;
};

/// A race scene's session without the track: spawn points, triggers' spawn nodes, the car
/// loader, a keyboard input, the race windows' manager and the way back to the menu.
class RaceSessionTest : public ::testing::Test {
protected:
    RaceSessionTest() : network(world.Scene()) {
        catalogues.Load(SessionContentDir());
        KeyboardCarInput::DefineDefaultAxes();
        engine::Scene& scene = world.Scene();
        engine::GameObject* host = scene.CreateObject("Content");
        auto* store = host->AddComponent<engine::AssetStoreHost>(SessionContentDir() / "models");
        resources = host->AddComponent<CarResourceManager>();
        resources->carResourcesHolder = &catalogues.carResourcesSo;
        resources->store = store->Store();
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* spawn = scene.CreateObject("Spawn" + std::to_string(i));
            spawn->GetTransform().SetPosition({4.0f * static_cast<float>(i), 0.5f, 0.0f});
            spawns.push_back(spawn);
        }
        startSpawn = &Node("StartSpawn", {0, 0.5f, -100});
        finishSpawn = &Node("FinishSpawn", {0, 0.5f, 400});
        world.Scenes().RegisterScene("MainMenu", [](engine::Scene& s) { s.CreateObject("Menu"); });
    }
    ~RaceSessionTest() override {
        // The session and the cars hold the fake service: they go first.
        if (engine::Scene* scene = world.Scenes().GetScene("Test")) scene->DestroyAll();
        PlayerSave::ResetInstance();
    }

    engine::Transform& Node(const std::string& name, glm::vec3 at) {
        engine::GameObject* node = world.Scene().CreateObject(name);
        node->GetTransform().SetPosition(at);
        return node->GetTransform();
    }

    /// Adds the session with every reference set, on map `mapId` of the catalogue.
    StandardNetGame& AddSession(const std::string& mapId) {
        network.room.options.customProperties[std::string(C::MapId)] = mapId;
        engine::GameObject* object = world.Scene().CreateObject("StandardNetGame");
        keyboard = object->AddComponent<KeyboardCarInput>();
        engine::ui::Canvas& canvas = engine::ui::CreateCanvas(world.Scene(), "Race");
        raceWindows = BuildRaceWindows(canvas, &catalogues.plLvlSpritesConfigSo);
        windows = raceWindows.manager;
        exit = object->AddComponent<ExitController>();
        session = object->AddComponent<StandardNetGame>();
        session->network = &network;
        session->carConfigSO = &catalogues.carConfigSo;
        session->mapConfigsSo = &catalogues.mapConfigsSo;
        session->carResources = resources;
        session->standardInput = keyboard;
        session->useStandardInput = true;
        session->windowManager = windows;
        session->exitController = exit;
        session->wallClock = [this] { return wallSeconds; };
        for (engine::GameObject* s : spawns) session->spawnPoints.emplace_back(s);
        return *session;
    }

    /// Runs `call` inside a frame, as a button or a service callback would (a scene loaded
    /// there replaces the race only once the frame is over).
    void InFrame(const std::function<void()>& call) {
        bool done = false;
        auto hook = world.Loop().AddFrameStartHook([&](float) {
            if (!std::exchange(done, true)) call();
        });
        world.RunFrames(1);
    }

    /// How many log lines contain `text`.
    int LogCount(std::string_view text) const {
        int n = 0;
        for (const std::string& line : log.Lines()) n += line.find(text) != std::string::npos;
        return n;
    }

    /// Runs until the session reaches `phase` (models load on the asset store's threads).
    bool RunUntilPhase(StandardNetGame::Phase phase) {
        return world.RunUntilBackground([&] { return session->CurrentPhase() == phase; });
    }
    MultiplayerCarController* LocalCar() { return session->LocalPlayerCar(); }
    const PlayerGameData* Record(const std::string& id) { return session->Records().Find(id); }

    engine::test::TestWorld world;
    engine::LogCapture log;
    ContentCatalogues catalogues;
    FakeRaceNetwork network;
    CarResourceManager* resources = nullptr;
    std::vector<engine::GameObject*> spawns;
    /// The spawn nodes of the start and the finish line.
    engine::Transform* startSpawn = nullptr;
    engine::Transform* finishSpawn = nullptr;
    KeyboardCarInput* keyboard = nullptr;
    RaceWindows raceWindows;
    WindowManager* windows = nullptr;
    ExitController* exit = nullptr;
    StandardNetGame* session = nullptr;
    double wallSeconds = 0.0;
};

}  // namespace baton::test
