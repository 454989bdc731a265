#pragma once
// What the mediation is doing right now, for people: per network and format its state, last
// error, fill and latency of the last loads and the retry delay running; the consent state and
// what each network was told; the project switches in force; the run's show counters. The
// on-screen inspector draws it, and a headless run prints it as one JSON line at its end.

#include <string>
#include <vector>

class Pivra;

namespace MediationReport {

struct Cell {
    std::string network, format;
    std::string state;  // "idle", "loading", "loaded", "showing", "not served", "not started"
    std::string lastError;
    int loads = 0, fills = 0, timeouts = 0;
    float lastLatency = 0;  // seconds, of the newest answered load
    float meanLatency = 0;  // over the last loads
    std::string recent;     // the last loads, oldest first: F filled, - not
};

struct Snapshot {
    bool initialized = false;
    std::vector<std::string> readyNetworks, silentNetworks;
    std::vector<Cell> cells;
    struct Retry {
        std::string format;
        bool running = false;
        float delay = 0, left = 0;
        int attempt = 0, misses = 0;
    };
    std::vector<Retry> retries;
    int storedConsent = -1;  // "ConsentState", -1 when absent
    bool consent = false, consentRequired = false, formOpen = false;
    std::vector<std::pair<std::string, std::string>> told;      // "MEDIATION do_not_sell" -> "true"
    std::vector<std::pair<std::string, std::string>> switches;  // "ads" -> "on"
    bool pauseBackgroundAds = false, loaderShown = false;
    std::string showing;  // "Rewarded on ADMOB (FreeCoins)" or empty
    std::vector<std::pair<std::string, int>> totals;
};

Snapshot Take(const Pivra& pivra);
// {"mediation":{...}} on one line.
std::string Line(const Pivra& pivra);
// The same as text lines, for the inspector.
std::vector<std::string> TextLines(const Snapshot& snapshot);

}  // namespace MediationReport
