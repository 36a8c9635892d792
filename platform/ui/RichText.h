#pragma once
// The markup labels understand: "<b>" and "</b>" switch bold on and off; any
// other '<' is ordinary text. Designers' texts use it to stress numbers
// ("Win 3 races <b>1/3</b>"). Labels keep the marked-up text as given; only
// drawing reads the markup.

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

/// A piece of one line drawn in one style.
struct TextRun {
    std::string text;
    bool bold = false;

    bool operator==(const TextRun&) const = default;
};

/// The lines of `text` ('\n' separated), each as its runs in order. Bold carries over line
/// breaks until "</b>"; an empty line has no runs.
std::vector<std::vector<TextRun>> ParseRichText(std::string_view text);

}  // namespace engine::ui
