// The faults a real ad account shows every day, played by the ad sandbox against the whole
// mediation: each row names the pitfall, what the library used to do with it, and checks that
// nothing sticks, nothing is paid twice and a "no" stays a "no".
//
// The same file also builds against the library as it stood before it was mended against these
// faults (scripts/fault-table-before.sh runs the rows there), so the rows judge by what both
// sides have: the sandbox, the pause, the loader, the stored keys, the rewards paid and the log.
// The time limits the library gained with the mends are shortened only where they exist.

#include <climits>

#include "analytics/Pivra_InMobiChoice.h"
#include "platform/engine/MainThread.h"
#include "project/AdsManager.h"
#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

using Rz::SandboxAds;
using Rz::Consent::ConsentPlatform;

// Declared ahead of its definition because two types need each other: FaultRow holds a function
// that takes a SandboxFaultTest&, and the fixture takes FaultRow as its test parameter. Each table
// row becomes one test. GoogleTest builds a new fixture for it, the shared test body hands that
// fixture to the row's function, and the function usually sets the sandbox's faults, starts the
// mediation and moves virtual time forward before it checks the state and the log.
class SandboxFaultTest;

// Short time limits keep every row to a few virtual seconds.
constexpr float kStartLimit = 5.f, kLoadLimit = 5.f, kOpenLimit = 3.f, kCloseLimit = 8.f,
                kConsentLimit = 5.f;

// Sets the library's time limits for a test's lifetime, where the library has them.
template <class Mediation, class Consent>
class ShortTimeLimits {
  public:
    // The members are looked for by name at compile time. Mediation is a template parameter, so
    // the discarded branch is not instantiated and a type without NetworkStartTimeout still
    // compiles. That one name stands for all four limits: a type that has it must have the other
    // three as well.
    ShortTimeLimits() {
        if constexpr (requires { Mediation::NetworkStartTimeout; }) {
            Set(Mediation::NetworkStartTimeout, kStartLimit);
            Set(Mediation::LoadTimeout, kLoadLimit);
            Set(Mediation::ShowOpenTimeout, kOpenLimit);
            Set(Mediation::ShowCloseTimeout, kCloseLimit);
        }
        // Asked separately from the four above, because the limit belongs to another type and
        // either type may lack its own.
        if constexpr (requires { Consent::AnswerTimeout; })
            Set(Consent::AnswerTimeout, kConsentLimit);
    }
    // The limits are static and outlive the test, so they are put back here. This also happens
    // when a row stops early at a failed ASSERT, which only returns from the row's function.
    ~ShortTimeLimits() {
        for (auto& restore : restore_)
            restore();
    }
    // A copy would hold the same restore functions and could write the old limits back while the
    // first object still needs the short ones.
    ShortTimeLimits(const ShortTimeLimits&) = delete;
    ShortTimeLimits& operator=(const ShortTimeLimits&) = delete;

  private:
    // The init capture copies the old value at the moment the lambda is made, so the assignment
    // has to come after the push_back. The limit itself is captured by reference and must outlive
    // this object.
    void Set(float& limit, float value) {
        restore_.push_back([&limit, old = limit] { limit = old; });
        limit = value;
    }
    std::vector<std::function<void()>> restore_;
};

// The address the consent region check asks.
template <class Consent>
std::string RegionCheckAddress() {
    // Only the branch that applies is instantiated, so the type needs just one of the two names:
    // the function or the data member.
    if constexpr (requires { Consent::RegionServiceBase(); })
        return Consent::RegionServiceBase();
    else
        return Consent::RegionServiceUrl;
}

// pitfall is also the test's name, so it must be unique and hold only letters, digits and
// underscores. before is used only in the trace of a failure.
struct FaultRow {
    const char* pitfall;
    const char* before;  // what the library did with this fault before it was mended
    std::function<void(SandboxFaultTest&)> run;
};

