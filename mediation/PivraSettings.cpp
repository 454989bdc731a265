/*
 * Keeps one process-wide settings object, filled from a JSON asset on first use and then
 * overwritten in memory by server ad configuration and build parameters. The static getters and
 * setters all go through Instance(), so whichever runs first triggers the load. Server data enters
 * through SetMediationDataFromServer, which stores it by platform, then SetMediationIDs copies
 * keys into the asset fields and the GameAnalytics settings, and the last three setters apply
 * priority, banner and timer values. Those three read only the config of the current Platform, so
 * the platform has to be set before server data arrives; changing it later does not reapply them.
 */
#include "mediation/PivraSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "mediation/NetworkPriority.h"
#include "platform/engine/Log.h"
#include "platform/engine/RunState.h"
#include "platform/sdk/GameAnalyticsSettings.h"
#include "platform/serialize/Json.h"
#include "platform/serialize/Resources.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Shared::AdConfig;
using VornikGames::Shared::AdIds;
using VornikGames::Shared::SharedUtils;

namespace {

// The function-local static is built on first call, so code running during static initialisation
// can use it too. A null pointer means "not loaded yet".
std::unique_ptr<PivraSettings>& Storage() {
    static std::unique_ptr<PivraSettings> settings;
    return settings;
}

// The asset file's layout: optional records are plain records there, absent when empty.
struct SettingsFile {
    // Bound to the caller's object, so plain fields are written straight into the settings while
    // the text is being read.
    PivraSettings& s;
    // These records and the list below are staging copies. FromJson moves them into the optional
    // fields and the typed list only after the whole read succeeds.
    PivraSettings::AdMobIDs admobGoogle, admobAmazon, admobApple;
    PivraSettings::GameAnalyticsIDs gaGoogle, gaAmazon, gaApple;
    std::vector<int32_t> priority;

    template <class V>
    void Fields(V& v) {
        // The strings are the keys of the asset file, so renaming one disconnects existing assets
        // from the field. The server's records and configs are not listed because they are not
        // part of the asset.
        v("enablePlugin", s.enablePlugin);
        v("UserSignature", s.UserSignature);
        v("BundleIdentifier", s.BundleIdentifier);
        v("Brand", s.Brand);
        v("Platform", s.Platform);
        v("AdDelay", s.AdDelay);
        v("TimerValue", s.TimerValue);
        v("MEDKEY_Google", s.MEDKEY_Google);
        v("MEDKEY_Amazon", s.MEDKEY_Amazon);
        v("MEDKEY_Apple", s.MEDKEY_Apple);
        v("AdmobIDs_Google", admobGoogle);
        v("AdmobIDs_Amazon", admobAmazon);
        v("AdmobIDs_Apple", admobApple);
        v("FacebookAppId", s.FacebookAppId);
        v("GameAnalyticsIDs_Google", gaGoogle);
        v("GameAnalyticsIDs_Amazon", gaAmazon);
        v("GameAnalyticsIDs_Apple", gaApple);
        v("NetworkPriority", priority);
        v("remoteConfig", s.remoteConfig);
        v("BannerSize", s.BannerSize);
        v("BannerPosition", s.BannerPosition);
        v("MRECPosition", s.MRECPosition);
        v("ChildDirected", s.ChildDirected);
        v("Logs", s.Logs);
        v("Validation", s.Validation);
        v("TestMode", s.TestMode);
        v("TestSuite", s.TestSuite);
    }
};

std::string Trim(const std::string& text) {
    const char* ws = " \t\r\n\v\f";
    auto begin = text.find_first_not_of(ws);
    // Text of whitespace alone gives an empty string. Without this check substr would be called
    // with npos and throw.
    if (begin == std::string::npos) return {};
    auto end = text.find_last_not_of(ws);
    // Both ends are inclusive, hence the + 1: for " ab " begin is 1 and end is 2, so two
    // characters are kept.
    return text.substr(begin, end - begin + 1);
}

// Treats an absent string and an empty one alike, so server fields left blank do not overwrite
// stored values.
bool PresentNotEmpty(const std::optional<std::string>& text) {
    return text && !text->empty();
}

Rz::Color HighlightColor() {
    // Hue 0.3, saturation 0.8, value 0.8.
    const float h = 0.3f * 6.f, s = 0.8f, v = 0.8f;
    // The hue circle has six sectors; i picks the sector and f is the position inside it. Here h
    // is 1.8, so i is 1 and f is 0.8.
    const int i = static_cast<int>(std::floor(h));
    const float f = h - static_cast<float>(i);
    // With these inputs p is 0.16, q is 0.288 and t is 0.672. Sector 1 returns {q, v, p}, which is
    // the green (0.288, 0.8, 0.16).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

}  // namespace

// The outcome is cached even when loading fails, so the error is logged once and later calls get
// the default object without another attempt. The error path must not call Instance() itself,
// because the object is stored only at the end.
PivraSettings& PivraSettings::Instance() {
    auto& s = Storage();
    if (!s) {
        auto loaded = std::make_unique<PivraSettings>();
        auto text = Rz::Resources::LoadText(kResourcePath);
        std::string error;
        if (!text) {
            ShowError(
                "Pivra: PivraSettings asset file does not exist. Please setup PivraSettings "
                "properly !");
        } else if (!FromJson(*text, *loaded, &error)) {
            ShowError(
                "Pivra: PivraSettings asset file does not exist. Please setup PivraSettings "
                "properly ! (" +
                error + ")");
            // A failed read may already have changed some fields through the reference in
            // SettingsFile, so the half-filled object is replaced by a fresh default one.
            loaded = std::make_unique<PivraSettings>();
        }
        s = std::move(loaded);
    }
    return *s;
}

// Destroys the previous object, so references obtained from Instance() earlier become invalid.
// Passing null makes the next Instance() load the asset again.
void PivraSettings::SetInstance(std::unique_ptr<PivraSettings> settings) {
    Storage() = std::move(settings);
}

void PivraSettings::ResetForTests() {
    Storage().reset();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&PivraSettings::ResetForTests);
}  // namespace

