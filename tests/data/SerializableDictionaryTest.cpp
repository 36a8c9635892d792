/*
 * The dictionaries tested here hold their data twice: a pair list, which is what gets stored, and
 * a map for lookups. Reading JSON fills the list and rebuilds the map from it, and writing first
 * tops up the list from the map if the list is shorter. Add puts an entry in both, while Set
 * reaches only the map until the next write. The tests pin down where the two views differ:
 * duplicate keys, null keys or values, and empty value lists.
 */
#include "data/SerializableDictionary.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "data/MapConfig.h"
#include "data/SerializableDictionaryBoxed.h"
#include "platform/json/JsonRecord.h"

namespace baton {
namespace {

using engine::json::Read;
using engine::json::Write;

// The caller names D explicitly, since it appears only in the return type and cannot be deduced
// from the text.
template <class D>
D Loaded(const char* text) {
    D dict;
    Read(text, dict);
    return dict;
}

TEST(SerializableDictionaryTest, LoadKeepsFirstPairOfAKeyAndSkipsNullKeys) {
    auto dict = Loaded<SerializableDictionary<std::string, int>>(
        R"({"_keys":[{"_key":"a","_value":1},{"_key":"","_value":7},{"_key":"a","_value":2},{"_key":"b","_value":3}]})");

    // Of four stored pairs two reach the map: the second "a" loses to the first, and an empty
    // string counts as a null key.
    EXPECT_EQ(dict.Count(), 2u);
    EXPECT_EQ(*dict.TryGetValue("a"), 1);
    EXPECT_EQ(dict["a"], 1);
    EXPECT_EQ(dict["b"], 3);
    EXPECT_FALSE(dict.ContainsKey(""));
    // the list keeps every pair exactly as stored, so storing again loses nothing
    EXPECT_EQ(dict.Pairs().size(), 4u);
    EXPECT_EQ(
        Write(dict),
        R"({"_keys":[{"_key":"a","_value":1},{"_key":"","_value":7},{"_key":"a","_value":2},{"_key":"b","_value":3}]})");
}

TEST(SerializableDictionaryTest, NullValueIsFoundByTheIndexerButNotByTheMap) {
    SerializableDictionary<int, std::optional<std::string>> dict;
    dict.Add(1, std::nullopt);
    dict.Add(2, "two");
    dict.OnAfterDeserialize();  // rebuild the map from the list, as a load does

    // The indexer finds key 1 in the list, where its null value is kept. The map leaves null
    // values out, so TryGetValue gives nullptr and Count is 1.
    EXPECT_FALSE(dict[1].has_value());
    EXPECT_EQ(dict.TryGetValue(1), nullptr);
    EXPECT_EQ(*dict[2], "two");
    EXPECT_EQ(dict.Count(), 1u);
}

TEST(SerializableDictionaryTest, EmptyStringValueIsARealEntry) {
    auto dict = Loaded<SerializableDictionary<std::string, std::string>>(R"({"_keys":[{"_key":"car","_value":""}]})");
    ASSERT_NE(dict.TryGetValue("car"), nullptr);
    EXPECT_EQ(*dict.TryGetValue("car"), "");
}

TEST(SerializableDictionaryTest, MissingKeyAndDuplicateAddAreErrors) {
    SerializableDictionary<std::string, int> dict;
    dict.Add("a", 1);

    EXPECT_THROW(dict["b"], DictionaryError);
    EXPECT_THROW(dict.Add("a", 2), DictionaryError);
    // A refused Add changes neither the list nor the map, so the first value stays.
    EXPECT_EQ(dict.Pairs().size(), 1u);
    EXPECT_EQ(dict["a"], 1);
}

TEST(SerializableDictionaryTest, StoringTopsUpTheListFromTheMapOnlyWhenShorter) {
    SerializableDictionary<std::string, MapConfig> viaMap;
    viaMap.Set("Harbor", MapConfig{});
    EXPECT_EQ(Write(viaMap), R"({"_keys":[{"_key":"Harbor","_value":{"lapsCount":3,"xpReward":50,"moneyReward":500,)"
                             R"("carSwitchMode":0,"mapname":"","unlockTargetId":""}}]})");

    SerializableDictionary<std::string, int> viaAdd;
    viaAdd.Add("x", 1);
    viaAdd.Add("y", 2);
    EXPECT_EQ(Write(viaAdd), R"({"_keys":[{"_key":"x","_value":1},{"_key":"y","_value":2}]})");
    // Writing a second time gives the same text, because the list is already as long as the map
    // and nothing is appended.
    EXPECT_EQ(Write(viaAdd), R"({"_keys":[{"_key":"x","_value":1},{"_key":"y","_value":2}]})");

    // one stored pair, two map entries: the list is not cleared, every entry is appended
    SerializableDictionary<std::string, int> mixed;
    mixed.Add("x", 1);
    mixed.Set("y", 2);
    mixed.OnBeforeSerialize();
    // One listed pair plus both map entries makes three, so "x" is now listed twice. A later load
    // takes the first of them.
    EXPECT_EQ(mixed.Pairs().size(), 3u);
}

TEST(SerializableKVPTest, IndexerReturnsTheValueWhateverTheKey) {
    SerializableKVP<std::string, int> pair("a", 5);
    EXPECT_EQ(pair["zzz"], 5);
}

TEST(SerializableDictionaryBoxedTest, MapsEachKeyToTheFirstValueOfItsFirstNonEmptyList) {
    auto dict = Loaded<SerializableDictionaryBoxed<std::string, int>>(
        R"({"_keys":[{"_key":"e","_values":[]},{"_key":"a","_values":[4,5]},{"_key":"a","_values":[9]}]})");

    // "e" has no value to offer and gets no map entry, and the second "a" list is ignored, so one
    // key remains.
    EXPECT_EQ(dict.Count(), 1u);
    EXPECT_EQ(*dict.TryGetValue("a"), 4);
    EXPECT_FALSE(dict.ContainsKey("e"));
    // The map holds only the first value, 4, while the indexer and At go to the pair and reach the
    // whole list. At throws for an index past its end as well as for an empty list.
    EXPECT_EQ(dict["a"], (std::vector<int>{4, 5}));
    EXPECT_EQ(dict.At("a", 1), 5);
    EXPECT_THROW(dict.At("a", 2), DictionaryError);
    EXPECT_THROW(dict.At("e", 0), DictionaryError);
    EXPECT_THROW(dict["missing"], DictionaryError);
}

TEST(SerializableDictionaryBoxedTest, AddAndMapInsertionStoreOneValueLists) {
    SerializableDictionaryBoxed<std::string, int> dict;
    dict.Add("a", 1);
    EXPECT_THROW(dict.Add("a", 2), DictionaryError);
    dict.Set("b", 2);
    dict.Set("c", 3);
    dict.OnBeforeSerialize();
    // 1 pair < 3 entries: one pair per map entry is appended after the stored one
    ASSERT_EQ(dict.Pairs().size(), 4u);
    EXPECT_EQ(dict.Pairs()[0].Values(), (std::vector<int>{1}));
    for (const auto& pair : dict.Pairs()) EXPECT_EQ(pair.Values().size(), 1u);
}

}  // namespace
}  // namespace baton
