/*
 * Binds each command-line option to a field of the caller's AppOptions, lets the library parse and
 * check the values, then settles the fields that depend on more than one option. The caller's
 * record must already hold its defaults, since an absent option leaves its field alone. Failures
 * end in an exit code and a message on the error stream, not in an exception.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace Rerizor {

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Rerizor: steer a tornado, or drive a car near one."};
    app.add_flag("--headless", o.headless, "Run without a window, on a virtual clock");
    app.add_option("--data-dir", o.dataDir, "Folder for the save file and preferences");
    app.add_option("--seed", o.seed, "Random seed, for a repeatable run");
    // The default shown in the help is taken from the field at this moment, so the field must be
    // set before the option is added.
    app.add_option("--scene", o.scene, "Scene to start in")->capture_default_str();
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::Range(0, 100000000));
    app.add_option("--seconds", o.seconds, "Stop after S seconds of play")
        ->check(CLI::Range(0.0, 1e7));
    app.add_option("--log-level", o.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}))
        ->capture_default_str();
    app.add_option("--server", o.server, "Project-configuration server address (http://host:port)");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
    auto* mode = app.add_option("--mode", o.mode, "Start straight into a mode")
                     ->check(CLI::IsMember({"rampage", "chaser", "level", "survival"}));
    auto* autoplay =
        app.add_option("--autoplay", o.autoplayPilot,
                       "Let the bot play (bot), seeded random input (random) or nobody (idle)")
            ->expected(0, 1)
            ->check(CLI::IsMember({"bot", "random", "idle"}));
    app.add_option("--ad-sandbox", o.adSandbox, "Ad sandbox settings file");
    // The path is checked while parsing, so a missing file stops the program with code 2 before
    // anything starts.
    app.add_option("--remote-data", o.remoteData,
                   "File whose text the remote configuration serves as \"remote_data\"")
        ->check(CLI::ExistingFile);
    app.add_option("--assets", o.assets, "Asset folder (holds scenes/ and Resources/)");
    app.add_option("--show", o.show, "Open a screen's panel for a picture (with --screenshot)")
        ->check(CLI::IsMember(
            {"splash", "menu", "store", "settings", "rating", "toast", "no-internet"}));
    app.add_option("--window", o.windowSize, "Window size, WIDTHxHEIGHT (720x1280: a tall phone)")
        ->check([](const std::string& v) {
            // A validator returns an empty text to accept and a message to refuse. "720x1280"
            // reads as 720, "x" and 1280 and passes; "300x1280" is refused because both sides must
            // lie between 320 and 4096.
            int w = 0, h = 0;
            char x = 0;
            return std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w >= 320 &&
                           h >= 320 && w <= 4096 && h <= 4096
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT, e.g. 720x1280");
        })
        ->capture_default_str();
    app.add_flag("--notifications", o.notifications,
                 "List the local notifications scheduled in the data folder, then stop");
    app.add_flag("--frame-stats", o.frameStats,
                 "Print frame timings at the end (median, 99th percentile, slowest 1 %, max)");
    app.add_flag("--inspector", o.inspector, "Open the mediation inspector (F9 toggles it)");
    app.add_flag("--mediation-report", o.mediationReport,
                 "Print the mediation's state as one JSON line at the end of the run");
    app.add_option("--ad-pilot", o.adPilot, "The ad bot plays N level ends, then the run ends")
        ->check(CLI::Range(0, 10000));
    // Cannot be combined with --mode, because the run picks its own levels.
    app.add_option("--fault-run", o.faultRun,
                   "The whole-game bot plays N levels while the mediation is watched, then the "
                   "run ends")
        ->check(CLI::Range(0, 10000))
        ->excludes(mode);
    try {
        app.parse(argc, argv);
        // Worked out after parsing because either option turns the bot on: "--fault-run 5" alone
        // gives autoplay with the default pilot.
        o.autoplay = autoplay->count() > 0 || o.faultRun > 0;
        // --autoplay may come without a value, and an empty pilot name then means the bot.
        if (o.autoplayPilot.empty()) o.autoplayPilot = "bot";
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so it has to be caught first; otherwise --help would
        // print an error and return 2.
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "rerizor: " << e.what() << "\nRun with --help for the options.\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace Rerizor
