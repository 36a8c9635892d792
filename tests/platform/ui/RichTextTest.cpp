// The label markup: bold runs, line breaks, and '<' that is no tag.

#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

using Lines = std::vector<std::vector<TextRun>>;

TEST(RichText, SplitsLinesAndBoldRuns) {
    struct Case {
        const char* text;
        Lines lines;
    };
    const Case cases[] = {
        {"Win 3 races <b>1/3</b>", {{{"Win 3 races ", false}, {"1/3", true}}}},
        {"a < b <i>x</i>", {{{"a < b <i>x</i>", false}}}},  // only <b> is markup
        {"<b>two\nlines</b> end", {{{"two", true}}, {{"lines", true}, {" end", false}}}},
        {"<b></b>", {{}}},
        {"", {{}}},
        {"x\n", {{{"x", false}}, {}}},
        {"<b>unclosed", {{{"unclosed", true}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRichText(c.text), c.lines) << c.text;
    }
}

}  // namespace
}  // namespace engine::ui
