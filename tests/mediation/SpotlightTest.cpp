// The cross-promotion network against the local configuration server's sample videos: the
// campaign file and per-campaign downloads, the clean-up of dropped campaigns, hostile names,
// cut and failed downloads, and the panel playing the video with its display and click.

#include <set>

#include "mediation/MediationRegistration.h"
#include "mediation/Pivra_SpotlightAd.h"
#include "mediation/Pivra_VornikAds.h"
#include "platform/engine/SceneManager.h"
#include "platform/serialize/Json.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/Http.h"
#include "platform/video/VideoComponents.h"
#include "platform/video/VideoDecoder.h"
#include "tests/mediation/MediationTestSupport.h"
#include "tools/config_server/ConfigServer.h"

namespace MediationTest {
namespace {

namespace fs = std::filesystem;
using CampaignData = VornikGames::Shared::CampaignData;

// Runs the cross-promotion network against a real local HTTP server and real files in the test's
// data folder. A test makes the network, hands it a campaign list through Initialize and then
// waits for the first video. Transfers take real time while the runner's clock is virtual, so the
// waits have to serve both. What the network did is then read from the files on disk, the server's
// request count and the log.
class SpotlightTest : public Fixture {
  protected:
    SpotlightTest() {
        RegisterMediationComponents();
        Rz::RegisterVideoComponents();
        server.SetVideosFolder(RERIZOR_SPOTLIGHT_VIDEOS_DIR);
        // The server runs before any test body, because Campaign asks it for the video addresses.
        // EXPECT is used since an ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_GT(server.Start(), 0);
        pivra = &MakePivra();  // receives the network's notifications
    }
    ~SpotlightTest() override { server.Stop(); }

    // The store address ends in the id, so the address opened by a click tells which campaign was
    // on the panel.
    CampaignData Campaign(int id, const std::string& name, const std::string& video) {
        return {id, name, "https://store.example/" + std::to_string(id), server.VideoURL(video)};
    }
    std::vector<CampaignData> TwoCampaigns() {
        return {Campaign(11, "Sky Racer", "sky_racer.mp4"),
                Campaign(12, "Tower Drop", "tower_drop.mp4")};
    }
    // Nothing is loaded until the test calls Initialize. The new network also replaces the one
    // pivra points at, so a test that simulates a second run destroys the first network before it
    // calls this again.
    Pivra_VornikAds& MakeNetwork() {
        auto* ads = Rz::GameObject::Create("VornikAds").AddComponent<Pivra_VornikAds>();
        pivra->_VornikAds = Rz::Ref<PivraCrossPromoNetwork>(ads);
        return *ads;
    }
    bool RunUntilAvailable(Pivra_VornikAds& ads, double seconds = 10) {
        return runner.RunUntil(
            [&] {
                // The seconds are virtual and can pass faster than a download. Waiting for the
                // HTTP work in each step keeps the limit from running out before the data has
                // arrived.
                Rz::Http::WaitAllForTests(1);
                return ads.IsSpotlightAdAvailable();
            },
            seconds);
    }
    CampaignDataList CampaignFile() {
        CampaignDataList list;
        // Read from disk at each call, so the result is what the next run would find and not what
        // the network holds in memory.
        auto text = Rz::Files::ReadAllText(dataDir / "CampaignsData.json");
        EXPECT_TRUE(text && Rz::Json::Read(*text, list));
        return list;
    }
    // Every file under `root`, relative to it.
    static std::set<std::string> FilesUnder(const fs::path& root) {
        // Paths are kept relative so that they can be compared with short literals. Folders are
        // not listed, so an empty folder left behind does not show up here.
        std::set<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
        return out;
    }

