// The consent step that gates the mediation: settlement at load outside the GDPR area or after
// an earlier answer, the form inside it, CCPA answers, a platform that fails to load, and a
// build without the step.

#include "interfaces/IConsentStep.h"
#include "tests/mediation/MediationTestSupport.h"
#include "tools/config_server/ConfigServer.h"

namespace MediationTest {
namespace {

using Rz::Consent::ConsentPlatform;

// Every test here runs with the app-open placement switched off. Region has to be called before
// Initialize, because the sandbox's region decides whether a form comes up.
class ConsentTest : public Fixture {
  protected:
    ConsentTest() { SetPlacement(PlacementNames::AppOpen, false); }
    void Region(const char* region) { Rz::SandboxAds::Settings().consent.region = region; }
};

TEST_F(ConsentTest, FirstLaunchOutsideTheGdprAreaSettlesAtLoad) {
    Region("outside");
    Pivra& p = MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    // Read before a single frame has run, so the open state is written by Initialize itself. The
    // default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Rz::Prefs::GetInt("ConsentState", -1), 0) << "created open";
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 5)) << log.Dump();
    EXPECT_EQ(Rz::Prefs::GetInt("ConsentState"), 1);
    EXPECT_FALSE(ConsentPlatform::FormVisible());
    EXPECT_FALSE(log.Contains("InMobi: Consent from shown."));
    EXPECT_TRUE(log.Contains("InMobi: Consent from loaded | { gdprApplies: False }"));
    EXPECT_FALSE(p.IsConsentRequired());
    EXPECT_TRUE(p.ConsentState);
    // The flag is the reverse of the consent: a stored 1 gives "false" here, and a decline gives
    // "true" in the next test.
    EXPECT_EQ(Rz::LevelPlay::LevelPlaySdk::MetaData().at("do_not_sell"), "false");
}

// Plays two complete first launches in one engine, the first accepted and the second declined.
// Each round therefore has to remove its object, log lines, stored keys and static state before
// the next begins.
TEST_F(ConsentTest, FirstLaunchInsideTheGdprAreaWaitsForAnyAnswer) {
    for (bool accept : {true, false}) {
        Region("gdpr");
        // Without this the second round would find the first round's answer and settle without
        // showing a form.
        Rz::Prefs::DeleteAll();
        Rz::GameObject& go = Rz::GameObject::Create("Pivra");
        Pivra& p = *go.AddComponent<Pivra>();
        p.Initialize(std::nullopt, std::nullopt);
        // Nobody answers during these two seconds, so a mediation that didn't wait for the form
        // would have started by now.
        runner.RunSeconds(2);
        EXPECT_TRUE(ConsentPlatform::FormVisible());
        EXPECT_FALSE(p.isInitiated) << "nothing starts before the answer";
        EXPECT_TRUE(p.IsConsentRequired());
        if (accept)
            ConsentPlatform::Accept();
        else
            ConsentPlatform::Decline();
        EXPECT_EQ(Rz::Prefs::GetInt("ConsentState"), accept ? 1 : 2)
            << "any answer settles the question; a decline is stored as a decline";
        // No frame runs between the answer and this check: the answer itself starts the mediation,
        // for a decline as well as for an acceptance.
        EXPECT_TRUE(p.isInitiated);
        ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 5));
        EXPECT_EQ(log.Count("Initializing Mediation !"), 1);
        EXPECT_FALSE(ConsentPlatform::GetTCString().empty());
        EXPECT_EQ(p.ConsentState, accept);
        EXPECT_EQ(Rz::LevelPlay::LevelPlaySdk::MetaData().at("do_not_sell"),
                  accept ? "false" : "true");
        log.Clear();
        // The object is destroyed and two frames pass before the statics are reset, so its
        // teardown doesn't run against state that is already cleared.
        Rz::Destroy(go);
        runner.RunFrames(2);
        ResetStatics();
        // Keep the fixture's settings for the second round.
        auto lumo = std::make_unique<LumoSettings>();
        lumo->EnableAdvertisements = true;
        LumoSettings::SetInstanceForTests(std::move(lumo));
        auto settings = std::make_unique<PivraSettings>();
        settings->MEDKEY_Google = "0a1b2c3d";
        settings->NetworkPriority = {Networks::ADMOB, Networks::MEDIATION};
        PivraSettings::SetInstance(std::move(settings));
    }
}

TEST_F(ConsentTest, SecondLaunchAfterAnAnswerSettlesWithoutAForm) {
    Region("gdpr");
    Rz::Prefs::SetInt("ConsentState", 1);
    // Both values are stored before the component exists, as an earlier launch would have left
    // them.
    Rz::Prefs::SetString(ConsentPlatform::kTcStringKey, "CSandboxTCF.NoPurposes");
    Pivra& p = MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p.isInitiated; }, 2));
    EXPECT_FALSE(ConsentPlatform::FormVisible());
    // This reports that the region needs consent, not that a question is still open, so it stays
    // true after the answer.
    EXPECT_TRUE(p.IsConsentRequired());
    EXPECT_TRUE(log.Contains("Privacy consent has been initialized current status is: 1"));
}

// A failed load doesn't count as consent: nothing starts, one error is logged and the state stays
// at 0, which leaves the question open.
TEST_F(ConsentTest, LoadErrorLeavesTheMediationStopped) {
    Rz::SandboxAds::Settings().consent.loadError = "Network unreachable";
    Pivra& p = MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    runner.RunSeconds(5);
    EXPECT_FALSE(p.isInitiated);
    EXPECT_FALSE(p.AdMob());
    EXPECT_EQ(log.Count(Rz::LogLevel::Error,
                        "Pivra: InMobi: Consent from failed to load. Error: Network unreachable"),
              1);
    EXPECT_EQ(Rz::Prefs::GetInt("ConsentState"), 0);
}

