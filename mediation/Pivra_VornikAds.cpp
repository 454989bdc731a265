/*
 * Keeps a stored list of campaigns in step with the server's, caches their videos on disk and
 * shows them in turn on one panel. Initialize loads and reconciles the list, then
 * RequestSpotlightAd picks the next campaign and either finds its video or starts Download. Both
 * ways end in Ready, which records the index that ShowSpotlightAd uses up before requesting the
 * following one. isSpotlightRequestInQueue lets one download run at a time and stays set across
 * its retries.
 */
#include "mediation/Pivra_VornikAds.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "mediation/Pivra.h"
#include "mediation/Pivra_SpotlightAd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/serialize/Json.h"
#include "platform/serialize/Resources.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/services/Http.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Shared::SharedUtils;

namespace {

void Info(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::VORNIKADS,
                     SharedUtils::MessageTypes::Info);
}
void Error(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::VORNIKADS,
                     SharedUtils::MessageTypes::Error);
}

// Accepts a plain file name only, since it is joined to a folder path: "clip.mp4" passes, while
// "a/b.mp4", ".." and an empty name do not.
bool SafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes of non-ASCII letters could be negative where char is signed and
        // would be rejected as control characters.
        auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
    });
}

// A downloaded video's VideoURL is its local path; a server's is an address with a scheme.
bool IsLocalPath(const std::string& url) {
    return !url.empty() && url.find("://") == std::string::npos;
}

}  // namespace

std::string Pivra_VornikAds::CampaignFolder(int projectId) {
    return Rz::DataFolder::Join("vornikads/" + std::to_string(projectId));
}

// Gives the same name for both forms of VideoURL, so they can be compared: a local path ending in
// 7/clip.mp4 and a server address ending in /clip.mp4 both yield clip.mp4. An unacceptable name
// comes back empty, and callers must test for that.
std::string Pivra_VornikAds::VideoFileName(const std::string& videoUrl) {
    std::string name = IsLocalPath(videoUrl) ? std::filesystem::path(videoUrl).filename().string()
                                             : Rz::Http::LastPathSegment(videoUrl);
    return SafeFileName(name) ? name : std::string();
}

// True only for an existing file directly inside this campaign's own folder. Reconcile deletes
// files on the strength of this answer, so paths are resolved before comparing: for id 7, a path
// through 7/../8 resolves to folder 8 and is refused.
bool Pivra_VornikAds::IsCachedVideo(const std::string& path, int projectId) {
    if (!IsLocalPath(path) || path.find('\0') != std::string::npos) return false;
    std::error_code ec;
    auto folder = std::filesystem::weakly_canonical(CampaignFolder(projectId), ec);
    if (ec) return false;
    auto file = std::filesystem::weakly_canonical(path, ec);
    if (ec || file.parent_path() != folder) return false;
    return Rz::Files::FileExists(file);
}

// ------------------------------------------------------------------------------- start

void Pivra_VornikAds::Initialize(const std::optional<std::vector<CampaignData>>& remoteData) {
    // Leaves isInitialized false, so a later RequestSpotlightAd can try again once Pivra has the
    // data.
    if (!remoteData) return;
    Info("Initializing VornikAds");
    campaignDataPath = Rz::DataFolder::Join("CampaignsData.json");
    bool loaded = false;
    if (Rz::Files::FileExists(campaignDataPath)) {
        Info("Loading campaigns data from local storage.");
        auto text = Rz::Files::ReadAllText(campaignDataPath);
        // Read into a separate object, so a failed parse leaves campaignsData untouched.
        CampaignDataList local;
        std::string error;
        if (text && Rz::Json::Read(*text, local, &error)) {
            campaignsData = std::move(local);
            loaded = true;
            // Writes the file itself, which is why only the rebuild below calls WriteCampaignFile.
            Reconcile(*remoteData);
        } else {
            // A damaged file is rebuilt from the server's list; the cache folders stay.
            Error("Campaigns data unreadable, rebuilding it: " + (text ? error : "cannot read"));
        }
    }
    if (!loaded) {
        if (!Rz::Files::FileExists(campaignDataPath))
            Info(campaignDataPath + " not found. Creating new file for campaigns data.");
        campaignsData.CampaignData = *remoteData;
        WriteCampaignFile();
    }
    // Keeps a repeated Initialize from adding a second scene handler.
    if (!sceneSubscribed_) {
        Rz::Ref<Pivra_VornikAds> self(this);
        sceneToken_ = Rz::SceneManager::ActiveSceneChanged().Add(
            [self](Rz::SceneInfo previous, Rz::SceneInfo) {
                if (auto* v = self.Get()) v->OnActiveSceneChanged(previous);
            });
        sceneSubscribed_ = true;
    }
    // Must be set before the request: RequestSpotlightAd calls Initialize while this is false, and
    // the two would call each other without end.
    isInitialized = true;
    RequestSpotlightAd();
}

