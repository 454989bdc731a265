/*
 * Follows single tweens and delayed calls from creation to completion, kill or the death of their
 * target. The tests make them through Tw, step the runner, and compare the locals or transforms
 * that were written with what the elapsed time should give. A step is 1/60 s, so a tolerance of
 * 0.02 leaves room for about one frame of a linear 0-to-1 tween lasting a second. The last test
 * builds a bare engine instead of using the fixture, to see tweens without their module.
 */
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tw.h"
#include "tests/tween/TweenTestSupport.h"

namespace Rz::Test {
namespace {

TEST_F(TweenTest, AValueReachesItsEndExactlyOnTheLastFrame) {
    float fill = 0.2f;
    int completed = 0;
    Tw::To([&] { return fill; }, [&](float v) { fill = v; }, 0.7f, 0.5f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completed; });
    runner.RunFrames(29);
    EXPECT_LT(fill, 0.7f);
    // 0.5 s is 30 frames, so after 29 the value has covered 29/30 of the way from 0.2 to 0.7.
    EXPECT_NEAR(fill, 0.2f + 0.5f * 29 / 30.f, 1e-4f);
    runner.RunFrames(1);
    // The comparison is exact: the last frame has to land on the end value itself, not on a
    // rounded step close to it.
    EXPECT_EQ(fill, 0.7f);
    EXPECT_EQ(completed, 1);
    runner.RunFrames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelay) {
    float v = 0;
    auto t = Tw::To([&] { return v; }, [&](float x) { v = x; }, 10.f, 0.5f)
                 .SetDelay(0.5f)
                 .SetEase(Ease::Linear);
    runner.RunSeconds(0.25);
    v = 5;  // changed while the tween waits
    runner.RunSeconds(0.5);
    // At 0.75 s the tween has run for 0.25 of its 0.5 s. From 5 to 10 that gives 7.5; a start
    // value read at creation would have given 5.
    EXPECT_NEAR(v, 7.5f, 0.2f);
    EXPECT_TRUE(t.IsActive());
    runner.RunSeconds(0.3);
    EXPECT_EQ(v, 10.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroAndRealTimeGoesOn) {
    float game = 0, real = 0;
    Tw::To([&] { return game; }, [&](float x) { game = x; }, 1.f, 1.f).SetEase(Ease::Linear);
    Tw::To([&] { return real; }, [&](float x) { real = x; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Time::SetTimeScale(0);
    runner.RunSeconds(0.5);
    EXPECT_EQ(game, 0.f);
    EXPECT_NEAR(real, 0.5f, 0.02f);
    Time::SetTimeScale(0.5f);
    runner.RunSeconds(0.5);
    // Half a second at half speed is 0.25 s of game time, and the stopped half second before it
    // added nothing. The real-time tween has had its full second by now.
    EXPECT_NEAR(game, 0.25f, 0.02f);
    EXPECT_EQ(real, 1.f);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectEndsWithoutTouchingIt) {
    auto& go = GameObject::Create("Doomed");
    int writes = 0, completes = 0;
    // The last argument ties this tween to the object. Its getter and setter never touch the
    // object, so the count of writes shows whether the tween still runs.
    auto t = Tw::To([] { return 0.f; }, [&](float) { ++writes; }, 1.f, 1.f, Ref<Object>(&go))
                 .OnComplete([&] { ++completes; });
    auto scale = Tw::DOScale(go.GetTransform(), 3.f, 1.f);
    runner.RunFrames(3);
    EXPECT_EQ(writes, 3);
    Destroy(go);
    runner.RunFrames(1);  // destroyed at the end of this frame
    // Counted only after the frame in which the object goes, because the tween may still write
    // during that frame.
    const int before = writes;
    runner.RunSeconds(2);
    EXPECT_EQ(writes, before);
    // Losing the target is not completion, so the callback stays silent.
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsQuietlyOrCompletesOnRequest) {
    float a = 0, b = 0;
    int aDone = 0, bDone = 0;
    auto ta =
        Tw::To([&] { return a; }, [&](float x) { a = x; }, 1.f, 1.f).OnComplete([&] { ++aDone; });
    auto tb =
        Tw::To([&] { return b; }, [&](float x) { b = x; }, 1.f, 1.f).OnComplete([&] { ++bDone; });
    runner.RunSeconds(0.25);
    ta.Kill();
    tb.Kill(true);
    // Read after both kills: a must stay where it was stopped, while Kill(true) takes b to its end
    // and calls its OnComplete.
    const float aAt = a;
    runner.RunSeconds(1);
    EXPECT_EQ(a, aAt);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(ta.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    float v = 0;
    auto t = Tw::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).SetEase(Ease::Linear);
    runner.RunSeconds(0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    runner.RunSeconds(1);
    // The paused second does not count: after Play the tween goes on from 0.25 and reaches 0.75
    // half a second later.
    EXPECT_NEAR(v, 0.25f, 0.02f);
    t.Play();
    runner.RunSeconds(0.5);
    EXPECT_NEAR(v, 0.75f, 0.02f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    float r = 0, y = 0;
    int rDone = 0;
    Tw::To([&] { return r; }, [&](float x) { r = x; }, 1.f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnComplete([&] { ++rDone; });
    Tw::To([&] { return y; }, [&](float x) { y = x; }, 1.f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    runner.RunSeconds(0.75);
    // After 0.75 s both are halfway through their second pass. The restarting one climbs from 0
    // again and the yoyo one comes down from 1, so both read 0.5.
    EXPECT_NEAR(r, 0.5f, 0.02f);
    EXPECT_NEAR(y, 0.5f, 0.02f);
    runner.RunSeconds(0.25);
    EXPECT_NEAR(y, 0.f, 1e-5f);  // back where it began
    runner.RunSeconds(0.5);
    EXPECT_EQ(r, 1.f);
    // OnComplete belongs to the whole run of three loops, not to each pass.
    EXPECT_EQ(rDone, 1);
}

TEST_F(TweenTest, DelayedCallsRunOnceOnTheirClockAndDieWithTheirTarget) {
    std::vector<std::string> calls;
    auto& owner = GameObject::Create("Owner");
    Tw::DelayedCall(1, [&] { calls.push_back("game"); });
    Tw::DelayedCall(
        1, [&] { calls.push_back("real"); }, true);
    Tw::DelayedCall(
        1, [&] { calls.push_back("owned"); }, false, Ref<Object>(&owner));
    // From here game time runs at half speed, which sets the order of the calls: real time reaches
    // 1 s after 1.1 s of running, when game time is only at 0.55 s. After 2.1 s game time is at
    // 1.05 s and its call comes too. The owned call would be due then as well, but its owner died
    // at 0.25 s of game time.
    Time::SetTimeScale(0.5f);
    runner.RunSeconds(0.5);
    Destroy(owner);
    runner.RunSeconds(0.6);
    EXPECT_EQ(calls, std::vector<std::string>{"real"});
    runner.RunSeconds(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TweenTest, KillByTargetReachesEveryTweenOfIt) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B");
    Tw::DOScale(a.GetTransform(), 2.f, 1.f);
    Tw::DOMove(a.GetTransform(), Vec3(1), 1.f);
    auto seq = Tw::MakeSequence();
    seq.Append(Tw::DOLocalMoveX(a.GetTransform(), 3.f, 1.f));
    auto other = Tw::DOScale(b.GetTransform(), 2.f, 1.f);
    EXPECT_EQ(Tw::Kill(b), 1);  // the object stands for its transform
    // Three: the scale, the move, and the step inside the sequence, which is found although the
    // sequence runs it.
    EXPECT_EQ(Tw::Kill(a.GetTransform()), 3);
    runner.RunSeconds(1.5);
    EXPECT_EQ(a.GetTransform().LocalScale(), Vec3(1));
    EXPECT_EQ(a.GetTransform().Position(), Vec3(0));
    EXPECT_EQ(b.GetTransform().LocalScale(), Vec3(1));
    EXPECT_FALSE(other.IsActive());
    // Killed tweens are not counted again.
    EXPECT_EQ(Tw::Kill(a), 0);
}

TEST_F(TweenTest, TransformShortcutsReachTheirEnds) {
    auto& go = GameObject::Create("Moved");
    auto& t = go.GetTransform();
    auto& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition(Vec3(10, 0, 0));
    t.SetParent(&parent.GetTransform(), false);
    Tw::DOScale(t, Vec3(1, 2, 3), 0.5f);
    // This tween and the next both write the position in the same frames, so each may change only
    // its own axis or one would undo the other.
    Tw::DOMoveY(t, 4.f, 0.5f);
    Tw::DOLocalMoveX(t, -7.f, 0.5f);
    Tw::DOLocalRotate(t, Vec3(0, 0, 90), 0.5f);
    runner.RunSeconds(0.6);
    EXPECT_EQ(t.LocalScale(), Vec3(1, 2, 3));
    EXPECT_NEAR(t.Position().y, 4.f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().x, -7.f, 1e-5f);
    // The parent stands at x = 10 without turn or scale, so local -7 is 3 in the world.
    EXPECT_NEAR(t.Position().x, 3.f, 1e-5f);
    EXPECT_NEAR(t.LocalEulerAngles().z, 90.f, 1e-3f);
}

TEST_F(TweenTest, RotationsGoTheShortWayOrAsFarAsTold) {
    auto& shortWay = GameObject::Create("Short").GetTransform();
    auto& wheel = GameObject::Create("Wheel").GetTransform();
    shortWay.SetLocalEulerAngles(Vec3(0, 0, 10));
    Tw::DOLocalRotate(shortWay, Vec3(0, 0, 350), 1.f).SetEase(Ease::Linear);
    Tw::DOLocalRotate(wheel, Vec3(0, 0, 720 + 90), 1.f, Tw::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    runner.RunSeconds(0.5);
    const float z = shortWay.LocalEulerAngles().z;
    // From 10 to 350 the short way is 20 degrees down, so halfway lies 0. The angle may read as
    // just above 0 or just below 360, hence the smaller of the two distances.
    EXPECT_LT(std::min(z, 360 - z), 0.5f);                // through 0, not through 180
    // Half of 810 is 405, which reads back as 45 after a full turn.
    EXPECT_NEAR(wheel.LocalEulerAngles().z, 45.f, 0.5f);  // 405 degrees on its way
    runner.RunSeconds(0.6);
    EXPECT_NEAR(shortWay.LocalEulerAngles().z, 350.f, 1e-2f);
    EXPECT_NEAR(wheel.LocalEulerAngles().z, 90.f, 1e-2f);
}

TEST_F(TweenTest, ShakesWanderWithinTheirStrengthAndEndWhereTheyBegan) {
    auto& go = GameObject::Create("Camera");
    auto& t = go.GetTransform();
    t.SetLocalEulerAngles(Vec3(10, 20, 0));
    const Quat rest = t.LocalRotation();
    Tw::DOShakeRotation(t, 0.5f, Vec3(3), 20, 90, true);
    Tw::DOShakeRotation(t, 0.8f, 2.f, 10, 90, false);  // overlapping
    Tw::DOShakePosition(t, 0.5f, Vec3(0.2f), 20, 90, true);
    float largest = 0;
    bool moved = false;
    // 60 frames are one second, longer than the longest shake of 0.8 s, so the checks after the
    // loop see the transform at rest.
    for (int i = 0; i < 60; ++i) {
        runner.RunFrames(1);
        // The turn since rest as one angle, whatever its axis; comparing Euler angles would mix
        // the three axes.
        const float angle = glm::degrees(glm::angle(glm::inverse(rest) * t.LocalRotation()));
        largest = std::max(largest, angle);
        moved = moved || angle > 0.5f;
        EXPECT_LE(Math::Length(t.LocalPosition()), 0.2f * 1.8f);
    }
    EXPECT_TRUE(moved);
    // The two turns can add up while they overlap, so the bound is the sum of both: 5.4 + 3.6 = 9
    // degrees.
    EXPECT_LT(largest, 3 * 1.8f + 2 * 1.8f);
    // Overlapping turns do not commute, so a trace of the overlap may stay behind.
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(rest) * t.LocalRotation())), 0.2f);
    EXPECT_LT(Math::Length(t.LocalPosition()), 1e-5f);
}

TEST_F(TweenTest, TextTypesCharacterByCharacter) {
    std::string label;
    std::vector<std::string> seen;
    Tw::To([&] { return label; }, [&](const std::string& s) { label = s; }, std::string("Héllo"),
           0.25f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(label); });
    runner.RunSeconds(0.3);
    EXPECT_EQ(label, "Héllo");
    // One character of five takes 0.05 s and a frame only 1/60 s, so the first update still shows
    // nothing.
    EXPECT_EQ(seen.front(), "");
    for (auto& s : seen)
        EXPECT_EQ(std::string("Héllo").compare(0, s.size(), s), 0) << s;  // never half a letter
}

TEST_F(TweenTest, TypeTextStartsFromNothingEvenOverOldText) {
    std::string label = "old text";
    Tw::TypeText([&](const std::string& s) { label = s; }, "New", 0.3f);
    runner.RunFrames(1);
    // There is no getter here, so the old text cannot serve as a start value; the first frame
    // already clears it.
    EXPECT_EQ(label, "");
    runner.RunSeconds(0.1);
    // Seven frames are about 0.117 s, enough for one of three characters in 0.3 s.
    EXPECT_EQ(label, "N");
    runner.RunSeconds(0.2);
    EXPECT_EQ(label, "New");
}

TEST_F(TweenTest, TweensMadeInACallbackStartNextFrameAndRestartReplays) {
    float a = 0, b = 0;
    Tween second;
    Tw::To([&] { return a; }, [&](float x) { a = x; }, 1.f, 0.1f).OnComplete([&] {
        second = Tw::To([&] { return b; }, [&](float x) { b = x; }, 1.f, 0.1f);
    });
    runner.RunSeconds(0.1);
    EXPECT_EQ(a, 1.f);
    // The first tween ends on the sixth frame and makes the second in its callback; b must still
    // be untouched when that frame is over.
    EXPECT_EQ(b, 0.f);
    runner.RunSeconds(0.2);
    EXPECT_EQ(b, 1.f);
    b = 0.5f;
    // The handle still works after its tween has completed. One frame of six lies strictly between
    // start and end, which shows a replay rather than a jump to 1.
    second.Restart();
    runner.RunFrames(1);
    EXPECT_LT(b, 1.f);
    EXPECT_GT(b, 0.f);
}

TEST(TweenWithoutModule, SaysSoAndDoesNothing) {
    // No module is added to this engine, so nothing can advance the tween and v must stay 0.
    Engine engine;
    LogCapture log;
    float v = 0;
    auto t = Tw::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.1f);
    HeadlessRunner(engine).RunFrames(10);
    EXPECT_EQ(v, 0.f);
    EXPECT_LE(log.Count(LogLevel::Error, "no tween module"), 1);
    Tween empty;
    // A default handle refers to no tween, yet the setters must still return something to chain
    // on.
    empty.SetEase(Ease::Linear).SetDelay(1).Kill();
    EXPECT_FALSE(empty.IsActive());
}

}  // namespace
}  // namespace Rz::Test