bool PivraSettings::FromJson(const std::string& text, PivraSettings& out, std::string* error) {
    // Aggregate initialisation follows member order: the settings reference, six empty records,
    // then the list. A new member in SettingsFile needs a matching entry here.
    SettingsFile file{out, {}, {}, {}, {}, {}, {}, {}};
    // The list is rebuilt from file.priority after the read, so it starts from the values the
    // object already holds.
    for (auto n : out.NetworkPriority)
        file.priority.push_back(static_cast<int32_t>(n));
    // On failure the optional records and the priority list of out stay as they were, but plain
    // fields may have changed, so callers should discard the object.
    if (!Rz::Json::Read(text, file, error)) return false;
    auto adopt = [](const AdMobIDs& ids, std::optional<AdMobIDs>& into) {
        // The AppID alone decides: ad units stored beside an empty AppID are dropped with the
        // record.
        if (ids.AppID.empty())
            into.reset();
        else
            into = ids;
    };
    adopt(file.admobGoogle, out.AdmobIDs_Google);
    adopt(file.admobAmazon, out.AdmobIDs_Amazon);
    adopt(file.admobApple, out.AdmobIDs_Apple);
    auto adoptGa = [](const GameAnalyticsIDs& ids, std::optional<GameAnalyticsIDs>& into) {
        // Unlike AdMob, one filled half is enough to keep the pair; it is dropped only when both
        // are empty.
        if (ids.GameKey.empty() && ids.SecretKey.empty())
            into.reset();
        else
            into = ids;
    };
    adoptGa(file.gaGoogle, out.GameAnalyticsIDs_Google);
    adoptGa(file.gaAmazon, out.GameAnalyticsIDs_Amazon);
    adoptGa(file.gaApple, out.GameAnalyticsIDs_Apple);
    out.NetworkPriority.clear();
    // Numbers are cast without a range check, so the list can hold values that name no member;
    // NetworkName prints those as numbers.
    for (auto n : file.priority)
        out.NetworkPriority.push_back(static_cast<Networks>(n));
    return true;
}

