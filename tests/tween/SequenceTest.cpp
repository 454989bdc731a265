/*
 * Runs sequences of tweens, pauses and callbacks on the fixture's 60-frame clock and checks when
 * their steps start, overlap and finish. A test builds the sequence, steps the runner, then
 * compares the values that the setters wrote and the state of the sequence handle. The lambdas
 * capture locals by reference, so those locals have to live as long as the runner still plays the
 * tweens.
 */
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tw.h"
#include "tests/tween/TweenTestSupport.h"

namespace Rz::Test {
namespace {

TEST_F(TweenTest, AnOutBounceSequenceOfTwoStepsTakesTheirSummedTime) {
    auto& go = GameObject::Create("Rerizor");
    auto& t = go.GetTransform();
    bool done = false;
    auto seq = Tw::MakeSequence();
    seq.Append(Tw::DOScale(t, 2.f, 0.2f))
        .Join(Tw::DOMoveY(t, 0.2f, 0.2f))
        .Append(Tw::DOScale(t, 1.f, 0.3f))
        .Join(Tw::DOMoveY(t, 0.f, 0.3f));
    seq.SetEase(Ease::OutBounce).OnComplete([&] { done = true; });
    // A joined step runs beside the one appended before it, so only 0.2 + 0.3 count; four steps in
    // a row would take 1.0.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    float largest = 0;
    const bool finished = runner.RunUntil(
        [&] {
            largest = std::max(largest, t.LocalScale().x);
            return done;
        },
        2.0);
    ASSERT_TRUE(finished);
    // Completion is only seen on a frame, hence a tolerance of one and a half frames.
    EXPECT_NEAR(Time::GameTime(), 0.5, 1.5 / 60);
    EXPECT_GT(largest, 1.9f);  // the first step played before the second took over
    EXPECT_EQ(t.LocalScale(), Vec3(1));
    EXPECT_NEAR(t.Position().y, 0.f, 1e-6f);
}

TEST_F(TweenTest, StepsChainFromWhereTheLastOneLeftOff) {
    float v = 0;
    std::vector<float> atSecondStart;
    auto seq = Tw::MakeSequence();
    seq.Append(Tw::To([&] { return v; }, [&](float x) { v = x; }, 10.f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([&] { atSecondStart.push_back(v); })
        .Append(
            Tw::To([&] { return v; }, [&](float x) { v = x; }, 4.f, 0.5f).SetEase(Ease::Linear));
    runner.RunSeconds(0.6);
    EXPECT_EQ(v, 10.f);
    runner.RunSeconds(0.4);
    ASSERT_EQ(atSecondStart.size(), 1u);
    EXPECT_EQ(atSecondStart[0], 10.f);
    // At 1.0 s the second step, begun at 0.5 + 0.25, is halfway: 10 - 6 * 0.5 = 7. One frame moves
    // v by 0.2.
    EXPECT_NEAR(v, 10.f - 6.f * 0.25f / 0.5f, 0.2f);
    runner.RunSeconds(0.3);
    EXPECT_EQ(v, 4.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, InsertPlacesAStepAtItsTimeAndStepsKeepTheirOwnCallbacks) {
    float a = 0, b = 0;
    std::vector<std::string> order;
    auto seq = Tw::MakeSequence();
    seq.Append(Tw::To([&] { return a; }, [&](float x) { a = x; }, 1.f, 1.f).OnComplete([&] {
        order.push_back("a");
    }));
    seq.Insert(0.25f,
               Tw::To([&] { return b; }, [&](float x) { b = x; }, 1.f, 0.25f).OnComplete([&] {
                   order.push_back("b");
               }));
    seq.OnComplete([&] { order.push_back("sequence"); });
    runner.RunSeconds(0.2);
    // At 0.2 s the step inserted at 0.25 must not have written yet; by 0.6 s it is past its end at
    // 0.5.
    EXPECT_EQ(b, 0.f);
    runner.RunSeconds(0.4);
    EXPECT_EQ(b, 1.f);
    runner.RunSeconds(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "sequence"}));
}

TEST_F(TweenTest, ASequenceLoopsAndAnAppendedStepNoLongerRunsOnItsOwn) {
    float v = 0;
    int callbacks = 0;
    auto step = Tw::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.5f).SetEase(Ease::Linear);
    auto seq = Tw::MakeSequence();
    seq.Append(step).AppendCallback([&] { ++callbacks; }).SetLoops(2);
    seq.Pause();
    runner.RunSeconds(0.5);
    EXPECT_EQ(v, 0.f);  // the step follows its paused sequence
    seq.Play();
    runner.RunSeconds(0.75);
    // 0.75 s is one full pass and half of the second, which starts over from 0.
    EXPECT_NEAR(v, 0.5f, 0.02f);
    EXPECT_EQ(callbacks, 1);
    runner.RunSeconds(0.3);
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, AStepWhoseTargetDiesLeavesTheRestOfTheSequence) {
    auto& gone = GameObject::Create("Gone");
    auto& kept = GameObject::Create("Kept");
    auto seq = Tw::MakeSequence();
    seq.Append(Tw::DOScale(gone.GetTransform(), 2.f, 0.5f))
        .Join(Tw::DOScale(kept.GetTransform(), 2.f, 0.5f));
    runner.RunFrames(2);
    Destroy(gone);
    runner.RunSeconds(1);
    EXPECT_EQ(kept.GetTransform().LocalScale(), Vec3(2));
    // The dead step does not hold the sequence open: it still completes.
    EXPECT_TRUE(seq.IsComplete());
}

}  // namespace
}  // namespace Rz::Test
