#pragma once
// The cross-promotion network: keeps a local copy of the server's campaign list in
// "CampaignsData.json", downloads each campaign's video once into its own cache folder
// ("vornikads/<ProjectId>" in the data folder), removes the videos and folders of campaigns
// the server no longer lists, and cycles through the campaigns one video at a time, showing
// each in the spotlight panel.
//
// Names that come from the server never leave the cache folder: a video file name is the last
// segment of its address and is refused when it is empty, "." or "..", or holds a separator,
// a NUL or another control character; a local path read back from the campaign file is used
// (or deleted) only when it lies inside its campaign's folder. Downloads replace the file only
// once it arrived whole, so a cut download leaves no half file; a failed one is retried with
// growing delays. Only a campaign whose video is complete on disk is shown.

#include <string>
#include <vector>

#include "mediation/PivraCrossPromoNetwork.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeInfo.h"
#include "project/ProjectRecords.h"

class Pivra_SpotlightAd;

struct CampaignDataList {
    std::vector<VornikGames::Shared::CampaignData> CampaignData;

    template <class V>
    void Fields(V& v) {
        v("CampaignData", CampaignData);
    }
};

class Pivra_VornikAds : public PivraCrossPromoNetwork {
    RZ_COMPONENT(Pivra_VornikAds)
  public:
    using CampaignData = VornikGames::Shared::CampaignData;

    CampaignDataList campaignsData;
    Rz::Ref<Rz::GameObject> spotlightPanel;
    Rz::Ref<Pivra_SpotlightAd> _SpotlightAd;
    std::string campaignDataPath;
    bool isInitialized = false;
    int spotlightIndex = -1;
    bool isSpotlightRequestInQueue = false;
    bool isSpotlightAdActive = false;

    bool IsSpotlightAdAvailable() const { return isSpotlightAdAvailable; }
    // The campaign whose video is complete on disk and shown next (-1: none yet).
    int ReadyIndex() const { return readyIndex_; }

    void Initialize(const std::optional<std::vector<CampaignData>>& remoteData) override;
    void RequestSpotlightAd() override;
    void ShowSpotlightAd() override;
    void HideSpotlightAd() override;

    // The campaign's cache folder.
    static std::string CampaignFolder(int projectId);
    // The video's file name in its campaign folder, or "" when the address gives none that is
    // safe to write.
    static std::string VideoFileName(const std::string& videoUrl);
    // A failed download is tried again after kFirstRetryDelay seconds, each further failure
    // doubling the wait (up to kMaxRetryDelay); after kDownloadAttempts tries the campaign
    // waits for its next turn in the cycle, so one dead address does not stop the others.
    static constexpr float kFirstRetryDelay = 2.f;
    static constexpr float kMaxRetryDelay = 64.f;
    static constexpr int kDownloadAttempts = 4;

    void OnDestroy() override;

  private:
    void Reconcile(const std::vector<CampaignData>& remote);
    void WriteCampaignFile();
    void Ready(int index);
    Rz::Routine Download(int index, std::string url, std::string folder, std::string fileName);
    Rz::Routine RetryLater(int index, float delay);
    // Whether `path` names a file inside the campaign's folder that exists.
    static bool IsCachedVideo(const std::string& path, int projectId);
    void OnActiveSceneChanged(const Rz::SceneInfo& previous);

    int readyIndex_ = -1;
    int failedAttempts_ = 0;
    int sceneToken_ = 0;
    bool sceneSubscribed_ = false;
};
