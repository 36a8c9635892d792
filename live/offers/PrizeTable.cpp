/*
 * Turns a JSON list of product prizes into a dictionary, one entry at a time. The document is
 * parsed once, then each element is dumped back to text and read as a record of its own, which
 * keeps a failure inside that entry. Loading from a file only fetches the text and hands it to the
 * same function.
 */
#include "live/offers/PrizeTable.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "data/CatalogueFile.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace baton {

namespace {

using Pair = SerializableKVP<std::string, MintBattlePrize>;

// Calls `each(entryText, index)` for every element of the array `listKey` of the document;
// false (logged) when there is no such array.
bool ForEachEntry(const std::string& text, const std::string& source, const char* listKey,
                  const std::function<void(const std::string&, std::size_t)>& each) {
    // With exceptions switched off, malformed text gives a discarded value instead of throwing, so
    // it takes the same branch as a document without the list.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains(listKey) || !doc[listKey].is_array()) {
        engine::log::Error("Prize table {}: no \"{}\" list, no prizes", source, listKey);
        return false;
    }
    const auto& list = doc[listKey];
    for (std::size_t i = 0; i < list.size(); ++i) each(list[i].dump(), i);
    return true;
}

// Reads one entry into `record` and checks its prize; logs and returns false when it is unusable.
template <class R>
bool ReadEntry(const std::string& text, std::size_t index, const std::string& source, R& record,
               const MintBattlePrize& prize) {
    std::string error;
    if (!engine::json::TryRead(text, record, &error)) {
        engine::log::Error("Prize table {}: entry {} skipped: {}", source, index, error);
        return false;
    }
    // The prize passed in belongs to record, so it can be judged only after TryRead has filled it.
    const std::string problem = prize.Problem();
    if (problem.empty()) return true;
    engine::log::Error("Prize table {}: entry {} skipped: {}", source, index, problem);
    return false;
}

std::string FileText(const std::filesystem::path& file) {
    std::string text;
    std::string error;
    // A failed read does not stop here: the text is still returned, and if it is empty the parse
    // logs a second error and the table stays empty.
    if (!ReadTextFile(file, text, error)) engine::log::Error("Prize table {}: {}", file.string(), error);
    return text;
}

}  // namespace

SerializableDictionary<std::string, MintBattlePrize> PrizeDictionaryFromJson(const std::string& text,
                                                                             const std::string& source) {
    SerializableDictionary<std::string, MintBattlePrize> table;
    ForEachEntry(text, source, "_keys", [&](const std::string& entry, std::size_t i) {
        Pair pair;
        if (!ReadEntry(entry, i, source, pair, pair.Value())) return;
        // The first entry of a product id wins: with ids a, b, a the entry at index 2 is dropped
        // and the prize from index 0 stays.
        if (pair.Key().empty() || table.TryGetValue(pair.Key())) {
            engine::log::Error("Prize table {}: entry {} skipped: product id \"{}\" empty or listed twice", source, i,
                               pair.Key());
            return;
        }
        table.Add(pair.Key(), pair.Value());
    });
    return table;
}

SerializableDictionary<std::string, MintBattlePrize> LoadPrizeDictionary(const std::filesystem::path& file) {
    return PrizeDictionaryFromJson(FileText(file), file.string());
}

}  // namespace baton