// GoogleTest finds this through argument-dependent lookup when it prints a parameter. Without it,
// the struct would be printed as raw bytes.
void PrintTo(const FaultRow& row, std::ostream* out) {
    *out << row.pitfall;
}

// The rows are free functions and not members, so everything they use has to be public here. The
// using-declarations do that for the helpers inherited from Fixture.
class SandboxFaultTest : public Fixture, public ::testing::WithParamInterface<FaultRow> {
  protected:
    // App-open ads are off by default so that the first start puts no ad on screen ahead of the
    // one a row is about. The rows that test app-open ads turn the placement on again before they
    // start the mediation.
    SandboxFaultTest() { SetPlacement(PlacementNames::AppOpen, false); }

  public:
    // Returns a reference to the sandbox's own settings, so a row can change them before the start
    // or in the middle of a run. The rows set rates to 1 or 0 and so leave nothing to chance.
    Rz::SandboxNetworkSettings& AdMob() { return SandboxAds::Settings().admob; }
    Rz::SandboxNetworkSettings& LevelPlay() { return SandboxAds::Settings().levelplay; }
    // A fault that should hit the first loads must be set before this call. One meant for a later
    // reload must be set after it, or there is no ad to begin with.
    Pivra& Ready(std::vector<Networks> priority = {Networks::ADMOB, Networks::MEDIATION}) {
        Pivra& p = StartReady(std::move(priority));
        runner.RunSeconds(3);  // every format loaded
        return p;
    }
    int Rewards() const { return rewards_; }
    // Call this once in a row and before the show: a second call would add a second handler and
    // count each reward twice. The handler points at this fixture and is valid only while the
    // fixture lives.
    void CountRewards() {
        Pivra::OnRewardedVideoCompleteEvent.Add([this] { ++rewards_; });
    }
    using Fixture::CloseAll;
    using Fixture::log;
    using Fixture::MakePivra;
    using Fixture::OverlayFormat;
    using Fixture::OverlayNetwork;
    using Fixture::runner;
    using Fixture::SetPlacement;
    using Fixture::StartReady;

  private:
    // Being a member, it has the short limits in force before a row makes its Pivra and keeps them
    // until the fixture is destroyed.
    ShortTimeLimits<Pivra, Pivra_InMobiChoice> limits_;
    int rewards_ = 0;
};

// --- the rows ------------------------------------------------------------------------------

void DeclineIsPassedOnAsADecline(SandboxFaultTest& t) {
    SandboxAds::Settings().consent.region = "gdpr";
    Pivra& p = t.MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    t.runner.RunSeconds(1);
    // The row stops here if no form came up, since declining a form that is not there would prove
    // nothing.
    ASSERT_TRUE(ConsentPlatform::FormVisible());
    ConsentPlatform::Decline();
    ASSERT_TRUE(t.runner.RunUntil([&] { return p.IsInitialized(); }, 10));
    // The refusal has to arrive in each of these places separately. do_not_sell runs the other way
    // round from the consent flags, so a decline makes it "true" while the others become false.
    EXPECT_FALSE(p.ConsentState);
    EXPECT_FALSE(Rz::LevelPlay::LevelPlaySdk::Consent());
    EXPECT_EQ(Rz::LevelPlay::LevelPlaySdk::MetaData().at("do_not_sell"), "true");
    EXPECT_EQ(Rz::LevelPlay::LevelPlaySdk::MetaData().at("setAdvertiserTrackingEnabled"), "false");
    EXPECT_EQ(Rz::Prefs::GetInt("ConsentState"), 2) << "the stored decline (1 is an accepted form)";
}

void AnEarlierAcceptStillReadsAsConsent(SandboxFaultTest& t) {
    Rz::Prefs::SetInt("ConsentState", 1);  // an install from before the decline was stored
    // The library's own key and the platform's consent string are both in place, and no form
    // appears in spite of the region. The next row stores only the key and does get the form.
    Rz::Prefs::SetString(ConsentPlatform::kTcStringKey, "CSandboxTCF.AllPurposes.AllVendors");
    SandboxAds::Settings().consent.region = "gdpr";
    Pivra& p = t.MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(t.runner.RunUntil([&] { return p.IsInitialized(); }, 10));
    EXPECT_FALSE(ConsentPlatform::FormVisible());
    EXPECT_TRUE(p.ConsentState);
    EXPECT_EQ(Rz::LevelPlay::LevelPlaySdk::MetaData().at("do_not_sell"), "false");
}

