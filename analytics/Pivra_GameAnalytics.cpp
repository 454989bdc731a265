/*
 * Sends analytics events to the GameAnalytics SDK. Initialize picks the keys for the current
 * platform, starts the SDK and only then sends the opening events, through the same
 * GenericDesignEvent that the mediation uses. All other sends are free functions in the
 * kGameAnalytics table, which the base class calls and which also selects the words of the ad log
 * lines.
 */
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

// Platforms other than Apple and Amazon share the Google keys. The result refers to a field of the
// settings instance and may hold no value, which the caller has to check.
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
    // With no keys set for the platform the SDK is still started, with two empty strings.
    GA::Initialize(keys ? keys->GameKey : std::string(), keys ? keys->SecretKey : std::string());
    // Only the key's presence is tested, so the stored 1 is just a marker. The first start sends
    // "first_open" and then "app_start"; later starts send "app_start" alone, as long as the
    // preferences are kept.
    if (!Rz::Prefs::HasKey("first_open")) {
        Rz::Prefs::SetInt("first_open", 1);
        Rz::Prefs::Save();
        GenericDesignEvent("first_open");
    }
    GenericDesignEvent("app_start");
}

namespace {

void IndexedProgression(PivraServiceAdapter::Progression status, const std::string& EventName,
                        int Index) {
    using Progression = PivraServiceAdapter::Progression;
    // Start passes the index as a number, the other two as text, so different overloads are
    // called: completing "world" with index 3 passes "world" and "3".
    if (status == Progression::Start)
        GA::NewProgressionEvent(GA::ProgressionStatus::Start, EventName, Index);
    else
        GA::NewProgressionEvent(status == Progression::Complete ? GA::ProgressionStatus::Complete
                                                                : GA::ProgressionStatus::Fail,
                                EventName, std::to_string(Index));
}

// The direction is carried by the flow, Source for a gain and Sink for a spend; the amount is
// passed unchanged and the log line reads the same for both.
void Resource(bool gained, const std::string& Currency, float Amount,
              const std::string& ResourceType, const std::string& ItemId) {
    GA::NewResourceEvent(gained ? GA::ResourceFlow::Source : GA::ResourceFlow::Sink, Currency,
                         Amount, ResourceType, ItemId);
    PivraLog::Info("GameAnalytics: Resource Event -> Currency : " + Currency +
                   " | Amount : " + PivraAnalyticsText::Number(Amount) +
                   " | Resource Type : " + ResourceType + " | Item Id : " + ItemId);
}

void CrossPromo(bool clicked, const std::string& AppName) {
    GA::NewAdEvent(clicked ? GA::AdAction::Clicked : GA::AdAction::Show, GA::AdType::Video,
                   "VornikAd", AppName);
    PivraLog::Info("GameAnalytics: VornikAds Event -> App Name : " + AppName);
}

// Used only for the log line; the names sent keep the event type as given. Types other than "show"
// and "fail" read "Loaded".
std::string AdAction(const std::string& eventType) {
    return eventType == "show" ? "Show" : eventType == "fail" ? "FailedShow" : "Loaded";
}

constexpr PivraServiceAdapter::Service kGameAnalytics = {
    .name = "GameAnalytics",
    .sendNamed = [](const std::string& name) { GA::NewDesignEvent(name); },
    .sendProgression = IndexedProgression,
    .resource = Resource,
    .crossPromo = CrossPromo,
    .adAction = AdAction,
    .adNetwork = &PivraAdEvents::FormatNames::gameAnalyticsNetwork,
    .adType = &PivraAdEvents::FormatNames::gameAnalyticsType,
};

}  // namespace

// The table has static storage, so the reference kept by the base stays valid for the adapter's
// whole life.
Pivra_GameAnalytics::Pivra_GameAnalytics() : PivraServiceAdapter(kGameAnalytics) {}
