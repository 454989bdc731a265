#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace Rerizor {

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Rerizor: steer a tornado, or drive a car near one."};
    app.add_flag("--headless", o.headless, "Run without a window, on a virtual clock");
    app.add_option("--data-dir", o.dataDir, "Folder for the save file and preferences");
    app.add_option("--seed", o.seed, "Random seed, for a repeatable run");
    app.add_option("--scene", o.scene, "Scene to start in")->capture_default_str();
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::Range(0, 100000000));
    app.add_option("--seconds", o.seconds, "Stop after S seconds of play")
        ->check(CLI::Range(0.0, 1e7));
    app.add_option("--log-level", o.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}))
        ->capture_default_str();
    app.add_option("--server", o.server, "Project-configuration server address (http://host:port)");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
    app.add_option("--mode", o.mode, "Start straight into a mode")
        ->check(CLI::IsMember({"rampage", "chaser", "level", "survival"}));
    auto* autoplay =
        app.add_option("--autoplay", o.autoplayPilot,
                       "Let the bot play (bot), seeded random input (random) or nobody (idle)")
            ->expected(0, 1)
            ->check(CLI::IsMember({"bot", "random", "idle"}));
    app.add_option("--ad-sandbox", o.adSandbox, "Ad sandbox settings file");
    app.add_option("--remote-data", o.remoteData,
                   "File whose text the remote configuration serves as \"remote_data\"")
        ->check(CLI::ExistingFile);
    app.add_option("--assets", o.assets, "Asset folder (holds scenes/ and Resources/)");
    app.add_flag("--frame-stats", o.frameStats,
                 "Print frame timings at the end (median, 99th percentile, slowest 1 %, max)");
    try {
        app.parse(argc, argv);
        o.autoplay = autoplay->count() > 0;
        if (o.autoplayPilot.empty()) o.autoplayPilot = "bot";
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "rerizor: " << e.what() << "\nRun with --help for the options.\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace Rerizor