void Pivra_VornikAds::WriteCampaignFile() {
    if (!Rz::Files::WriteAllText(campaignDataPath, Rz::Json::Write(campaignsData, true)))
        Error("Error writing file: cannot write " + campaignDataPath);
}

// Merges the server's list into the stored one. Surviving entries keep their stored order and new
// ones follow: stored ids 1, 2, 3 with server ids 3, 4, 1 give 1, 3, 4, and the folder of 2 is
// deleted.
void Pivra_VornikAds::Reconcile(const std::vector<CampaignData>& remote) {
    // The local list by id; a repeated id keeps its first entry.
    std::vector<CampaignData> local;
    std::set<int> seen;
    for (auto& c : campaignsData.CampaignData)
        if (seen.insert(c.ProjectId).second) local.push_back(c);
    std::map<int, size_t> byId;
    for (size_t i = 0; i < local.size(); ++i)
        byId[local[i].ProjectId] = i;

    std::set<int> remoteIds;
    std::vector<CampaignData> appended;
    for (const CampaignData& r : remote) {
        // A repeated id in the server's list counts once, with its first entry.
        if (!remoteIds.insert(r.ProjectId).second) continue;
        auto it = byId.find(r.ProjectId);
        if (it == byId.end()) {
            appended.push_back(r);
            continue;
        }
        CampaignData& l = local[it->second];
        const bool cached = IsCachedVideo(l.VideoURL, l.ProjectId);
        // A cached video with an unchanged file name keeps its local path. Otherwise the entry
        // takes the server's address, and the old file is deleted first, while its path is still
        // known.
        if (!(cached && VideoFileName(l.VideoURL) == VideoFileName(r.VideoURL))) {
            if (cached) {
                Info("Deleting old video file: " + l.VideoURL);
                Rz::Files::Delete(l.VideoURL);
            }
            l.VideoURL = r.VideoURL;
        }
        if (l.DownloadURL != r.DownloadURL) l.DownloadURL = r.DownloadURL;
    }
    // byId holds stored ids only, so this removes the folders of campaigns the server no longer
    // lists.
    for (const auto& [id, index] : byId) {
        if (remoteIds.count(id)) continue;
        const std::string folder = CampaignFolder(id);
        if (Rz::Files::FolderExists(folder)) {
            if (Rz::Files::DeleteFolder(folder))
                Info("Deleted obsolete directory: " + folder);
            else
                Error("Error deleting directory " + folder + ": cannot remove it");
        } else {
            Info("Directory not found: " + folder);
        }
    }
    // Survivors go to a new list because byId holds positions in local, which must not shift while
    // the loops above use them.
    std::vector<CampaignData> kept;
    for (auto& l : local)
        if (remoteIds.count(l.ProjectId)) kept.push_back(std::move(l));
    for (auto& r : appended)
        kept.push_back(std::move(r));
    campaignsData.CampaignData = std::move(kept);
    WriteCampaignFile();
}

// ------------------------------------------------------------------------------- requests