    Rz::ConfigServer server;
    Pivra* pivra = nullptr;
};

TEST_F(SpotlightTest, FirstRunDownloadsIntoEachCampaignsFolderAndTheNextRunIsReadyAtOnce) {
    int loaded = 0;
    Pivra::OnSpotlightAdLoadSuccessEvent.Add([&] { ++loaded; });
    Pivra_VornikAds& ads = MakeNetwork();
    ads.Initialize(TwoCampaigns());
    EXPECT_TRUE(log.Contains("not found. Creating new file for campaigns data."));
    EXPECT_EQ(ads.spotlightIndex, 0);
    EXPECT_EQ(CampaignFile().CampaignData.size(), 2u) << "the file lists both at once";
    ASSERT_TRUE(RunUntilAvailable(ads)) << log.Dump();
    const fs::path video = dataDir / "vornikads/11/sky_racer.mp4";
    EXPECT_TRUE(fs::exists(video)) << "the download made the campaign's folder";
    // The entry now names the local file in place of the server's address. The next run loads this
    // list and can be ready without asking the server again.
    EXPECT_EQ(CampaignFile().CampaignData[0].VideoURL, video.string());
    EXPECT_TRUE(log.Contains("VornikAds: Spotlight Ad ready."));
    EXPECT_EQ(loaded, 1);
    // One request for two campaigns: only the first video is fetched, and the second waits for a
    // later request.
    EXPECT_EQ(server.VideoRequests(), 1);

    // Simulates a restart. The files stay, the network object goes, and the frame lets the
    // destruction finish before its successor is made.
    Rz::Destroy(ads.GetGameObject());
    runner.RunFrames(1);
    log.Clear();
    Pivra_VornikAds& next = MakeNetwork();
    next.Initialize(TwoCampaigns());
    EXPECT_TRUE(log.Contains("VornikAds: Loading campaigns data from local storage."));
    EXPECT_TRUE(next.IsSpotlightAdAvailable()) << "ready without a download";
    // The count has not moved since the first run, so the video came from disk.
    EXPECT_EQ(server.VideoRequests(), 1);
}

TEST_F(SpotlightTest, AChangedListDeletesTheDroppedCampaignsFolderAndNothingElse) {
    Pivra_VornikAds& first = MakeNetwork();
    first.Initialize(TwoCampaigns());
    ASSERT_TRUE(RunUntilAvailable(first));
    first.RequestSpotlightAd();  // campaign 12's video
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            Rz::Http::WaitAllForTests(1);
            return fs::exists(dataDir / "vornikads/12/tower_drop.mp4");
        },
        10));
    // Two files that belong to no campaign, one inside the campaigns' folder and one beside it.
    // They are written before the listing is taken, so their loss would appear in the comparison.
    Rz::Files::WriteAllText((dataDir / "vornikads/notes.txt").string(), "keep");
    Rz::Files::WriteAllText((dataDir / "keep.txt").string(), "keep");
    Rz::Destroy(first.GetGameObject());
    runner.RunFrames(1);
    const auto before = FilesUnder(dataDir);

    // The server drops 12, lists 13, and gives 11 a new video.
    Pivra_VornikAds& ads = MakeNetwork();
    // Campaign 11 keeps its id but gets another file name, so its folder stays and just the old
    // video goes. 13 is listed ahead of 11 on purpose: the saved order has to follow the old file
    // and not the server's list.
    ads.Initialize(std::vector<CampaignData>{Campaign(13, "Reef Run", "reef_run.mp4"),
                                             Campaign(11, "Sky Racer", "tower_drop.mp4")});
    EXPECT_FALSE(fs::exists(dataDir / "vornikads/12"));
    EXPECT_TRUE(log.Contains("VornikAds: Deleted obsolete directory: " +
                             (dataDir / "vornikads/12").string()));
    EXPECT_TRUE(log.Contains("VornikAds: Deleting old video file: " +
                             (dataDir / "vornikads/11/sky_racer.mp4").string()));
    auto after = FilesUnder(dataDir);
    // Only files that have vanished are collected. New ones, such as a download that has already
    // begun, do not disturb the result.
    std::set<std::string> gone;
    for (auto& f : before)
        if (!after.count(f)) gone.insert(f);
    EXPECT_EQ(gone,
              (std::set<std::string>{"vornikads/11/sky_racer.mp4", "vornikads/12/tower_drop.mp4"}));
    auto list = CampaignFile().CampaignData;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ProjectId, 11) << "survivors first, in their old order";
    EXPECT_EQ(list[1].ProjectId, 13);
}

