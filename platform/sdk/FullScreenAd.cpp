/*
 * Acts out the life of a full-screen ad from outcomes drawn by the ad sandbox. Load draws fill,
 * delay and error at once, then hands its callback a new ad or an error. Both Show overloads end
 * in Open, which uses the ad up, draws the show faults and opens the overlay; results come back
 * through the ad's events. An ad can be shown once, so another showing needs another Load.
 */
#include "platform/sdk/FullScreenAd.h"

#include "platform/sdk/SandboxAds.h"

namespace Rz::GoogleMobileAds {

namespace {
SandboxFormat FormatOf(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::AppOpen:
            return SandboxFormat::AppOpen;
        case FullScreenKind::Interstitial:
            return SandboxFormat::Interstitial;
        case FullScreenKind::Rewarded:
            return SandboxFormat::Rewarded;
    }
    return SandboxFormat::Interstitial;
}
int nextResponseId = 1;
}  // namespace

// The ad must be owned by a shared_ptr, as Load makes it, because Open calls shared_from_this.
// Response ids count up from 1 as ads are constructed, so failed loads use none.
FullScreenAd::FullScreenAd(FullScreenKind kind, std::string adUnit)
    : kind_(kind), adUnit_(std::move(adUnit)), responseId_(nextResponseId++) {}

void FullScreenAd::Load(FullScreenKind kind, const std::string& adUnit, const AdRequest&,
                        LoadCallback callback) {
    if (adUnit.empty()) {
        SandboxAds::After(0, [callback] {
            if (callback) callback(nullptr, AdError{1, "Invalid ad unit id: the id is empty."});
        });
        return;
    }
    SandboxAds::LoadOutcome outcome = SandboxAds::DrawLoad(SandboxNetwork::AdMob, FormatOf(kind));
    // The callback is dropped without a call, so a caller cannot count on hearing back.
    if (outcome.neverAnswers) return;
    SandboxAds::Answer(
        SandboxNetwork::AdMob, FormatOf(kind), outcome.latency, [kind, adUnit, outcome, callback] {
            if (!callback) return;
            // Only the exact text "No Fill" becomes code 3; any other error becomes code 0.
            if (outcome.filled)
                callback(std::make_shared<FullScreenAd>(kind, adUnit), std::nullopt);
            else
                callback(nullptr, AdError{outcome.error == "No Fill" ? 3 : 0, outcome.error});
        });
}

bool FullScreenAd::CanShowAd() const {
    return !shown_ && !destroyed_;
}

void FullScreenAd::Show() {
    Open({});
}

void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
    Open(std::move(onReward));
}

void FullScreenAd::Open(std::function<void(const Reward&)> onReward) {
    if (!CanShowAd()) {
        auto self = shared_from_this();
        SandboxAds::After(0, [self] {
            self->OnAdFullScreenContentFailed.Raise(
                AdError{4, "The ad has already been shown or was destroyed."});
        });
        return;
    }
    // Set before the faults are drawn, so an ad that fails to present is used up too and a second
    // Show reports code 4.
    shown_ = true;
    // Captured by the callbacks below, which keeps the ad alive for them even if the caller lets
    // go of it.
    auto self = shared_from_this();
    const SandboxFormat format = FormatOf(kind_);
    const SandboxAds::ShowOutcome faults = SandboxAds::DrawShow(SandboxNetwork::AdMob, format);
    if (faults.fails) {
        SandboxAds::Answer(SandboxNetwork::AdMob, format, 0, [self] {
            self->OnAdFullScreenContentFailed.Raise(
                AdError{5, "The ad failed to present full screen content."});
        });
        return;
    }
    // Stays empty for the other kinds, so an onReward given to an interstitial is not called.
    std::function<void()> reward;
    if (kind_ == FullScreenKind::Rewarded) {
        reward = [self, onReward] {
            self->OnAdPaid.Raise(AdValue{"USD", 12000});
            if (onReward) onReward(Reward{});
        };
    }
    SandboxAds::OpenOverlay(
        SandboxNetwork::AdMob, format, adUnit_,
        [self, format] {
            SandboxAds::Answer(SandboxNetwork::AdMob, format, 0,
                               [self] { self->OnAdFullScreenContentClosed.Raise(); });
        },
        reward, faults);
    // Like the SDK, the ad reports its opening after the show call has returned, so that a
    // caller that shows an ad straight from its load answer hears these too.
    const bool paysOnShow = kind_ != FullScreenKind::Rewarded;
    // A rewarded ad raises OnAdPaid from its reward callback instead, so the payment is not
    // reported at opening as well.
    SandboxAds::Answer(SandboxNetwork::AdMob, format, 0, [self, paysOnShow] {
        self->OnAdFullScreenContentOpened.Raise();
        self->OnAdImpressionRecorded.Raise();
        if (paysOnShow) self->OnAdPaid.Raise(AdValue{"USD", 8000});
    });
}

void FullScreenAd::Destroy() {
    // Only blocks later shows; an overlay that is already open still raises its events.
    destroyed_ = true;
}

std::string FullScreenAd::ResponseInfo() const {
    return "{ \"ResponseId\": \"sandbox-" + std::to_string(responseId_) +
           "\", \"MediationAdapterClassName\": \"SandboxAdapter\" }";
}

}  // namespace Rz::GoogleMobileAds
