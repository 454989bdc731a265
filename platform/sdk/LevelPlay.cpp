/*
 * Simulates a mediation SDK with one banner, one interstitial and one rewarded video, whose flags
 * live in a single shared state. Init must complete before loads can succeed. The caller loads
 * banners and interstitials, while the rewarded video reloads itself after init, a failed load, a
 * failed show or a close. Load and show outcomes are drawn from the ad sandbox when the call is
 * made, and results are raised as static events, mostly through delayed callbacks. Those callbacks
 * carry a generation number, so that a reset silences the ones still pending.
 */
#include "platform/sdk/LevelPlay.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/RunState.h"
#include "platform/sdk/SandboxAds.h"

namespace Rz::LevelPlay {

namespace {

// Wait before a rewarded load is tried again after a lost or unfilled answer.
constexpr float kRewardedReloadSeconds = 10.f;

struct SdkState {
    bool consent = false;
    std::map<std::string, std::string> metadata;
    // Keys in the order they were first set, which the sorted map cannot give.
    std::vector<std::string> metadataOrder;
    bool trackNetwork = false;
    bool validated = false;
    bool initializing = false;
    bool initialized = false;
    bool testSuite = false;
    bool paused = false;
    std::string appKey;

    bool bannerLoading = false;
    // The sandbox's id of the loaded banner; 0 means there is none.
    int bannerId = 0;
    bool interstitialLoading = false;
    bool interstitialReady = false;
    bool rewardedLoading = false;
    bool rewardedAvailable = false;
    // Goes up with each reset and is the one value that outlives it.
    int generation = 0;
};

SdkState& State() {
    static SdkState s;
    return s;
}

// Runs `fn` later unless the SDK was reset in between.
void Later(float seconds, std::function<void()> fn) {
    // Copied now and compared when the callback runs. A callback made in generation 3 finds 4
    // after a reset and does nothing; AnswerLater works the same way.
    int generation = State().generation;
    SandboxAds::After(seconds, [generation, fn = std::move(fn)] {
        if (State().generation == generation) fn();
    });
}

// An answer about `format`, on the thread the sandbox settings give it.
void AnswerLater(SandboxFormat format, float seconds, std::function<void()> fn) {
    int generation = State().generation;
    SandboxAds::Answer(SandboxNetwork::LevelPlay, format, seconds,
                       [generation, fn = std::move(fn)] {
                           if (State().generation == generation) fn();
                       });
}

// The JSON text is joined by hand without escaping, so `adUnit` must hold no quotes or
// backslashes; the callers pass fixed names. std::to_string prints six decimals, so a revenue of
// 0.0004 appears as 0.000400 in the text, while the `revenue` field keeps the double.
void RaiseImpression(const char* adUnit, double revenue) {
    ImpressionData data;
    data.adUnit = adUnit;
    data.revenue = revenue;
    data.allData = std::string(
                       "{\"adNetwork\":\"ironSource\",\"instanceName\":\"Sandbox\","
                       "\"adUnit\":\"") +
                   adUnit + "\",\"revenue\":" + std::to_string(revenue) + "}";
    LevelPlaySdk::OnImpressionDataReady.Raise(data);
}

void LoadRewarded() {
    auto& s = State();
    // Makes extra calls harmless: a retry timer that fires while a video is loading or available
    // simply ends here, so at most one rewarded load is under way.
    if (s.rewardedLoading || s.rewardedAvailable || !s.initialized) return;
    s.rewardedLoading = true;
    auto outcome = SandboxAds::DrawLoad(SandboxNetwork::LevelPlay, SandboxFormat::Rewarded);
    if (outcome.neverAnswers) {
        // The answer is lost; the SDK tries again later by itself.
        s.rewardedLoading = false;
        Later(kRewardedReloadSeconds, [] { LoadRewarded(); });
        return;
    }
    AnswerLater(SandboxFormat::Rewarded, outcome.latency, [outcome] {
        auto& st = State();
        st.rewardedLoading = false;
        if (outcome.filled) {
            // Set before the event, so a listener may show the video straight from it.
            st.rewardedAvailable = true;
            LevelPlaySdk::OnRewardedVideoAvailable.Raise(AdInfo{});
        } else {
            LevelPlaySdk::OnRewardedVideoUnavailable.Raise();
            Later(kRewardedReloadSeconds, [] { LoadRewarded(); });
        }
    });
}

}  // namespace

void LevelPlaySdk::SetConsent(bool consent) {
    State().consent = consent;
}
bool LevelPlaySdk::Consent() {
    return State().consent;
}

void LevelPlaySdk::SetMetaData(const std::string& key, const std::string& value) {
    auto& s = State();
    // Must come before the assignment, because operator[] inserts the key and it would then always
    // look known. Setting b, a, b leaves the order b, a.
    if (!s.metadata.count(key)) s.metadataOrder.push_back(key);
    s.metadata[key] = value;
}
const std::map<std::string, std::string>& LevelPlaySdk::MetaData() {
    return State().metadata;
}
const std::vector<std::string>& LevelPlaySdk::MetaDataOrder() {
    return State().metadataOrder;
}

void LevelPlaySdk::ShouldTrackNetworkState(bool track) {
    State().trackNetwork = track;
}
void LevelPlaySdk::ValidateIntegration() {
    State().validated = true;
}
bool LevelPlaySdk::IntegrationValidated() {
    return State().validated;
}

void LevelPlaySdk::Init(const std::string& appKey) {
    auto& s = State();
    if (s.initialized || s.initializing) return;
    if (appKey.empty()) {
        Log::Warning("LevelPlay sandbox: Init called with an empty application key.");
        return;
    }
    s.appKey = appKey;
    // No event is raised and `initializing` stays false, so a later Init is taken as a new
    // attempt.
    if (SandboxAds::Settings().levelplay.initFails) return;
    s.initializing = true;
    Later(SandboxAds::Settings().levelplay.initLatency, [] {
        State().initializing = false;
        // Set before the event and the load: listeners then see IsInitialized as true, and
        // LoadRewarded would return at once without it.
        State().initialized = true;
        OnInitCompleted.Raise();
        LoadRewarded();
    });
}

bool LevelPlaySdk::IsInitialized() {
    return State().initialized;
}
void LevelPlaySdk::LaunchTestSuite() {
    State().testSuite = true;
}
bool LevelPlaySdk::TestSuiteLaunched() {
    return State().testSuite;
}

void LevelPlaySdk::LoadBanner(const BannerSize& size, BannerPosition position) {
    auto& s = State();
    if (s.bannerLoading) return;
    s.bannerLoading = true;
    auto outcome = SandboxAds::DrawLoad(SandboxNetwork::LevelPlay, SandboxFormat::Banner);
    if (outcome.neverAnswers) {
        s.bannerLoading = false;  // the answer is lost; a later load is taken
        return;
    }
    // A custom width wins when it is positive: width 320 with customWidth 400 gives 400, and with
    // customWidth 0 gives 320.
    int width = size.customWidth > 0 ? size.customWidth : size.width;
    int height = size.height;
    int anchor = position == BannerPosition::Bottom ? 1 : 0;
    AnswerLater(SandboxFormat::Banner, outcome.latency, [outcome, width, height, anchor] {
        auto& st = State();
        st.bannerLoading = false;
        // Checked when the answer arrives, not when the load is asked for, so a load started
        // during init succeeds if init finishes first. Interstitial loads follow the same rule.
        if (!st.initialized) {
            OnBannerLoadFailed.Raise(Error{508, "The SDK is not initialised."});
            return;
        }
        if (!outcome.filled) {
            OnBannerLoadFailed.Raise(Error{606, outcome.error});
            return;
        }
        // The old banner is removed only once a new one has filled, so a failed load leaves it in
        // place.
        if (st.bannerId) SandboxAds::RemoveBanner(st.bannerId);
        auto& b = SandboxAds::AddBanner(SandboxNetwork::LevelPlay, SandboxFormat::Banner,
                                        "DefaultBanner", width, height, anchor);
        b.loaded = true;
        // A loaded banner stays hidden until DisplayBanner is called.
        b.visible = false;
        st.bannerId = b.id;
        OnBannerLoaded.Raise(AdInfo{});
    });
}

void LevelPlaySdk::DisplayBanner() {
    if (auto* b = SandboxAds::FindBanner(State().bannerId)) {
        // An impression counts only on the change from hidden to visible. Calling DisplayBanner
        // twice raises one, but hiding the banner and displaying it again raises another.
        if (!b->visible) RaiseImpression("banner", 0.0004);
        b->visible = true;
    }
}

void LevelPlaySdk::HideBanner() {
    if (auto* b = SandboxAds::FindBanner(State().bannerId)) b->visible = false;
}

void LevelPlaySdk::DestroyBanner() {
    if (State().bannerId) SandboxAds::RemoveBanner(State().bannerId);
    State().bannerId = 0;
}

bool LevelPlaySdk::IsBannerVisible() {
    auto* b = SandboxAds::FindBanner(State().bannerId);
    return b && b->visible;
}

void LevelPlaySdk::LoadInterstitial() {
    auto& s = State();
    if (s.interstitialLoading) return;
    s.interstitialLoading = true;
    auto outcome = SandboxAds::DrawLoad(SandboxNetwork::LevelPlay, SandboxFormat::Interstitial);
    if (outcome.neverAnswers) {
        s.interstitialLoading = false;  // the answer is lost; a later load is taken
        return;
    }
    AnswerLater(SandboxFormat::Interstitial, outcome.latency, [outcome] {
        auto& st = State();
        st.interstitialLoading = false;
        if (!st.initialized) {
            OnInterstitialLoadFailed.Raise(Error{510, "The SDK is not initialised."});
            return;
        }
        if (!outcome.filled) {
            st.interstitialReady = false;
            OnInterstitialLoadFailed.Raise(Error{509, outcome.error});
            return;
        }
        // Set before the event, so that a listener may call ShowInterstitial directly from it.
        st.interstitialReady = true;
        OnInterstitialReady.Raise(AdInfo{});
    });
}

bool LevelPlaySdk::IsInterstitialReady() {
    return State().interstitialReady;
}

void LevelPlaySdk::ShowInterstitial() {
    auto& s = State();
    if (!s.interstitialReady) {
        Log::Warning("LevelPlay sandbox: ShowInterstitial without a ready interstitial.");
        return;
    }
    // The ad is used up before the faults are drawn, so a failed show also needs a new
    // LoadInterstitial; nothing here reloads it.
    s.interstitialReady = false;
    const auto faults =
        SandboxAds::DrawShow(SandboxNetwork::LevelPlay, SandboxFormat::Interstitial);
    if (faults.fails) {
        AnswerLater(SandboxFormat::Interstitial, 0, [] {
            OnInterstitialShowFailed.Raise(Error{509, "Show Fail: the ad could not be presented"});
        });
        return;
    }
    SandboxAds::OpenOverlay(
        SandboxNetwork::LevelPlay, SandboxFormat::Interstitial, "DefaultInterstitial",
        [] {
            AnswerLater(SandboxFormat::Interstitial, 0,
                        [] { OnInterstitialClosed.Raise(AdInfo{}); });
        },
        std::function<void()>{}, faults);
    // Raised before ShowInterstitial returns, whereas closing and show failure are reported
    // through AnswerLater. A listener must therefore be subscribed before the call to hear the
    // opening.
    OnInterstitialOpened.Raise(AdInfo{});
    RaiseImpression("interstitial", 0.008);
}

bool LevelPlaySdk::IsRewardedVideoAvailable() {
    return State().rewardedAvailable;
}

void LevelPlaySdk::ShowRewardedVideo() {
    auto& s = State();
    if (!s.rewardedAvailable) {
        Log::Warning("LevelPlay sandbox: ShowRewardedVideo without an available video.");
        return;
    }
    // Clearing this is also what lets LoadRewarded get past its guard after the close or the
    // failure.
    s.rewardedAvailable = false;
    const auto faults = SandboxAds::DrawShow(SandboxNetwork::LevelPlay, SandboxFormat::Rewarded);
    if (faults.fails) {
        AnswerLater(SandboxFormat::Rewarded, 0, [] {
            OnRewardedVideoShowFailed.Raise(Error{1022, "Show Fail: the video could not play"});
            LoadRewarded();
        });
        return;
    }
    // The first callback handles the close and the second the reward. They are separate, so a
    // close alone does not mean that the reward was earned.
    SandboxAds::OpenOverlay(
        SandboxNetwork::LevelPlay, SandboxFormat::Rewarded, "DefaultRewardedVideo",
        [] {
            AnswerLater(SandboxFormat::Rewarded, 0, [] {
                OnRewardedVideoClosed.Raise(AdInfo{});
                // The next load starts after the Closed listeners have run.
                LoadRewarded();
            });
        },
        [] {
            AnswerLater(SandboxFormat::Rewarded, 0,
                        [] { OnRewardedVideoRewarded.Raise(Placement{}, AdInfo{}); });
        },
        faults);
    OnRewardedVideoOpened.Raise(AdInfo{});
    RaiseImpression("rewarded_video", 0.012);
}

void LevelPlaySdk::OnApplicationPause(bool paused) {
    State().paused = paused;
}
bool LevelPlaySdk::Paused() {
    return State().paused;
}

void LevelPlaySdk::ResetForTests() {
    // Read before the state is replaced, which would put the number back to 0 and let callbacks
    // captured at 0 run again.
    int generation = State().generation + 1;
    // Must come before the state is replaced, because the banner's id is lost with it and the
    // sandbox would keep the banner.
    DestroyBanner();
    State() = SdkState{};
    State().generation = generation;
    OnInitCompleted.Clear();
    OnImpressionDataReady.Clear();
    OnBannerLoaded.Clear();
    OnBannerScreenPresented.Clear();
    OnBannerLoadFailed.Clear();
    OnInterstitialReady.Clear();
    OnInterstitialLoadFailed.Clear();
    OnInterstitialOpened.Clear();
    OnInterstitialClosed.Clear();
    OnInterstitialShowFailed.Clear();
    OnRewardedVideoShowFailed.Clear();
    OnRewardedVideoAvailable.Clear();
    OnRewardedVideoOpened.Clear();
    OnRewardedVideoUnavailable.Clear();
    OnRewardedVideoRewarded.Clear();
    OnRewardedVideoClosed.Clear();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&LevelPlaySdk::ResetForTests);
}  // namespace

}  // namespace Rz::LevelPlay