void NoAdRequestWhileTheFormIsOpen(SandboxFaultTest& t) {
    // Stored 1 settles the step at load, but the platform shows its form (its own storage
    // was cleared): nothing may be requested or shown over it.
    Rz::Prefs::SetInt("ConsentState", 1);
    SandboxAds::Settings().consent.region = "gdpr";
    t.SetPlacement(PlacementNames::AppOpen, true);
    Pivra& p = t.MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    // Initialization finishes while the form is still open, so being initialized must not be
    // enough to start a request. The three seconds after it give a wrong request time to show up;
    // a check made at once would pass either way.
    ASSERT_TRUE(t.runner.RunUntil([&] { return p.IsInitialized(); }, 10));
    t.runner.RunSeconds(3);
    ASSERT_TRUE(ConsentPlatform::FormVisible());
    EXPECT_EQ(t.log.Count("Requesting app open for network: ADMOB"), 0);
    EXPECT_EQ(SandboxAds::ActiveOverlay(), nullptr);
    EXPECT_TRUE(t.log.Contains("App Open ad request held back while the consent form is open."));
    // From here the row only moves time forward, so the held request has to resume by itself,
    // without another call from the game.
    ConsentPlatform::Accept();
    ASSERT_TRUE(t.runner.RunUntil([] { return SandboxAds::ActiveOverlay() != nullptr; }, 5));
    EXPECT_EQ(SandboxAds::ActiveOverlay()->format, Rz::SandboxFormat::AppOpen);
}

void AShowThatFailsReleasesLoaderAndPause(SandboxFaultTest& t) {
    // Only the show fails. The ad still loads, so the flow gets as far as the show and the
    // clean-up after it is what is tested.
    t.AdMob().appOpen.showFailRate = 1;
    t.SetPlacement(PlacementNames::AppOpen, true);
    Pivra& p = t.StartReady();
    t.runner.RunSeconds(2);  // the first-start app-open loads and fails to show
    EXPECT_FALSE(p.appOpenLoader->ActiveSelf());
    EXPECT_FALSE(p.firstStart) << "the first-start flow went on to load every format";
    // The loader has to be down already, while the pause is given another 2.5 s to be lifted.
    t.runner.RunSeconds(2.5);
    EXPECT_FALSE(p.pauseBackgroundAds);
    EXPECT_TRUE(t.log.Contains("ADMOB App Open ad released: it failed to show"));
}

void AnAdThatNeverClosesIsReleasedByTheWatchdog(SandboxFaultTest& t) {
    t.AdMob().interstitial.neverCloseRate = 1;
    Pivra& p = t.Ready({Networks::ADMOB});
    p.ShowInterstitial("LevelComplete", 0);
    t.runner.RunSeconds(1);
    ASSERT_TRUE(SandboxAds::CloseActiveOverlay());  // the player closes it; the app hears nothing
    // The ad has been up for 1 s, and 8 + 2.5 s more take the row past the close limit with time
    // left for the pause to be lifted.
    t.runner.RunSeconds(kCloseLimit + 2.5f);
    EXPECT_FALSE(p.pauseBackgroundAds);
    EXPECT_TRUE(t.log.Contains("ADMOB Interstitial ad released: it did not close within 8 s"));
    // A cleared pause flag alone would not prove that the show path works again, so the fault is
    // switched off and a second ad has to come up.
    t.AdMob().interstitial.neverCloseRate = 0;
    p.ShowInterstitial("LevelComplete", 0);
    EXPECT_EQ(SandboxFaultTest::OverlayFormat(), "Interstitial")
        << "ads are shown again after the fault";
}