void PivraSettings::ShowError(const std::string& message) {
    Rz::Log::Error("<b><color=#65BF89FF>Pivra:</color></b> " + message);
}

void PivraSettings::ShowWarning(const std::string& message) {
    Rz::Log::Warning("<b><color=#65BF89FF>Pivra:</color></b> " + message);
}

void PivraSettings::SetMediationDataFromServer(const std::vector<AdConfig>& adConfigs) {
    PivraSettings& s = Instance();
    // All three configs are cleared first, so a platform missing from the new list does not keep
    // settings from an earlier call.
    s.config_Google = AdConfig{};
    s.config_Apple = AdConfig{};
    s.config_Amazon = AdConfig{};
    // Platform names are matched exactly, including case, and entries with other names are
    // ignored. If a platform appears twice, the last entry wins.
    for (const AdConfig& entry : adConfigs) {
        if (entry.Platform == "Google") {
            s.config_Google = entry;
            s.Google_IDs = entry.AdIds;
        } else if (entry.Platform == "Apple") {
            s.config_Apple = entry;
            s.Apple_IDs = entry.AdIds;
        } else if (entry.Platform == "Amazon") {
            s.config_Amazon = entry;
            s.Amazon_IDs = entry.AdIds;
        }
    }
    SetMediationIDs();
}

void PivraSettings::SetMediationIDs() {
    PivraSettings& s = Instance();
    auto& ga = Rz::GameAnalyticsSettings::Instance();
    // The entries are rebuilt in a fixed order because gaEntry below addresses them by index: 0 is
    // Google, 1 is Apple and 2 is Amazon. The two Android entries are told apart only by position,
    // so reordering these calls would send keys to the wrong store.
    ga.RemoveAllPlatforms();
    ga.AddPlatform(Rz::GameAnalyticsSettings::Platform::Android);
    ga.AddPlatform(Rz::GameAnalyticsSettings::Platform::iOS);
    ga.AddPlatform(Rz::GameAnalyticsSettings::Platform::Android);
    ga.useBuildNumberFromAppSettings = true;

    struct Target {
        // The members are references into the settings object, so assigning through a Target
        // changes the settings directly.
        const std::optional<AdIds>& ids;
        std::string& medKey;
        // When true, a key that is present but empty still overwrites the stored one, which clears
        // it. When false, an empty key leaves the stored one alone.
        bool keyWhenEmpty;
        std::optional<AdMobIDs>& admob;
        std::optional<GameAnalyticsIDs>& gaIds;
        size_t gaEntry;
    };
    Target targets[] = {
        {s.Google_IDs, s.MEDKEY_Google, true, s.AdmobIDs_Google, s.GameAnalyticsIDs_Google, 0},
        {s.Amazon_IDs, s.MEDKEY_Amazon, false, s.AdmobIDs_Amazon, s.GameAnalyticsIDs_Amazon, 2},
        {s.Apple_IDs, s.MEDKEY_Apple, false, s.AdmobIDs_Apple, s.GameAnalyticsIDs_Apple, 1},
    };
    for (Target& t : targets) {
        // A platform for which no identifiers have been received keeps its asset values.
        if (!t.ids) continue;
        const AdIds& ids = *t.ids;
        if (t.keyWhenEmpty ? ids.ISKey.has_value() : PresentNotEmpty(ids.ISKey))
            t.medKey = Trim(*ids.ISKey);
        if (PresentNotEmpty(ids.AdmobAppId)) {
            // The record is built anew, so an ad unit the server omits becomes empty rather than
            // keeping its asset value.
            AdMobIDs admob(Trim(*ids.AdmobAppId));
            admob.AdUnits.AppOpenId = ids.AdmobAppOpenid.value_or("");
            admob.AdUnits.BannerId = ids.AdmobBannerId.value_or("");
            admob.AdUnits.MrecId = ids.AdmobMrecid.value_or("");
            admob.AdUnits.InterstitialId = ids.AdmobInterstitialid.value_or("");
            admob.AdUnits.RewardedId = ids.AdmobRewardedid.value_or("");
            t.admob = admob;
        }
        // Either half is enough to replace the pair; the missing half is stored and passed on as
        // an empty string.
        if (PresentNotEmpty(ids.GAGameKey) || PresentNotEmpty(ids.GASecretKey)) {
            GameAnalyticsIDs pair(Trim(ids.GAGameKey.value_or("")),
                                  Trim(ids.GASecretKey.value_or("")));
            t.gaIds = pair;
            Rz::Log::SetSecret("GameAnalytics secret key", pair.SecretKey);
            ga.UpdateGameKey(t.gaEntry, pair.GameKey);
            ga.UpdateSecretKey(t.gaEntry, pair.SecretKey);
        }
    }
    SetNetworkPriority();
    SetBannerValues();
    SetTimerValue();
}

