#include "platform/sdk/SandboxAds.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/RunState.h"
#include "platform/sdk/SandboxAdsView.h"
#include "platform/serialize/Json.h"
#include "platform/services/DataFolder.h"

namespace Rz {

namespace {

struct SandboxState {
    SandboxSettings settings;
    // Decides fills only; latency spread and faults draw from faultRng, so changing them leaves
    // the fill sequence for a seed as it was.
    std::mt19937_64 rng{1};
    std::mt19937_64 faultRng{1};
    // Kept in opening order with the newest last. Elements are held by pointer, so references
    // handed out survive growth of the vector and end only when the overlay is closed.
    std::vector<std::unique_ptr<SandboxOverlay>> overlays;
    std::vector<std::unique_ptr<SandboxBanner>> banners;
    int nextId = 1;
    bool configured = false;  // settings loaded, set or reset: no automatic read
};

SandboxState& State() {
    static SandboxState state;
    return state;
}

// Restarts both sequences from the configured seed, so equal settings and an equal order of calls
// repeat the same outcomes. The XOR gives the fault sequence a different seed from the fill
// sequence.
void Reseed() {
    State().rng.seed(static_cast<uint64_t>(State().settings.seed));
    State().faultRng.seed(static_cast<uint64_t>(State().settings.seed) ^ 0x5eedfa17u);
}

}  // namespace

const char* SandboxNetworkName(SandboxNetwork network) {
    return network == SandboxNetwork::AdMob ? "AdMob" : "LevelPlay";
}

const char* SandboxFormatName(SandboxFormat format) {
    switch (format) {
        case SandboxFormat::AppOpen:
            return "App Open";
        case SandboxFormat::Banner:
            return "Banner";
        case SandboxFormat::Mrec:
            return "Medium Rectangle";
        case SandboxFormat::Interstitial:
            return "Interstitial";
        case SandboxFormat::Rewarded:
            return "Rewarded";
    }
    return "Ad";
}

SandboxFormatSettings& SandboxNetworkSettings::Format(SandboxFormat format) {
    switch (format) {
        case SandboxFormat::AppOpen:
            return appOpen;
        case SandboxFormat::Banner:
            return banner;
        case SandboxFormat::Mrec:
            return mrec;
        case SandboxFormat::Interstitial:
            return interstitial;
        case SandboxFormat::Rewarded:
            return rewarded;
    }
    // Reached only by a value outside the enum; the reference return needs some target.
    return interstitial;
}

SandboxNetworkSettings& SandboxSettings::Network(SandboxNetwork network) {
    return network == SandboxNetwork::AdMob ? admob : levelplay;
}

// Opened at 10 with a countdown of 5, this gives 3 at real time 12 and stays at 0 from 15 on, even
// if the reward has not yet been granted.
float SandboxOverlay::CountdownLeft() const {
    if (format != SandboxFormat::Rewarded || rewardGranted) return 0;
    double left = openedAtReal + countdown - SandboxAds::RealNow();
    return left > 0 ? static_cast<float>(left) : 0.f;
}

bool SandboxOverlay::CloseButtonVisible() const {
    return format != SandboxFormat::Rewarded || rewardGranted;
}

bool SandboxAds::LoadSettings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Ad sandbox: cannot open settings file " + path);
        return false;
    }
    // A few dozen values: a file of more than a megabyte is refused before it is read.
    Json::ReadOptions options;
    // 1u << 20 is 1,048,576 bytes. The same options go to the JSON reader, so the limit is also
    // passed on when the file size cannot be determined.
    options.limits.maxBytes = 1u << 20;
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec);
        !ec && size > options.limits.maxBytes) {
        Log::Error("Ad sandbox: settings file " + path + " is not valid: it is " +
                   std::to_string(size) + " bytes, more than the " +
                   std::to_string(options.limits.maxBytes) + " allowed");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parsing fills a copy of the current settings, so a file that fails halfway leaves the live
    // ones untouched.
    SandboxSettings read = State().settings;
    std::string error;
    if (!Json::Read(text.str(), read, &error, options)) {
        Log::Error("Ad sandbox: settings file " + path + " is not valid: " + error);
        return false;
    }
    State().settings = read;
    State().configured = true;
    Reseed();
    Log::Info("Ad sandbox: settings read from " + path);
    return true;
}

bool SandboxAds::LoadFromDataFolder(const std::string& dataFolder) {
    std::string path = dataFolder + "/AdSandbox.json";
    // Probed first so that an absent file returns false quietly instead of logging the error
    // LoadSettings would write.
    if (!std::ifstream(path)) return false;
    return LoadSettings(path);
}

SandboxSettings& SandboxAds::Settings() {
    return State().settings;
}

