/*
 * Checks the text form in which a game server's entry is stored, by encoding one sample and
 * decoding it again. The first test expects the fields and the types of lobby values to survive
 * the round trip. The second damages the encoded text one way at a time and expects each variant
 * to be refused with an error message.
 */
#include "server/DirectoryRecord.h"

#include <gtest/gtest.h>

namespace server {
namespace {

using namespace engine::net;

GameServerEntry Entry() {
    GameServerEntry e{"g-0", "10.0.0.5", 7778, 3, 4095, 1000, {}};
    e.rooms["r1"] = {"r1", "1.0", true, true, 3, 8, {{"MapId", Value("forest")}, {"Laps", Value(int64_t(3))}}};
    e.rooms["r2"] = {"r2", "1.0", false, true, 0, 4, {}};
    return e;
}

TEST(DirectoryRecordTest, AnEntryReadsBackWithTypedLobbyValues) {
    std::string error;
    const auto back = DecodeServerRecord(EncodeServerRecord(Entry()), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->host, "10.0.0.5");
    EXPECT_EQ(back->port, 7778);
    ASSERT_EQ(back->rooms.size(), 2u);
    // Value equality is checked against an int64_t.
    EXPECT_EQ(back->rooms.at("r1").lobbyProperties.at("Laps"), Value(int64_t(3))) << "a long stays a long";
    EXPECT_FALSE(back->rooms.at("r2").isOpen);
}

TEST(DirectoryRecordTest, RecordsThatDoNotParseOrHoldValuesOutOfRangeAreRefused) {
    const std::string good = EncodeServerRecord(Entry());
    // Replaces the first match only. If the encoder stops writing the searched text, replace
    // throws out_of_range, so a case cannot silently test an undamaged record.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Room r1 also has 3 players, so the server's own count is found by the "port" that follows
    // it; 5000 is above the entry's 4095.
    const std::string cases[] = {
        "",
        "not json",
        "[]",
        good.substr(0, good.size() / 2),
        with("\"port\":7778", "\"port\":0"),
        with("\"port\":7778", "\"port\":\"7778\""),
        with("\"players\":3,\"port\"", "\"players\":5000,\"port\""),
        with("\"host\":\"10.0.0.5\"", "\"host\":\"\""),
        with("\"max\":8", "\"max\":0"),
        with("\"lobby\":\"", "\"lobby\":\"zz"),
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(DecodeServerRecord(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace server