// A non-null result guarantees that ConfigData is present, which lets the callers dereference it
// unchecked. The pointer refers into the settings object, so it must not be kept across a new
// server update or a replaced instance.
const AdConfig* PivraSettings::CurrentConfig() {
    PivraSettings& s = Instance();
    const AdConfig* config = nullptr;
    switch (s.Platform) {
        case Platforms::Google:
            config = &s.config_Google;
            break;
        case Platforms::Apple:
            config = &s.config_Apple;
            break;
        case Platforms::Amazon:
            config = &s.config_Amazon;
            break;
        default:
            return nullptr;
    }
    return config->ConfigData ? config : nullptr;
}

void PivraSettings::SetNetworkPriority() {
    const AdConfig* config = CurrentConfig();
    if (!config) return;
    const std::string& text = config->ConfigData->NetworkPriority;
    // An absent or malformed list keeps the authored one: an empty list would stop every ad.
    if (text.empty()) {
        ShowError("Network priority from server is empty. Keeping the settings' network priority.");
        return;
    }
    std::vector<Networks> list;
    std::string error;
    // Parsing goes into a local list, so a failure halfway cannot damage the list in use.
    if (!NetworkPriority::Parse(text, list, error)) {
        ShowError("Network priority from server " + error +
                  ". Keeping the settings' network priority.");
        return;
    }
    Instance().NetworkPriority = std::move(list);
}

void PivraSettings::SetBannerValues() {
    const AdConfig* config = CurrentConfig();
    if (!config) return;
    PivraSettings& s = Instance();
    // Banner size and position are cast as received, without a range check; GetBannerSize maps
    // unknown sizes to the smart banner.
    s.BannerSize = static_cast<VornikGames::Pivra::BannerSizes>(config->ConfigData->BannerSize);
    s.BannerPosition =
        static_cast<VornikGames::Pivra::BannerPositions>(config->ConfigData->BannerPosition);
    // The server counts from 0; its largest number has no successor and is kept as "not set".
    const int32_t mrec = config->ConfigData->MRECPosition;
    // Adding one turns the server's 0 into TOP (1) and its 6 into CENTER (7). The guard avoids
    // signed overflow at the largest int32_t.
    s.MRECPosition = static_cast<VornikGames::Pivra::MRECPositions>(
        mrec == std::numeric_limits<int32_t>::max() ? 0 : mrec + 1);
}

void PivraSettings::SetTimerValue() {
    const AdConfig* config = CurrentConfig();
    if (!config) return;
    Instance().TimerValue = config->ConfigData->AdTimer;
}

// A placement missing from LumoSettings counts as enabled; the gap is only logged, as information.
bool PivraSettings::IsPlacementEnabled(VornikGames::Shared::PlacementNames placementName) {
    const auto* placement = LumoSettings::GetPlacementByName(placementName);
    if (placement) return placement->Use;
    SharedUtils::Log(std::string("Placement not defined for ") +
                         VornikGames::Shared::ToString(placementName) + " in LumoSettings !",
                     SharedUtils::MessageSource::Lumo, SharedUtils::MessageTypes::Info);
    return true;
}

