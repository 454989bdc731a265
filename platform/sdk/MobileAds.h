#pragma once
// Stand-in for the Google Mobile Ads SDK (AdMob), answering from the ad sandbox: initialise with
// a completion callback, the request configuration, and main-thread delivery of every callback.
// The ads themselves are FullScreenAd (app-open, interstitial, rewarded) and BannerView.

#include <cstdint>
#include <functional>
#include <string>

namespace Rz::GoogleMobileAds {

// The ad-unit ids the SDK publishes for testing, per platform and format.
struct SampleAdUnits {
    const char* banner;
    const char* appOpen;
    const char* interstitial;
    const char* rewarded;
};
const SampleAdUnits& AndroidSampleAdUnits();
const SampleAdUnits& IosSampleAdUnits();

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const {
        return "Code: " + std::to_string(code) + " Message: " + message;
    }
};

struct AdValue {
    std::string currencyCode = "USD";
    int64_t valueMicros = 0;
};

struct Reward {
    double amount = 1;
    std::string type = "coins";
};

enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize MediumRectangle() { return {300, 250}; }
    // Anchored adaptive banner of the current orientation for `width`.
    static AdSize AnchoredAdaptive(int width);
};

struct RequestConfiguration {
    bool tagForChildDirectedTreatment = false;
};

// A plain request: no keywords or extras.
struct AdRequest {};

struct InitializationStatus {
    bool ready = true;
};

class MobileAds {
  public:
    static void SetiOSAppPauseOnBackground(bool pause);
    static void SetRaiseAdEventsOnMainThread(bool mainThread);
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static const RequestConfiguration& GetRequestConfiguration();
    // Completes after the sandbox's init latency (never when the sandbox says it fails).
    static void Initialize(std::function<void(const InitializationStatus&)> done);
    static bool IsInitialized();
    // Runs `fn` on the main thread at the next frame.
    static void RunOnMainThread(std::function<void()> fn);
    // Forgets the initialisation (tests).
    static void ResetForTests();
};

}  // namespace Rz::GoogleMobileAds
