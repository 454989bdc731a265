/*
 * Keeps the device's state in one mutex-guarded record: setters and the vibration and address
 * calls change it, getters read it back. Nothing here drives hardware or opens an address. Quit is
 * the one call that reaches outside the record, passing the request to the current engine.
 */
#include "platform/services/Device.h"

#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Rz::Device {
namespace {

// ResetForTests repeats these starting values by hand, so a changed default must be changed there
// too.
struct State {
    std::mutex mutex;
    int vibrations = 0;
    std::vector<std::string> urls;
    // The rate is a fraction, so one such as 60000/1001 (about 59.94 frames a second) stays exact.
    int refreshNumerator = 60;
    int refreshDenominator = 1;
    std::string product = "Rerizor";
    std::string version = "1.0";
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

void Vibrate() {
    {
        // The inner block releases the mutex before logging, so the log call does not hold up
        // other users of the state.
        std::lock_guard lock(Get().mutex);
        ++Get().vibrations;
    }
    Log::Debug("Device: vibrate");
}

int VibrateCount() {
    std::lock_guard lock(Get().mutex);
    return Get().vibrations;
}

void OpenURL(const std::string& url) {
    {
        std::lock_guard lock(Get().mutex);
        Get().urls.push_back(url);
    }
    Log::Debug("Device: open " + url);
}

const std::vector<std::string>& OpenedURLs() {
    return Get().urls;
}

void SetRefreshRate(int numerator, int denominator) {
    // Both parts must be positive, which also keeps a caller that divides by the denominator away
    // from zero. A refused pair leaves the earlier rate in place.
    if (numerator <= 0 || denominator <= 0) {
        Log::Warning("Device: refresh rate " + std::to_string(numerator) + "/" +
                     std::to_string(denominator) + " ignored");
        return;
    }
    std::lock_guard lock(Get().mutex);
    Get().refreshNumerator = numerator;
    Get().refreshDenominator = denominator;
}

int RefreshRateNumerator() {
    std::lock_guard lock(Get().mutex);
    return Get().refreshNumerator;
}

int RefreshRateDenominator() {
    std::lock_guard lock(Get().mutex);
    return Get().refreshDenominator;
}

std::string ProductName() {
    // The name is copied out under the lock, so a later SetProductName does not touch the caller's
    // string.
    std::lock_guard lock(Get().mutex);
    return Get().product;
}

void SetProductName(std::string name) {
    std::lock_guard lock(Get().mutex);
    Get().product = std::move(name);
}

std::string AppVersion() {
    std::lock_guard lock(Get().mutex);
    return Get().version;
}

void SetAppVersion(std::string version) {
    std::lock_guard lock(Get().mutex);
    Get().version = std::move(version);
}

bool IsAndroid() {
    return true;
}

bool IsApple() {
    return false;
}

void Quit() {
    Log::Debug("Device: quit");
    if (Engine* engine = Engine::TryCurrent()) engine->RequestQuit();
}

void ResetForTests() {
    std::lock_guard lock(Get().mutex);
    // Writes the fields directly: the setters take the same non-recursive mutex and would deadlock
    // here.
    State& s = Get();
    s.vibrations = 0;
    s.urls.clear();
    s.refreshNumerator = 60;
    s.refreshDenominator = 1;
    s.product = "Rerizor";
    s.version = "1.0";
}

}  // namespace Rz::Device
