/*
 * Converts a game server's entry to JSON text and back. On reading, the helpers throw at the first
 * missing, mistyped or out-of-range field, and DecodeServerRecord turns that into an error text,
 * so a caller gets a complete entry or none. Lobby properties travel as the hex of an encoded
 * RoomPropsChanged message, which lets the protocol's own codec carry their values inside a JSON
 * string.
 */
#include "server/DirectoryRecord.h"

#include "platform/net/protocol/Codec.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace server {

using namespace engine::net;
using nlohmann::json;

namespace {

constexpr size_t kMaxIdLength = 128;
constexpr size_t kMaxHostLength = 255;
constexpr size_t kMaxRoomNameLength = 64;
// Greet in ClientGate.cpp has the same limit; if only that one grew, a room with a longer version
// would make its server's whole record unreadable.
constexpr size_t kMaxGameVersionLength = 32;

std::string Hex(const Bytes& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // Pads to two digits, 10 becoming "0a", because Unhex reads fixed pairs.
    for (uint8_t b : bytes) out += fmt::format("{:02x}", b);
    return out;
}

std::optional<Bytes> Unhex(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes out;
    for (size_t i = 0; i < text.size(); i += 2) {
        const auto digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); };
        // Checked first because stoi alone would accept " 7" or "1g" as numbers.
        if (!digit(text[i]) || !digit(text[i + 1])) return std::nullopt;
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return out;
}

std::optional<PropertyTable> DecodeLobby(const std::string& text) {
    const auto bytes = Unhex(text);
    if (!bytes) return std::nullopt;
    auto message = Decode(bytes->data(), bytes->size());
    // The bytes may decode as some other message type, on which std::get would throw.
    if (!message || !std::holds_alternative<RoomPropsChanged>(*message)) return std::nullopt;
    return std::get<RoomPropsChanged>(*message).changed;
}

template <class T>
T Ranged(const json& j, const char* key, T low, T high) {
    // Throws when the key is missing or is no number; both bounds are inclusive.
    const T value = j.at(key).get<T>();
    if (value < low || value > high) throw std::out_of_range(fmt::format("{} out of range", key));
    return value;
}

std::string Text(const json& j, const char* key, size_t maxLength) {
    std::string value = j.at(key).get<std::string>();
    if (value.empty() || value.size() > maxLength) throw std::out_of_range(fmt::format("bad {}", key));
    return value;
}

DirectoryRoom RoomFrom(const json& j) {
    DirectoryRoom room;
    room.name = Text(j, "name", kMaxRoomNameLength);
    room.gameVersion = Text(j, "version", kMaxGameVersionLength);
    room.isOpen = j.at("open").get<bool>();
    room.isVisible = j.at("visible").get<bool>();
    room.maxPlayers = Ranged<int32_t>(j, "max", 1, 255);
    // Read after maxPlayers, which bounds it: with a maximum of 8, 0 to 8 pass and 9 is refused.
    room.playerCount = Ranged<int32_t>(j, "players", 0, room.maxPlayers);
    const auto lobby = DecodeLobby(j.at("lobby").get<std::string>());
    if (!lobby) throw std::invalid_argument("bad lobby properties");
    room.lobbyProperties = *lobby;
    return room;
}

}  // namespace

std::string EncodeServerRecord(const GameServerEntry& e) {
    json rooms = json::array();
    for (const auto& [name, r] : e.rooms)
        rooms.push_back({{"name", r.name},
                         {"version", r.gameVersion},
                         {"open", r.isOpen},
                         {"visible", r.isVisible},
                         {"players", r.playerCount},
                         {"max", r.maxPlayers},
                         {"lobby", Hex(Encode(RoomPropsChanged{r.lobbyProperties}))}});
    return json{{"id", e.id},           {"host", e.host},         {"port", e.port},
                {"players", e.players}, {"capacity", e.capacity}, {"maxRooms", e.maxRooms},
                {"rooms", rooms}}
        .dump();
}

std::optional<GameServerEntry> DecodeServerRecord(const std::string& text, std::string& error) {
    try {
        const json j = json::parse(text);
        GameServerEntry e;
        e.id = Text(j, "id", kMaxIdLength);
        e.host = Text(j, "host", kMaxHostLength);
        e.port = Ranged<uint16_t>(j, "port", 1, 65535);
        // At least 1, and read before players, which it limits.
        e.capacity = Ranged<int>(j, "capacity", 1, 1 << 20);
        e.players = Ranged<int>(j, "players", 0, e.capacity);
        e.maxRooms = Ranged<int>(j, "maxRooms", 0, 1 << 24);
        for (const json& r : j.at("rooms")) {
            DirectoryRoom room = RoomFrom(r);
            // The map key comes from the room's own name, so of two rooms with one name the last
            // wins. A single bad room rejects the whole record.
            e.rooms[room.name] = std::move(room);
        }
        return e;
    } catch (const std::exception& ex) {
        error = ex.what();
        return std::nullopt;
    }
}

}  // namespace server
