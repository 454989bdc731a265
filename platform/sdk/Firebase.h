#pragma once
// Stand-in for the app-analytics and remote-configuration service: the dependency check,
// analytics events with parameters, the crash reporter's one switch, and remote configuration
// (defaults, fetch, activate, string values). Analytics events are written as the service
// would receive them to "firebase.jsonl" in the data folder (platform/sdk/AnalyticsSink.h).
//
// The remote-configuration "server" is the ad sandbox's "firebase" section (value of
// "remote_data", latency, failures), or a value set with SetServerValue (--remote-data FILE).
// Activated values are kept in "remote_config.json" in the data folder, so the next start
// reads the last fetched values before it fetches again, as the real client does. Every
// continuation runs on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Rz::Firebase {

inline constexpr const char* kEventsFile = "firebase.jsonl";
inline constexpr const char* kRemoteConfigFile = "remote_config.json";

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* ToString(DependencyStatus status);
// "Available", "UnavailableMissing", ...; an unknown name is UnavailableOther.
DependencyStatus ParseDependencyStatus(const std::string& name);

// Checks (and would repair) the service's native dependencies; answers on the main thread.
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

// --- Analytics ---
struct Parameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};
inline constexpr const char* EventLevelStart = "level_start";
inline constexpr const char* EventLevelEnd = "level_end";
inline constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
inline constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});

// --- Crash reporting ---
struct Crashlytics {
    static inline bool ReportUncaughtExceptionsAsFatal = true;
};

// --- Remote configuration ---
struct Task {
    bool completed = false;  // ran to the end (successfully or not)
    bool faulted = false;
    bool cancelled = false;
    std::string error;
    bool IsCompletedSuccessfully() const { return completed && !faulted && !cancelled; }
};
enum class LastFetchStatus { Success, Failure, Pending };
const char* ToString(LastFetchStatus status);
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    std::string lastFetchTime;  // UTC, "2026-01-31 12:00:00"; empty before any fetch
};

class RemoteConfig {
  public:
    static void SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                                 std::function<void(const Task&)> done);
    // Asks the server; `cacheExpirySeconds` 0 always asks.
    static void FetchAsync(double cacheExpirySeconds, std::function<void(const Task&)> done);
    static ConfigInfo Info();
    // Makes the fetched values the active ones (and keeps them for the next start).
    static void ActivateAsync(std::function<void(const Task&)> done);
    // The active value of `key`, else its default, else "".
    static std::string GetString(const std::string& key);
    // The value kept from an earlier activation (this run or a previous one), if any.
    static std::optional<std::string> ActivatedValue(const std::string& key);

    // The server's value of "remote_data" (overrides the sandbox); nullopt: back to the
    // sandbox's.
    static void SetServerValue(std::optional<std::string> value);
};

// Forgets defaults, fetched values and the server override, and re-reads the kept active
// values from the data folder (tests; also after the data folder changed).
void ResetForTests();

}  // namespace Rz::Firebase