// Restarts the draws even when the seed is unchanged; overlays and banners already on screen stay.
void SandboxAds::SetSettings(const SandboxSettings& settings) {
    State().settings = settings;
    Reseed();
}

void SandboxAds::Reset() {
    auto& s = State();
    s.settings = SandboxSettings{};
    // Overlays are dropped without calling their onClosed, so the app is not told about them.
    s.overlays.clear();
    s.banners.clear();
    s.nextId = 1;
    s.configured = true;
    Reseed();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine = Rz::RunState::ResetWithEngine(&SandboxAds::Reset);
}  // namespace

SandboxAds::LoadOutcome SandboxAds::DrawLoad(SandboxNetwork network, SandboxFormat format) {
    const SandboxFormatSettings& f = Settings().Network(network).Format(format);
    LoadOutcome out;
    // The fixed latency, with negatives raised to 0; it stands unless latencyMax is larger.
    out.latency = std::max(0.f, f.latency);
    // Always draw, so that a forced error does not shift the sequence of later draws.
    double roll = std::uniform_real_distribution<double>(0.0, 1.0)(State().rng);
    if (!f.forcedError.empty()) {
        out.error = f.forcedError;
    } else if (roll < static_cast<double>(f.fillRate)) {
        out.filled = true;
    } else {
        out.error = "No Fill";
    }
    auto& faults = State().faultRng;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // With latency 0.5, latencyMax 1.5 and a draw of 0.4, the answer takes 0.9 seconds.
    if (f.latencyMax > f.latency)
        out.latency = static_cast<float>(f.latency + (f.latencyMax - f.latency) * unit(faults));
    out.neverAnswers = unit(faults) < static_cast<double>(f.neverAnswerRate);
    return out;
}

SandboxAds::ShowOutcome SandboxAds::DrawShow(SandboxNetwork network, SandboxFormat format) {
    const SandboxFormatSettings& f = Settings().Network(network).Format(format);
    auto& faults = State().faultRng;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The roll stands left of && in the rewarded-only cases below, so short-circuiting cannot skip
    // it. Each show uses five draws whatever its format, which keeps later shows in step.
    auto roll = [&](float rate) { return unit(faults) < static_cast<double>(rate); };
    ShowOutcome out;
    out.fails = roll(f.showFailRate);
    out.neverCloses = roll(f.neverCloseRate);
    const bool rewarded = format == SandboxFormat::Rewarded;
    out.closesBeforeReward = roll(f.closeBeforeRewardRate) && rewarded;
    out.rewardsTwice = roll(f.doubleRewardRate) && rewarded;
    out.rewardsAfterClose = roll(f.rewardAfterCloseRate) && rewarded;
    return out;
}

SandboxOverlay& SandboxAds::OpenOverlay(SandboxNetwork network, SandboxFormat format,
                                        const std::string& adUnit, std::function<void()> onClosed,
                                        std::function<void()> onReward) {
    return OpenOverlay(network, format, adUnit, std::move(onClosed), std::move(onReward),
                       ShowOutcome{});
}

SandboxOverlay& SandboxAds::OpenOverlay(SandboxNetwork network, SandboxFormat format,
                                        const std::string& adUnit, std::function<void()> onClosed,
                                        std::function<void()> onReward, const ShowOutcome& faults) {
    auto& s = State();
    auto overlay = std::make_unique<SandboxOverlay>();
    overlay->id = s.nextId++;
    overlay->network = network;
    overlay->format = format;
    overlay->adUnit = adUnit;
    overlay->label =
        std::string("Test Ad: ") + SandboxNetworkName(network) + " " + SandboxFormatName(format);
    overlay->openedAtReal = RealNow();
    overlay->onClosed = std::move(onClosed);
    overlay->onReward = std::move(onReward);
    overlay->neverCloses = faults.neverCloses;
    // Taken before the move into the list, which empties the local pointer but leaves the overlay
    // at the same address.
    SandboxOverlay& ref = *overlay;
    s.overlays.push_back(std::move(overlay));
    SandboxAdsView::Ensure();
    const float autoClose = Settings().overlayAutoClose;
    if (format == SandboxFormat::Rewarded) {
        ref.countdown = std::max(0.f, Settings().rewardedCountdown);
        int id = ref.id;
        if (faults.closesBeforeReward) {
            // With a countdown of 5 the ad closes at 2.5 seconds and no reward timer is set, so
            // this fault overrides the double and the late reward.
            After(ref.countdown * 0.5f, [id] { CloseOverlay(id); });
        } else {
            const bool twice = faults.rewardsTwice, afterClose = faults.rewardsAfterClose;
            After(ref.countdown, [id, twice, afterClose, network, format] {
                for (auto& o : State().overlays) {
                    // Skips other overlays and one already rewarded; if the ad was closed early no
                    // id matches and the reward is forfeited.
                    if (o->id != id || o->rewardGranted) continue;
                    o->rewardGranted = true;
                    // Copied because closing the overlay, here or from within the callback,
                    // destroys the original.
                    auto reward = o->onReward;
                    if (afterClose) {
                        // The network closes the ad first and sends the reward afterwards.
                        CloseOverlay(id);
                        Answer(network, format, 0.1f, reward);
                        // CloseOverlay has erased an element of the list being looped over, so the
                        // loop must end here. This path sends one reward, even if a double one was
                        // also drawn.
                        return;
                    }
                    if (reward) reward();
                    if (twice) Answer(network, format, 0.05f, reward);
                    return;
                }
            });
        }
    }
    if (autoClose > 0) {
        int id = ref.id;
        // Waits at least 0.1 seconds past the countdown so the reward timer goes first: auto-close
        // 3 with countdown 5 closes at 5.1, auto-close 30 at 30. If the overlay is already closed
        // by then, the call finds no id and does nothing.
        After(std::max(autoClose, ref.countdown + 0.1f), [id] { CloseOverlay(id); });
    }
    return ref;
}

