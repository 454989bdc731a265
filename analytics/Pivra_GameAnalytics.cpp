#include "analytics/Pivra_GameAnalytics.h"

#include "analytics/PivraAnalyticsText.h"
#include "mediation/PivraLog.h"
#include "mediation/PivraSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/services/Prefs.h"

namespace GA = Rz::GameAnalyticsSdk;
using VornikGames::Shared::Platforms;

namespace {

const std::optional<PivraSettings::GameAnalyticsIDs>& KeysOfPlatform() {
    PivraSettings& s = PivraSettings::Instance();
    switch (PivraSettings::GetPlatform()) {
        case Platforms::Apple:
            return s.GameAnalyticsIDs_Apple;
        case Platforms::Amazon:
            return s.GameAnalyticsIDs_Amazon;
        default:
            return s.GameAnalyticsIDs_Google;
    }
}

}  // namespace

void Pivra_GameAnalytics::Initialize() {
    PivraLog::Info("Initializing GameAnalytics");
    Rz::GameObject& sdk = Rz::GameObject::Create("GameAnalytics");
    sdk.GetTransform().SetParent(&GetTransform());
    const auto& keys = KeysOfPlatform();
    GA::Initialize(keys ? keys->GameKey : std::string(), keys ? keys->SecretKey : std::string());
    if (!Rz::Prefs::HasKey("first_open")) {
        Rz::Prefs::SetInt("first_open", 1);
        Rz::Prefs::Save();
        GenericDesignEvent("first_open");
    }
    GenericDesignEvent("app_start");
}

void Pivra_GameAnalytics::GenericDesignEvent(const std::string& eventName) {
    GA::NewDesignEvent(eventName);
    PivraLog::Info("GameAnalytics: Design Event -> Event Name : " + eventName);
}

void Pivra_GameAnalytics::GenericProgressionStart(const std::string& eventName) {
    GA::NewDesignEvent(eventName);
    PivraLog::Info("GameAnalytics: Progression Start Event -> Event Name : " + eventName);
}

void Pivra_GameAnalytics::GenericProgressionComplete(const std::string& eventName) {
    GA::NewDesignEvent(eventName);
    PivraLog::Info("GameAnalytics: Progression Complete Event -> Event Name : " + eventName);
}

void Pivra_GameAnalytics::GenericProgressionFail(const std::string& eventName) {
    GA::NewDesignEvent(eventName);
    PivraLog::Info("GameAnalytics: Progression Fail Event -> Event Name : " + eventName);
}

void Pivra_GameAnalytics::IndexedProgression(int status, const std::string& EventName, int Index) {
    if (status == 0)
        GA::NewProgressionEvent(GA::ProgressionStatus::Start, EventName, Index);
    else
        GA::NewProgressionEvent(
            status == 1 ? GA::ProgressionStatus::Complete : GA::ProgressionStatus::Fail, EventName,
            std::to_string(Index));
    PivraLog::Info("GameAnalytics: Progression Event -> Event Name : " + EventName +
                   " | Value : " + std::to_string(Index));
}

void Pivra_GameAnalytics::ProgressionStart(const std::string& EventName, int Index) {
    IndexedProgression(0, EventName, Index);
}
void Pivra_GameAnalytics::ProgressionComplete(const std::string& EventName, int Index) {
    IndexedProgression(1, EventName, Index);
}
void Pivra_GameAnalytics::ProgressionFail(const std::string& EventName, int Index) {
    IndexedProgression(2, EventName, Index);
}

void Pivra_GameAnalytics::Resource(bool gained, const std::string& Currency, float Amount,
                                   const std::string& ResourceType, const std::string& ItemId) {
    GA::NewResourceEvent(gained ? GA::ResourceFlow::Source : GA::ResourceFlow::Sink, Currency,
                         Amount, ResourceType, ItemId);
    PivraLog::Info("GameAnalytics: Resource Event -> Currency : " + Currency +
                   " | Amount : " + PivraAnalyticsText::Number(Amount) +
                   " | Resource Type : " + ResourceType + " | Item Id : " + ItemId);
}

void Pivra_GameAnalytics::ResourceAddedEvent(const std::string& Currency, float Amount,
                                             const std::string& ResourceType,
                                             const std::string& ItemId) {
    Resource(true, Currency, Amount, ResourceType, ItemId);
}
void Pivra_GameAnalytics::ResourceSpentEvent(const std::string& Currency, float Amount,
                                             const std::string& ResourceType,
                                             const std::string& ItemId) {
    Resource(false, Currency, Amount, ResourceType, ItemId);
}

void Pivra_GameAnalytics::AdEvent(PivraAdEvents::Format format, const std::string& eventType,
                                  const std::string& placement) {
    for (const std::string& name : PivraAdEvents::EventNames(format, eventType, placement))
        GA::NewDesignEvent(name);
    const auto& names = PivraAdEvents::Names(format);
    const char* action = eventType == "show"   ? "Show"
                         : eventType == "fail" ? "FailedShow"
                                               : "Loaded";
    PivraLog::Info(std::string("GameAnalytics: Ad ") + action +
                   " Event -> Ad Network : " + names.gameAnalyticsNetwork +
                   " | Ad Type : " + names.gameAnalyticsType + " | Ad Placement : " + placement);
}

void Pivra_GameAnalytics::VornikAdDisplayed(const std::string& AppName) {
    GA::NewAdEvent(GA::AdAction::Show, GA::AdType::Video, "VornikAd", AppName);
    PivraLog::Info("GameAnalytics: VornikAds Event -> App Name : " + AppName);
}

void Pivra_GameAnalytics::VornikAdClicked(const std::string& AppName) {
    GA::NewAdEvent(GA::AdAction::Clicked, GA::AdType::Video, "VornikAd", AppName);
    PivraLog::Info("GameAnalytics: VornikAds Event -> App Name : " + AppName);
}
