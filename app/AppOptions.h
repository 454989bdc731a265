#pragma once
// The command line of `rerizor`.

#include <cstdint>
#include <optional>
#include <string>

namespace Rerizor {

struct AppOptions {
    bool headless = false;
    std::string dataDir;           // empty: the default data folder
    std::optional<uint64_t> seed;  // random seed for a repeatable run
    std::string scene = "SplashScreen";
    int frames = 0;      // 0: no frame limit
    double seconds = 0;  // 0: no time limit
    std::string logLevel = "info";
    std::string server;      // project-configuration server base address
    std::string screenshot;  // PNG written after the run
    std::string mode;        // start straight into a mode: rampage, chaser, level, survival
    bool autoplay = false;
    std::string autoplayPilot = "bot";  // --autoplay [bot|random|idle]: who plays
    std::string adSandbox;              // ad sandbox settings file
    std::string assets;                 // asset folder (scenes/ and Resources/)

    // File whose text the remote configuration serves as "remote_data".
    std::string remoteData;
    bool notifications = false;  // list the scheduled local notifications and stop
    std::string show;            // open a panel for a picture: store, settings, rating, ...
    std::string windowSize = "1280x720";  // WIDTHxHEIGHT of the window
    bool frameStats = false;              // print frame timings at the end
    bool inspector = false;               // open the mediation inspector at start
    bool mediationReport = false;         // print the mediation's state as one line at the end
    int adPilot = 0;                      // the ad bot plays this many level ends (0: off)
    int faultRun = 0;  // the whole-game bot plays this many levels, the mediation watched (0: off)
};

// Parses argv. Returns the exit code to stop with (0 after --help, 2 for bad input), or nothing
// to go on.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace Rerizor
