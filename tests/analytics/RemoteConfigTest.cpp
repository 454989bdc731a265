// Remote configuration: defaults, fetch and activation into the holder, each failure keeping
// the held record, and the last fetched value kept for the next start.

#include "interfaces/GameServices.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace AnalyticsTest {
namespace {

struct Case {
    const char* what;
    bool hasValue;
    const char* value;
    const char* fetchError;
    const char* fetchStatus;
    int expected;
    const char* line;  // a line the outcome writes
};

// Named by what it covers, so that test names stay the same from run to run.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class RemoteConfigTest : public Fixture, public ::testing::WithParamInterface<Case> {
  protected:
    RemoteConfigTest() { Settings().remoteConfig = true; }
    // Starts the mediation and runs until the fetch has been answered and handled.
    Pivra_RemoteConfig& RunFetch() {
        StartAnalytics();
        Pivra_RemoteConfig* holder = Pivra_RemoteConfig::Instance();
        EXPECT_NE(holder, nullptr) << "added to the mediation object when the switch is on";
        runner.RunUntil([&] { return log.Contains("fetchTask "); }, 10);
        runner.RunSeconds(0.2);
        return *holder;
    }
};

TEST_P(RemoteConfigTest, TheFetchOutcomeDecidesTheHeldRecord) {
    const Case& c = GetParam();
    auto& fb = Rz::SandboxAds::Settings().firebase;
    fb.hasRemoteData = c.hasValue;
    fb.remoteData = c.value;
    fb.fetchError = c.fetchError;
    fb.fetchStatus = c.fetchStatus;
    Pivra_RemoteConfig& holder = RunFetch();
    EXPECT_TRUE(log.Contains("Pivra: Setting default values for Firebase remote config"));
    EXPECT_TRUE(log.Contains("Pivra: Fetching Firebase remote config data..."));
    EXPECT_EQ(holder.Data().tutorialSequence, c.expected);
    EXPECT_TRUE(log.Contains(c.line)) << c.line << "\n" << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RemoteConfigTest,
    ::testing::Values(
        Case{"a value", true, R"({"tutorialSequence": 1})", "", "Success", 1,
             R"(RemoteData {"tutorialSequence": 1})"},
        Case{"no value: activation returns the registered default", false, "", "", "Success", 0,
             R"(RemoteData {"tutorialSequence":0})"},
        Case{"an empty text keeps the record", true, "", "", "Success", 0,
             "Pivra: Remote data is empty or null."},
        Case{"a value without the key", true, "{}", "", "Success", 0, "RemoteData {}"},
        Case{"a value that is not JSON keeps the record", true, "tutorialSequence=1", "", "Success",
             0, "Pivra: Remote data could not be read"},
        Case{"a failed fetch keeps the defaults", true, R"({"tutorialSequence": 1})",
             "Network is unreachable", "Success", 0, "Pivra: Fetch encountered an error."},
        Case{"a throttled fetch keeps the defaults", true, R"({"tutorialSequence": 1})", "",
             "Throttled", 0, "LastFetchStatus: Failure"}));

TEST_F(RemoteConfigTest, TheLastFetchedValueIsWhatTheNextStartReadsBeforeItsOwnFetch) {
    auto& fb = Rz::SandboxAds::Settings().firebase;
    fb.hasRemoteData = true;
    fb.remoteData = R"({"tutorialSequence": 1})";
    Game::GameServices& services = Game::GameServices::Of(engine);
    EXPECT_EQ(services.Find<Game::IRemoteData>()->TutorialSequence(), 0) << "fresh install";
    EXPECT_EQ(RunFetch().Data().tutorialSequence, 1);

    // The next start: the client re-reads what it kept; this start's fetch fails.
    Rz::Firebase::ResetForTests();
    fb.fetchError = "Network is unreachable";
    EXPECT_EQ(services.Find<Game::IRemoteData>()->TutorialSequence(), 1)
        << "the splash reads the kept value through the service";
    Rz::GameObject& next = Rz::GameObject::Create("NextStart");
    EXPECT_EQ(next.AddComponent<Pivra_RemoteConfig>()->Data().tutorialSequence, 1);
}

}  // namespace
}  // namespace AnalyticsTest
