// rerizor-config-server: serves a project record and collects reviews on the local machine, so
// the game can be pointed at it as its configuration server during development.
//
//   rerizor-config-server --port 8080 --record assets/server/project.json --signature S
//
// The signature can also come from the environment (RERIZOR_CONFIG_SIGNATURE), which keeps it
// out of the process list.

#include <signal.h>

#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/engine/Log.h"
#include "tools/config_server/ConfigServer.h"

// Turns command-line options into settings for one ConfigServer, runs it until SIGINT or SIGTERM,
// then stops it. Values settle in order: parsed options first, then the sandbox file's region over
// --region, then the environment for a signature still empty. The test mode is set before Start,
// so it already holds for the first request. The exit code is 0 after a stop signal, 1 when the
// port can't be bound and 2 when the sandbox file isn't JSON; CLI11 picks the code for bad
// options.
int main(int argc, char** argv) {
    CLI::App app{"Local project-configuration server"};
    int port = 8080;
    Rz::ConfigServerSettings settings;
    std::string logLevel = "info";
    int statusCode = 0, slowMs = 0;
    bool garbage = false;
    app.add_option("--port", port, "Port to listen on (0: any free port)");
    app.add_option("--record", settings.recordFile, "Project record JSON file")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--signature", settings.signature, "Value the signature header must carry");
    app.add_option("--host", settings.host, "Address to bind to")->capture_default_str();
    app.add_option("--reviews", settings.reviewsFile, "File the reviews are appended to");
    app.add_option("--videos", settings.videosFolder,
                   "Folder of cross-promotion videos served under /vornikads/videos/");
    app.add_option("--status", statusCode, "Test mode: answer every request with this status");
    app.add_flag("--garbage", garbage, "Test mode: answer with a body that is not JSON");
    app.add_option("--slow", slowMs, "Test mode: answer only after this many milliseconds");
    app.add_option("--log", logLevel, "Log level: debug, info, warning, error, off");
    std::string sandboxFile;
    app.add_option("--ad-sandbox", sandboxFile,
                   "Ad sandbox settings: /getconfig/pubvendors answers their consent region")
        ->check(CLI::ExistingFile);
    app.add_option("--region", settings.region,
                   "Consent region when no sandbox file says: gdpr, outside, ccpa")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    if (!sandboxFile.empty()) {
        std::ifstream in(sandboxFile);
        // With exceptions off, a syntax error comes back as a discarded value, which has to be
        // tested before any lookup.
        auto sandbox = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        if (sandbox.is_discarded()) {
            std::fprintf(stderr, "%s: not valid JSON\n", sandboxFile.c_str());
            return 2;
        }
        // A file without a "consent" object or a string "region" is accepted and leaves the
        // --region value in place.
        auto consent = sandbox.find("consent");
        if (consent != sandbox.end() && consent->is_object()) {
            auto region = consent->find("region");
            if (region != consent->end() && region->is_string())
                settings.region = region->get<std::string>();
        }
    }

    Rz::LogLevel level;
    // `level` is uninitialised until ParseLevel succeeds, so an unknown name leaves the console
    // level as it was.
    if (Rz::Log::ParseLevel(logLevel, level)) Rz::Log::SetConsoleLevel(level);
    if (settings.signature.empty())
        if (const char* env = std::getenv("RERIZOR_CONFIG_SIGNATURE")) settings.signature = env;
    if (settings.host != "127.0.0.1" && settings.host != "localhost" && settings.host != "::1")
        Rz::Log::Warning("Config server: listening beyond this machine on " + settings.host);

    // Block the stop signals before any thread starts, then wait for one here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit this mask, so neither signal can end the process by its default action
    // before Stop runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Rz::ConfigServer server(settings);
    // One mode wins: --status 503 --garbage --slow 100 gives Status with 503. Zero or negative
    // numbers count as not given.
    if (statusCode > 0)
        server.SetMode(Rz::ConfigServerMode::Status, statusCode);
    else if (garbage)
        server.SetMode(Rz::ConfigServerMode::Garbage);
    else if (slowMs > 0)
        server.SetMode(Rz::ConfigServerMode::Slow, 500, slowMs);
    int bound = server.Start(port);
    if (bound < 0) return 1;
    std::printf("Listening on %s\n", server.BaseURL().c_str());
    // Piped stdout is block-buffered, so without the flush a parent process would not see the
    // address while sigwait blocks.
    std::fflush(stdout);

    int signal = 0;
    // A signal that arrived during startup is still pending and makes this return at once.
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
