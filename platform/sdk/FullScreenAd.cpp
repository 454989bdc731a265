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
    SandboxAds::After(outcome.latency, [kind, adUnit, outcome, callback] {
        if (!callback) return;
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
    shown_ = true;
    auto self = shared_from_this();
    std::function<void()> reward;
    if (kind_ == FullScreenKind::Rewarded) {
        reward = [self, onReward] {
            self->OnAdPaid.Raise(AdValue{"USD", 12000});
            if (onReward) onReward(Reward{});
        };
    }
    SandboxAds::OpenOverlay(
        SandboxNetwork::AdMob, FormatOf(kind_), adUnit_,
        [self] { self->OnAdFullScreenContentClosed.Raise(); }, reward);
    OnAdFullScreenContentOpened.Raise();
    OnAdImpressionRecorded.Raise();
    if (kind_ != FullScreenKind::Rewarded) OnAdPaid.Raise(AdValue{"USD", 8000});
}

void FullScreenAd::Destroy() {
    destroyed_ = true;
}

std::string FullScreenAd::ResponseInfo() const {
    return "{ \"ResponseId\": \"sandbox-" + std::to_string(responseId_) +
           "\", \"MediationAdapterClassName\": \"SandboxAdapter\" }";
}

}  // namespace Rz::GoogleMobileAds
