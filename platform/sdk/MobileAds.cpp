#include "platform/sdk/MobileAds.h"

#include "platform/engine/MainThread.h"
#include "platform/engine/RunState.h"
#include "platform/sdk/SandboxAds.h"

namespace Rz::GoogleMobileAds {

namespace {
struct SdkState {
    bool initialized = false;
    bool initializing = false;
    bool pauseOnBackground = false;
    bool mainThreadEvents = false;
    RequestConfiguration configuration;
    int generation = 0;  // bumped by ResetForTests so stale completions are dropped
};
SdkState& State() {
    static SdkState s;
    return s;
}
}  // namespace

const SampleAdUnits& AndroidSampleAdUnits() {
    // Filled by position in the field order of SampleAdUnits: banner, app open, interstitial,
    // rewarded. Reordering that struct would silently swap the ids.
    static const SampleAdUnits units{
        "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/9257395921",
        "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917"};
    return units;
}

const SampleAdUnits& IosSampleAdUnits() {
    static const SampleAdUnits units{
        "ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/5575463023",
        "ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/1712485313"};
    return units;
}

// The width is passed through unchanged; 727 gives a height of 50 and 728 gives 90.
AdSize AdSize::AnchoredAdaptive(int width) {
    // Phones in either orientation get a 50-point tall strip; wider strips grow a little.
    return {width, width >= 728 ? 90 : 50};
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    State().pauseOnBackground = pause;
}
void MobileAds::SetRaiseAdEventsOnMainThread(bool mainThread) {
    State().mainThreadEvents = mainThread;
}
void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    State().configuration = configuration;
}
const RequestConfiguration& MobileAds::GetRequestConfiguration() {
    return State().configuration;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
    auto& s = State();
    if (s.initialized) {
        // Already initialised: the callback goes through the scheduler like a first completion,
        // without the init latency.
        SandboxAds::After(0, [done] {
            if (done) done(InitializationStatus{});
        });
        return;
    }
    const SandboxNetworkSettings& n = SandboxAds::Settings().admob;
    // A simulated failure is pure silence: done is not called, no error is reported and
    // IsInitialized stays false.
    if (n.initFails) return;
    s.initializing = true;
    int generation = s.generation;
    SandboxAds::After(n.initLatency, [done, generation] {
        // If 3 was captured and a reset has since moved the generation to 4, this returns before
        // marking the fresh state initialised or calling done.
        if (State().generation != generation) return;
        State().initialized = true;
        State().initializing = false;
        if (done) done(InitializationStatus{});
    });
}

bool MobileAds::IsInitialized() {
    return State().initialized;
}

void MobileAds::RunOnMainThread(std::function<void()> fn) {
    MainThread::Post(std::move(fn));
}

void MobileAds::ResetForTests() {
    // Taken before the state is replaced, because a new SdkState starts at 0 again and could match
    // a completion still pending.
    int generation = State().generation + 1;
    State() = SdkState{};
    State().generation = generation;
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&MobileAds::ResetForTests);
}  // namespace

}  // namespace Rz::GoogleMobileAds
