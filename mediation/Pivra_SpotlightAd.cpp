/*
 * Plays one campaign's video and chains to the next: Initialize stores the campaign and starts
 * playback, and the video's end leads to VideoComplete, which asks Pivra for another campaign if
 * one is ready. Awake and Initialize both call Bind, so whichever runs first does the setup.
 */
#include "mediation/Pivra_SpotlightAd.h"

#include "mediation/Pivra.h"
#include "mediation/Pivra_VornikAds.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Device.h"
#include "project/SharedUtils.h"

using VornikGames::Shared::SharedUtils;

void Pivra_SpotlightAd::Awake() {
    Bind();
}

void Pivra_SpotlightAd::Bind() {
    if (bound_) return;
    bound_ = true;
    videoPlayer = Rz::Ref<Rz::VideoPlayer>(GetComponent<Rz::VideoPlayer>());
    if (!videoPlayer)
        videoPlayer = Rz::Ref<Rz::VideoPlayer>(GetGameObject().AddComponent<Rz::VideoPlayer>());
    Rz::Ref<Pivra_SpotlightAd> self(this);
    endToken_ = videoPlayer->loopPointReached.Add([self] {
        if (auto* s = self.Get()) s->VideoComplete();
    });
    if (PlayButton) {
        // Leaves OpenAdURL as the button's sole listener, so one click opens the page once.
        PlayButton->onClick.RemoveAllListeners();
        PlayButton->onClick.AddListener([self] {
            if (auto* s = self.Get()) s->OpenAdURL();
        });
    }
    videoTexture = videoPlayer->targetTexture;
    if (VideoSurface) VideoSurface->texture = videoTexture;
}

void Pivra_SpotlightAd::Initialize(Pivra_VornikAds* vornikAds,
                                   const VornikGames::Shared::CampaignData& data) {
    Bind();
    _VornikAds = Rz::Ref<Pivra_VornikAds>(vornikAds);
    _CampaignData = data;
    if (GameTitle) GameTitle->SetText(data.ProjectName);
    if (videoPlayer) {
        videoPlayer->url = data.VideoURL;
        videoPlayer->Play();
    }
    if (Pivra* p = Pivra::Instance()) p->VornikAdDisplayed(data.ProjectName);
}

void Pivra_SpotlightAd::OpenAdURL() {
    Rz::Device::OpenURL(_CampaignData.DownloadURL);
    if (Pivra* p = Pivra::Instance()) p->VornikAdClicked(_CampaignData.ProjectName);
}

void Pivra_SpotlightAd::VideoComplete() {
    SharedUtils::Log("Spotlight video complete", SharedUtils::MessageSource::VORNIKADS,
                     SharedUtils::MessageTypes::Info);
    Pivra* p = Pivra::Instance();
    // With no next campaign ready, nothing is hidden or started here.
    if (p && p->IsSpotlightAdAvailable()) {
        // Must come first: the next campaign may start on this same player, and a later Stop would
        // end it.
        HideSpotlight();
        p->ShowSpotlightAd();
    }
}

void Pivra_SpotlightAd::HideSpotlight() {
    if (videoPlayer) videoPlayer->Stop();
    if (videoTexture) {
        // The picture is shared with VideoSurface, so its pixels are released in place and version
        // marks the change.
        videoTexture->pixels.clear();
        videoTexture->pixels.shrink_to_fit();
        videoTexture->version += 1;
    }
}

void Pivra_SpotlightAd::OnDestroy() {
    if (videoPlayer) videoPlayer->loopPointReached.Remove(endToken_);
    HideSpotlight();
}
