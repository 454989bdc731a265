#pragma once
// The ad sandbox account shared by the ad-network and consent stand-ins: per network and per
// format a load latency, a fill rate and a forced error, read from one settings file, and the
// full-screen overlays and banner areas that stand in for the networks' own ad views. Draws are
// deterministic for the settings' seed. A test or the bot closes overlays through
// ActiveOverlay()/CloseActiveOverlay(); the windowed game draws them on top of the game.
// The settings file ("AdSandbox.json" in the data folder, or --ad-sandbox FILE) is described
// by platform/sdk/AdSandbox.example.json; missing keys keep their defaults.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Rz {

enum class SandboxNetwork { AdMob = 0, LevelPlay = 1 };
enum class SandboxFormat { AppOpen = 0, Banner = 1, Mrec = 2, Interstitial = 3, Rewarded = 4 };

const char* SandboxNetworkName(SandboxNetwork network);
const char* SandboxFormatName(SandboxFormat format);

struct SandboxFormatSettings {
    float latency = 0.5f;     // seconds of real time from load to answer
    float latencyMax = 0.f;   // above `latency`: each answer takes a random time up to this
    float fillRate = 1.0f;    // chance that a load gets an ad
    std::string forcedError;  // non-empty: every load fails with this text

    // Faults a real account shows, each a chance per load or per show (0 never, 1 always).
    float neverAnswerRate = 0.f;        // the load never answers at all
    float showFailRate = 0.f;           // the show fails instead of opening
    float neverCloseRate = 0.f;         // the ad opens and its close never reaches the app
    float closeBeforeRewardRate = 0.f;  // rewarded: the ad closes itself before the reward
    float doubleRewardRate = 0.f;       // rewarded: the reward is sent twice
    float rewardAfterCloseRate = 0.f;   // rewarded: the reward arrives after the close
    bool otherThread = false;           // answers arrive on another thread than the main one

    template <class V>
    void Fields(V& v) {
        v("latency", latency);
        v("latencyMax", latencyMax);
        v("fillRate", fillRate);
        v("forcedError", forcedError);
        v("neverAnswerRate", neverAnswerRate);
        v("showFailRate", showFailRate);
        v("neverCloseRate", neverCloseRate);
        v("closeBeforeRewardRate", closeBeforeRewardRate);
        v("doubleRewardRate", doubleRewardRate);
        v("rewardAfterCloseRate", rewardAfterCloseRate);
        v("otherThread", otherThread);
    }
};

struct SandboxNetworkSettings {
    float initLatency = 0.25f;  // seconds of real time until initialisation completes
    bool initFails = false;     // start-up never completes (a network that stays silent)
    SandboxFormatSettings appOpen, banner, mrec, interstitial, rewarded;

    template <class V>
    void Fields(V& v) {
        v("initLatency", initLatency);
        v("initFails", initFails);
        v("appOpen", appOpen);
        v("banner", banner);
        v("mrec", mrec);
        v("interstitial", interstitial);
        v("rewarded", rewarded);
    }
    SandboxFormatSettings& Format(SandboxFormat format);
};

struct SandboxConsentSettings {
    // "outside" (GDPR does not apply), "gdpr" (inside the GDPR area) or "ccpa" (California).
    std::string region = "outside";
    float latency = 0.25f;
    std::string loadError;  // non-empty: the form fails to load with this text
    // "accept" or "decline": answer a shown form by itself after `answerDelay` seconds; empty
    // leaves the form open for a player, a test or the bot.
    std::string autoAnswer;
    float answerDelay = 1.0f;
    bool neverAnswers = false;  // the platform starts and then neither loads nor fails

    template <class V>
    void Fields(V& v) {
        v("region", region);
        v("latency", latency);
        v("loadError", loadError);
        v("autoAnswer", autoAnswer);
        v("answerDelay", answerDelay);
        v("neverAnswers", neverAnswers);
    }
};

// The system's tracking-permission dialog of Apple builds (platform/sdk/GameAnalyticsSdk.h).
struct SandboxTrackingSettings {
    // "authorized", "denied", "restricted" or "notDetermined": the dialog answers by itself
    // after `delay` seconds of real time; empty leaves it open for a test or the bot.
    std::string answer = "authorized";
    float delay = 0.5f;

    template <class V>
    void Fields(V& v) {
        v("answer", answer);
        v("delay", delay);
    }
};

// The analytics and remote-configuration service (platform/sdk/Firebase.h).
struct SandboxFirebaseSettings {
    // What the dependency check answers: "Available" or one of the unavailable states.
    std::string dependencyStatus = "Available";
    float dependencyLatency = 0.1f;
    // The value the remote-configuration server holds for "remote_data" (a JSON text), when
    // `hasRemoteData`; without one, activation returns the registered default.
    bool hasRemoteData = false;
    std::string remoteData;
    float fetchLatency = 0.5f;  // seconds of real time until a fetch answers
    std::string fetchError;     // non-empty: the fetch task fails with this text
    bool fetchCancelled = false;
    // The fetch completes but the server answers with this status instead of "Success":
    // "Failure" or "Throttled".
    std::string fetchStatus = "Success";
    std::string activateError;  // non-empty: activation fails with this text

    template <class V>
    void Fields(V& v) {
        v("dependencyStatus", dependencyStatus);
        v("dependencyLatency", dependencyLatency);
        v("hasRemoteData", hasRemoteData);
        v("remoteData", remoteData);
        v("fetchLatency", fetchLatency);
        v("fetchError", fetchError);
        v("fetchCancelled", fetchCancelled);
        v("fetchStatus", fetchStatus);
        v("activateError", activateError);
    }
};