void Pivra_VornikAds::RequestSpotlightAd() {
    if (!LumoSettings::IsAdvertisementsEnabled()) return;
    if (!isInitialized) {
        Pivra* p = Pivra::Instance();
        // Initialize ends with its own request, so nothing more is done here.
        if (p && p->CampaignsData()) Initialize(p->CampaignsData());
        return;
    }
    const int count = static_cast<int>(campaignsData.CampaignData.size());
    if (count == 0) return;
    // Moves on even if the request is then turned away as queued; a running download has its own
    // copy of the index. With three campaigns, 2 is followed by 0.
    spotlightIndex += 1;
    if (spotlightIndex >= count) spotlightIndex = 0;
    if (isSpotlightRequestInQueue) {
        Info("Spotlight Ad request is already in queue.");
        return;
    }
    isSpotlightRequestInQueue = true;
    const CampaignData& c = campaignsData.CampaignData[static_cast<size_t>(spotlightIndex)];
    const std::string folder = CampaignFolder(c.ProjectId);
    const std::string fileName = VideoFileName(c.VideoURL);
    if (fileName.empty()) {
        // Nothing can be written for this campaign: the next request tries the next one.
        Error("Refusing the video address of campaign " + std::to_string(c.ProjectId) +
              ": it names no safe file");
        isSpotlightRequestInQueue = false;
        return;
    }
    // Looks by folder and file name, not by the stored VideoURL, so cached videos are found again
    // even after the list was rebuilt with server addresses.
    if (Rz::Files::FileExists(Rz::Files::Combine(folder, fileName))) {
        isSpotlightRequestInQueue = false;
        Ready(spotlightIndex);
        return;
    }
    Info("Video file not found. Downloading from CDN.");
    // The queue flag stays set from here; Download or RetryLater clears it.
    StartCoroutine(Download(spotlightIndex, c.VideoURL, folder, fileName));
}

// There is one ready slot: a later call replaces the index of an earlier one.
void Pivra_VornikAds::Ready(int index) {
    readyIndex_ = index;
    isSpotlightAdAvailable = true;
    Info("Spotlight Ad ready.");
    if (Pivra* p = Pivra::Instance()) p->SpotlightAdLoaded();
}

// The strings are taken by value because the coroutine outlives its caller and the list entry they
// came from may change during the wait.
Rz::Routine Pivra_VornikAds::Download(int index, std::string url, std::string folder,
                                      std::string fileName) {
    const std::string path = Rz::Files::Combine(folder, fileName);
    Rz::Files::CreateFolders(folder);  // a fresh install has no campaign folder yet
    auto request = Rz::Http::GetToFile(url, path);
    auto done = Rz::Http::Done(request);
    co_await done;
    if (request->Result() != Rz::HttpResult::Success) {
        Error("Error while downloading video file: " + request->Error());
        failedAttempts_ += 1;
        if (failedAttempts_ < kDownloadAttempts) {
            // The delay doubles with each failure up to kMaxRetryDelay: the first waits
            // kFirstRetryDelay, the second twice that, the third four times. failedAttempts_ is at
            // least 1 here, so the shift is never negative.
            const float delay = std::min(
                kMaxRetryDelay, kFirstRetryDelay * static_cast<float>(1 << (failedAttempts_ - 1)));
            StartCoroutine(RetryLater(index, delay));
        } else {
            // This campaign waits for its next turn; the next request moves on to another.
            Info("Giving up on this video for now.");
            failedAttempts_ = 0;
            isSpotlightRequestInQueue = false;
        }
        co_return;
    }
    failedAttempts_ = 0;
    Info("Video downloaded and saved to: " + path);
    // The list may have become shorter during the download, so the index is checked again. Storing
    // the local path lets the next Reconcile recognise the video as cached.
    if (index < static_cast<int>(campaignsData.CampaignData.size()))
        campaignsData.CampaignData[static_cast<size_t>(index)].VideoURL = path;
    WriteCampaignFile();
    isSpotlightRequestInQueue = false;
    Ready(index);
}

Rz::Routine Pivra_VornikAds::RetryLater(int index, float delay) {
    co_await Rz::Wait::SecondsRealtime(delay);
    if (index >= static_cast<int>(campaignsData.CampaignData.size())) {
        // The retry ends here, so the flag must be released or later requests would be turned away
        // as queued.
        isSpotlightRequestInQueue = false;
        co_return;
    }
    const CampaignData& c = campaignsData.CampaignData[static_cast<size_t>(index)];
    Info("Retrying the video download.");
    // Takes the address from the list again, so a retry uses the entry as it is after the wait.
    StartCoroutine(
        Download(index, c.VideoURL, CampaignFolder(c.ProjectId), VideoFileName(c.VideoURL)));
}

