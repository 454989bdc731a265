// Draws the spotlight panel with OpenGL into an off-screen window over the splash scene while
// it plays a campaign video downloaded from the local configuration server, and keeps the
// picture (spotlight.png in the test temporary folder) for a look by eye. The test checks that
// the video's pictures reach the screen and move.

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "mediation/Pivra.h"
#include "mediation/Pivra_SpotlightAd.h"
#include "mediation/Pivra_VornikAds.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderModule.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Http.h"
#include "platform/services/Prefs.h"
#include "tests/integration/WindowedGame.h"
#include "tools/config_server/ConfigServer.h"

namespace {

// Samples two screenshots of a playing spotlight ad, taken half a second apart, and compares them
// pixel by pixel. Load decodes each saved file into a Picture, and the test reads colours from
// both through At. The order of the setup matters: the data folder is chosen before the
// preferences are reloaded, and the server is started before it is asked for the video's URL. The
// ad is shown only once it reports itself available.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    std::array<int, 3> At(int x, int y) const {
        // Rows are stored top to bottom with four bytes per pixel. At width 1280, At(865, 350)
        // starts at byte (350 * 1280 + 865) * 4 = 1795460. There is no range check, so callers
        // must stay inside the picture.
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

Picture Load(const std::string& path) {
    Picture pic;
    int n = 0;
    // The final 4 makes the decoder return four channels whatever the file holds, which At relies
    // on; n only receives the file's own count. A failed load leaves px empty.
    unsigned char* data = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 4);
    if (data) pic.px.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 4);
    stbi_image_free(data);
    return pic;
}

TEST(SpotlightScreenshot, ThePanelShowsTheCampaignVideoPlaying) {
    // The process id keeps test processes running at the same time out of each other's data
    // folder.
    const std::string dataDir = ::testing::TempDir() + "rz-spotlight-" + std::to_string(getpid());
    std::filesystem::remove_all(dataDir);
    Rz::DataFolder::SetPath(dataDir);
    Rz::Prefs::Reload();
    Rz::ConfigServerSettings serverSettings;
    serverSettings.videosFolder = RERIZOR_SPOTLIGHT_VIDEOS_DIR;
    Rz::ConfigServer server(serverSettings);
    ASSERT_GT(server.Start(), 0);

    LevelTest::WindowedGame game;
    if (const std::string why = game.Open(); !why.empty()) GTEST_SKIP() << why;
    Rz::Engine& engine = game.Engine();
    Rz::HeadlessRunner& runner = game.Runner();
    ASSERT_TRUE(Rz::SceneManager::LoadScene("SplashScreen"));
    runner.RunFrames(2);
    Pivra* pivra = Pivra::Instance();
    ASSERT_NE(pivra, nullptr);
    auto* ads = pivra->GetGameObject().AddComponent<Pivra_VornikAds>();
    pivra->_VornikAds = Rz::Ref<PivraCrossPromoNetwork>(ads);
    ads->Initialize(std::vector<VornikGames::Shared::CampaignData>{
        {31, "Sky Racer", "https://store.example/sky-racer", server.VideoURL("sky_racer.mp4")}});
    // Each poll lets pending HTTP requests finish, because the ad becomes available only after its
    // video has been fetched.
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            Rz::Http::WaitAllForTests(1);
            return ads->IsSpotlightAdAvailable();
        },
        10));
    ads->ShowSpotlightAd();
    ASSERT_TRUE(ads->isSpotlightAdActive);
    runner.RunSeconds(0.6);

    auto* render = Rz::RenderModule::Find();
    ASSERT_NE(render, nullptr);
    const std::string first = ::testing::TempDir() + "spotlight.png";
    const std::string later = ::testing::TempDir() + "spotlight-later.png";
    ASSERT_TRUE(render->SaveScreenshot(first));
    runner.RunSeconds(0.5);
    ASSERT_TRUE(render->SaveScreenshot(later));
    std::printf("Spotlight screenshot: %s\n", first.c_str());

    Picture a = Load(first), b = Load(later);
    ASSERT_EQ(a.w, 1280);
    ASSERT_EQ(b.h, 720);
    // The video area of the landscape panel (bottom right); the sample video is a blue sky.
    int sky = 0, moved = 0;
    // Every second pixel both ways gives 103 rows of 185, or 19055 samples. So 5000 sky samples is
    // about a quarter of the area, and 100 moved ones about half a percent.
    for (int y = 350; y < 555; y += 2)
        for (int x = 865; x < 1235; x += 2) {
            auto ca = a.At(x, y), cb = b.At(x, y);
            // Blue must beat red by more than 40: (90, 150, 220) counts, while a grey (200, 200,
            // 200) does not.
            if (ca[2] > ca[0] + 40) ++sky;
            // The three channel differences are added up, so a shift of 20 in each gives 60 and is
            // ignored, while 21 in each gives 63 and counts as movement.
            if (std::abs(ca[0] - cb[0]) + std::abs(ca[1] - cb[1]) + std::abs(ca[2] - cb[2]) > 60)
                ++moved;
        }
    EXPECT_GT(sky, 5000) << "the video's pictures are on screen";
    EXPECT_GT(moved, 100) << "and they move";
    engine.Shutdown();
    server.Stop();
    std::filesystem::remove_all(dataDir);
}

}  // namespace
