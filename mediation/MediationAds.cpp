/*
 * Forwards the game's ad requests to the current Pivra instance. Show and hide calls first pass
 * IsPivraAvailable, which wants an instance that has finished initialising; the reward query and
 * the background-ad pause settle for an instance. Reward subscriptions go to Pivra's static
 * events, so they can be made before an instance exists. The record of logged misses is a module
 * of the engine, which keeps repeated calls from filling the log.
 */
#include <memory>
#include <utility>

#include "mediation/MediationServices.h"
#include "mediation/Pivra.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineModule.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Shared::SharedUtils;

namespace {
void LumoInfo(const std::string& message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::Lumo, SharedUtils::MessageTypes::Info);
}

// The misses this engine has logged, by MediationMiss.
struct MissLog final : Rz::EngineModule {
    // Indexed by the MediationMiss value cast to int, so an enumerator must be 0 or 1; another
    // kind of miss needs a longer array.
    bool logged[2] = {false, false};
};

// Finds the engine's record or adds it on first use. It belongs to the engine, so a new engine
// starts with both flags clear; without an engine the result is null.
MissLog* Misses() {
    Rz::Engine* engine = Rz::Engine::TryCurrent();
    if (!engine) return nullptr;
    if (auto* misses = engine->FindModule<MissLog>()) return misses;
    return &engine->AddModule(std::make_unique<MissLog>());
}
}  // namespace

// The exchange sets the flag and hands back its old value: the first miss gives true, the second
// false, until MediationSeen clears the flag. With no engine to hold the record, each miss counts
// as the first.
bool FirstMediationMiss(MediationMiss what) {
    MissLog* misses = Misses();
    if (!misses) return true;
    bool& logged = misses->logged[static_cast<int>(what)];
    return !std::exchange(logged, true);
}

void MediationSeen(MediationMiss what) {
    if (MissLog* misses = Misses()) misses->logged[static_cast<int>(what)] = false;
}

// Tests the instance, then its initialisation, and re-arms the log line of each test that passes.
// Three calls without an instance log one line; if an instance is then seen and lost again, the
// next call logs once more.
bool MediationAds::IsPivraAvailable() {
    Pivra* pivra = Pivra::Instance();
    if (!pivra) {
        if (FirstMediationMiss(MediationMiss::Missing))
            SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::Pivra,
                             SharedUtils::MessageTypes::Info);
        return false;
    }
    MediationSeen(MediationMiss::Missing);
    if (!pivra->IsInitialized()) {
        if (FirstMediationMiss(MediationMiss::NotInitialised))
            SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::Lumo,
                             SharedUtils::MessageTypes::Warning);
        return false;
    }
    MediationSeen(MediationMiss::NotInitialised);
    return true;
}

// The result says whether the settings have an entry for the placement, not whether an ad was
// shown: it is true even when ads are switched off.
bool MediationAds::ShowAds(PlacementNames placementName) {
    const auto* entry = LumoSettings::GetPlacementByName(placementName);
    if (!entry) {
        LumoInfo(std::string("Placement not defined for ") +
                 VornikGames::Shared::ToString(placementName) + " in LumoSettings !");
        return false;
    }
    // A player who has not played a first mode is held back here with the same log line as a
    // project with ads off.
    const bool firstModePlayed = Pivra::FirstModePlayed();
    if (!LumoSettings::IsAdvertisementsEnabled() || !firstModePlayed)
        LumoInfo("Ads are turned off for this Project !");
    else if (!entry->Use)
        LumoInfo("Ads are turned off for this Placement !");
    else
        ShowAdvertisement(entry->PlacementName);
    return true;
}

void MediationAds::ShowAdvertisement(PlacementNames placementName) {
    if (!IsPivraAvailable()) return;
    const std::string name = VornikGames::Shared::ToString(placementName);
    LumoInfo("Show Advertisement Called ----------> Placement Name : " + name);
    Pivra::Instance()->ShowInterstitial(name, 0);
}

void MediationAds::ShowBanner() {
    if (!IsPivraAvailable()) return;
    LumoInfo("Show Banner Called ----------> Default");
    Pivra::Instance()->ShowBanner(0);
}

void MediationAds::HideBanner() {
    if (!IsPivraAvailable()) return;
    LumoInfo("Hide Banner Called ---------->");
    Pivra::Instance()->HideBanner();
}

void MediationAds::ShowMRECBanner() {
    if (!IsPivraAvailable()) return;
    LumoInfo("Show MREC Banner Called ----------> Placement Name : Default");
    Pivra::Instance()->ShowMRECBanner(0);
}

void MediationAds::HideMRECBanner() {
    if (!IsPivraAvailable()) return;
    LumoInfo("Hide MREC Banner Called ---------->");
    Pivra::Instance()->HideMRECBanner();
}

void MediationAds::ShowSpotlightVideo() {
    // Availability is tested first, so a missing instance is logged even when cross promotion is
    // off.
    if (!IsPivraAvailable() || !LumoSettings::IsCrossPromoEnabled()) return;
    LumoInfo("Show Crosspromo Video Called ---------->");
    Pivra::Instance()->ShowSpotlightAd();
}

void MediationAds::HideSpotlightVideo() {
    if (!IsPivraAvailable() || !LumoSettings::IsCrossPromoEnabled()) return;
    LumoInfo("Hide Crosspromo Video Called ---------->");
    Pivra::Instance()->HideSpotlightAd();
}

void MediationAds::ShowRewardedVideo(const std::string& placementName) {
    if (!IsPivraAvailable()) {
        // Raises closed without complete, so a subscriber waiting for the video to end can carry
        // on, while no reward is reported.
        Pivra::OnRewardedVideoClosedEvent.Raise();  // nothing is shown
        return;
    }
    LumoInfo("Rewarded Video Called ----------> Generic");
    Pivra::Instance()->ShowRewardedVideo(placementName, 0);
}

// Makes no initialisation test of its own and logs nothing, so it can be asked often.
bool MediationAds::IsRewardVideoAvailable() {
    Pivra* pivra = Pivra::Instance();
    return pivra ? pivra->IsRewardedVideoAvailable(0) : false;
}

// Without an instance the request is dropped, not remembered for a later one.
void MediationAds::PauseBackgroundAds() {
    if (Pivra* pivra = Pivra::Instance()) pivra->PauseBackgroundAds();
}

void MediationAds::ResumeBackgroundAds() {
    if (Pivra* pivra = Pivra::Instance()) pivra->ResumeBackgroundAds();
}

// The returned token is what the unsubscribe call needs. The event is static, so a handler must be
// removed before anything it captures by reference goes away.
int MediationAds::SubscribeRewardedVideoComplete(std::function<void()> handler) {
    return Pivra::OnRewardedVideoCompleteEvent.Add(std::move(handler));
}

void MediationAds::UnsubscribeRewardedVideoComplete(int token) {
    Pivra::OnRewardedVideoCompleteEvent.Remove(token);
}

int MediationAds::SubscribeRewardedVideoClosed(std::function<void()> handler) {
    return Pivra::OnRewardedVideoClosedEvent.Add(std::move(handler));
}

void MediationAds::UnsubscribeRewardedVideoClosed(int token) {
    Pivra::OnRewardedVideoClosedEvent.Remove(token);
}
