/*
 * Brings the mediation up and ties it to the game's lifecycle. Initialize keeps the server's lists
 * and runs the consent step; StartMediation then applies settings and keys, passes through app
 * tracking on Apple, and starts the routines that create the analytics and network components.
 * Ready networks report to NetworkInitialized, and FinishStart opens the service when all have
 * reported or when a running watchdog times out. Two flags mark the way: isInitiated from
 * StartMediation on, isInitialized from FinishStart on. Callbacks hold a Ref to this object and
 * test it before use.
 */
#include "mediation/Pivra.h"

#include <algorithm>
#include <cctype>

#include "interfaces/GameServices.h"
#include "interfaces/IAppTracking.h"
#include "interfaces/IConsentStep.h"
#include "interfaces/IPlayerProgress.h"
#include "interfaces/IRemoteConfigService.h"
#include "mediation/PivraAnalyticsAdapter.h"
#include "mediation/PivraCrossPromoNetwork.h"
#include "mediation/PivraLog.h"
#include "mediation/PivraSettings.h"
#include "mediation/Pivra_AdMob.h"
#include "mediation/Pivra_IronSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RunState.h"
#include "platform/engine/Time.h"
#include "platform/serialize/Resources.h"
#include "platform/services/Prefs.h"
#include "project/SharedUtils.h"

using VornikGames::Shared::Platforms;
using VornikGames::Shared::SharedUtils;

// The events are static and outlive any one Pivra, so handlers left over from one engine would
// still be called in the next. An event added to the class has to be added to this list too.
void Pivra::ClearAllEvents() {
    for (Rz::Event<>* e : {&OnNetworksInitializeEvent,
                           &OnNetworksInitializeFailEvent,
                           &OnAppOpenLoadSuccessEvent,
                           &OnAppOpenShowEvent,
                           &OnAppOpenLoadFailedEvent,
                           &OnAppOpenClosedEvent,
                           &OnBannerAdLoadSuccessEvent,
                           &OnBannerAdLoadFailedEvent,
                           &OnBannerAdShowEvent,
                           &OnBannerAdHideEvent,
                           &OnBannerAdDestroyEvent,
                           &OnMRECBannerAdLoadSuccessEvent,
                           &OnMRECBannerAdLoadFailedEvent,
                           &OnMRECBannerAdShowEvent,
                           &OnMRECBannerAdHideEvent,
                           &OnMRECBannerAdClickedEvent,
                           &OnMRECBannerAdDestroyEvent,
                           &OnInterstitialAdLoadSuccessEvent,
                           &OnInterstitialAdLoadFailedEvent,
                           &OnInterstitialAdShownEvent,
                           &OnInterstitialAdClosedEvent,
                           &OnRewardedVideoLoadSuccessEvent,
                           &OnRewardedVideoLoadFailedEvent,
                           &OnRewardedVideoOpenEvent,
                           &OnRewardedVideoCompleteEvent,
                           &OnRewardedVideoClosedEvent,
                           &OnSpotlightAdLoadSuccessEvent,
                           &OnSpotlightAdShownEvent,
                           &OnSpotlightAdHideEvent})
        e->Clear();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&Pivra::ClearAllEvents);
}  // namespace

Pivra_AdMob* Pivra::AdMob() const {
    return _AdMob.Get();
}
void Pivra::SetAdMob(Pivra_AdMob* adMob) {
    _AdMob = Rz::Ref<Pivra_AdMob>(adMob);
}

// Wraps an action for use as a callback. The result holds a Ref instead of a bare pointer and does
// nothing once the Ref no longer resolves.
std::function<void()> Pivra::Guard(std::function<void(Pivra&)> fn) {
    Rz::Ref<Pivra> self(this);
    return [self, fn = std::move(fn)] {
        if (auto* p = self.Get()) fn(*p);
    };
}

