#pragma once
// The stored form of one game server's directory entry: a JSON object with
// its address, figures and rooms. Lobby-listed values keep their types, as
// the hex of their protocol encoding. Reading trusts nothing: a record that
// does not parse, or holds a field out of range, is refused with the reason.

#include "server/Directory.h"

#include <optional>
#include <string>

namespace server {

std::string EncodeServerRecord(const GameServerEntry& entry);
std::optional<GameServerEntry> DecodeServerRecord(const std::string& text, std::string& error);

}  // namespace server
