// Race vehicles over a real baton-server on loopback: two clients, each with its own scene,
// see each other's car move, see an airplane explode and come back, and shrug off what a
// broken client sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "data/CarSave.h"
#include "data/ContentCatalogues.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "tests/support/TestWorld.h"
#include "tests/support/net/ServerProcess.h"
#include "tests/vehicles/network/TestRaceSession.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/network/MpCarLabel.h"
#include "vehicles/network/MultiplayerCarController.h"
#include "vehicles/network/NetVehiclePool.h"

namespace baton {
namespace {

using engine::net::Quat;
using engine::net::Value;
using engine::net::ValueArray;
using engine::net::Vec3;
using server::test::PumpUntil;
using server::test::ServerProcess;
using server::test::TestClient;

// A layer index, not a mask: the cliff gets it as it is through SetLayer, while the session gets
// 1u << 8 = 256. Both must keep using this constant, or the plane's hit would not count as a
// killing one.
constexpr int kKillingLayer = 8;
const char* const kCar = "Pebble";
const char* const kPlane = "Skylark";

// The catalogues load once per process, on the first call, and all tests share them. The check
// runs on every call, so a failed load fails each test that asks for content, not just the first.
const ContentCatalogues& Content() {
    static ContentCatalogues catalogues;
    static const int failures = catalogues.Load(ContentCatalogues::DefaultContentDir());
    EXPECT_EQ(failures, 0);
    return catalogues;
}

// One player's side: his connection and the scene his client shows.
struct Side {
    // Only the connection exists from construction. The scene and the pool stay null until SetUp
    // fills them in, so Vehicle() and Body() can't be used before that.
    explicit Side(uint16_t port) : client(port) {}
    TestClient client;
    engine::Scene* scene = nullptr;
    NetVehiclePool* pool = nullptr;

    MultiplayerCarController* Vehicle(int32_t viewId) const { return pool->Find(viewId); }
    // Dereferences the lookup directly, so call it only for a view this client is known to show,
    // as after Spawn.
    engine::Rigidbody& Body(int32_t viewId) const { return *Vehicle(viewId)->Vehicle()->CachedRigidbody(); }
};

class NetworkedCarTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    // Declared before the sides because they take its port while they are constructed; it also
    // outlives them, since members are destroyed in reverse order.
    ServerProcess server;
    Side ann{server.Port()};
    Side bob{server.Port()};
    engine::test::TestWorld world;  // after the sides: the vehicles go before the clients
    std::shared_ptr<engine::AssetStore> store =
        std::make_shared<engine::AssetStore>(ContentCatalogues::DefaultContentDir() / "models");
    // One session serves both clients: its constructor makes it the current one, so `created`
    // collects the vehicles of both scenes.
    test::TestRaceSession session;
    Blueprint car, plane;

    // The order matters: blueprints first, then the connections and the shared room, then the
    // session's data, and the pools last, so that no vehicle is built before the session can name
    // and dress it. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        ann.scene = &world.Scene();
        bob.scene = &world.Scenes().CreateScene("Bob");
        auto* resources = ann.scene->CreateObject("Resources")->AddComponent<CarResourceManager>();
        resources->carResourcesHolder = &Content().carResourcesSo;
        resources->store = store;
        car = Load(*resources, kCar);
        plane = Load(*resources, kPlane);
        ASSERT_TRUE(car && plane);
        for (Side* side : {&ann, &bob}) {
            engine::BuildFlatGround(*side->scene, "Ground", 200.0f, 600.0f);
            side->client.net.Connect();
        }
        ASSERT_TRUE(PumpUntil(
            Clients(), [&] { return ann.client.net.IsConnectedAndReady() && bob.client.net.IsConnectedAndReady(); }));
        engine::net::RoomOptions options;
        options.maxPlayers = 8;
        options.publishUserId = true;
        ann.client.net.CreateRoom(options);
        ASSERT_TRUE(PumpUntil(Clients(), [&] { return ann.client.net.InRoom(); }));
        // A room just made may not be listed by every part of the service yet: ask again.
        for (int attempt = 0; attempt < 10 && !bob.client.net.InRoom(); ++attempt) {
            // Failures of earlier attempts stay in the list, so the wait compares with the count
            // before this attempt. After one refusal, for example, the second attempt ends on
            // entering the room or when the count reaches 2.
            const size_t failures = bob.client.failures.size();
            bob.client.net.JoinRoom(ann.client.net.CurrentRoom()->name);
            PumpUntil(Clients(), [&] { return bob.client.net.InRoom() || bob.client.failures.size() > failures; });
        }
        // Bob being in the room is not enough: Ann learns of him by a message of her own, so her
        // player list is awaited too.
        ASSERT_TRUE(PumpUntil(
            Clients(), [&] { return bob.client.net.InRoom() && ann.client.net.CurrentRoom()->players.size() == 2; }));
        session.players[ann.client.net.UserId()] = {"Ann", 3};
        session.players[bob.client.net.UserId()] = {"Bob", 5};
        session.killingLayers = 1u << kKillingLayer;
        // What the race session does for every vehicle: dress it in its owner's car.
        session.onInit = [](MultiplayerCarController& c, engine::net::NetObject& info, bool isCarChange) {
            // The model name doubles as the car's id in the catalogue, which is why kCar and
            // kPlane serve for loading, for registering in the pool and for this save.
            CarSave save;
            save.id = info.Model();
            c.ApplyConfig(save, Content().carConfigSo, isCarChange);
        };
        for (Side* side : {&ann, &bob}) {
            side->pool = side->scene->CreateObject("Pool")->AddComponent<NetVehiclePool>();
            side->pool->Attach(side->client.net);
            side->pool->Register(kCar, car, VehicleType::Car);
            side->pool->Register(kPlane, plane, VehicleType::Airplane);
        }
    }

