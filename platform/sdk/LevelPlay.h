#pragma once
// Stand-in for the IronSource LevelPlay SDK, answering from the ad sandbox: consent and metadata,
// initialisation with the application key, banners, interstitials and rewarded videos (which it
// loads by itself once initialised, and again after each one is shown), impression data, and
// the app's pause state. Every event is raised on the main thread.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace Rz::LevelPlay {

struct AdInfo {
    std::string adNetwork = "ironSource";
    std::string encryptedCPM = "sandbox";
    std::string country = "US";
};

struct Error {
    int code = 0;
    std::string description;
    std::string ToString() const {
        return "Code: " + std::to_string(code) + " Description: " + description;
    }
};

struct ImpressionData {
    std::string adNetwork = "ironSource";
    std::string instanceName = "Sandbox";
    std::string adUnit;
    std::optional<double> revenue;  // absent when the network reports none
    std::string allData;            // the whole record as JSON text
};

enum class BannerPosition { Top = 1, Bottom = 2 };

struct BannerSize {
    std::string description = "BANNER";
    int width = 320;
    int height = 50;
    bool adaptive = false;
    bool respectAndroidCutouts = false;
    int customWidth = 0;
    static BannerSize Banner() { return {"BANNER", 320, 50}; }
    static BannerSize Large() { return {"LARGE", 320, 90}; }
    static BannerSize Rectangle() { return {"RECTANGLE", 300, 250}; }
    static BannerSize Smart() { return {"SMART", 320, 50}; }
};

struct Placement {
    std::string name = "DefaultRewardedVideo";
    std::string rewardName = "Virtual Item";
    int rewardAmount = 1;
};

class LevelPlaySdk {
  public:
    static void SetConsent(bool consent);
    static bool Consent();
    static void SetMetaData(const std::string& key, const std::string& value);
    // Metadata as set so far, in key order.
    static const std::map<std::string, std::string>& MetaData();
    // Metadata keys in the order they were first set.
    static const std::vector<std::string>& MetaDataOrder();
    static void ShouldTrackNetworkState(bool track);
    static void ValidateIntegration();
    static bool IntegrationValidated();
    // Completes after the sandbox's init latency; an empty key never completes (logged).
    static void Init(const std::string& appKey);
    static bool IsInitialized();
    static void LaunchTestSuite();
    static bool TestSuiteLaunched();

    static void LoadBanner(const BannerSize& size, BannerPosition position);
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner();
    static bool IsBannerVisible();

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();

    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();

    static void OnApplicationPause(bool paused);
    static bool Paused();

    // Forgets every state and subscription (tests).
    static void ResetForTests();

    static inline Event<> OnInitCompleted;
    static inline Event<const ImpressionData&> OnImpressionDataReady;
    static inline Event<const AdInfo&> OnBannerLoaded;
    static inline Event<const AdInfo&> OnBannerScreenPresented;
    static inline Event<const Error&> OnBannerLoadFailed;
    static inline Event<const AdInfo&> OnInterstitialReady;
    static inline Event<const Error&> OnInterstitialLoadFailed;
    static inline Event<const AdInfo&> OnInterstitialOpened;
    static inline Event<const AdInfo&> OnInterstitialClosed;
    static inline Event<const Error&> OnInterstitialShowFailed;
    static inline Event<const AdInfo&> OnRewardedVideoAvailable;
    static inline Event<const AdInfo&> OnRewardedVideoOpened;
    static inline Event<> OnRewardedVideoUnavailable;
    static inline Event<const Placement&, const AdInfo&> OnRewardedVideoRewarded;
    static inline Event<const AdInfo&> OnRewardedVideoClosed;
    static inline Event<const Error&> OnRewardedVideoShowFailed;
};

}  // namespace Rz::LevelPlay
