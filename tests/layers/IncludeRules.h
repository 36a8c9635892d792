#pragma once
/// The include check: every `#include "…"` of the tree must name a header of the including
/// file's own library or of a library it links (directly or through the ones it links), and
/// every game library may link only the game layers below its own.
///
/// The rules come from layers.txt, which the build writes (cmake/Baton.cmake):
///   order data vehicles menus ...           the game layers, lowest first
///   target NAME owns PATH...                folders (or single files) a target compiles
///   target NAME links NAME...               the project's own targets it links
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace baton::layers {

struct LayerRules {
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> owns;
    std::map<std::string, std::vector<std::string>> links;

    /// The target that compiles `path` (relative to the tree's root, '/' separated): the one
    /// that lists the file itself, else the one owning a source of the same stem, else the one
    /// owning its folder; "" when none.
    std::string OwnerOf(const std::string& path) const;
    /// `target` and every target it links, directly or through others.
    std::set<std::string> Reachable(const std::string& target) const;
    /// Rank of the game layer holding `target` (its first owned path's top folder), or -1.
    int RankOf(const std::string& target) const;
};

/// Reads layers.txt; nullopt with `error` set on a line it does not understand.
std::optional<LayerRules> ParseLayerRules(std::istream& in, std::string& error);

struct Violation {
    std::string file;  ///< relative to the root
    int line = 0;      ///< 1-based; 0 for a link-order violation
    std::string what;  ///< the included path, or the linked target
    std::string reason;
};

/// "file:line: includes \"what\": reason"
std::string Describe(const Violation& v);

/// Every include of every file a target owns under `root` that the rules do not allow.
std::vector<Violation> CheckIncludes(const std::filesystem::path& root, const LayerRules& rules);

/// Every link of a game library to a game layer above its own.
std::vector<Violation> CheckLinkOrder(const LayerRules& rules);

}  // namespace baton::layers
