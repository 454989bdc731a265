#pragma once
// The spotlight panel's component: plays the campaign's downloaded video into the panel's
// picture, shows the promoted game's title, opens its store page from the play button, and
// reports displays and clicks. At the end of each video it moves to the next campaign when
// that one's video is ready.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/FrameData.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "project/ProjectRecords.h"

class Pivra_VornikAds;

class Pivra_SpotlightAd : public Rz::Behaviour {
    RZ_COMPONENT(Pivra_SpotlightAd)
  public:
    Rz::Ref<Rz::Text> GameTitle;
    Rz::Ref<Rz::Button> PlayButton;
    Rz::Ref<Rz::GameObject> GlareObject;  // decorative
    Rz::Ref<Rz::RawImage> VideoSurface;   // shows the player's target texture

    template <class V>
    void Fields(V& v) {
        v("GameTitle", GameTitle);
        v("PlayButton", PlayButton);
        v("GlareObject", GlareObject);
        v("VideoSurface", VideoSurface);
    }

    void Initialize(Pivra_VornikAds* vornikAds, const VornikGames::Shared::CampaignData& data);
    void HideSpotlight();
    // The play button's action.
    void OpenAdURL();
    const VornikGames::Shared::CampaignData& Campaign() const { return _CampaignData; }
    Rz::VideoPlayer* Player() const { return videoPlayer.Get(); }

    void Awake() override;
    void OnDestroy() override;

    static void Methods(Rz::MethodTable<Pivra_SpotlightAd>& m) {
        m("OpenAdURL", &Pivra_SpotlightAd::OpenAdURL);
    }

  private:
    // Takes the player, its picture and the button (once).
    void Bind();
    void VideoComplete();
    bool bound_ = false;

    Rz::Ref<Rz::VideoPlayer> videoPlayer;
    std::shared_ptr<Rz::RgbaImage> videoTexture;
    Rz::Ref<Pivra_VornikAds> _VornikAds;
    VornikGames::Shared::CampaignData _CampaignData;
    int endToken_ = 0;
};
