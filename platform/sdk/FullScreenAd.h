#pragma once
// A full-screen ad of the Google Mobile Ads stand-in: app-open, interstitial or rewarded. Load
// answers on the main thread with the ad or an error; Show opens the sandbox's test-ad overlay,
// whose close (and, for rewarded ads, the end of its countdown) raise the ad's own events.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/sdk/MobileAds.h"

namespace Rz::GoogleMobileAds {

enum class FullScreenKind { AppOpen, Interstitial, Rewarded };

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    // Loads one ad for `adUnit`; the callback gets the ad or an error (an empty id is an error).
    static void Load(FullScreenKind kind, const std::string& adUnit, const AdRequest& request,
                     LoadCallback callback);

    FullScreenKind Kind() const { return kind_; }
    const std::string& AdUnit() const { return adUnit_; }
    // Loaded, not shown yet and not destroyed.
    bool CanShowAd() const;
    // App-open and interstitial.
    void Show();
    // Rewarded: `onReward` runs when the player has watched long enough.
    void Show(std::function<void(const Reward&)> onReward);
    void Destroy();
    bool Destroyed() const { return destroyed_; }
    std::string ResponseInfo() const;

    Event<const AdValue&> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;

    FullScreenAd(FullScreenKind kind, std::string adUnit);

  private:
    void Open(std::function<void(const Reward&)> onReward);

    FullScreenKind kind_;
    std::string adUnit_;
    bool shown_ = false;
    bool destroyed_ = false;
    int responseId_ = 0;
};

}  // namespace Rz::GoogleMobileAds
