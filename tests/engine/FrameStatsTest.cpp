/*
 * Feeds lists of frame times in milliseconds to FrameStats::Summarize and compares four figures
 * with hand-worked ones, from an empty list up to 200 frames.
 */
#include <gtest/gtest.h>

#include "platform/engine/FrameStats.h"

namespace Rz::Test {
namespace {

TEST(FrameStats, SummaryOfMedianPercentileSlowestPercentAndMax) {
    struct Case {
        std::vector<double> ms;
        double median, p99, worst, max;
    };
    std::vector<double> hundred;  // 1 .. 100 ms
    for (int i = 1; i <= 100; ++i)
        hundred.push_back(i);
    std::vector<double> spiky(199, 2.0);  // one stall among steady frames
    spiky.push_back(50);
    // Input need not be sorted: 3, 1, 2, 10 has the middle pair 2 and 3, hence 2.5. For spiky the
    // slowest two frames average (50 + 2) / 2 = 26.
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{4}, 4, 4, 4, 4},
        {{3, 1, 2, 10}, 2.5, 10, 10, 10},
        {hundred, 50.5, 100, 100, 100},
        {spiky, 2, 2, 26, 50},  // the slowest 1 % of 200 frames: the stall and one steady frame
    };
    for (const Case& c : cases) {
        auto s = FrameStats::Summarize(c.ms);
        EXPECT_DOUBLE_EQ(s.median, c.median) << c.ms.size();
        EXPECT_DOUBLE_EQ(s.p99, c.p99) << c.ms.size();
        EXPECT_DOUBLE_EQ(s.worstPercentMean, c.worst) << c.ms.size();
        EXPECT_DOUBLE_EQ(s.max, c.max) << c.ms.size();
    }
}

}  // namespace
}  // namespace Rz::Test