std::optional<Pivra::Networks> Pivra::NetworkAt(int index) const {
    const auto& list = PivraSettings::GetNetworkPriority();
    // An index below 0 or past the end gives nullopt instead of a read outside the list, so with
    // two entries only 0 and 1 name a network.
    if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(index)];
}

std::string Pivra::Name(Networks network) {
    return PivraSettings::NetworkName(network);
}

float Pivra::RetryDelay(int attempt) {
    // The delay doubles with each attempt and then levels off: attempts 0, 1 and 3 give 1, 2 and
    // 8, and 6 or more gives 64. Negative attempts count as 0, because shifting by a negative
    // amount is undefined.
    int exponent = attempt < 0 ? 0 : (attempt > 6 ? 6 : attempt);
    return static_cast<float>(1 << exponent);
}

// ------------------------------------------------------------------------------- lifecycle

const char* Pivra::FormatName(AdFormat format) {
    // MediationReport uses these names as the format values and retry keys of its JSON, so
    // changing one changes that output.
    switch (format) {
        case AdFormat::AppOpen:
            return "App Open";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Mrec:
            return "MREC";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
    }
    return "Ad";
}

void Pivra::OnEnable() {
    // A duplicate must not offer itself as the background-ads service in place of the working
    // instance. OnDestroy makes the same test before withdrawing.
    if (IsDuplicate()) return;
    if (auto* services = Game::GameServices::Current())
        services->ProvideUnowned<Game::IBackgroundAds>(*this);
    if (PivraSettings::RemoteConfig())
        if (auto* remote = Game::FindService<Game::IRemoteConfigService>())
            remote->AttachTo(GetGameObject());
}

// Can be called again: the lists are replaced each time, but the start itself runs once. A config
// that arrives after StartMediation is stored without being applied there.
void Pivra::Initialize(AdConfigList config, CampaignList campaign) {
    PivraLog::Info("Initializing Pivra plugin !");
    adConfigs = std::move(config);
    campaignsData = std::move(campaign);
    if (isInitiated) {
        // The cross-promotion network takes the newest campaigns if it has not started yet.
        return;
    }
    // NetworkInitialized compares its counter with this number: with two entries in the list, the
    // start finishes on the second report.
    maxNetworks = static_cast<int>(PivraSettings::GetNetworkPriority().size());
    StartConsent();
}

namespace {
// The consent step of this engine, or null (without the holder's warning: a build without it
// says so once, in StartConsent).
Game::IConsentStep* ConsentStep() {
    auto* services = Game::GameServices::Current();
    return services && services->Has<Game::IConsentStep>() ? services->Find<Game::IConsentStep>()
                                                           : nullptr;
}
}  // namespace

void Pivra::StartConsent() {
    // A second Initialize before consent is settled only takes the newer lists.
    if (consentStarted_) return;
    // Set before the step runs, so an Initialize made from inside one of its hooks can't run a
    // second step.
    consentStarted_ = true;
    Game::IConsentStep* consent = ConsentStep();
    if (!consent) {
        PivraLog::Info("No consent step in this build: starting as when consent is not needed.");
        StartMediation();
        return;
    }
    Rz::Ref<Pivra> self(this);
    Game::IConsentStep::Hooks hooks;
    // The hooks mark two separate moments: `settled` starts the mediation, `formClosed` lets go of
    // the ad requests held while the form was up.
    hooks.settled = [self] {
        if (auto* p = self.Get()) p->StartMediation();
    };
    hooks.formClosed = [self] {
        if (auto* p = self.Get()) p->ReleaseHeldForConsent();
    };
    // This reference also records that a step was run. While it is empty, IsConsentRequired,
    // ConsentFormOpen, ShowConsentDialogue and GetTCFConsentString behave as if there were no
    // consent step.
    _Privacy = Rz::Ref<Rz::Behaviour>(consent->Run(GetGameObject(), std::move(hooks)));
}

void Pivra::ReleaseHeldForConsent() {
    // The list is moved out and the flags are cleared before any request runs. A request that is
    // held again because the form has reopened then goes into the new list, not into the one being
    // walked.
    auto held = std::move(afterConsentForm_);
    afterConsentForm_.clear();
    for (bool& h : heldForConsent_)
        h = false;
    for (auto& request : held)
        request(*this);
}

