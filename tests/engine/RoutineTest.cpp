/*
 * Checks when a component's coroutines and its calls by name start, resume and stop. The tests put
 * a probe component on a new object, start work on it, and compare the counters, flags or log with
 * what the frames stepped by the fixture's runner should have caused. Starting a coroutine runs
 * its body at once up to the first wait, so values can change before a frame has run.
 */
#include "EngineTestSupport.h"
#include "platform/engine/Time.h"

namespace Rz::Test {
namespace {

class Timed : public Behaviour {
    RZ_COMPONENT(Timed)
    int resumedFrame = -1;
    int ticks = 0;
    int steps = 0;
    bool realDone = false;
    std::vector<std::string> order;

    Routine WaitGame(float s) {
        co_await Wait::Seconds(s);
        resumedFrame = Time::FrameCount();
    }
    Routine WaitReal(float s) {
        co_await Wait::SecondsRealtime(s);
        realDone = true;
    }
    Routine Inner() {
        order.push_back("inner-start");
        co_await Wait::NextFrame();
        order.push_back("inner-end");
    }
    Routine Outer() {
        order.push_back("outer-start");
        co_await Inner();
        order.push_back("outer-end");
    }
    // Counts one step at the start and one per resumed frame, so steps is 1 plus the frames run
    // while the routine lives.
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await Wait::NextFrame();
        }
    }
    void Tick() { ++ticks; }
    // The names that StartCoroutine, Invoke and InvokeRepeating can find; one absent here, such as
    // "Nope", ends in a log line.
    static void Methods(MethodTable<Timed>& m) {
        m("Tick", &Timed::Tick);
        m("Forever", &Timed::Forever);
    }
};

class RoutineTests : public EngineTest {
  protected:
    Timed& Make() { return *GameObject::Create("t").AddComponent<Timed>(); }
};

TEST_F(RoutineTests, GameTimeWaitResumesOnTheFirstFrameAtOrPastItsTime) {
    Timed& t = Make();
    t.StartCoroutine(t.WaitGame(0.05f));
    const int start = Time::FrameCount();
    runner.RunFrames(5);
    EXPECT_EQ(t.resumedFrame, start + 3);  // 3 frames of 1/60 s make 0.05 s
}

TEST_F(RoutineTests, TimeScaleZeroStopsGameWaitsButNotRealTimeWaits) {
    Timed& t = Make();
    Time::SetTimeScale(0);
    t.StartCoroutine(t.WaitGame(0.05f));
    t.StartCoroutine(t.WaitReal(0.05f));
    runner.RunSeconds(1);
    EXPECT_EQ(t.resumedFrame, -1);
    EXPECT_TRUE(t.realDone);
    Time::SetTimeScale(1);
    runner.RunSeconds(0.1);
    EXPECT_NE(t.resumedFrame, -1);
}

TEST_F(RoutineTests, NestedRoutineRunsToItsEndFirst) {
    Timed& t = Make();
    t.StartCoroutine(t.Outer());
    EXPECT_EQ(t.order, (std::vector<std::string>{"outer-start", "inner-start"}));
    // One frame is enough: Outer goes on in the same frame in which Inner ends.
    runner.RunFrames(1);
    EXPECT_EQ(t.order,
              (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineTests, RoutinesStopByNameOnDeactivationAndWithTheirObject) {
    Timed& t = Make();
    t.StartCoroutine("Forever");
    EXPECT_EQ(t.steps, 1);
    runner.RunFrames(2);
    EXPECT_EQ(t.steps, 3);
    t.StopCoroutine("Forever");
    runner.RunFrames(2);
    EXPECT_EQ(t.steps, 3);

    t.StartCoroutine("Forever");
    t.GetGameObject().SetActive(false);
    // Waking the object does not revive the routine: the new start made steps 4, and the two
    // frames below add nothing.
    t.GetGameObject().SetActive(true);
    runner.RunFrames(2);
    EXPECT_EQ(t.steps, 4);

    // This routine is still waiting when its object is destroyed, so t must not be read after the
    // frames below.
    t.StartCoroutine("Forever");
    Destroy(t.GetGameObject());
    runner.RunFrames(2);  // must not touch the freed component
}

TEST_F(RoutineTests, InactiveObjectStartsNoRoutine) {
    Timed& t = Make();
    t.GetGameObject().SetActive(false);
    LogCapture log;
    EXPECT_FALSE(t.StartCoroutine(t.Forever()));
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTests, InvokeRepeatingByNameFirstCallAtOnceThenEveryPeriod) {
    Timed& t = Make();
    t.InvokeRepeating("Tick", 0, 1);
    runner.RunFrames(1);
    EXPECT_EQ(t.ticks, 1);
    // Calls fall due at 0, 1 and 2 s, so two more seconds bring the count from 1 to 3.
    runner.RunSeconds(2.0);
    EXPECT_EQ(t.ticks, 3);
    EXPECT_TRUE(t.IsInvoking("Tick"));
    t.CancelInvoke();
    EXPECT_FALSE(t.IsInvoking("Tick"));
    runner.RunSeconds(2.0);
    EXPECT_EQ(t.ticks, 3);
}

TEST_F(RoutineTests, InvokeOfAnUnknownNameIsLogged) {
    Timed& t = Make();
    LogCapture log;
    t.Invoke("Nope", 0);
    runner.RunFrames(1);
    EXPECT_TRUE(log.Contains("Timed.Nope"));
}

TEST_F(RoutineTests, InvokeFollowsGameTime) {
    Timed& t = Make();
    Time::SetTimeScale(0.5f);
    t.Invoke("Tick", 1);
    // At half speed 1.5 s give 0.75 s of game time, too little for the 1 s delay; 0.6 s more make
    // 1.05 s.
    runner.RunSeconds(1.5);
    EXPECT_EQ(t.ticks, 0);
    runner.RunSeconds(0.6);
    EXPECT_EQ(t.ticks, 1);
}

}  // namespace
}  // namespace Rz::Test