TEST_F(SpotlightTest, HostileNamesWriteNothingOutsideTheCampaignFolders) {
    // A file beside the data folder, which a local path in the campaign file names.
    const fs::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
    fs::create_directories(outside);
    const fs::path victim = outside / "victim.mp4";
    Rz::Files::WriteAllText(victim.string(), "precious");
    // Both ids return in the server's list with other file names, which gives the network a reason
    // to delete the old video, as in the test above. It must not follow these paths to a file
    // outside its folders.
    CampaignDataList local;
    local.CampaignData = {{21, "A", "", victim.string()},
                          {22, "B", "", "../../" + victim.filename().string()}};
    fs::create_directories(dataDir);
    Rz::Files::WriteAllText((dataDir / "CampaignsData.json").string(), Rz::Json::Write(local));
    const std::string base = server.BaseURL() + "/vornikads/videos/";
    // Each bad name leads out of the folder, or to no file name, in its own way: the parent
    // folder, a zero byte, encoded slashes and a path that ends in a slash. The length 9 is needed
    // for the zero byte, because a plain C string would stop after "evil".
    std::vector<CampaignData> remote = {
        {21, "A", "", base + "other.mp4"},
        {22, "B", "", base + ".."},
        {23, "C", "", base + std::string("evil\0.mp4", 9)},
        {24, "D", "", base + "..%2F..%2Fescape.mp4"},
        {25, "E", "", outside.string() + "/"},
    };
    Pivra_VornikAds& ads = MakeNetwork();
    ads.Initialize(remote);
    // Twelve requests for five campaigns are enough to go round the list more than once, and the
    // 20 virtual seconds after each leave time for downloads and retries.
    for (int i = 0; i < 12; ++i) {
        ads.RequestSpotlightAd();
        for (int s = 0; s < 20; ++s) {
            Rz::Http::WaitAllForTests(1);
            runner.RunSeconds(1);
        }
    }
    EXPECT_EQ(Rz::Files::ReadAllText(victim).value_or(""), "precious");
    EXPECT_EQ(FilesUnder(outside), (std::set<std::string>{"victim.mp4"}));
    for (const std::string& f : FilesUnder(dataDir))
        EXPECT_TRUE(f == "CampaignsData.json" || f == "prefs.json" || f.rfind("vornikads/", 0) == 0)
            << f;
    for (const auto& e : fs::recursive_directory_iterator(dataDir / "vornikads"))
        EXPECT_EQ(fs::relative(e.path(), dataDir).string().find(".."), std::string::npos);
    // The checks above would also pass if nothing had been tried, so this line shows that a name
    // really was turned down.
    EXPECT_TRUE(log.Contains("it names no safe file"));
    // This folder lies beside the data folder, so the test removes it itself.
    fs::remove_all(outside);
}

TEST_F(SpotlightTest, ACutDownloadLeavesNoFileAndTheRetryBringsTheWholeVideo) {
    server.SetVideoMode(Rz::VideoServeMode::Cut);
    Pivra_VornikAds& ads = MakeNetwork();
    ads.Initialize(TwoCampaigns());
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            Rz::Http::WaitAllForTests(1);
            return log.Contains("Error while downloading video file: ");
        },
        10));
    EXPECT_FALSE(ads.IsSpotlightAdAvailable());
    const fs::path folder = dataDir / "vornikads/11";
    // Either result is fine, because the folder may have been made before the transfer broke off.
    // What must not remain is a partial file that a later run could take for a finished video.
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder)) << "no half file, no temporary";
    pivra->ShowSpotlightAd();
    EXPECT_FALSE(ads.isSpotlightAdActive) << "nothing to show";

    server.SetVideoMode(Rz::VideoServeMode::Normal);
    // The test sends no new request here. The network has to retry by itself within its first
    // delay, and 5 s more are allowed for the transfer.
    ASSERT_TRUE(RunUntilAvailable(ads, Pivra_VornikAds::kFirstRetryDelay + 5)) << log.Dump();
    EXPECT_TRUE(log.Contains("VornikAds: Retrying the video download."));
    // A cut file could still exist and even open, so every picture is decoded and counted.
    Rz::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open((folder / "sky_racer.mp4").string()));
    std::vector<uint8_t> rgba;
    double at = 0;
    int frames = 0;
    while (decoder.NextFrame(rgba, at))
        ++frames;
    EXPECT_EQ(frames, 48) << "the whole video";
}