std::string PivraSettings::GetMediationKey() {
    PivraSettings& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
        case Platforms::Amazon:
            return s.MEDKEY_Google;
        case Platforms::Apple:
            return s.MEDKEY_Apple;
        default:
            return {};
    }
}

// Returns a copy, or nullopt when the platform's record is absent, so the result stays valid if
// the settings are replaced.
std::optional<std::string> PivraSettings::GetAdmobAppId() {
    PivraSettings& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
        case Platforms::Amazon:
            return s.AdmobIDs_Google ? std::optional(s.AdmobIDs_Google->AppID) : std::nullopt;
        case Platforms::Apple:
            return s.AdmobIDs_Apple ? std::optional(s.AdmobIDs_Apple->AppID) : std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<VornikGames::Pivra::AdMobAdUnits> PivraSettings::GetAdmobAdUnits() {
    PivraSettings& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
        case Platforms::Amazon:
            return s.AdmobIDs_Google ? std::optional(s.AdmobIDs_Google->AdUnits) : std::nullopt;
        case Platforms::Apple:
            return s.AdmobIDs_Apple ? std::optional(s.AdmobIDs_Apple->AdUnits) : std::nullopt;
        default:
            return std::nullopt;
    }
}

// Zero-based position of MEDIATION: 2 when it is third in the list. The result is also 0 when it
// is not listed, so 0 does not prove that it leads.
int PivraSettings::GetMediationNetworkPriorityIndex() {
    const auto& list = Instance().NetworkPriority;
    auto it = std::find(list.begin(), list.end(), Networks::MEDIATION);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

bool PivraSettings::IsAdvertisementsEnabled() {
    return LumoSettings::IsAdvertisementsEnabled();
}

Rz::LevelPlay::BannerSize PivraSettings::GetBannerSize() {
    using VornikGames::Pivra::BannerSizes;
    switch (Instance().BannerSize) {
        case BannerSizes::LARGE:
            return Rz::LevelPlay::BannerSize::Large();
        case BannerSizes::RECTANGLE:
            return Rz::LevelPlay::BannerSize::Rectangle();
        case BannerSizes::BANNER:
            return Rz::LevelPlay::BannerSize::Banner();
        // Takes SMART as well as 0 and any unlisted number from the server, so a usable size is
        // always returned.
        default: {
            auto size = Rz::LevelPlay::BannerSize::Smart();
            size.adaptive = true;
            return size;
        }
    }
}

// A timer meant for another platform is ignored, since only one TimerValue is held.
void PivraSettings::SetAdTimer(float timer, Platforms platform) {
    if (platform == Instance().Platform) Instance().TimerValue = timer;
}

void PivraSettings::SetBuildTimeParameters(const std::string& signature,
                                           VornikGames::Shared::Brands brand, Platforms platform,
                                           const std::string& buildStage) {
    PivraSettings& s = Instance();
    s.UserSignature = signature;
    s.Brand = brand;
    s.Platform = platform;
    // Only these two stage names touch the three switches; any other stage leaves them as loaded.
    // TestSuite is not changed in either case.
    if (buildStage == "testing") {
        s.Logs = s.Validation = s.TestMode = true;
    } else if (buildStage == "production") {
        s.Logs = s.Validation = s.TestMode = false;
    }
}

Rz::Color PivraSettings::GetHighlightColorForDirectory(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing, so a missing or
    // unreadable path gets the default colour.
    return std::filesystem::is_directory(path, ec) ? HighlightColor() : Rz::Color{};
}

Rz::Color PivraSettings::GetHighlightColorForFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? HighlightColor() : Rz::Color{};
}

std::string PivraSettings::NetworkName(Networks network) {
    // ToString yields an empty string for a value that names no member, and the number is used in
    // its place.
    const char* name = VornikGames::Shared::ToString(network);
    return *name ? std::string(name) : std::to_string(static_cast<int32_t>(network));
}
