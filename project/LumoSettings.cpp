/*
 * Keeps one settings object for the process, built on first access from a resource text and handed
 * out by reference, so readers and override calls share the same memory. Platform-dependent
 * lookups go through RecordOf, and an absent record reads as a default one. Overrides change the
 * instance first; OverrideSharedData then copies the result into SharedUtils and, when present,
 * the mediation service. Nothing here writes back to the asset, and access to the instance is not
 * locked.
 */
#include "project/LumoSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "interfaces/GameServices.h"
#include "interfaces/IMediationService.h"
#include "platform/engine/Log.h"
#include "platform/engine/RunState.h"
#include "platform/serialize/Resources.h"
#include "project/ProjectJson.h"
#include "project/SharedUtils.h"

namespace VornikGames::Lumo::Settings {

using Shared::Platforms;
using Shared::SharedUtils;

// The function-local static is built on the first call, so the order in which files initialise
// their globals does not matter. Returning the pointer itself by reference lets the test hooks
// empty or replace it.
std::unique_ptr<LumoSettings>& LumoSettings::Storage() {
    static std::unique_ptr<LumoSettings> instance;
    return instance;
}

LumoSettings& LumoSettings::Instance() {
    auto& s = Storage();
    if (s) return *s;
    // Defaults are installed before the asset is tried, so a missing or unreadable asset still
    // leaves an object to return, and later calls do not try the load again.
    s = std::make_unique<LumoSettings>();
    if (auto text = Rz::Resources::LoadText(kResourcePath)) {
        // Reading into a separate object keeps a failed read from leaving half-filled settings in
        // the instance.
        LumoSettings loaded;
        std::string error;
        std::vector<std::string> warnings;
        if (Shared::ProjectJson::Read(*text, loaded, &error, &warnings)) {
            // One field of the wrong kind keeps its default; the rest of the asset counts.
            for (const std::string& warning : warnings)
                Rz::Log::Warning("LumoSettings asset: " + warning);
            *s = std::move(loaded);
        } else {
            Rz::Log::Error("LumoSettings asset is not readable (" + error +
                           "); using default settings.");
        }
    }
    return *s;
}

// Destroys the instance, so references from Instance() or GetSignature() and pointers from
// GetPlacementByName() must not be held across this call.
void LumoSettings::ResetForTests() {
    Storage().reset();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&LumoSettings::ResetForTests);
}  // namespace

// A null pointer acts like ResetForTests: the next Instance() loads the asset.
void LumoSettings::SetInstanceForTests(std::unique_ptr<LumoSettings> settings) {
    Storage() = std::move(settings);
}

// Returns the slot inside `s`, not a copy, so callers can fill an absent record as well as read
// one. Null comes back only for a number outside the four platforms.
std::optional<ProjectInfo>* LumoSettings::RecordOf(LumoSettings& s, Platforms platform) {
    switch (platform) {
        case Platforms::Google:
            return &s.ProjectData_Google;
        case Platforms::Apple:
            return &s.ProjectData_Apple;
        case Platforms::Amazon:
            return &s.ProjectData_Amazon;
        case Platforms::UDP:
            return &s.ProjectData_UDP;
    }
    return nullptr;
}

ProjectInfo LumoSettings::GetProjectInfoExplicit(Platforms platform) {
    auto* record = RecordOf(Instance(), platform);
    // Two different absences are tested: no slot for this platform, then a slot that holds no
    // record.
    if (!record || !*record) return ProjectInfo();
    return **record;
}

// Version "1.2" with build code 7 gives "1.2_7". A platform without a record gives the same form
// from the default record's values.
std::string LumoSettings::GetProjectVersionAndBundle(Platforms platform) {
    ProjectInfo info = GetProjectInfoExplicit(platform);
    return info.Version + "_" + std::to_string(info.BuildCode);
}

std::string LumoSettings::GetRateUsURL() {
    auto& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
            return s.RateUs_Google;
        case Platforms::Apple:
            return s.RateUs_Apple;
        case Platforms::Amazon:
            return s.RateUs_Amazon;
        case Platforms::UDP:
            return "UPD RateUs";
    }
    return {};
}

std::optional<std::string> LumoSettings::GetMoreGamesURL() {
    auto& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
            return s.MoreGames_Google;
        case Platforms::Apple:
            return s.MoreGames_Apple;
        case Platforms::Amazon:
            return s.MoreGames_Amazon;
        case Platforms::UDP:
            return std::nullopt;
    }
    return std::nullopt;
}

const AdPlacements* LumoSettings::GetPlacementByName(Shared::PlacementNames placementName) {
    // The pointer refers into the live list, so it ends with the next OverridePlacements or reset.
    // With duplicate names the earlier entry hides the later one.
    for (auto& p : Instance().AdPlacement)
        if (p.PlacementName == placementName) return &p;
    return nullptr;
}

