#pragma once
/// One bot: a client of the room service with a connection of its own. Sent to a room, it
/// connects, joins it by name and publishes its player properties ("SelCarSave", "Ready" = false,
/// "Name", "Level", then its mark "Bot" = true). Once the room's master is ready (he has closed
/// the room and entered the track, so the players are settled) it builds its race world
/// (BotRaceWorld) and races there like any client, then leaves when every player in the ranking
/// has finished or left. It leaves at once when the service asks it to make room for a person,
/// and whenever no person is left in the room to race with. Back outside, it disconnects and is
/// free for the next room.
///
/// The fleet pumps its client once per frame (Update), with the bot's race session current.
#include <memory>
#include <string>

#include "platform/net/NetCallbacks.h"
#include "platform/net/NetClient.h"
#include "race/fleet/BotProfile.h"
#include "race/fleet/BotRaceWorld.h"

namespace engine {
class SceneManager;
}

namespace baton {

class StandardNetGame;

class BotClient : public engine::net::INetCallbacks {
public:
    enum class State { Idle, Joining, Waiting, Racing, Leaving };

    /// `scenes` and `content` must outlive the bot; `sceneName` names its world's scene.
    BotClient(BotProfile profile, engine::net::NetClientSettings settings, engine::SceneManager& scenes,
              const BotWorldContent& content, std::string sceneName);
    ~BotClient() override;
    BotClient(const BotClient&) = delete;
    BotClient& operator=(const BotClient&) = delete;

    /// Idle bots only: connects and joins the room `name`.
    void Join(const std::string& name);
    /// Pumps the connection and moves the bot on; it builds its race world only when
    /// `mayLoadWorld`. Returns whether it built one.
    bool Update(bool mayLoadWorld);

    State CurrentState() const { return state; }
    bool IsIdle() const { return state == State::Idle; }
    /// The room the bot was sent to ("" when idle).
    const std::string& RoomName() const { return roomName; }
    const BotProfile& Profile() const { return profile; }
    /// The race session of its world, or nullptr outside a race.
    StandardNetGame* Session() const;
    engine::net::NetClient& Client() { return client; }

    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int32_t code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnDisconnected(const std::string& reason) override;

private:
    void Publish();
    /// The room's "MapId", or "".
    std::string RoomMapId() const;
    bool PersonInRoom() const;
    bool MasterIsReady() const;
    bool RaceIsOver() const;
    void StartRace();
    void Leave(const char* why);
    void EndRace();
    void BecomeIdle();

    BotProfile profile;
    engine::net::NetClientSettings settings;
    engine::SceneManager& scenes;
    const BotWorldContent& content;
    std::string sceneName;
    engine::net::NetClient client;
    State state = State::Idle;
    std::string roomName;
    StandardNetGame* session = nullptr;
    bool worldLoaded = false;
};

}  // namespace baton
