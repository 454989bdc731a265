/*
 * Pins the easing curves by their ends, their smoothness and a few values that can be worked out
 * by hand. The first test runs the same checks over a list of curves, the second looks at each
 * shape.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace Rz {
namespace {

// Written out by hand: a curve missing from this list is not covered by the loop below.
constexpr Ease kAll[] = {Ease::Default,   Ease::Linear,      Ease::InQuad,   Ease::OutQuad,
                         Ease::InOutQuad, Ease::InCubic,     Ease::OutCubic, Ease::InBounce,
                         Ease::OutBounce, Ease::InOutBounce, Ease::InBack,   Ease::OutBack,
                         Ease::InOutSine};

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsOutsideIt) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0);
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1);
        EXPECT_FLOAT_EQ(EaseValue(e, -2), 0);
        EXPECT_FLOAT_EQ(EaseValue(e, 3), 1);
        // Continuous: no jump bigger than the steepest curve allows.
        for (int i = 1; i <= 1000; ++i)
            ASSERT_LT(std::abs(EaseValue(e, i / 1000.f) - EaseValue(e, (i - 1) / 1000.f)), 0.02f)
                << i;
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    // 0.5 squared is 0.25, and the out curve mirrors it: 1 - 0.25 = 0.75. Default gives the same
    // 0.75 as OutQuad, and the cubic gives 0.125.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::Default, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutSine, 0.5f), 0.5f);
    // The out-bounce touches 1 at the end of its first fall, then bounces below it.
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 1 / 2.75f), 1.f, 1e-5f);
    EXPECT_LT(EaseValue(Ease::OutBounce, 1.5f / 2.75f), 0.76f);
    // The in-bounce is the out-bounce mirrored, so the touch at 1 becomes a touch at 0.
    EXPECT_NEAR(EaseValue(Ease::InBounce, 1 - 1 / 2.75f), 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutBounce, 0.5f), 0.5f);
    // Back curves overshoot.
    float most = 0, least = 0;
    for (int i = 0; i <= 100; ++i) {
        most = std::max(most, EaseValue(Ease::OutBack, i / 100.f));
        least = std::min(least, EaseValue(Ease::InBack, i / 100.f));
    }
    EXPECT_GT(most, 1.05f);
    EXPECT_LT(least, -0.05f);
}

}  // namespace
}  // namespace Rz