void AnAdThatNeverOpensIsReleasedByTheWatchdog(SandboxFaultTest& t) {
    // The first ad must load normally, which is why the error is set only after Ready. Once that
    // ad has been shown and closed, the failed reload leaves nothing to show.
    Pivra& p = t.Ready({Networks::MEDIATION});
    t.LevelPlay().interstitial.forcedError = "No Fill";  // the reload after this show fails
    p.ShowInterstitial("LevelComplete", 0);
    t.runner.RunSeconds(1);
    t.CloseAll();
    t.runner.RunSeconds(3);
    // The adapter still believes in a ready ad the SDK no longer has: the show opens nothing.
    p._IronSource->isInterstitialAvailable = true;
    p.ShowInterstitial("LevelComplete", 0);
    // Confirms that the show did set the pause. Otherwise the check after the wait would pass
    // without the watchdog having released anything.
    ASSERT_TRUE(p.pauseBackgroundAds);
    // 3 + 3 = 6 s is still below the 8 s close limit, so the release has to come from the open
    // limit.
    t.runner.RunSeconds(kOpenLimit + 3);
    EXPECT_FALSE(p.pauseBackgroundAds);
    EXPECT_TRUE(t.log.Contains("MEDIATION Interstitial ad released: it did not open within 3 s"));
}

void AnEarlyClosedRewardedReleasesAndReloadsWithoutPaying(SandboxFaultTest& t) {
    t.AdMob().rewarded.closeBeforeRewardRate = 1;
    Pivra& p = t.Ready({Networks::ADMOB});
    t.CountRewards();
    p.ShowRewardedVideo("FreeCoins", 0);
    // The row does not close the ad itself: with this rate the sandbox ends it before the reward
    // is due.
    t.runner.RunSeconds(6);
    EXPECT_EQ(t.Rewards(), 0);
    t.runner.RunSeconds(2.5);
    EXPECT_FALSE(p.pauseBackgroundAds);
    // AdMob is the only network here and its first video was used by the show, so an available one
    // must be newly loaded.
    EXPECT_TRUE(p.IsRewardedVideoAvailable(0)) << "the next video was loaded";
    EXPECT_TRUE(t.log.Contains("ADMOB Rewarded Ad closed before its reward !"));
}

void ADoubleTapShowsOneAdAndPaysOnce(SandboxFaultTest& t) {
    // AdMob serves the first tap; LevelPlay, which loads by itself, would serve the second.
    Pivra& p = t.Ready({Networks::ADMOB, Networks::MEDIATION});
    // Both networks need a video ready. If the second had none, the second tap would be turned
    // down for lack of an ad and the row would pass without testing the on-screen check.
    ASSERT_TRUE(p.IsRewardedVideoAvailable(0));
    ASSERT_TRUE(p.IsRewardedVideoAvailable(1));
    t.CountRewards();
    // No virtual time passes between the two calls, so the second has to be stopped by state the
    // first sets at once, not by an event that arrives later.
    p.ShowRewardedVideo("FreeCoins", 0);
    p.ShowRewardedVideo("FreeCoins", 0);
    t.runner.RunSeconds(6);
    EXPECT_EQ(SandboxAds::Overlays().size(), 1u);
    t.CloseAll();
    t.runner.RunSeconds(1);
    EXPECT_EQ(t.Rewards(), 1);
    EXPECT_TRUE(t.log.Contains("Rewarded ad not shown: a Rewarded ad of ADMOB is on screen."));
}