    Blueprint Load(CarResourceManager& resources, const std::string& id) {
        // The blueprint comes either as the return value or through the callback while the store
        // drains. The callback writes to this local by reference, so loading has to finish before
        // the function returns.
        Blueprint got;
        got = resources.GetBlueprint(id, [&](Blueprint b) { got = b; });
        store->Drain();
        return got;
    }

    std::vector<TestClient*> Clients() { return {&ann.client, &bob.client}; }

    // Runs game frames with both clients pumped until `done` or `seconds` of real time.
    bool Play(const std::function<bool()>& done, double seconds = 30.0, const std::function<void()>& everyFrame = {}) {
        // The limit is real time, because the server runs on its own clock. A condition that is
        // never true turns Play into a plain delay.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (TestClient* c : Clients()) c->net.Pump();
            store->Pump();
            // Runs before the frame, so that inputs set here act in that same frame; `done` is
            // asked after it and sees the result.
            if (everyFrame) everyFrame();
            world.RunFrames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Creates a vehicle for `side` and waits until both clients show it; its view id.
    int32_t Spawn(Side& side, const char* model, Vec3 at, ValueArray data = {}) {
        // Counted before the request, so the wait also works when vehicles exist already: for the
        // second car both pools hold 1 and must reach 2.
        const size_t annHad = ann.pool->Count(), bobHad = bob.pool->Count();
        side.client.net.Instantiate(model, at, Quat{}, std::move(data));
        EXPECT_TRUE(Play([&] { return ann.pool->Count() > annHad && bob.pool->Count() > bobHad; }));
        return Newest(side);
    }

    // View ids follow the order of creation.
    static int32_t Newest(const Side& side) {
        // Searches from 1000 down, so the first hit is the highest id: with views 1 and 2 it gives
        // 2. Ids above 1000 would be missed, and 0 means the pool is empty.
        for (int32_t id = 1000; id > 0; --id) {
            if (side.pool->Find(id)) return id;
        }
        return 0;
    }
};

TEST_F(NetworkedCarTest, EachClientSeesTheOtherPlayersCarMoveAndItsNameOverIt) {
    const int32_t annCar = Spawn(ann, kCar, Vec3{0, 0.5f, 0});
    const int32_t bobCar = Spawn(bob, kCar, Vec3{10, 0.5f, 0});
    ASSERT_TRUE(ann.Vehicle(annCar)->IsMine());
    ASSERT_FALSE(bob.Vehicle(annCar)->IsMine());
    // Two cars, each built once in Ann's scene and once in Bob's, make four.
    EXPECT_EQ(session.created.size(), 4u) << "every vehicle went through the session on every client";
    EXPECT_EQ(bob.Vehicle(annCar)->labelCarModule.label->nameTxt->Text(), "Ann");
    EXPECT_EQ(ann.Vehicle(bobCar)->labelCarModule.label->nameTxt->Text(), "Bob");
    EXPECT_FALSE(ann.Vehicle(annCar)->labelCarModule.label) << "no label over one's own car";

    // Both drive off along +z; each client's copy of the other car must follow.
    auto floor = [&] {
        // Each side drives only the car it owns. The copies get no throttle here, so whatever
        // moves them has to come over the network.
        for (auto [side, id] : {std::pair{&ann, annCar}, std::pair{&bob, bobCar}}) {
            side->Vehicle(id)->Vehicle()->SetThrottleInput(1.0f);
        }
    };
    ASSERT_TRUE(Play([&] { return bob.Body(annCar).Position().z > 15.0f && ann.Body(bobCar).Position().z > 15.0f; },
                     20.0, floor));
    EXPECT_LT(glm::distance(bob.Body(annCar).Position(), ann.Body(annCar).Position()), 6.0f);
    EXPECT_LT(glm::distance(ann.Body(bobCar).Position(), bob.Body(bobCar).Position()), 6.0f);
    EXPECT_NEAR(bob.Body(annCar).Position().x, 0.0f, 2.0f) << "the copy kept to the owner's line";

    ann.client.net.Destroy(annCar);
    ASSERT_TRUE(Play([&] { return !bob.Vehicle(annCar) && !ann.Vehicle(annCar); }));
    // The pool has forgotten the view already; this checks that the scene object, named like
    // "Pebble#1", is gone as well.
    EXPECT_EQ(bob.scene->Find(std::string(kCar) + "#" + std::to_string(annCar)), nullptr);
}

TEST_F(NetworkedCarTest, AnAirplaneThatHitsAKillingLayerExplodesOnEveryClientAndComesBack) {
    session.resetPos = {0, 40, -100};
    for (Side* side : {&ann, &bob}) {
        engine::GameObject* wall = side->scene->CreateObject("Cliff");
        wall->SetLayer(kKillingLayer);
        // The box is 2 m thick, so its near face is at z = 19, ahead of the plane starting at z =
        // 0. The reset point at z = -100 lies behind the start, which lets the sign of z tell a
        // reset plane from one still at the cliff.
        wall->GetTransform().SetPosition(glm::vec3(0, 30, 20));
        wall->AddComponent<engine::BoxCollider>()->SetSize({60, 60, 2});
    }
    const int32_t annPlane = Spawn(ann, kPlane, Vec3{0, 30, 0});
    // The pointer is kept across both waits: the explosion and the return happen to the same
    // object, not to a new one.
    MultiplayerCarController* seenByBob = bob.Vehicle(annPlane);
    ASSERT_TRUE(seenByBob);
    ASSERT_TRUE(Play([&] { return seenByBob->IsExploded(); })) << "\"OnExplode\" reached the other client";
    EXPECT_TRUE(ann.Vehicle(annPlane)->IsExploded());
    EXPECT_TRUE(ann.Vehicle(annPlane)->IsMarkedUnusable());
    EXPECT_FALSE(seenByBob->IsMarkedUnusable()) << "only the owner marks it unusable";
    EXPECT_TRUE(bob.Body(annPlane).IsKinematic());

    ASSERT_TRUE(Play([&] { return !seenByBob->IsExploded(); })) << "\"OnUnExplode\" reached the other client";
    EXPECT_FALSE(ann.Vehicle(annPlane)->IsExploded());
    EXPECT_FALSE(bob.Body(annPlane).IsKinematic());
    EXPECT_LT(ann.Body(annPlane).Position().z, 0.0f) << "the owner put it back at the checkpoint";
    EXPECT_FALSE(log.Contains("has no handler"));
}

TEST_F(NetworkedCarTest, WhatABrokenClientSendsIsLoggedAndTheRaceGoesOn) {
    // Three requests that must build nothing, then one with a usable model and pose but junk data.
    // The good one goes last, so once it shows up the others have been dealt with.
    bob.client.net.Instantiate("Bulldozer", Vec3{}, Quat{});
    bob.client.net.Instantiate(kCar, Vec3{1e9f, 0, 0}, Quat{});  // (non-finite numbers never get past the codec)
    bob.client.net.Instantiate(kCar, Vec3{}, Quat{0, 0, 0, 0});
    bob.client.net.Instantiate(kCar, Vec3{5, 0.5f, 0}, Quat{}, ValueArray{Value("junk")});
    ASSERT_TRUE(Play([&] { return ann.pool->Count() == 1 && log.Contains("car-change flag"); }));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "unknown model \"Bulldozer\""));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "bad pose"));

    // The one car that was built streams garbage from now on.
    const int32_t bobCar = Newest(ann);
    ASSERT_NE(bobCar, 0);
    Play([] { return false; }, 1.0);  // the copy was made half a metre up: let it settle first
    // The values themselves are well formed but don't make up a vehicle state. The position in
    // them is the origin, 5 m from where the car was made, so a copy that followed it would leave
    // its place.
    bob.client.net.FindObject(bobCar)->SetStreamWriter([] { return ValueArray{Value(Vec3{}), Value(1.0f)}; });
    ASSERT_TRUE(Play([&] { return log.Contains("Bad state stream"); }));
    // Taken after the first rejected message; the stream goes on during the next 0.3 s, so the
    // comparison covers repeated garbage too.
    const glm::vec3 before = ann.Body(bobCar).Position();
    Play([] { return false; }, 0.3);
    EXPECT_LT(glm::distance(ann.Body(bobCar).Position(), before), 0.5f) << "the copy stays where it was";
}

}  // namespace
}  // namespace baton