void Pivra::StartMediation() {
    // A second pass would subscribe to scene changes again and start every routine twice.
    if (isInitiated) return;
    // Puts the game back to normal speed, whatever time scale was in force during the consent
    // step.
    Rz::Time::SetTimeScale(1.f);
    Rz::Ref<Pivra> self(this);
    sceneChangedToken_ = Rz::SceneManager::ActiveSceneChanged().Add(
        [self](Rz::SceneInfo current, Rz::SceneInfo next) {
            if (auto* p = self.Get()) p->OnSceneChanged(current, next);
        });
    sceneChangedSubscribed_ = true;
    isInitiated = true;
    PivraLog::Info("Initializing Mediation !");
    // The settings have to be in place before SetMediationKeys below, which picks the key by test
    // mode. Without server data, test mode and logs are switched off.
    if (adConfigs) {
        PivraLog::Info("Overriding data from server !");
        PivraSettings::SetMediationDataFromServer(*adConfigs);
        PivraSettings::SetTestMode(SharedUtils::TestAds);
        PivraSettings::SetLogs(SharedUtils::EnableLogs);
    } else {
        PivraLog::Info("No data present on server. Reverting to default settings !");
        PivraSettings::SetTestMode(false);
        PivraSettings::SetLogs(false);
    }
    PivraSettings::SetValidation(false);
    SetMediationKeys();
    adTimer = PivraSettings::GetAdTimer();
    // On Apple the routines wait for the tracking answer, which arrives in OnAppTrackingComplete.
    // Other platforms start them at once.
    if (PivraSettings::GetPlatform() == Platforms::Apple) {
        StartAppTracking();
        return;
    }
    PivraLog::Info("Platform is Android. AppTracking behavior is not needed !");
    StartupRoutines();
    StartCoroutine(NetworkStartWatchdog());
}

void Pivra::StartAppTracking() {
    auto* tracking = Game::FindService<Game::IAppTracking>();
    if (!tracking) {
        // A build without the step starts analytics and networks as Android does.
        StartupRoutines();
        return;
    }
    Rz::Ref<Pivra> self(this);
    _AppTracking = Rz::Ref<Rz::Behaviour>(tracking->Run(GetGameObject(), [self](int state) {
        if (auto* p = self.Get()) p->OnAppTrackingComplete(state);
    }));
}

// Picks the test key or the configured one; Apple has a test key of its own and the other listed
// platforms share one. A platform without a case leaves MED_KEY as it was, and MediationRoutine
// stops if it is empty.
void Pivra::SetMediationKeys() {
    const bool test = PivraSettings::GetTestMode();
    switch (PivraSettings::GetPlatform()) {
        case Platforms::Apple:
            MED_KEY = test ? TestMediationKeyApple : PivraSettings::GetMediationKey();
            break;
        case Platforms::Google:
        case Platforms::Amazon:
        case Platforms::UDP:
            MED_KEY = test ? TestMediationKeyOther : PivraSettings::GetMediationKey();
            break;
        default:
            break;
    }
    // The test suite needs both test mode and its own switch. StartMediation turns validation off
    // just before this call, so it is on afterwards only when this branch ran.
    if (test && PivraSettings::GetTestSuite()) {
        PivraSettings::SetValidation(true);
        Rz::LevelPlay::LevelPlaySdk::SetMetaData("is_test_suite", "enable");
    }
}

// The state only decides which line is logged. Whatever the user answered, a refusal included, the
// routines start.
void Pivra::OnAppTrackingComplete(int state) {
    Rz::Time::SetTimeScale(1.f);
    switch (state) {
        case 0:
            PivraLog::Info("User has not yet been asked for AppTracking !");
            break;
        case 1:
            PivraLog::Info("User authorized AppTracking !");
            break;
        case 2:
            PivraLog::Info("User denied AppTracking !");
            break;
        case 3:
            PivraLog::Info("User restricted AppTracking !");
            break;
        default:
            break;
    }
    StartupRoutines();
}

