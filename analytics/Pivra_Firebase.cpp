/*
 * Sends analytics events to Firebase and loads the remote configuration from it. The sends are
 * free functions gathered in the kFirebase table, which the base class calls. Initialize starts a
 * chain of asynchronous steps: dependency check, setting defaults, fetch, activation, and handing
 * the text to the Pivra_RemoteConfig holder. Each step starts the next from its callback, a failed
 * check, fetch or activation ends the chain, and callbacks do nothing once the adapter is gone.
 */
#include "analytics/Pivra_Firebase.h"

#include "analytics/PivraAnalyticsText.h"
#include "analytics/Pivra_RemoteConfig.h"
#include "mediation/PivraLog.h"
#include "mediation/PivraSettings.h"
#include "platform/engine/Log.h"

namespace FB = Rz::Firebase;

void Pivra_Firebase::Initialize() {
    // Sent before the dependency check starts, so it does not depend on the outcome.
    GenericDesignEvent("app_start");
    PivraLog::Info("Initializing Firebase");
    Rz::Ref<Pivra_Firebase> self(this);
    FB::CheckAndFixDependenciesAsync([self](FB::DependencyStatus status) {
        Pivra_Firebase* fb = self.Get();
        if (!fb) return;
        // Leaving here keeps isInitialized false and skips the remote configuration; the event
        // methods do not look at that flag.
        if (status != FB::DependencyStatus::Available) {
            PivraLog::Error(std::string("Could not resolve all Firebase dependencies: ") +
                            FB::ToString(status));
            return;
        }
        FB::Crashlytics::ReportUncaughtExceptionsAsFatal = false;
        fb->isInitialized = true;
        PivraLog::Info("Firebase Initialized");
        if (PivraSettings::RemoteConfig()) fb->InitializeFirebaseRemoteConfig();
    });
}

namespace {

// The event name becomes the parameter's key and the index its value: start of "world" with index
// 3 sends EventLevelStart with world = 3. Complete and Fail both send EventLevelEnd with the same
// parameter.
void IndexedProgression(PivraServiceAdapter::Progression status, const std::string& EventName,
                        int Index) {
    const bool start = status == PivraServiceAdapter::Progression::Start;
    FB::LogEvent(start ? FB::EventLevelStart : FB::EventLevelEnd,
                 {{EventName, static_cast<int64_t>(Index)}});
}

// Currency and ResourceType are left unnamed because this service is sent only the item and the
// amount. Spending 2.5 on "sword" sends sword = 2.5 with EventSpendVirtualCurrency. The amount is
// widened to double for the event, while the log prints the short float text.
void Resource(bool gained, const std::string&, float Amount, const std::string&,
              const std::string& ItemId) {
    FB::LogEvent(gained ? FB::EventEarnVirtualCurrency : FB::EventSpendVirtualCurrency,
                 {{ItemId, static_cast<double>(Amount)}});
    PivraLog::Info(std::string("Firebase: Resource ") + (gained ? "Gained" : "Spent") +
                   " Event -> Item Id : " + ItemId +
                   " | Amount : " + PivraAnalyticsText::Number(Amount));
}

// Display and click share one event name; the parameter's key tells them apart and its value is
// the app name.
void CrossPromo(bool clicked, const std::string& AppName) {
    FB::LogEvent("ad_impression", {{clicked ? "vornikad_click" : "vornikad_impression", AppName}});
    PivraLog::Info(std::string("Firebase: VornikAds ") + (clicked ? "Click" : "Display") +
                   " Event -> App Name : " + AppName);
}

// The captureless lambdas convert to the plain function pointers of Service. The ad action is the
// event type unchanged, so a "show" is logged as "Ad show Event". Designated initializers must
// keep the order in which Service declares its fields.
constexpr PivraServiceAdapter::Service kFirebase = {
    .name = "Firebase",
    .sendNamed = [](const std::string& name) { FB::LogEvent(name); },
    .sendProgression = IndexedProgression,
    .resource = Resource,
    .crossPromo = CrossPromo,
    .adAction = [](const std::string& eventType) { return eventType; },
    .adNetwork = &PivraAdEvents::FormatNames::firebaseNetwork,
    .adType = &PivraAdEvents::FormatNames::firebaseType,
};

}  // namespace

// The base stores a reference, which stays valid because kFirebase has static storage.
Pivra_Firebase::Pivra_Firebase() : PivraServiceAdapter(kFirebase) {}

