/*
 * Plays an ad banner's life against the ad sandbox. LoadAd draws an outcome at once and hands the
 * sandbox a callback that later registers the banner area and raises the events. Show, Hide and
 * IsVisible work on that sandbox entry, looked up through bannerId_, while Destroy ends the view
 * for good. Late callbacks are held off by alive_ once the object is gone and by destroyed_ while
 * it still exists.
 */
#include "platform/sdk/BannerView.h"

#include "platform/sdk/SandboxAds.h"

namespace Rz::GoogleMobileAds {

BannerView::BannerView(std::string adUnit, AdSize size, AdPosition position)
    : adUnit_(std::move(adUnit)), size_(size), position_(position) {}

BannerView::~BannerView() {
    *alive_ = false;
    if (bannerId_) SandboxAds::RemoveBanner(bannerId_);
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    // A weak pointer lets the callback detect a deleted view before it touches any member through
    // this.
    std::weak_ptr<bool> alive = alive_;
    if (adUnit_.empty()) {
        SandboxAds::After(0, [this, alive] {
            if (alive.lock() && *alive.lock())
                OnBannerAdLoadFailed.Raise(AdError{1, "Invalid ad unit id: the id is empty."});
        });
        return;
    }
    bool mrec = size_.width == 300 && size_.height == 250;
    const SandboxFormat format = mrec ? SandboxFormat::Mrec : SandboxFormat::Banner;
    SandboxAds::LoadOutcome outcome = SandboxAds::DrawLoad(SandboxNetwork::AdMob, format);
    // The caller gets neither a success nor a failure event in this case.
    if (outcome.neverAnswers) return;
    SandboxAds::Answer(
        SandboxNetwork::AdMob, format, outcome.latency, [this, alive, outcome, mrec] {
            auto a = alive.lock();
            // The alive test must come first, because destroyed_ is itself a member of the view.
            if (!a || !*a || destroyed_) return;
            if (!outcome.filled) {
                // Only the exact text "No Fill" maps to code 3; other errors are reported as 0.
                OnBannerAdLoadFailed.Raise(
                    AdError{outcome.error == "No Fill" ? 3 : 0, outcome.error});
                return;
            }
            // A repeated load reuses the banner area already registered instead of adding a second
            // one.
            if (!bannerId_) {
                bannerId_ =
                    SandboxAds::AddBanner(
                        SandboxNetwork::AdMob, mrec ? SandboxFormat::Mrec : SandboxFormat::Banner,
                        adUnit_, size_.width, size_.height, static_cast<int>(position_))
                        .id;
            }
            loaded_ = true;
            if (auto* b = SandboxAds::FindBanner(bannerId_)) {
                b->loaded = true;
                b->visible = true;
            }
            OnBannerAdLoaded.Raise();
            OnAdImpressionRecorded.Raise();
            OnAdPaid.Raise(AdValue{"USD", 1500});
        });
}

void BannerView::Show() {
    if (auto* b = SandboxAds::FindBanner(bannerId_)) b->visible = true;
}

void BannerView::Hide() {
    if (auto* b = SandboxAds::FindBanner(bannerId_)) b->visible = false;
}

void BannerView::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    if (bannerId_) SandboxAds::RemoveBanner(bannerId_);
    // Zero marks the area as removed, so the destructor does not remove it again.
    bannerId_ = 0;
}

bool BannerView::IsVisible() const {
    auto* b = SandboxAds::FindBanner(bannerId_);
    return b && b->visible;
}

std::string BannerView::ResponseInfo() const {
    return "{ \"ResponseId\": \"sandbox-banner-" + std::to_string(bannerId_) +
           "\", \"MediationAdapterClassName\": \"SandboxAdapter\" }";
}

void BannerView::SimulateClick() {
    if (!loaded_ || destroyed_) return;
    OnAdClicked.Raise();
}

}  // namespace Rz::GoogleMobileAds
