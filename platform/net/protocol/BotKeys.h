#pragma once
// The keys through which the room service and its clients handle bots. A bot is a room member
// like any other, marked by its own player property kBotKey = true. The service counts only
// persons against a room's capacity, and when a person finds every seat taken it asks the bot
// that joined last to make room: the room remote call kBotMakeRoom from actor 0, sent to that
// bot alone. A room's lobby entry lists, besides its lobby-listed keys, the bots in it (kBotsKey,
// int) and its master's request for bots (the room property kBotFillKey: the players wanted).
namespace engine::net {

inline constexpr const char* kBotKey = "Bot";
inline constexpr const char* kBotMakeRoom = "BotMakeRoom";
inline constexpr const char* kBotsKey = "Bots";
inline constexpr const char* kBotFillKey = "BotFill";

}  // namespace engine::net
