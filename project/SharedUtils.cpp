/*
 * Holds the process-wide project state and the helpers that read it: prefixed logging, store
 * links, server-message checks and sync-file lookups. Log and the Show functions pass their text
 * through Redacted on its way to the engine log, which compares it with the Signature held at that
 * moment. OpenAppURL, the log functions and CoreUrl use whatever was set last, so the state has to
 * be filled before they are called. A hook registered during static initialization puts the state
 * back to its defaults when the last engine ends.
 */
#include "project/SharedUtils.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/RunState.h"
#include "platform/serialize/Resources.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "project/ProjectJson.h"
#include "project/ProjectRecords.h"

namespace VornikGames::Shared {

namespace {

constexpr const char* kDefaultCoreUrl = "http://127.0.0.1:8080";

// Built on the first call, so static initializers in other source files can use the address in
// whatever order they run.
std::string& CoreUrlStorage() {
    static std::string url = kDefaultCoreUrl;
    return url;
}

// The signature must never reach a log line, whoever builds the message.
std::string Redacted(std::string_view message) {
    std::string out(message);
    const std::string& secret = SharedUtils::Signature;
    // An empty signature would match at every position and keep the loop below from ending, so it
    // has to leave here.
    if (secret.size() < 4) return out;
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at))
        out.replace(at, secret.size(), "[signature]");
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Writes at Info level and only while EnableLogs is on, whereas Log lets errors through even when
// it is off.
void InfoIfEnabled(std::string_view prefix, std::string_view message) {
    if (!SharedUtils::EnableLogs) return;
    std::string line(prefix);
    line += Redacted(message);
    Rz::Log::Info(line);
}

}  // namespace

void SharedUtils::Log(std::string_view message, MessageSource source, MessageTypes type) {
    // Leaves before any text is built, so silenced messages cost no copy or search.
    if (type != MessageTypes::Error && !EnableLogs) return;
    const char* prefix = "";
    switch (source) {
        case MessageSource::Lumo:
            prefix = "Lumo: ";
            break;
        case MessageSource::Pivra:
            prefix = "Pivra: ";
            break;
        case MessageSource::VORNIKADS:
            prefix = "VornikAds: ";
            break;
    }
    std::string line = prefix + Redacted(message);
    switch (type) {
        case MessageTypes::Info:
            Rz::Log::Info(line);
            break;
        case MessageTypes::Error:
            Rz::Log::Error(line);
            break;
        case MessageTypes::Warning:
            Rz::Log::Warning(line);
            break;
    }
}

void SharedUtils::ShowMessage_Lumo(std::string_view m) {
    InfoIfEnabled("Lumo: ", m);
}
void SharedUtils::ShowWarning_Lumo(std::string_view m) {
    InfoIfEnabled("Lumo: ", m);
}
void SharedUtils::ShowError_Lumo(std::string_view m) {
    InfoIfEnabled("Lumo: ", m);
}
void SharedUtils::ShowMessage_Pivra(std::string_view m) {
    InfoIfEnabled("Quenna: ", m);
}
void SharedUtils::ShowWarning_Pivra(std::string_view m) {
    InfoIfEnabled("Quenna: ", m);
}
void SharedUtils::ShowError_Pivra(std::string_view m) {
    InfoIfEnabled("Quenna: ", m);
}

// Passes false, so "failed" counts as an error here too.
bool SharedUtils::HasError_Pivra(std::string_view query) {
    return HasError_Lumo(query, false);
}

// Matches substrings in any letter case. With `ignore` true, "Sync failed" gives false, but
// "Failed: invalid key" still gives true through "invalid".
bool SharedUtils::HasError_Lumo(std::string_view query, bool ignore) {
    std::string q = Lower(query);
    if (!ignore && q.find("failed") != std::string::npos) return true;
    for (const char* word : {"sorry", "invalid", "mismatch"})
        if (q.find(word) != std::string::npos) return true;
    return false;
}