struct SandboxSettings {
    int64_t seed = 1;
    float rewardedCountdown = 5.0f;  // seconds before a rewarded ad grants its reward
    // Seconds of real time after which a full-screen ad closes by itself (a rewarded one not
    // before its reward); 0 leaves it open for the player, a test or the bot.
    float overlayAutoClose = 0.f;
    SandboxNetworkSettings admob, levelplay;
    SandboxConsentSettings consent;
    SandboxTrackingSettings tracking;
    SandboxFirebaseSettings firebase;

    template <class V>
    void Fields(V& v) {
        v("seed", seed);
        v("rewardedCountdown", rewardedCountdown);
        v("overlayAutoClose", overlayAutoClose);
        v("admob", admob);
        v("levelplay", levelplay);
        v("consent", consent);
        v("tracking", tracking);
        v("firebase", firebase);
    }
    SandboxNetworkSettings& Network(SandboxNetwork network);
};

// A full-screen test ad on screen.
struct SandboxOverlay {
    int id = 0;
    SandboxNetwork network = SandboxNetwork::AdMob;
    SandboxFormat format = SandboxFormat::Interstitial;
    std::string adUnit;
    std::string label;        // "Test Ad: AdMob Interstitial"
    double openedAtReal = 0;  // real clock when it opened
    float countdown = 0;      // rewarded: seconds from opening until the reward
    bool rewardGranted = false;
    bool neverCloses = false;        // its close is lost: closing it tells the app nothing
    std::function<void()> onReward;  // rewarded only, once the countdown has run
    std::function<void()> onClosed;

    // Seconds left before the reward (0 for other formats or once granted).
    float CountdownLeft() const;
    // The close button shows once a rewarded ad has granted its reward; other formats at once.
    bool CloseButtonVisible() const;
};

// A banner or medium rectangle occupying its screen position.
struct SandboxBanner {
    int id = 0;
    SandboxNetwork network = SandboxNetwork::AdMob;
    SandboxFormat format = SandboxFormat::Banner;
    std::string adUnit;
    int width = 320, height = 50;
    // 0 top, 1 bottom, 2 top-left, 3 top-right, 4 bottom-left, 5 bottom-right, 6 centre
    int anchor = 0;
    bool loaded = false;
    bool visible = false;
};

class SandboxAds {
  public:
    struct LoadOutcome {
        bool filled = false;
        bool neverAnswers = false;  // the SDK drops the answer
        std::string error;          // the failure text when not filled
        float latency = 0;
    };
    // What one show of a full-screen ad will do (drawn when it is asked to show).
    struct ShowOutcome {
        bool fails = false;
        bool neverCloses = false;
        bool closesBeforeReward = false;
        bool rewardsTwice = false;
        bool rewardsAfterClose = false;
    };

    // Reads the settings file; on a missing or malformed file logs an error and keeps the
    // current settings. Reseeds the draws.
    static bool LoadSettings(const std::string& path);
    // AdSandbox.json in `dataFolder`, when it exists (no line when it does not).
    static bool LoadFromDataFolder(const std::string& dataFolder);
    // The settings; on first use, unless settings were loaded or set before, AdSandbox.json of
    // the game's data folder is read when it exists.
    static SandboxSettings& Settings();
    static void SetSettings(const SandboxSettings& settings);
    // Back to default settings, no overlays or banners, draws reseeded (tests).
    static void Reset();

    // Decides one load: forced error, then fill by the rate. Deterministic for the seed.
    static LoadOutcome DrawLoad(SandboxNetwork network, SandboxFormat format);
    // Decides the faults of one show; drawn from a sequence of its own, so that faults switched
    // on do not shift the fill draws.
    static ShowOutcome DrawShow(SandboxNetwork network, SandboxFormat format);

    // Full-screen overlays; the newest is on top.
    static SandboxOverlay& OpenOverlay(SandboxNetwork network, SandboxFormat format,
                                       const std::string& adUnit, std::function<void()> onClosed,
                                       std::function<void()> onReward = {});
    // The same with the faults drawn for this show.
    static SandboxOverlay& OpenOverlay(SandboxNetwork network, SandboxFormat format,
                                       const std::string& adUnit, std::function<void()> onClosed,
                                       std::function<void()> onReward, const ShowOutcome& faults);
    static SandboxOverlay* ActiveOverlay();
    static const std::vector<std::unique_ptr<SandboxOverlay>>& Overlays();
    // Closes the top overlay (as its close button would, even before a rewarded countdown
    // ends, which forfeits the reward); false when none is open.
    static bool CloseActiveOverlay();
    // Closes the overlay with `id` wherever it is in the stack; false when it is not open.
    static bool CloseOverlay(int id);
    // Banner areas.
    static SandboxBanner& AddBanner(SandboxNetwork network, SandboxFormat format,
                                    const std::string& adUnit, int width, int height, int anchor);
    static SandboxBanner* FindBanner(int id);
    static void RemoveBanner(int id);
    static const std::vector<std::unique_ptr<SandboxBanner>>& Banners();
    static int VisibleBannerCount(SandboxFormat format);

    // Real-clock value used to time overlays (the engine's, 0 without an engine).
    static double RealNow();
    // Calls `fn` on the main thread after `seconds` of real time (SDK answers).
    static void After(float seconds, std::function<void()> fn);
    // An answer of `network` about `format` after `seconds`: on the main thread, or on another
    // thread when the format's settings say so (the main thread waits for it to finish, so the
    // sandbox's own state is never touched by two threads at once).
    static void Answer(SandboxNetwork network, SandboxFormat format, float seconds,
                       std::function<void()> fn);
};

}  // namespace Rz
