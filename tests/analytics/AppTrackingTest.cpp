// The tracking step of Apple builds: the pre-popup freezes the game until its button asks for
// the system's answer, which is stored and lets the mediation start; later starts report the
// stored answer at once. Android builds skip the step with one line.

#include "platform/ui/Button.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace AnalyticsTest {
namespace {

using Status = Rz::GameAnalyticsSdk::TrackingStatus;

// The constructor selects Apple before a test body runs, so a test for another platform only has
// to set it again before it starts the mediation. PopupButton returns null when there is no
// pre-popup, which makes it a check for the popup's presence as well.
class AppTrackingTest : public Fixture {
  protected:
    AppTrackingTest() { Settings().Platform = VornikGames::Shared::Platforms::Apple; }
    Rz::Button* PopupButton() {
        for (Rz::Button* b : Rz::FindObjectsOfType<Rz::Button>())
            if (b->GetGameObject().Name() == "ContinueButton") return b;
        return nullptr;
    }
};

// One row of the parameterised test: the answer given to the system request, the number then
// expected under "app_tracking", and the log line that reports it.
struct Answer {
    Status answer;
    int stored;
    const char* line;
};

// GoogleTest finds this overload by its name and prints the log line for a parameter instead of
// its raw bytes.
void PrintTo(const Answer& a, std::ostream* out) {
    *out << a.line;
}

class AppTrackingAnswerTest : public AppTrackingTest,
                              public ::testing::WithParamInterface<Answer> {};

TEST_P(AppTrackingAnswerTest, ThePrePopupThenTheSystemAnswerStoredAndTheMediationStarts) {
    {
        const Answer& c = GetParam();
        Pivra& p = MakePivra();
        p.Initialize(std::nullopt, std::nullopt);
        ASSERT_TRUE(runner.RunUntil([&] { return PopupButton() != nullptr; }, 10)) << log.Dump();
        EXPECT_TRUE(log.Contains(
            "Pivra: iOS version is greater than 14. Initializing AppTracking behavior !"));
        // The game is slowed to a thousandth of its speed, not to zero; the answer below must
        // bring it back to 1.
        EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 0.001f);
        EXPECT_FALSE(Rz::GameAnalyticsSdk::TrackingRequestOpen()) << "not before the button";
        EXPECT_FALSE(p._GameAnalytics);

        PopupButton()->onClick.Invoke();
        EXPECT_TRUE(Rz::GameAnalyticsSdk::TrackingRequestOpen());
        // The 0 is written by the click, before an answer exists. The default of -1 tells a stored
        // 0 from a missing key.
        EXPECT_EQ(Rz::Prefs::GetInt("app_tracking", -1), 0) << "kept if the app dies now";
        runner.RunFrames(2);
        EXPECT_EQ(PopupButton(), nullptr) << "the pre-popup is gone";

        ASSERT_TRUE(Rz::GameAnalyticsSdk::AnswerTracking(c.answer));
        EXPECT_EQ(Rz::Prefs::GetInt("app_tracking", -1), c.stored);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 1.f);
        EXPECT_TRUE(runner.RunUntil([&] { return p._GameAnalytics && p._Firebase; }, 10));
        EXPECT_FALSE(log.Contains("Platform is Android"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothAnswers, AppTrackingAnswerTest,
    ::testing::Values(Answer{Status::Authorized, 1, "Pivra: User authorized AppTracking !"},
                      Answer{Status::Denied, 2, "Pivra: User denied AppTracking !"}),
    [](const ::testing::TestParamInfo<Answer>& info) {
        // Becomes the end of the test's name, which may hold only letters, digits and underscores;
        // the log line would not do.
        return info.param.stored == 1 ? "Authorized" : "Denied";
    });

TEST_F(AppTrackingTest, ALaterStartReportsTheStoredAnswerWithoutAskingAgain) {
    // A stored 0 is enough to skip the popup, although no answer was ever received.
    Rz::Prefs::SetInt("app_tracking", 0);  // the app died with the system dialog open
    Pivra& p = MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p._GameAnalytics && p._Firebase; }, 10));
    EXPECT_TRUE(log.Contains("Pivra: AppTracking already initialized. Skipping..."));
    EXPECT_TRUE(log.Contains("Pivra: User has not yet been asked for AppTracking !"));
    EXPECT_EQ(PopupButton(), nullptr);
    EXPECT_FALSE(Rz::GameAnalyticsSdk::TrackingRequestOpen());
}

TEST_F(AppTrackingTest, AndroidSkipsTheStep) {
    // Replaces the Apple setting of the constructor; it has to come before StartAnalytics, which
    // runs the tracking step.
    Settings().Platform = VornikGames::Shared::Platforms::Google;
    Pivra& p = StartAnalytics();
    EXPECT_TRUE(log.Contains("Pivra: Platform is Android. AppTracking behavior is not needed !"));
    // The skipped step leaves neither a component nor a stored key behind.
    EXPECT_FALSE(p._AppTracking);
    EXPECT_FALSE(Rz::Prefs::HasKey("app_tracking"));
}

}  // namespace
}  // namespace AnalyticsTest
