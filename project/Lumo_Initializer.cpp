#include "project/Lumo_Initializer.h"

#include <memory>

#include "interfaces/GameServices.h"
#include "interfaces/IMediationService.h"
#include "platform/engine/Time.h"
#include "platform/services/Device.h"
#include "platform/services/Http.h"
#include "project/LumoSettings.h"
#include "project/ProjectJson.h"
#include "project/SharedConstants.h"
#include "project/SharedUtils.h"

using VornikGames::Lumo::Settings::AdPlacements;
using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Shared::PlacementNames;
using VornikGames::Shared::SharedUtils;
using Source = SharedUtils::MessageSource;
using Type = SharedUtils::MessageTypes;

namespace {

std::string Describe(int32_t projectId, const char* platform) {
    return std::to_string(projectId) + " and platform: " + platform;
}

}  // namespace

void Lumo_Initializer::Start() {
    if (IsDuplicate()) return;
    LumoSettings::OverrideSharedData();
    StartCoroutine(GetProjectData(0));
}

// 1. wait; 2. no project id: error line, end; 3-4. GET with the "signature" header; 5. on
// success apply the record; 6. on failure log and start a new attempt in 20 s alongside;
// 7. after every finished attempt hook the app-open events and start the mediation.
Rz::Routine Lumo_Initializer::GetProjectData(float delay) {
    co_await Rz::Wait::SecondsRealtime(delay);

    const int32_t projectId = LumoSettings::GetProjectID();
    if (projectId == -1) {
        SharedUtils::Log("Project Id hasn't been assigned. Please sync this project !",
                         Source::Lumo, Type::Error);
        co_return;
    }

    const char* platform = VornikGames::Shared::ToString(LumoSettings::GetPlatform());
    const std::string& signature = LumoSettings::GetSignature();
    const std::string version = Rz::Device::AppVersion();
    const std::string& base = SharedUtils::CoreUrl();

    // A line break in a header or the address would let settings or input add headers or
    // requests of their own: such values are refused, never sent.
    const char* refused = nullptr;
    if (SharedUtils::HasControlCharacters(signature))
        refused = "the signature";
    else if (SharedUtils::HasControlCharacters(version))
        refused = "the application version";
    else if (SharedUtils::HasControlCharacters(base))
        refused = "the server address";
    if (refused) {
        SharedUtils::Log(std::string("Project request not sent: ") + refused +
                             " holds a line break or another control character.",
                         Source::Lumo, Type::Error);
        StartMediation();
        co_return;
    }

    const std::string url = base + VornikGames::Shared::SharedConstants::GET_PROJECT +
                            "?pid=" + Rz::Http::EscapeURL(std::to_string(projectId)) +
                            "&platform=" + Rz::Http::EscapeURL(platform) +
                            "&version=" + Rz::Http::EscapeURL(version);
    auto request = Rz::Http::Get(url, {{"signature", signature}}, requestOptions);
    ++requestsSent;
    lastRequestRealTime = Rz::Time::RealTime();
    // A plain pointer: `request` keeps the request alive across the wait, and an owning copy in
    // the awaited lambda is not released reliably by the compiler's coroutine code.
    Rz::HttpRequest* pending = request.get();
    co_await Rz::Wait::Until([pending] { return pending->IsDone(); });

    std::string failure;
    switch (request->Result()) {
        case Rz::HttpResult::Success: {
            std::string error;
            if (!ApplyProject(request->Text(), error)) failure = error;
            break;
        }
        case Rz::HttpResult::ConnectionError:
        case Rz::HttpResult::ProtocolError:
        case Rz::HttpResult::DataProcessingError:
            failure = request->Error().empty() ? Rz::ToString(request->Result()) : request->Error();
            break;
        default:
            break;
    }
    if (!failure.empty()) {
        SharedUtils::Log("Failed to fetch project data from server: " + failure, Source::Lumo,
                         Type::Error);
        StartCoroutine(GetProjectData(kRetryDelay));
    }
    request.reset();
    StartMediation();
}

bool Lumo_Initializer::ApplyProject(const std::string& body, std::string& error) {
    // A body that is not a project record, or has no ProjectConfig, is a data-processing
    // failure: the previous record stays and the attempt is retried.
    VornikGames::Shared::Project received;
    std::string readError;
    std::vector<std::string> warnings;
    if (!VornikGames::Shared::ProjectJson::Read(body, received, &readError, &warnings)) {
        error = "Data processing error: the answer is not a project record (" + readError + ")";
        return false;
    }
    if (!received.ProjectConfig) {
        error = "Data processing error: the answer has no ProjectConfig";
        return false;
    }
    // A field of the wrong kind keeps its default; the rest of the record is used.
    for (const std::string& warning : warnings)
        SharedUtils::Log("Project record: " + warning, Source::Lumo, Type::Warning);
    project = std::move(received);

    const int32_t projectId = LumoSettings::GetProjectID();
    const char* platform = VornikGames::Shared::ToString(LumoSettings::GetPlatform());
    SharedUtils::Log("Project record fetched from server for Project ID: " +
                         std::to_string(projectId) + " - Platform: " + platform,
                     Source::Lumo, Type::Info);

    const auto& config = *project.ProjectConfig;
    LumoSettings::OverrideProjectSettings(config.IsTestAdsEnabled, config.IsShowAdsEnabled,
                                          config.IsShowCrossPromoEnabled, config.IsLogsEnabled);

    if (project.AdPlacements && !project.AdPlacements->empty()) {
        SharedUtils::Log("Overriding Ad placements.", Source::Lumo, Type::Info);
        std::vector<AdPlacements> placements;
        placements.reserve(project.AdPlacements->size());
        for (const auto& entry : *project.AdPlacements) {
            PlacementNames name = PlacementNames::MainMenu;
            if (!VornikGames::Shared::TryParse(entry.PlacementName, name))
                name = PlacementNames::MainMenu;
            placements.emplace_back(entry.IsEnabled, name);
        }
        LumoSettings::OverridePlacements(std::move(placements));
    } else {
        SharedUtils::Log("No ad placements found for project id: " + Describe(projectId, platform),
                         Source::Lumo, Type::Error);
    }
    if (!project.AdConfigs || project.AdConfigs->empty())
        SharedUtils::Log("No ad configs found for project id: " + Describe(projectId, platform),
                         Source::Lumo, Type::Error);
    if (!project.CampaignsData || project.CampaignsData->empty())
        SharedUtils::Log("No campaigns found for project id: " + Describe(projectId, platform),
                         Source::Lumo, Type::Error);
    return true;
}

void Lumo_Initializer::StartMediation() {
    auto* mediation = Game::FindService<Game::IMediationService>();
    if (!mediation) {
        SharedUtils::Log("Mediation library not present; ads are not started.", Source::Lumo,
                         Type::Warning);
        return;
    }
    // One pair of app-open handlers per initializer: retries must not add more each time.
    if (!appOpenHooked_) {
        appOpenHooked_ = true;
        Rz::Ref<Lumo_Initializer> self(this);
        auto raise = [self] {
            if (auto* me = self.Get()) me->OnInitComplete.Invoke();
        };
        mediation->SubscribeAppOpenLoadFailed(raise);
        mediation->SubscribeAppOpenClosed(raise);
    }
    mediation->Initialize(project.AdConfigs, project.CampaignsData);
}
