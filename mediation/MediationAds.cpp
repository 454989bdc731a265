#include "mediation/MediationServices.h"
#include "mediation/Pivra.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Shared::SharedUtils;

namespace {
void LumoInfo(const std::string& message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::Lumo, SharedUtils::MessageTypes::Info);
}
}  // namespace

bool MediationAds::IsPivraAvailable() {
    Pivra* pivra = Pivra::Instance();
    if (!pivra) {
        SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::Pivra,
                         SharedUtils::MessageTypes::Info);
        return false;
    }
    if (!pivra->IsInitialized()) {
        SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::Lumo,
                         SharedUtils::MessageTypes::Warning);
        return false;
    }
    return true;
}

bool MediationAds::ShowAds(PlacementNames placementName) {
    const auto* entry = LumoSettings::GetPlacementByName(placementName);
    if (!entry) {
        LumoInfo(std::string("Placement not defined for ") +
                 VornikGames::Shared::ToString(placementName) + " in LumoSettings !");
        return false;
    }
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
    if (!IsPivraAvailable()) return;
    LumoInfo("Rewarded Video Called ----------> Generic");
    Pivra::Instance()->ShowRewardedVideo(placementName, 0);
}

bool MediationAds::IsRewardVideoAvailable() {
    Pivra* pivra = Pivra::Instance();
    return pivra ? pivra->IsRewardedVideoAvailable(0) : false;
}

void MediationAds::PauseBackgroundAds() {
    if (Pivra* pivra = Pivra::Instance()) pivra->PauseBackgroundAds();
}

void MediationAds::ResumeBackgroundAds() {
    if (Pivra* pivra = Pivra::Instance()) pivra->ResumeBackgroundAds();
}

int MediationAds::SubscribeRewardedVideoComplete(std::function<void()> handler) {
    return Pivra::OnRewardedVideoCompleteEvent.Add(std::move(handler));
}

void MediationAds::UnsubscribeRewardedVideoComplete(int token) {
    Pivra::OnRewardedVideoCompleteEvent.Remove(token);
}