void ADuplicateRewardEventPaysOnce(SandboxFaultTest& t) {
    t.AdMob().rewarded.doubleRewardRate = 1;
    t.LevelPlay().rewarded.doubleRewardRate = 1;
    Pivra& p = t.Ready({Networks::ADMOB, Networks::MEDIATION});
    t.CountRewards();
    for (int show = 0; show < 2; ++show) {  // AdMob, then LevelPlay once AdMob is used up
        p.ShowRewardedVideo("FreeCoins", show);
        t.runner.RunSeconds(6);
        t.CloseAll();
        t.runner.RunSeconds(3);
    }
    // Two shows with doubled events send four rewards, and two payments mean one for each show. A
    // guard that was not reset between the shows would give 1.
    EXPECT_EQ(t.Rewards(), 2);
    EXPECT_FALSE(p.pauseBackgroundAds);
}

void ARewardAfterTheCloseIsStillPaidOnce(SandboxFaultTest& t) {
    t.LevelPlay().rewarded.rewardAfterCloseRate = 1;
    Pivra& p = t.Ready({Networks::MEDIATION});
    t.CountRewards();
    p.ShowRewardedVideo("FreeCoins", 0);
    t.runner.RunSeconds(7);
    EXPECT_EQ(SandboxAds::ActiveOverlay(), nullptr);
    EXPECT_EQ(t.Rewards(), 1);
    // At the close no reward has arrived yet, so the library has to leave room for the late event
    // before it calls this an early close.
    EXPECT_FALSE(t.log.Contains("closed before its reward"));
    t.runner.RunSeconds(2.5);
    EXPECT_FALSE(p.pauseBackgroundAds);
}

void ASilentNetworkDoesNotTurnOffEveryAd(SandboxFaultTest& t) {
    t.LevelPlay().initFails = true;
    Pivra& p = t.MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    // Three seconds lie inside the 5 s start limit, so the silent network is still waited for. The
    // next wait runs to 8 s at most, past the limit.
    t.runner.RunSeconds(3);
    EXPECT_FALSE(p.IsInitialized());
    ASSERT_TRUE(t.runner.RunUntil([&] { return p.IsInitialized(); }, 5));
    p.RequestAds();
    t.runner.RunSeconds(3);
    p.ShowInterstitial("LevelComplete", 0);
    EXPECT_EQ(SandboxFaultTest::OverlayNetwork(), "AdMob");
    EXPECT_TRUE(t.log.Contains("silent: MEDIATION. Going on with the ready ones."));
}

void ALoadThatNeverAnswersCountsAsAFailure(SandboxFaultTest& t) {
    t.AdMob().interstitial.neverAnswerRate = 1;
    Pivra& p = t.Ready({Networks::ADMOB, Networks::MEDIATION});
    // Ready waits 3 s after the start, which is less than the 5 s load limit, so the walk must
    // still be waiting for AdMob. Another 5 s take it past the limit.
    EXPECT_EQ(t.log.Count("Requesting IronSource Interstitial Ad."), 0);
    t.runner.RunSeconds(kLoadLimit);
    EXPECT_EQ(t.log.Count("Requesting IronSource Interstitial Ad."), 1)
        << "the walk went on to the next network";
    t.runner.RunSeconds(2);
    p.ShowInterstitial("LevelComplete", 0);
    t.runner.RunSeconds(1);  // LevelPlay shows after its delay
    EXPECT_EQ(SandboxFaultTest::OverlayNetwork(), "LevelPlay");
    EXPECT_TRUE(t.log.Contains("ADMOB Interstitial load did not answer within 5 s"));
}

void RetriesFollowOneChainPerFormat(SandboxFaultTest& t) {
    t.AdMob().rewarded.fillRate = 0;
    t.LevelPlay().rewarded.fillRate = 0;
    Pivra& p = t.Ready({Networks::ADMOB, Networks::MEDIATION});
    // The game keeps asking, as its reward buttons do.
    for (int i = 0; i < 20; ++i) {
        // Each call finds no ad and may ask for a load. If every call began its own chain of
        // retries beside the running one, the count of walks would climb far past the bound below.
        p.ShowRewardedVideo("FreeCoins", 0);
        t.runner.RunSeconds(30);
    }
    // 600 s of back-off (2, 4, 8, 16, 32, 64, 64 ...) allow 14 walks over the networks.
    const int walks = t.log.Count("Requesting rewarded for network: ADMOB");
    // The waits 2 + 4 + 8 + 16 + 32 take 62 s, and the 538 s left hold eight more of 64 s. That is
    // 13 retries plus the first walk, 14 in all, with two to spare. The lower bound catches a
    // chain that stopped.
    EXPECT_LE(walks, 16);
    EXPECT_GE(walks, 8);
}