// The four routines run side by side, each with its own waits for the end of a frame, so none may
// count on another having finished.
void Pivra::StartupRoutines() {
    StartCoroutine(AnalyticsRoutine());
    StartCoroutine(NetworksRoutine());
    StartCoroutine(MediationRoutine());
    StartCoroutine(AttributionRoutine());
}

Rz::Routine Pivra::AnalyticsRoutine() {
    co_await Rz::Wait::EndOfFrame();
    PivraLog::Info("Initializing Analytics !");
    // The slot is empty in a build without this adapter. `find` keeps a second one from being
    // added when the object already carries it.
    auto& slotGa = PivraAnalyticsAdapter::GameAnalytics;
    if (slotGa && !slotGa.find(GetGameObject())) {
        _GameAnalytics = Rz::Ref<PivraAnalyticsAdapter>(slotGa.add(GetGameObject()));
        if (_GameAnalytics) {
            // The adapter is initialized before it is handed the events that were waiting for it.
            _GameAnalytics->Initialize();
            DeliverPendingAnalytics(*_GameAnalytics, pendingGameAnalytics_);
        }
    }
    // The wait keeps the two adapters from starting in the same frame.
    co_await Rz::Wait::EndOfFrame();
    auto& slotFb = PivraAnalyticsAdapter::Firebase;
    if (slotFb && !slotFb.find(GetGameObject())) {
        _Firebase = Rz::Ref<PivraAnalyticsAdapter>(slotFb.add(GetGameObject()));
        if (_Firebase) {
            _Firebase->Initialize();
            DeliverPendingAnalytics(*_Firebase, pendingFirebase_);
        }
    }
}

Rz::Routine Pivra::NetworksRoutine() {
    co_await Rz::Wait::EndOfFrame();
    PivraLog::Info("Initializing Networks !");
    if (!GetComponent<Pivra_AdMob>()) {
        _AdMob = Rz::Ref<Pivra_AdMob>(GetGameObject().AddComponent<Pivra_AdMob>());
        // The handler is attached before Initialize, so a success reported straight away isn't
        // lost. It records the name before counting, because the watchdog and the report tell
        // ready networks from silent ones by that list.
        _AdMob->OnNetworkInitializeSuccess.Add(Guard([](Pivra& p) {
            PivraLog::Info("AdMob Network Initialized !");
            p.readyNetworks_.push_back(Name(Networks::ADMOB));
            p.NetworkInitialized();
        }));
        _AdMob->Initialize();
    }
    co_await Rz::Wait::EndOfFrame();
    if (!PivraSettings::IsAdvertisementsEnabled()) {
        PivraLog::Info(std::string("Cannot initialize cross promotion network. Ads enabled: ") +
                       PivraLog::Bool(PivraSettings::IsAdvertisementsEnabled()));
        co_return;
    }
    auto& slot = PivraCrossPromoNetwork::VornikAds;
    if (slot && !slot.find(GetGameObject())) {
        _VornikAds = Rz::Ref<PivraCrossPromoNetwork>(slot.add(GetGameObject()));
        // The campaigns are read only now, so a newer list from a repeated Initialize is still
        // used if it came before this point.
        if (_VornikAds) _VornikAds->Initialize(campaignsData);
    }
}

Rz::Routine Pivra::MediationRoutine() {
    // ConsentState is settled before the network component is created and initialized.
    SetGDPRConsentState();
    co_await Rz::Wait::EndOfFrame();
    // Without a key the component isn't created, so _IronSource stays empty and this network makes
    // no report. The watchdog names that reason in its log line.
    if (MED_KEY.empty()) {
        PivraLog::Info(
            "Mediation key is empty. Aborting initialization ! Please check if mediation keys "
            "exist on server.");
        co_return;
    }
    _IronSource = Rz::Ref<Pivra_IronSource>(GetGameObject().AddComponent<Pivra_IronSource>());
    _IronSource->OnNetworkInitializeSuccess.Add(Guard([](Pivra& p) {
        PivraLog::Info("IronSource Network Initialized !");
        p.readyNetworks_.push_back(Name(Networks::MEDIATION));
        p.NetworkInitialized();
    }));
    _IronSource->Initialize(MED_KEY);
}