// The id is appended as given, so for Apple pass it without the "id" prefix: "123" ends the
// address as "/id123".
void SharedUtils::OpenAppURL(std::string_view appID) {
    std::string url;
    switch (Platform) {
        case Platforms::Google:
            url = "https://play.google.com/store/apps/details?id=" + std::string(appID);
            break;
        case Platforms::Apple:
            url = "itms-apps://itunes.apple.com/app/id" + std::string(appID);
            break;
        case Platforms::Amazon:
            url = "https://www.amazon.com/gp/mas/dl/android?p=" + std::string(appID);
            break;
        case Platforms::UDP:
            return;
    }
    Rz::Device::OpenURL(url);
}

std::string SharedUtils::GetSavePath() {
    return "ProjectSettings/ProjectMeta.asset";
}

// Reads and parses the file again on each call, so edits show at once. Text that fails to parse
// counts as not synced.
bool SharedUtils::IsSynced(SyncTypes syncType, std::string_view platform, bool isInterstitial) {
    auto text = Rz::Files::ReadAllText(GetSavePath());
    if (!text) return false;
    ProjectMeta meta;
    if (!ProjectJson::Read(*text, meta)) return false;
    const std::string name = ToString(syncType);
    // Generic because the two lists hold different record types that share these fields. Values
    // must match exactly, case included, although the JSON keys are matched regardless of case.
    auto matches = [&](const auto& entry) {
        return entry.SyncType == name && entry.Platform == platform;
    };
    if (isInterstitial)
        return std::any_of(meta.AdCompleted.begin(), meta.AdCompleted.end(), matches);
    return std::any_of(meta.CheckList.begin(), meta.CheckList.end(), matches);
}

// The brand word may stand anywhere in the id, in any case: "com.VGames.run" passes for
// VornikGames through "vgames". The text is empty on success and otherwise gives the reason.
std::pair<bool, std::string> SharedUtils::IsBundleIdValid(std::string_view bundleId, Brands brand) {
    if (bundleId.empty()) return {false, "Bundle Identifier is empty !"};
    std::string id = Lower(bundleId);
    auto has = [&](std::string_view word) { return id.find(word) != std::string::npos; };
    bool ok = has(Lower(ToString(brand)));
    // Two brands publish under a second, shorter word as well.
    if (!ok && brand == Brands::VornikGames) ok = has("vgames");
    if (!ok && brand == Brands::VornikInteractive) ok = has("vinteractive");
    if (ok) return {true, ""};
    return {false, "Please choose correct Brand for this project !"};
}

// Returns a reference to the live string, so a later SetCoreUrl changes what the caller sees; copy
// it to keep the old address.
const std::string& SharedUtils::CoreUrl() {
    return CoreUrlStorage();
}
void SharedUtils::SetCoreUrl(std::string url) {
    CoreUrlStorage() = std::move(url);
}

bool SharedUtils::HasControlCharacters(std::string_view text) {
    // Taking unsigned char keeps UTF-8 bytes from 0x80 up from turning negative and passing as
    // below 0x20.
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Also runs outside tests, through the engine hook below. These values repeat the initializers in
// the header, so a new or changed field must be updated in both places.
void SharedUtils::ResetForTests() {
    ProjectID = -1;
    Signature.clear();
    EnableLogs = true;
    TestAds = true;
    Brand = Brands::VornikGames;
    Platform = Platforms::Google;
    Category = ProjectCategory::Action;
    GameOrientation = Orientation::Landscape;
    CoreUrlStorage() = kDefaultCoreUrl;
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&SharedUtils::ResetForTests);
}  // namespace

// IsSynced compares these names with the SyncType text in the sync file, so renaming one stops
// existing entries from matching.
const char* ToString(SharedUtils::SyncTypes v) {
    using S = SharedUtils::SyncTypes;
    switch (v) {
        case S::Project:
            return "Project";
        case S::Icon:
            return "Icon";
        case S::Interstitial:
            return "Interstitial";
        case S::Placements:
            return "Placements";
        case S::IdFetch:
            return "IdFetch";
        case S::NetworkData:
            return "NetworkData";
        case S::Video:
            return "Video";
        case S::CPId:
            return "CPId";
        case S::InterstitialVideo:
            return "InterstitialVideo";
        case S::Spotlight:
            return "Spotlight";
    }
    return "";
}

}  // namespace VornikGames::Shared
