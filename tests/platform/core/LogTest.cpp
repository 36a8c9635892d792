/*
 * Checks that a LogCapture holds the formatted text and level of what is logged during its
 * lifetime, and that captures can be nested.
 */
#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, CaptureRecordsFormattedTextsWithLevelsWhileAlive) {
    log::Info("before any capture");
    LogCapture capture;
    log::Info("Prize for id:{} not found", 7);
    log::Error("Data mot found");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Prize for id:7 not found", "Data mot found"}));
    EXPECT_TRUE(capture.Contains("id:7"));
    EXPECT_TRUE(capture.Contains(log::Level::Error, "mot found"));
    EXPECT_FALSE(capture.Contains(log::Level::Info, "mot found"));
    EXPECT_FALSE(capture.Contains("before"));
    {
        // Both captures are alive here, so the warning reaches the outer one as well, while the
        // inner one starts empty and holds just this line.
        LogCapture inner;
        log::Warn("seen by both");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    EXPECT_TRUE(capture.Contains(log::Level::Warn, "seen by both"));
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace engine