TEST_F(ConsentTest, CcpaAnswerStoresButDoesNotSettleAndReopeningPausesAppOpens) {
    Region("ccpa");
    Pivra& p = MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 5));
    EXPECT_TRUE(log.Contains("InMobi: Consent form received CCPA consent."));
    // A release still pending from the first answer could end the pause that the reopening sets,
    // and the timing below would then measure the wrong release.
    runner.RunSeconds(2.5);  // the release started by the answer at load has run
    p.ShowConsentDialogue();
    EXPECT_TRUE(p.pauseBackgroundAds);
    EXPECT_TRUE(ConsentPlatform::FormVisible());
    ConsentPlatform::Decline();
    // The two waits bracket the release, which comes about two seconds after the answer: the pause
    // still holds at 1.9 and is gone at 2.1.
    runner.RunSeconds(1.9);
    EXPECT_TRUE(p.pauseBackgroundAds);
    runner.RunSeconds(0.2);
    EXPECT_FALSE(p.pauseBackgroundAds);
    EXPECT_EQ(log.Count("Initializing Mediation !"), 1) << "reopening never restarts";
}

TEST_F(ConsentTest, AutoAnswerOfTheSandboxSettlesAHeadlessRun) {
    Region("gdpr");
    // The sandbox answers the form itself, so the test never calls Accept or Decline; even a
    // decline lets the mediation finish its start.
    Rz::SandboxAds::Settings().consent.autoAnswer = "decline";
    Pivra& p = MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 5));
    EXPECT_TRUE(log.Contains("InMobi: Consent form received IAB Vendor consent."));
}

TEST_F(ConsentTest, WithoutTheStepTheMediationStartsAsWhenConsentIsNotNeeded) {
    // Withdrawn before the component is created, so no part of its start can find the step.
    Game::GameServices::Of(engine).Withdraw<Game::IConsentStep>(nullptr);
    Region("gdpr");  // the form would show with the step
    Pivra& p = MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    // The repeated call checks that the notice and the mediation's start, both counted below,
    // still happen only once.
    p.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 5)) << log.Dump();
    EXPECT_EQ(log.Count("No consent step in this build: starting as when consent is not needed."),
              1);
    EXPECT_FALSE(log.Contains("Service not available"));
    EXPECT_EQ(log.Count("Initializing Mediation !"), 1);
    EXPECT_FALSE(ConsentPlatform::FormVisible());
    EXPECT_FALSE(Rz::Prefs::HasKey("ConsentState"));
    EXPECT_TRUE(p.ConsentState) << "no stored answer reads as consent";
    EXPECT_FALSE(p.IsConsentRequired());
    EXPECT_FALSE(p.GetTCFConsentString());
    EXPECT_FALSE(p.ConsentFormOpen());
    // With no form there is no answer to release a pause, so the call must not set one.
    p.ShowConsentDialogue();
    EXPECT_FALSE(ConsentPlatform::FormVisible());
    EXPECT_FALSE(p.pauseBackgroundAds);
}

// Runs the region check against a real local server, once for each row. The server is shared by
// the rows, while the component is new each time.
TEST_F(ConsentTest, RegionCheckAsksTheLocalServerForTheSandboxRegion) {
    Rz::ConfigServer server;
    ASSERT_GT(server.Start(), 0);
    SharedUtils::SetCoreUrl(server.BaseURL());
    EXPECT_TRUE(Pivra_PrivacyConsent::RegionServiceUrl.empty())
        << "by default the project-configuration server answers";
    using Status = Pivra_PrivacyConsent::EEARegionStatus;
    struct Case {
        const char* region;
        bool serverFails;
        Status expected;
        const char* line;
    } cases[] = {
        {"gdpr", false, Status::InEEA, "Region Status : InEEA"},
        {"outside", false, Status::NotInEEA, "Region Status : NotInEEA"},
        {"gdpr", true, Status::Unknown,
         "Region Status : Validate EEA region status via Google service error: "},
    };
    for (const Case& c : cases) {
        server.SetRegion(c.region);
        // The mode is set in every pass because the server keeps it between rows. A 500 has to
        // give Unknown even though the region is "gdpr".
        if (c.serverFails)
            server.SetMode(Rz::ConfigServerMode::Status, 500);
        else
            server.SetNormal();
        // The wait below ends at the first "Region Status : " line, so one left from the previous
        // row would end it at once.
        log.Clear();
        auto& consent = *Rz::GameObject::Create("Consent").AddComponent<Pivra_PrivacyConsent>();
        // A known start value: InEEA and Unknown can then only come from the check. For "outside"
        // the value is the same before and after, so the log line shows that the check ran.
        consent.Region = Status::NotInEEA;
        consent.StartCoroutine(consent.DetectRegionViaGoogleService());
        // The reply comes from a real server, so the limit is ten seconds of real time and not a
        // number of frames.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!log.Contains("Region Status : ") && std::chrono::steady_clock::now() < end)
            runner.RunFrames(1);
        EXPECT_TRUE(log.Contains(c.line)) << c.region << "\n" << log.Dump();
        EXPECT_EQ(consent.Region, c.expected) << c.region;
    }
    server.Stop();
}

}  // namespace
}  // namespace MediationTest