void Pivra_Firebase::IronsourceImpressionDataEvent(const Rz::LevelPlay::ImpressionData& data) {
    const std::string& text = data.allData;
    PivraLog::Info("Firebase: Impression Data Event -> Impression Data : " + text);
    std::vector<FB::Parameter> parameters = {{"ad_platform", std::string("ironSource")},
                                             {"ad_source", data.adNetwork},
                                             {"ad_unit_name", data.instanceName},
                                             {"ad_format", data.adUnit},
                                             {"currency", std::string("USD")}};
    // An impression without a revenue sends no value: a 0 would count as a real figure.
    if (data.revenue) parameters.push_back({"value", *data.revenue});
    // Sits between two log lines with the same data, the first written before the parameters are
    // built and the second after the send.
    FB::LogEvent("ad_impression", parameters);
    PivraLog::Info("Firebase: Impression Data Event -> IronSource Impression Data : " + text);
}

// ------------------------------------------------------------------- remote configuration

std::function<void(const FB::Task&)> Pivra_Firebase::Guard(
    void (Pivra_Firebase::*fn)(const FB::Task&)) {
    // The reference is taken now but resolved only when the task ends, so a late result for a
    // destroyed adapter is dropped.
    Rz::Ref<Pivra_Firebase> self(this);
    return [self, fn](const FB::Task& task) {
        if (auto* fb = self.Get()) (fb->*fn)(task);
    };
}

void Pivra_Firebase::InitializeFirebaseRemoteConfig() {
    PivraLog::Info("Setting default values for Firebase remote config");
    Pivra_RemoteConfig* holder = Pivra_RemoteConfig::Instance();
    // Without a holder the defaults come from a freshly constructed RemoteData, so the chain still
    // runs.
    const RemoteData data = holder ? holder->Data() : RemoteData{};
    Rz::Ref<Pivra_Firebase> self(this);
    // The result of this task is not examined: the fetch follows even if setting the defaults
    // failed.
    FB::RemoteConfig::SetDefaultsAsync({{"remote_data", data.ToJson()}}, [self](const FB::Task&) {
        if (auto* fb = self.Get()) fb->FetchDataAsync();
    });
}

void Pivra_Firebase::FetchDataAsync() {
    PivraLog::Info("Fetching Firebase remote config data...");
    // The 0 is the cache lifetime: earlier fetched values do not count as fresh, so the server is
    // asked each time.
    FB::RemoteConfig::FetchAsync(0, Guard(&Pivra_Firebase::FetchComplete));
}

// Success is checked twice, because a task can finish without error while the fetch itself did not
// succeed. First the task must be neither faulted nor cancelled, then the service's last fetch
// status must be Success.
void Pivra_Firebase::FetchComplete(const FB::Task& fetchTask) {
    Rz::Log::Info(std::string("fetchTask ") + PivraLog::Bool(fetchTask.IsCompletedSuccessfully()));
    if (fetchTask.faulted) {
        PivraLog::Error("Fetch encountered an error.");
        PivraLog::Error(fetchTask.error);
        return;
    }
    if (fetchTask.cancelled) {
        PivraLog::Error("Fetch was canceled.");
        return;
    }
    const FB::ConfigInfo info = FB::RemoteConfig::Info();
    PivraLog::Info(std::string("Fetch Status: ") + FB::ToString(info.lastFetchStatus));
    PivraLog::Info("Last Fetch Time: " + info.lastFetchTime);
    if (info.lastFetchStatus != FB::LastFetchStatus::Success) {
        PivraLog::Error(std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") +
                        FB::ToString(info.lastFetchStatus));
        return;
    }
    // Fetched values stay aside until activated; reading them before that would give the earlier
    // values or the defaults.
    FB::RemoteConfig::ActivateAsync(Guard(&Pivra_Firebase::Activated));
}

void Pivra_Firebase::Activated(const FB::Task& task) {
    if (!task.IsCompletedSuccessfully()) {
        PivraLog::Error("ActivateAsync encountered an error.");
        PivraLog::Error(task.error);
        return;
    }
    PivraLog::Info("Remote data loaded and ready for use");
    // Must be the same key as in SetDefaultsAsync. If the server has no value for it, this returns
    // the default JSON set there.
    const std::string value = FB::RemoteConfig::GetString("remote_data");
    Rz::Log::Info("RemoteData " + value);
    // An empty text is not passed on, so the holder keeps the data it has.
    if (value.empty()) {
        Rz::Log::Info("Remote data is empty or null. ");
        PivraLog::Warning("Remote data is empty or null.");
        return;
    }
    // Looked up again instead of kept from the start of the chain, since the holder may have come
    // or gone in the meantime.
    if (Pivra_RemoteConfig* holder = Pivra_RemoteConfig::Instance()) holder->Replace(value);
}
