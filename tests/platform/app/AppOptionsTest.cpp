// The window size flag: only two whole numbers in a sane range are a size.

#include "platform/app/AppOptions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ParseSize, AcceptsWidthByHeightOnly) {
    struct Case {
        const char* text;
        std::optional<std::pair<int, int>> size;
    };
    const Case cases[] = {
        {"1280x720", std::pair{1280, 720}},
        {"2560X1440", std::pair{2560, 1440}},
        {"64x16384", std::pair{64, 16384}},
        {"1280", std::nullopt},
        {"x720", std::nullopt},
        {"1280x", std::nullopt},
        {"63x720", std::nullopt},      // too small to show anything
        {"1280x16385", std::nullopt},  // larger than any GL drawable
        {"-1280x720", std::nullopt},
        {"1280x720x3", std::nullopt},
        {" 1280x720", std::nullopt},
        {"99999999999x720", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSize(c.text), c.size) << c.text;
    }
}

}  // namespace
}  // namespace engine