std::optional<std::string> LumoSettings::GetBrandLogo() {
    std::string name = ToString(GetBrand());
    // Logo files are named after the brand in lower case: VornikGames looks for vornikgames.png.
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code ec;
    // The order sets the preference: a .png wins when both files exist.
    for (const char* ext : {".png", ".jpg"}) {
        std::filesystem::path p =
            std::filesystem::path(Rz::Resources::Root()) / ("VornikGames/BrandLogo/" + name + ext);
        // The error_code overload makes a failed file check count as a missing file instead of
        // throwing.
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return std::nullopt;
}

// Four adjacent bools compile in any order, so check the argument order at each call: test ads
// come before ads.
void LumoSettings::OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                           bool enableCrosspromo, bool enableLogs) {
    auto& s = Instance();
    s.EnableTestAds = enableTestAds;
    s.EnableAdvertisements = enableAdvertismenets;
    s.EnableCrossPromo = enableCrosspromo;
    s.EnableLogs = enableLogs;
    // Must follow the assignments, since it reads the switches back from the instance.
    OverrideSharedData();
}

// Replaces the whole list rather than merging by name. No OverrideSharedData is needed, as it does
// not copy placements.
void LumoSettings::OverridePlacements(std::vector<AdPlacements> placements) {
    Instance().AdPlacement = std::move(placements);
}

void LumoSettings::OverrideSharedData() {
    auto& s = Instance();
    // Looked up with the unmapped platform, so a UDP build takes brand and category from its own
    // record even though the shared platform below becomes Google.
    ProjectInfo info = GetProjectInfo();
    SharedUtils::ProjectID = s.ProjectID;
    SharedUtils::Signature = s.UserSignature;
    Rz::Log::SetSecret("signature", s.UserSignature);
    SharedUtils::EnableLogs = s.EnableLogs;
    SharedUtils::TestAds = s.EnableTestAds;
    SharedUtils::Brand = info.Brand;
    SharedUtils::GameOrientation = s.ProjectOrientation;
    SharedUtils::Platform = s.Platform == Platforms::UDP ? Platforms::Google : s.Platform;
    SharedUtils::Category = info.Category;
    // The mediation keeps the unmapped platform: a UDP build stays UDP there.
    if (auto* mediation = Game::FindService<Game::IMediationService>()) {
        mediation->SetPlatform(s.Platform);
        mediation->SetLogs(s.EnableLogs);
        mediation->SetBrand(info.Brand);
    }
}

void LumoSettings::ResetAdvertisementsData() {
    auto& s = Instance();
    s.Icon.clear();
    s.SpotlightVideo.clear();
}

void LumoSettings::ResetAllSettings() {
    auto& s = Instance();
    // Absent records are created here too, so afterwards all four platforms have one. The
    // dereference relies on this list naming only platforms that RecordOf knows.
    for (auto p : {Platforms::Google, Platforms::Apple, Platforms::Amazon, Platforms::UDP})
        *RecordOf(s, p) =
            ProjectInfo("", Shared::Brands::VornikGames, Shared::ProjectCategory::Action, "");
    s.PublicKey.clear();
    s.AppleID.clear();
}

void LumoSettings::CopyGoogleSettingstoOthers() {
    auto& s = Instance();
    // With Google selected, source and target would be the same slot, so nothing is copied.
    // Otherwise only the selected platform's record is replaced, not all the others.
    if (!s.ProjectData_Google || s.Platform == Platforms::Google) return;
    const ProjectInfo& g = *s.ProjectData_Google;
    *RecordOf(s, s.Platform) = ProjectInfo(g.ProjectName, g.Brand, g.Category, g.BundleIdentifier);
}

bool LumoSettings::ValidateSignature(const std::string& signature, std::string& errorMessage) {
    if (signature.empty()) {
        errorMessage = "Please provide your user signature !";
        return false;
    }
    size_t n = Instance().UserSignature.size();
    if (n >= 35 && n <= 55) {
        errorMessage.clear();
        return true;
    }
    errorMessage = "Please provide a valid user signature !";
    return false;
}

// Returns true when the build may go on, otherwise false with the message of the first check that
// fails. Stages other than production and testing pass without checks.
std::pair<bool, std::string> LumoSettings::BuildPrechecks() {
    auto& s = Instance();
    if (s.ProjectStage != Stage::PRODUCTION && s.ProjectStage != Stage::TESTING) return {true, ""};
    const bool production = s.ProjectStage == Stage::PRODUCTION;
    const std::string platform = Shared::ToString(s.Platform);
    ProjectInfo info = GetProjectInfo();
    // -1 marks a project that has no id yet. This check is for production only, so a testing build
    // with id -1 still passes if its name, version and build code are filled in.
    if (production && s.ProjectID == -1)
        return {false,
                "There is no Id associated with this project. You must create this project first "
                "from Lumo Settings."};
    if (info.ProjectName.empty())
        return {false, "Project name is empty. You must enter project name for " + platform +
                           " in Lumo Settings."};
    if (info.Version.empty())
        return {false, "Project version is empty. You must enter project version for " + platform +
                           " in Lumo Settings."};
    if (info.BuildCode == 0)
        return {false, "Project build code is 0. You must enter a valid build code for " +
                           platform + " in Lumo Settings."};
    if (production && s.AppleID.empty())
        return {false,
                "Project apple id is empty. You must enter a valid apple id in Lumo Settings."};
    if (production && s.AdPlacement.empty())
        return {false,
                "There are no Ad Placements defined. Please create ad placements first in Lumo "
                "Settings."};
    return {true, ""};
}

}  // namespace VornikGames::Lumo::Settings
