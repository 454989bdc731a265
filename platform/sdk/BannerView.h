#pragma once
// A banner or medium-rectangle view of the Google Mobile Ads stand-in. It occupies its screen
// position in the ad sandbox once loaded; like the real view it is visible as soon as it loads.

#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/sdk/MobileAds.h"

namespace Rz::GoogleMobileAds {

class BannerView {
  public:
    BannerView(std::string adUnit, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const;
    bool Destroyed() const { return destroyed_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    std::string ResponseInfo() const;
    // The sandbox's click on this view (a test or the bot "taps" the ad).
    void SimulateClick();

    Event<> OnBannerAdLoaded;
    Event<const AdError&> OnBannerAdLoadFailed;
    Event<const AdValue&> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;

  private:
    std::string adUnit_;
    AdSize size_;
    AdPosition position_;
    int bannerId_ = 0;  // the sandbox banner area, once loaded
    bool loaded_ = false;
    bool destroyed_ = false;
    // Load answers arriving after destruction are dropped through this.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Rz::GoogleMobileAds
