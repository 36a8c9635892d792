/*
 * This code checks a source tree against layering rules. ParseLayerRules turns the rules text into
 * the layer order and the tables of owned paths and links. CheckIncludes finds the owner of each
 * source file and of each header it includes, and reports a header whose owner is not reachable
 * through the links. CheckLinkOrder needs no files: it compares the layer ranks of linked targets.
 * Both return violations, which Describe turns into text.
 */
#include "tests/layers/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace baton::layers {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string ParentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// With no slash, find returns npos and the whole string comes back, so an owned folder written as
// "data" is its own top folder.
std::string TopFolderOf(const std::string& path) { return path.substr(0, path.find('/')); }

bool IsSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

}  // namespace

std::string LayerRules::OwnerOf(const std::string& path) const {
    const std::string stem = path.substr(0, path.rfind('.'));
    const std::string folder = ParentOf(path);
    std::string byFolder;
    for (const auto& [target, paths] : owns) {
        for (const std::string& owned : paths) {
            // A header is matched through its source: "vehicles/Car.h" belongs to the target that
            // lists "vehicles/Car.cpp". Such a hit ends the search, while a folder match is only
            // remembered, because a later target may list the file itself.
            if (owned == path || owned == stem + ".cpp") return target;
            // Only the direct parent folder counts. Owning "vehicles" does not cover
            // "vehicles/Missing/Thing.h".
            if (owned == folder) byFolder = target;
        }
    }
    return byFolder;
}

std::set<std::string> LayerRules::Reachable(const std::string& target) const {
    // The target starts out as seen, so its own headers are allowed. Inserting before queueing
    // means each target is expanded once, and a cycle of links still ends.
    std::set<std::string> seen{target};
    std::vector<std::string> todo{target};
    while (!todo.empty()) {
        const std::string t = todo.back();
        todo.pop_back();
        const auto it = links.find(t);
        if (it == links.end()) continue;
        for (const std::string& next : it->second) {
            if (seen.insert(next).second) todo.push_back(next);
        }
    }
    return seen;
}

int LayerRules::RankOf(const std::string& target) const {
    const auto it = owns.find(target);
    // -1 marks a target outside the game layers, or one that owns nothing. Callers must test for
    // it before comparing ranks.
    if (it == owns.end() || it->second.empty()) return -1;
    const auto layer = std::find(order.begin(), order.end(), TopFolderOf(it->second.front()));
    return layer == order.end() ? -1 : static_cast<int>(layer - order.begin());
}

std::optional<LayerRules> ParseLayerRules(std::istream& in, std::string& error) {
    LayerRules rules;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "order") {
            rules.order.assign(w.begin() + 1, w.end());
        } else if (w.size() >= 3 && w[0] == "target" && (w[2] == "owns" || w[2] == "links")) {
            auto& table = w[2] == "owns" ? rules.owns : rules.links;
            // The size check guarantees three words, so begin() + 3 is at most end(). "target
            // lib_data links" with nothing after it gives an empty list.
            table[w[1]].assign(w.begin() + 3, w.end());
        } else {
            error = "line " + std::to_string(number) + " not understood: " + line;
            return std::nullopt;
        }
    }
    return rules;
}

std::string Describe(const Violation& v) {
    if (v.line == 0) return v.file + ": links " + v.what + ": " + v.reason;
    return v.file + ":" + std::to_string(v.line) + ": includes \"" + v.what + "\": " + v.reason;
}

std::vector<Violation> CheckIncludes(const fs::path& root, const LayerRules& rules) {
    // Only quoted includes match, with spaces allowed around the '#'. The anchor at the line start
    // skips an include behind "//".
    static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::set<std::string> topFolders;
    for (const auto& [target, paths] : rules.owns) {
        for (const std::string& p : paths) topFolders.insert(TopFolderOf(p));
    }
    std::vector<Violation> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        const std::string owner = rules.OwnerOf(file);
        if (owner.empty()) continue;
        const std::set<std::string> allowed = rules.Reachable(owner);
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[1];
            // A header whose top folder no target owns comes from outside the tree's rules and is
            // not judged.
            if (!topFolders.count(TopFolderOf(header))) continue;
            const std::string target = rules.OwnerOf(header);
            if (target.empty()) {
                found.push_back({file, number, header, "belongs to no library"});
            } else if (!allowed.count(target)) {
                // `up` only chooses the wording. With the order data, vehicles, an include from
                // data (0) to vehicles (1) "points up". Without two such ranks it "is not linked".
                const bool up = rules.RankOf(target) > rules.RankOf(owner) && rules.RankOf(owner) >= 0;
                found.push_back(
                    {file, number, header,
                     (up ? "points up from " : "is not linked by ") + owner + " (it is in " + target + ")"});
            }
        }
    }
    // Directory iteration has no fixed order, so sorting by file and line makes the report
    // repeatable.
    std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return found;
}

std::vector<Violation> CheckLinkOrder(const LayerRules& rules) {
    std::vector<Violation> found;
    for (const auto& [target, linked] : rules.links) {
        const int rank = rules.RankOf(target);
        // Targets without a rank are skipped on both sides of a link, so game libraries may link
        // non-layer targets freely.
        if (rank < 0) continue;
        for (const std::string& other : linked) {
            const int otherRank = rules.RankOf(other);
            if (otherRank < 0) continue;
            // Libraries of one layer's folder (app's scenes and gallery) may build on each other.
            if (otherRank <= rank) continue;
            found.push_back({target, 0, other, "a game layer may link only the layers below it"});
        }
    }
    return found;
}

}  // namespace baton::layers