void AnswersOnAnotherThreadAreHandledOnTheMainOne(SandboxFaultTest& t) {
    t.AdMob().interstitial.otherThread = true;
    t.LevelPlay().interstitial.otherThread = true;
    int onMain = 0, offMain = 0;
    Pivra::OnInterstitialAdLoadFailedEvent.Add(
        [&] { ++(Rz::MainThread::IsMainThread() ? onMain : offMain); });
    Pivra::OnInterstitialAdLoadSuccessEvent.Add(
        [&] { ++(Rz::MainThread::IsMainThread() ? onMain : offMain); });
    t.LevelPlay().interstitial.forcedError = "Internal server error";
    Pivra& p = t.Ready({Networks::MEDIATION, Networks::ADMOB});
    // offMain would also be 0 if no event had come at all, so this check makes sure that there
    // were events to count.
    EXPECT_GE(onMain, 2) << "LevelPlay's failure, then AdMob's fill";
    EXPECT_EQ(offMain, 0);
    // The show and the close run with otherThread still set, so the pause has to be lifted
    // correctly under the same conditions.
    p.ShowInterstitial("LevelComplete", 0);
    t.runner.RunSeconds(1);
    t.CloseAll();
    t.runner.RunSeconds(3);
    EXPECT_FALSE(p.pauseBackgroundAds);
}

void TheFirstStartAppOpenKeepsItsLines(SandboxFaultTest& t) {
    t.SetPlacement(PlacementNames::AppOpen, true);
    t.StartReady();
    ASSERT_TRUE(t.runner.RunUntil([] { return SandboxAds::ActiveOverlay() != nullptr; }, 5));
    // The overlay can be up before its events have reached the log, so two more frames run first.
    t.runner.RunFrames(2);
    EXPECT_TRUE(t.log.Contains("AdMob: App open ad opened."));
    EXPECT_TRUE(t.log.Contains("AdMob: App open ad recorded an impression."));
    EXPECT_TRUE(t.log.Contains("AdMob: App open ad received a paid event."));
}

void AConsentPlatformThatNeverAnswersCountsAsFailed(SandboxFaultTest& t) {
    SandboxAds::Settings().consent.neverAnswers = true;
    Pivra& p = t.MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    t.runner.RunSeconds(kConsentLimit + 1);
    // The row judges by this log line and not by IsInitialized: it requires that the wait ends and
    // leaves a trace.
    const char* failed = "Consent from failed to load. Error: no answer from the consent platform";
    EXPECT_TRUE(t.log.Contains(failed)) << "the wait is over and said so";
    EXPECT_FALSE(p.pauseBackgroundAds);
}

void ServerNumbersAreRangeChecked(SandboxFaultTest&) {
    VornikGames::Shared::AdConfig config;
    config.Platform = "Google";
    config.ConfigData.emplace();
    config.ConfigData->MRECPosition = INT_MAX;  // + 1 used to overflow
    PivraSettings::SetMediationDataFromServer({config});
    // A server position n is stored as n + 1, so 0 is not the result of any position counted from
    // 0 and can stand for a value out of range.
    EXPECT_EQ(static_cast<int>(PivraSettings::GetMRECPosition()), 0);
}

void TheRegionCheckStaysOnThisMachine(SandboxFaultTest&) {
    // Only the start of the address is compared, so any port and path may follow. No request is
    // sent.
    const std::string address = RegionCheckAddress<Pivra_PrivacyConsent>();
    EXPECT_TRUE(address.starts_with("http://127.0.0.1")) << "the check asks off this machine";
}

