/*
 * Stands in for Firebase's dependency check, event logging and remote config, with results taken
 * from the ad sandbox settings. Remote values pass through stages: FetchAsync fills a pending set,
 * ActivateAsync moves it into the active set and saves it to the data folder, and GetString reads
 * active values before defaults. Callers therefore see fetched values only after activation.
 * Asynchronous calls report through SandboxAds::After, and the remote config state is one
 * process-wide object behind R().
 */
#include "platform/sdk/Firebase.h"

#include <ctime>

#include "platform/engine/Log.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"

namespace Rz::Firebase {

namespace {

// Indexed by the numeric value of DependencyStatus in both directions, so the order here must
// match the enum.
constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther"};

// An unset fetched means nothing awaits activation, while an empty map is a valid fetch result
// that clears the active values when activated.
struct RemoteState {
    std::map<std::string, std::string> defaults;
    std::optional<std::map<std::string, std::string>> fetched;
    std::map<std::string, std::string> active;
    std::string activeLoadedFrom;  // the data folder `active` was read from
    ConfigInfo info;
    std::optional<std::string> serverOverride;
};

RemoteState& R() {
    static RemoteState state;
    return state;
}

// The kept active values of the current data folder.
std::map<std::string, std::string>& Active() {
    RemoteState& r = R();
    const std::string& folder = DataFolder::Path();
    if (r.activeLoadedFrom == folder) return r.active;
    // Recorded before reading, so a missing or unreadable file is not tried again on each lookup.
    // A different data folder triggers a fresh load.
    r.activeLoadedFrom = folder;
    r.active.clear();
    auto text = Files::ReadAllText(DataFolder::Join(kRemoteConfigFile));
    if (!text) return r.active;
    Json::Value kept = Json::Value::parse(*text, nullptr, false);
    if (!kept.is_object()) {
        Log::Warning("Remote config: kept values unreadable, starting without them");
        return r.active;
    }
    // Values that are not strings are skipped, and the remaining keys are still loaded.
    for (auto& [key, value] : kept.items())
        if (value.is_string()) r.active[key] = value.get<std::string>();
    return r.active;
}

void SaveActive() {
    Json::Value kept = Json::Value::object();
    for (auto& [key, value] : Active())
        kept[key] = value;
    Files::WriteAllText(DataFolder::Join(kRemoteConfigFile), kept.dump(2));
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    // The result has 19 characters for a four-digit year, which fits the buffer with its
    // terminator.
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Keeps the parameter's type in the JSON: an int64_t 3 stays an integer, a double stays a
// floating-point number.
Json::Value ToJson(const std::variant<int64_t, double, std::string>& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::get<std::string>(v);
}

}  // namespace

const char* ToString(DependencyStatus status) {
    return kStatusNames[static_cast<int>(status)];
}

// The match is exact and case-sensitive; "available" gives UnavailableOther.
DependencyStatus ParseDependencyStatus(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kStatusNames)); ++i)
        if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
    return DependencyStatus::UnavailableOther;
}

const char* ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "Pending";
}

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const auto& fb = SandboxAds::Settings().firebase;
    // Parsed now and captured by value, so a later settings change does not alter this answer.
    DependencyStatus status = ParseDependencyStatus(fb.dependencyStatus);
    SandboxAds::After(fb.dependencyLatency, [done = std::move(done), status] { done(status); });
}

void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    Json::Value event;
    event["name"] = name;
    // Starts as an object so that an event without parameters logs {} rather than null. If a name
    // repeats, the last value wins.
    Json::Value params = Json::Value::object();
    for (const Parameter& p : parameters)
        params[p.name] = ToJson(p.value);
    event["params"] = std::move(params);
    AnalyticsSink::Append(kEventsFile, event);
}

void RemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                                    std::function<void(const Task&)> done) {
    // Replaces the earlier defaults entirely instead of merging, and takes effect before done is
    // called.
    R().defaults = defaults;
    SandboxAds::After(0, [done = std::move(done)] { done(Task{true, false, false, {}}); });
}

void RemoteConfig::FetchAsync(double /*cacheExpirySeconds*/,
                              std::function<void(const Task&)> done) {
    // A copy, because the callback runs later; this fetch keeps the settings it started with. The
    // server override, in contrast, is read when the answer arrives.
    const auto fb = SandboxAds::Settings().firebase;
    SandboxAds::After(fb.fetchLatency, [done = std::move(done), fb] {
        RemoteState& r = R();
        Task task;
        // A cancelled fetch leaves the info untouched, and a faulted one changes only the status,
        // not the fetch time.
        if (fb.fetchCancelled) {
            task.cancelled = true;
        } else if (!fb.fetchError.empty()) {
            task.faulted = true;
            task.error = fb.fetchError;
            r.info.lastFetchStatus = LastFetchStatus::Failure;
        } else {
            task.completed = true;
            r.info.lastFetchTime = UtcNow();
            if (fb.fetchStatus == "Success") {
                r.info.lastFetchStatus = LastFetchStatus::Success;
                std::map<std::string, std::string> values;
                // The override wins over the sandbox's own data. With neither, the fetched set is
                // empty.
                if (r.serverOverride)
                    values["remote_data"] = *r.serverOverride;
                else if (fb.hasRemoteData)
                    values["remote_data"] = fb.remoteData;
                r.fetched = std::move(values);
            } else {
                // The task still counts as completed, but the status says Failure and any earlier
                // pending values stay.
                r.info.lastFetchStatus = LastFetchStatus::Failure;
            }
        }
        done(task);
    });
}

ConfigInfo RemoteConfig::Info() {
    return R().info;
}

void RemoteConfig::ActivateAsync(std::function<void(const Task&)> done) {
    const std::string error = SandboxAds::Settings().firebase.activateError;
    SandboxAds::After(0, [done = std::move(done), error] {
        Task task;
        if (!error.empty()) {
            task.faulted = true;
            task.error = error;
        } else {
            task.completed = true;
            // Activating without a pending fetch also completes, and the active values remain as
            // they were.
            if (R().fetched) {
                // Active() first ties the map to the current data folder, so SaveActive writes
                // these new values instead of reloading the old file over them.
                Active() = *R().fetched;
                R().fetched.reset();
                SaveActive();
            }
        }
        done(task);
    });
}

std::string RemoteConfig::GetString(const std::string& key) {
    // An activated value wins even if it is empty; an unknown key gives an empty string.
    if (auto value = ActivatedValue(key)) return *value;
    auto d = R().defaults.find(key);
    return d != R().defaults.end() ? d->second : std::string();
}

std::optional<std::string> RemoteConfig::ActivatedValue(const std::string& key) {
    auto& active = Active();
    auto it = active.find(key);
    if (it == active.end()) return std::nullopt;
    return it->second;
}

// Reaches GetString only after the next successful fetch and activation; nullopt removes the
// override.
void RemoteConfig::SetServerValue(std::optional<std::string> value) {
    R().serverOverride = std::move(value);
}

void ResetForTests() {
    // Clears memory only; the values saved in the data folder are not deleted.
    R() = RemoteState{};
    Crashlytics::ReportUncaughtExceptionsAsFatal = true;
}

}  // namespace Rz::Firebase