TEST_F(SpotlightTest, RequestsDuringADownloadNeverShowACampaignWhoseVideoIsMissing) {
    Pivra_VornikAds& ads = MakeNetwork();
    ads.Initialize(std::vector<CampaignData>{Campaign(11, "Sky Racer", "sky_racer.mp4"),
                                             Campaign(12, "Tower Drop", "tower_drop.mp4"),
                                             Campaign(13, "Reef Run", "reef_run.mp4")});
    for (int i = 0; i < 3; ++i)
        ads.RequestSpotlightAd();
    EXPECT_EQ(log.Count("Spotlight Ad request is already in queue."), 3);
    // A request made during a download is reported as queued but still moves the index: 0 to 1, 1
    // to 2 and 2 back to 0. The fourth request below moves it to 1.
    EXPECT_EQ(ads.spotlightIndex, 0) << "moved on three times, round to the first";
    ads.RequestSpotlightAd();
    EXPECT_EQ(ads.spotlightIndex, 1) << "now pointing at a campaign without its video";
    ASSERT_TRUE(RunUntilAvailable(ads));
    SetPlacement(PlacementNames::AppOpen, false);
    // The index was left at the second campaign, whose video was not fetched first. The show has
    // to choose by what is on disk and not by the index alone.
    ads.ShowSpotlightAd();
    ASSERT_TRUE(ads._SpotlightAd);
    EXPECT_EQ(ads._SpotlightAd->Campaign().ProjectName, "Sky Racer") << "the one on disk";
}

TEST_F(SpotlightTest, ThePanelPlaysTheVideoReportsDisplayAndClickAndCyclesAtTheEnd) {
    Pivra_VornikAds& ads = MakeNetwork();
    ads.Initialize(TwoCampaigns());
    ASSERT_TRUE(RunUntilAvailable(ads));
    ads.ShowSpotlightAd();
    EXPECT_TRUE(log.Contains("VornikAds: Showing Spotlight Ad."));
    ASSERT_TRUE(ads._SpotlightAd);
    Pivra_SpotlightAd& panel = *ads._SpotlightAd;
    EXPECT_EQ(panel.GameTitle->text, "Sky Racer");
    Rz::VideoPlayer* player = panel.Player();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying());
    runner.RunSeconds(0.5);
    EXPECT_GE(player->FramesShown(), 10) << "pictures advance at the video's rate";
    // 320 x 180 pixels of four bytes each make 230,400 bytes, so the texture has taken the size of
    // the video.
    EXPECT_EQ(player->targetTexture->pixels.size(), 320u * 180u * 4u);
    EXPECT_EQ(panel.VideoSurface->texture, player->targetTexture);

    // Invoking the button's event stands for the player's tap, and the last address opened must be
    // that of campaign 11.
    panel.PlayButton->onClick.Invoke();
    EXPECT_EQ(Rz::Device::OpenedURLs().back(), "https://store.example/11");

    // The next campaign downloads meanwhile; at the end of this video the panel moves on.
    ASSERT_TRUE(RunUntilAvailable(ads));
    ASSERT_TRUE(runner.RunUntil([&] { return log.Contains("Spotlight video complete"); }, 5));
    runner.RunFrames(2);
    // The next title appears without another call to show the ad. player is still the pointer
    // taken above, so the panel goes on with the same player for the next video.
    EXPECT_EQ(panel.GameTitle->text, "Tower Drop");
    EXPECT_TRUE(player->IsPlaying());

    // Leaving the main menu hides the panel; leaving another scene does not.
    Rz::SceneManager::ActiveSceneChanged().Raise({"LevelSelection", 3}, {"Prototype", 6});
    EXPECT_TRUE(ads.isSpotlightAdActive);
    // The first argument is the scene that is left, and it alone decides: both calls go to the
    // same scene.
    Rz::SceneManager::ActiveSceneChanged().Raise({"MainMenu", 2}, {"Prototype", 6});
    EXPECT_FALSE(ads.isSpotlightAdActive);
    EXPECT_TRUE(log.Contains("VornikAds: Hiding Spotlight Ad."));
    EXPECT_FALSE(player->IsPlaying());
    // The player and its texture object outlive the hiding, so the check can still read them. Only
    // the pixels are freed, and a hidden panel does not hold on to a full picture.
    EXPECT_TRUE(player->targetTexture->pixels.empty()) << "the picture is released";
}

}  // namespace
}  // namespace MediationTest