// ------------------------------------------------------------------------------- panel

void Pivra_VornikAds::ShowSpotlightAd() {
    if (!LumoSettings::IsAdvertisementsEnabled()) return;
    // Only a campaign whose video is complete on disk is shown.
    const int count = static_cast<int>(campaignsData.CampaignData.size());
    if (readyIndex_ < 0 || readyIndex_ >= count) {
        isSpotlightAdAvailable = false;
        return;
    }
    // A copy, so the values stay valid whatever the calls below do to the list.
    const CampaignData campaign = campaignsData.CampaignData[static_cast<size_t>(readyIndex_)];
    const std::string file =
        Rz::Files::Combine(CampaignFolder(campaign.ProjectId), VideoFileName(campaign.VideoURL));
    // The file can vanish after Ready. The slot is then emptied and a new request made, and this
    // call shows nothing.
    if (VideoFileName(campaign.VideoURL).empty() || !Rz::Files::FileExists(file)) {
        isSpotlightAdAvailable = false;
        readyIndex_ = -1;
        RequestSpotlightAd();
        return;
    }
    // The panel is created at the first show and reused, so the orientation at that moment decides
    // which template is used.
    if (!spotlightPanel) {
        const std::string path =
            Rz::Resources::Format("VornikGames/Pivra/VornikAds/Prefabs/SpotlightAd ({0})",
                                  VornikGames::Shared::ToString(SharedUtils::GameOrientation));
        Rz::GameObject* prefab = Rz::Resources::LoadPrefab(path);
        if (!prefab) {
            Error("Spotlight panel template missing: " + path);
            return;
        }
        Rz::GameObject& panel = Rz::Instantiate(*prefab, &GetTransform());
        spotlightPanel = Rz::Ref<Rz::GameObject>(&panel);
        _SpotlightAd = Rz::Ref<Pivra_SpotlightAd>(panel.GetComponent<Pivra_SpotlightAd>());
        panel.SetActive(false);
    }
    Info("Showing Spotlight Ad.");
    spotlightPanel->SetActive(true);
    CampaignData shown = campaign;
    // The player gets the file on disk even when the list entry still holds the server's address.
    shown.VideoURL = file;
    if (_SpotlightAd) _SpotlightAd->Initialize(this, shown);
    // Both must be cleared before RequestSpotlightAd: when the next video is cached, that call
    // reaches Ready at once and sets them again, and clearing afterwards would lose it.
    isSpotlightAdAvailable = false;
    readyIndex_ = -1;
    isSpotlightAdActive = true;
    RequestSpotlightAd();
    if (Pivra* p = Pivra::Instance()) p->SpotlightAdShown();
}

void Pivra_VornikAds::HideSpotlightAd() {
    if (!isInitialized) return;
    Info("Hiding Spotlight Ad.");
    isSpotlightAdActive = false;
    if (spotlightPanel) spotlightPanel->SetActive(false);
    if (_SpotlightAd) _SpotlightAd->HideSpotlight();
    if (Pivra* p = Pivra::Instance()) p->SpotlightAdHidden();
}

void Pivra_VornikAds::OnActiveSceneChanged(const Rz::SceneInfo& previous) {
    // Acts only when MainMenu is the scene being left; other scene changes leave the panel as it
    // is.
    if (!previous.name.empty() && previous.name == "MainMenu" && isSpotlightAdActive)
        HideSpotlightAd();
}

void Pivra_VornikAds::OnDestroy() {
    // The scene event is touched only while an engine still exists, since this can also run during
    // shutdown.
    if (sceneSubscribed_ && Rz::Engine::TryCurrent()) {
        Rz::SceneManager::ActiveSceneChanged().Remove(sceneToken_);
        sceneSubscribed_ = false;
    }
}