Rz::Routine Pivra::AttributionRoutine() {
    co_await Rz::Wait::EndOfFrame();
}

void Pivra::NetworkInitialized() {
    // Late reports are counted too, so the log below can tell how many have come in by now.
    networkCounter += 1;
    if (isInitialized) {
        // The start went on without this network; it serves from now on.
        PivraLog::Info("A network reported ready after the start went on (" +
                       std::to_string(networkCounter) + " of " + std::to_string(maxNetworks) +
                       ").");
        return;
    }
    // Fewer reports than expected keep the start waiting. Once it has finished, the test above
    // catches further reports, so it can't finish twice from here.
    if (networkCounter != maxNetworks) return;
    PivraLog::Info("All (" + std::to_string(networkCounter) +
                   ") netowrks have been initialized successfully !");
    FinishStart();
}

void Pivra::FinishStart() {
    // The flag is set before the event is raised, so handlers already find the start complete. The
    // loader is created before the first app-open request, which begins at index 0 of the priority
    // list.
    isInitialized = true;
    OnNetworksInitializeEvent.Raise();
    CreateAppOpenLoader();
    RequestAppOpen(0);
}

Rz::Routine Pivra::NetworkStartWatchdog() {
    // Waits in real time, so a changed or zero time scale doesn't stretch the limit.
    co_await Rz::Wait::SecondsRealtime(NetworkStartTimeout);
    if (isInitialized) co_return;
    silentNetworks_.clear();
    // A network is silent when its success handler has not put its name into readyNetworks_.
    auto silent = [&](Networks n) {
        const std::string name = Name(n);
        if (std::find(readyNetworks_.begin(), readyNetworks_.end(), name) == readyNetworks_.end())
            silentNetworks_.push_back(name);
    };
    silent(Networks::ADMOB);
    silent(Networks::MEDIATION);
    std::string names;
    // Joins the names with commas and adds the reason to the mediation's name when its component
    // was never created.
    for (const auto& n : silentNetworks_)
        names +=
            (names.empty() ? "" : ", ") + n +
            (n == Name(Networks::MEDIATION) && !_IronSource ? " (not started: no mediation key)"
                                                            : "");
    PivraLog::Warning("Networks not all ready after " +
                      std::to_string(static_cast<int>(NetworkStartTimeout)) + " s (" +
                      std::to_string(networkCounter) + " of " + std::to_string(maxNetworks) +
                      " reports); silent: " + (names.empty() ? std::string("none") : names) +
                      ". Going on with the ready ones.");
    // The start goes on even if no network has reported; NetworkInitialized accepts the late ones
    // from then on.
    FinishStart();
}

void Pivra::CreateAppOpenLoader() {
    std::string path =
        Rz::Resources::Format("VornikGames/Pivra/Loader/Prefabs/Loader ({0})",
                              VornikGames::Shared::ToString(SharedUtils::GameOrientation));
    Rz::GameObject* prefab = Rz::Resources::LoadPrefab(path);
    if (!prefab) {
        // The loader only covers the screen around app-open ads; the ads work without it.
        PivraLog::Error("App open loader template missing: " + path);
        return;
    }
    // Created as a child of this object and hidden at once, so it stays out of sight until it is
    // switched on.
    Rz::GameObject& loader = Rz::Instantiate(*prefab, &GetTransform());
    appOpenLoader = Rz::Ref<Rz::GameObject>(&loader);
    loader.SetActive(false);
}

