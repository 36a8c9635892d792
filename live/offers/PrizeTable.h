#pragma once
/// Reading the table of what each in-app product grants (content/catalogues/IAPPrizes.json),
/// entry by entry, so that one broken entry costs only itself:
///   {"_keys": [{"_key": "<product id>", "_value": <prize>}, ...]}
/// An entry that does not read, whose prize is not valid (MintBattlePrize::Problem), or whose
/// product id is empty or listed twice is logged ("Prize table <file>: ...") and left out. A file
/// that cannot be read or has no such list is logged and gives an empty table.
#include <filesystem>
#include <string>

#include "data/SerializableDictionary.h"
#include "live/offers/MintBattlePrize.h"

namespace baton {

SerializableDictionary<std::string, MintBattlePrize> LoadPrizeDictionary(const std::filesystem::path& file);
/// The same from text; `source` names it in the log.
SerializableDictionary<std::string, MintBattlePrize> PrizeDictionaryFromJson(const std::string& text,
                                                                             const std::string& source);

}  // namespace baton