// A row function runs only if it is listed here, so a new fault needs both its function above and
// an entry in this table.
const FaultRow kRows[] = {
    {"DeclineIsPassedOnAsADecline",
     "stored 1, read as consent: do_not_sell \"false\", consent true", DeclineIsPassedOnAsADecline},
    {"AnEarlierAcceptStillReadsAsConsent", "(kept) a stored 1 is consent",
     AnEarlierAcceptStillReadsAsConsent},
    {"NoAdRequestWhileTheFormIsOpen", "the app-open was requested and shown over the form",
     NoAdRequestWhileTheFormIsOpen},
    {"AShowThatFailsReleasesLoaderAndPause", "loader up and pause set for the rest of the run",
     AShowThatFailsReleasesLoaderAndPause},
    {"AnAdThatNeverClosesIsReleasedByTheWatchdog", "pause set for good, no app-open ever again",
     AnAdThatNeverClosesIsReleasedByTheWatchdog},
    {"AnAdThatNeverOpensIsReleasedByTheWatchdog", "pause set for good",
     AnAdThatNeverOpensIsReleasedByTheWatchdog},
    {"AnEarlyClosedRewardedReleasesAndReloadsWithoutPaying",
     "pause stuck, no reload, the next show was \"No Fill\"",
     AnEarlyClosedRewardedReleasesAndReloadsWithoutPaying},
    {"ADoubleTapShowsOneAdAndPaysOnce", "two rewarded ads stacked, two rewards",
     ADoubleTapShowsOneAdAndPaysOnce},
    {"ADuplicateRewardEventPaysOnce", "each duplicate reward event paid again",
     ADuplicateRewardEventPaysOnce},
    {"ARewardAfterTheCloseIsStillPaidOnce", "(kept) paid once",
     ARewardAfterTheCloseIsStillPaidOnce},
    {"ASilentNetworkDoesNotTurnOffEveryAd", "never initialised, every ad refused, no log line",
     ASilentNetworkDoesNotTurnOffEveryAd},
    {"ALoadThatNeverAnswersCountsAsAFailure", "the walk stalled, the next network never asked",
     ALoadThatNeverAnswersCountsAsAFailure},
    {"RetriesFollowOneChainPerFormat", "chains multiplied far beyond the back-off",
     RetriesFollowOneChainPerFormat},
    {"AnswersOnAnotherThreadAreHandledOnTheMainOne", "handlers ran on the SDK's thread",
     AnswersOnAnotherThreadAreHandledOnTheMainOne},
    {"TheFirstStartAppOpenKeepsItsLines", "opened, impression and paid lines lost",
     TheFirstStartAppOpenKeepsItsLines},
    {"AConsentPlatformThatNeverAnswersCountsAsFailed", "waited silently for the whole run",
     AConsentPlatformThatNeverAnswersCountsAsFailed},
    {"ServerNumbersAreRangeChecked", "MREC position + 1 overflowed a 32-bit integer",
     ServerNumbersAreRangeChecked},
    {"TheRegionCheckStaysOnThisMachine", "a built-in outside address",
     TheRegionCheckStaysOnThisMachine},
};

TEST_P(SandboxFaultTest, NothingSticksNothingIsPaidTwiceANoStaysANo) {
    // Adds the pitfall to every failure raised inside the row's function, which would otherwise
    // show just a file and line.
    SCOPED_TRACE(std::string(GetParam().pitfall) + " (before: " + GetParam().before + ")");
    GetParam().run(*this);
    // A failed ASSERT leaves the row's function but not this one, so the log is still printed. It
    // is added only on failure, to keep passing rows quiet.
    if (HasFailure()) ADD_FAILURE() << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(Faults, SandboxFaultTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FaultRow>& info) {
                             // Without this generator the tests would be named by their index, and
                             // a filter or a report would not tell which pitfall is meant.
                             return std::string(info.param.pitfall);
                         });

}  // namespace
}  // namespace MediationTest