SandboxOverlay* SandboxAds::ActiveOverlay() {
    auto& o = State().overlays;
    return o.empty() ? nullptr : o.back().get();
}

const std::vector<std::unique_ptr<SandboxOverlay>>& SandboxAds::Overlays() {
    return State().overlays;
}

bool SandboxAds::CloseOverlay(int id) {
    auto& o = State().overlays;
    auto it = std::find_if(o.begin(), o.end(), [id](auto& x) { return x->id == id; });
    if (it == o.end()) return false;
    // Ownership leaves the list before the callback runs, so onClosed may open another ad or query
    // the stack without seeing this one, and the overlay lives until the callback returns.
    std::unique_ptr<SandboxOverlay> closing = std::move(*it);
    o.erase(it);
    // With neverCloses the overlay still leaves the screen and the result is still true; only the
    // app's notification is lost.
    if (closing->onClosed && !closing->neverCloses) closing->onClosed();
    return true;
}

bool SandboxAds::CloseActiveOverlay() {
    auto& o = State().overlays;
    if (o.empty()) return false;
    return CloseOverlay(o.back()->id);
}

// The new banner starts neither loaded nor visible; the caller sets those flags through the
// returned reference, which holds until the banner is removed.
SandboxBanner& SandboxAds::AddBanner(SandboxNetwork network, SandboxFormat format,
                                     const std::string& adUnit, int width, int height, int anchor) {
    auto& s = State();
    auto banner = std::make_unique<SandboxBanner>();
    banner->id = s.nextId++;
    banner->network = network;
    banner->format = format;
    banner->adUnit = adUnit;
    banner->width = width;
    banner->height = height;
    banner->anchor = anchor;
    SandboxBanner& ref = *banner;
    s.banners.push_back(std::move(banner));
    SandboxAdsView::Ensure();
    return ref;
}

SandboxBanner* SandboxAds::FindBanner(int id) {
    for (auto& b : State().banners)
        if (b->id == id) return b.get();
    return nullptr;
}

// An unknown id removes nothing, so removing twice is harmless.
void SandboxAds::RemoveBanner(int id) {
    auto& b = State().banners;
    b.erase(std::remove_if(b.begin(), b.end(), [id](auto& x) { return x->id == id; }), b.end());
}

const std::vector<std::unique_ptr<SandboxBanner>>& SandboxAds::Banners() {
    return State().banners;
}

// Counts across both networks and looks only at the visible flag, not at loaded.
int SandboxAds::VisibleBannerCount(SandboxFormat format) {
    int n = 0;
    for (auto& b : State().banners)
        if (b->format == format && b->visible) ++n;
    return n;
}

double SandboxAds::RealNow() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetClock().realTime : 0.0;
}

// Without an engine there is no clock to wait on, so the delay is dropped and the call is posted
// to the main thread.
void SandboxAds::After(float seconds, std::function<void()> fn) {
    if (Engine* e = Engine::TryCurrent()) {
        e->Schedule(std::max(0.f, seconds), std::move(fn), /*realtime=*/true);
    } else {
        MainThread::Post(std::move(fn));
    }
}

void SandboxAds::Answer(SandboxNetwork network, SandboxFormat format, float seconds,
                        std::function<void()> fn) {
    if (!fn) return;
    if (!Settings().Network(network).Format(format).otherThread) {
        After(seconds, std::move(fn));
        return;
    }
    // The delay itself runs on the main thread; only fn runs elsewhere, while join blocks the main
    // thread. A callback that waits for main-thread work would therefore deadlock.
    After(seconds, [fn = std::move(fn)] {
        std::thread answer(fn);
        answer.join();
    });
}

}  // namespace Rz