void Pivra::SetGDPRConsentState() {
    // No stored answer counts as consent, and so does a stored 1; any other stored value counts as
    // no consent.
    ConsentState = !Rz::Prefs::HasKey("ConsentState") || Rz::Prefs::GetInt("ConsentState") == 1;
}

bool Pivra::IsConsentRequired() const {
    auto* consent = _Privacy ? ConsentStep() : nullptr;
    return consent && consent->IsConsentRequired();
}

void Pivra::ShowConsentDialogue() {
    if (auto* consent = _Privacy ? ConsentStep() : nullptr) consent->ShowConsent();
}

std::optional<std::string> Pivra::GetTCFConsentString() const {
    auto* consent = _Privacy ? ConsentStep() : nullptr;
    return consent ? consent->GetTCFString() : std::nullopt;
}

void Pivra::OnSceneChanged(Rz::SceneInfo, Rz::SceneInfo) {
    // Only the first scene change is acted on, since the handler removes its own subscription
    // here. The flag tells OnDestroy that nothing is left to remove.
    if (sceneChangedSubscribed_) {
        Rz::SceneManager::ActiveSceneChanged().Remove(sceneChangedToken_);
        sceneChangedSubscribed_ = false;
    }
    PivraLog::Info("First App Open ad disabled due to scene change event.");
    appOpenShownAtfirstStart = true;
    // Ads are requested here only if the start has finished; index 0 begins at the first network.
    if (IsInitialized()) {
        RequestBanner(0);
        RequestAds();
    }
}

void Pivra::OnAppStateChange(int state) {
    GenericDesignEvent(state == static_cast<int>(AppState::Background) ? "background"
                                                                       : "foreground");
    // The analytics event above is sent on every call, but an ad follows only on a return to the
    // foreground, after the start has finished and while background ads aren't paused.
    if (isInitiated && state == static_cast<int>(AppState::Foreground) && isInitialized &&
        !pauseBackgroundAds) {
        // The loader goes up at once and the ad comes later from the coroutine, so the screen is
        // covered in between.
        ToggleAppOpenLoader(true);
        StartCoroutine(ShowAppOpenDelayed());
    }
}

void Pivra::OnApplicationQuit() {
    // Without this test a duplicate would send the quit event a second time.
    if (IsDuplicate()) return;
    GenericDesignEvent("app_quit");
}

bool Pivra::ConsentFormOpen() const {
    auto* consent = _Privacy ? ConsentStep() : nullptr;
    return consent && consent->IsFormOpen();
}

// Returns true when the caller must stop because the form is open. Only the first request per
// format is kept; later ones are dropped but still get true. Three rewarded requests and one
// banner request leave two in the list and raise deferredForConsent by 2.
bool Pivra::HoldForConsentForm(AdFormat format, std::function<void(Pivra&)> request) {
    if (!ConsentFormOpen()) return false;
    bool& held = heldForConsent_[static_cast<int>(format)];
    if (!held) {
        held = true;
        totals_.deferredForConsent += 1;
        afterConsentForm_.push_back(std::move(request));
        PivraLog::Info(std::string(FormatName(format)) +
                       " ad request held back while the consent form is open.");
    }
    return true;
}

void Pivra::OnDestroy() {
    // The services hold a pointer to this object, so it has to be withdrawn before the object
    // goes. A duplicate never registered and has nothing to withdraw.
    if (!IsDuplicate())
        if (auto* services = Game::GameServices::Current())
            services->Withdraw<Game::IBackgroundAds>(this);
    // At shutdown the engine may already be gone, so the scene event is touched only while there
    // is a current one.
    if (sceneChangedSubscribed_ && Rz::Engine::TryCurrent()) {
        Rz::SceneManager::ActiveSceneChanged().Remove(sceneChangedToken_);
        sceneChangedSubscribed_ = false;
    }
}

bool Pivra::FirstModePlayed() {
    auto* progress = Game::FindService<Game::IPlayerProgress>();
    // Without a progress service the answer is that the first mode has not been played.
    return progress && progress->FirstModePlayed();
}
