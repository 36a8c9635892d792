/*
 * Splits marked-up text into lines of runs in one forward scan. Each step consumes a tag, a line
 * break or a stretch of text, which Append adds to the current line.
 */
#include "platform/ui/RichText.h"

namespace engine::ui {

namespace {

constexpr std::string_view kBoldOn = "<b>";
constexpr std::string_view kBoldOff = "</b>";

void Append(std::vector<TextRun>& line, std::string_view piece, bool bold) {
    if (piece.empty()) {
        return;
    }
    // Joins pieces of equal style, so neighbouring runs in a line always differ in bold.
    if (!line.empty() && line.back().bold == bold) {
        line.back().text += piece;
        return;
    }
    line.push_back(TextRun{std::string(piece), bold});
}

}  // namespace

std::vector<std::vector<TextRun>> ParseRichText(std::string_view text) {
    std::vector<std::vector<TextRun>> lines(1);
    bool bold = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(kBoldOn) || rest.starts_with(kBoldOff)) {
            bold = rest.starts_with(kBoldOn);
            i += bold ? kBoldOn.size() : kBoldOff.size();
            continue;
        }
        if (text[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // Searching from i + 1 takes a '<' that opens no tag as text and keeps the loop advancing.
        const std::size_t next = text.find_first_of("<\n", i + 1);
        const std::size_t end = next == std::string_view::npos ? text.size() : next;
        Append(lines.back(), text.substr(i, end - i), bold);
        i = end;
    }
    return lines;
}

}  // namespace engine::ui
