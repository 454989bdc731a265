// The authored reward prefabs: the menus' prize wheel and free-coins button, and the level
// coins the gameplay scene places.

#include "core/SaveData.h"
#include "gameplay/CoinReward.h"
#include "gameplay/FreeCoinsManager.h"
#include "gameplay/SpinWheel.h"
#include "platform/serialize/Resources.h"
#include "tests/integration/SceneTestSupport.h"

namespace LevelTest {
namespace {

class RewardPrefabsTest : public AuthoredSceneTest {
  protected:
    RewardPrefabsTest() { gm().InitializeGame(); }
};

TEST_F(RewardPrefabsTest, MenuWheelAndFreeCoinsAreWiredAndAFreshSaveMaySpin) {
    for (const char* path : {"Prefabs/Menus/SpinWheel", "Prefabs/Menus/FreeCoins"}) {
        Rz::GameObject* tmpl = Rz::Resources::LoadPrefab(path);
        ASSERT_NE(tmpl, nullptr) << path << log.Dump();
        Rz::GameObject& copy = Rz::Instantiate(*tmpl);
        copy.SetActive(true);
        ExpectButtonsWired(copy);
    }
    runner.RunFrames(2);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, ""), 0) << log.Dump();
    auto* wheel = Rz::FindObjectOfType<SpinWheel>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->CanSpin());
    EXPECT_EQ(wheel->cooldownText->GetText(), "Spin available!");
    auto* coins = Rz::FindObjectOfType<FreeCoinsManager>();
    ASSERT_NE(coins, nullptr);
    EXPECT_GE(coins->rewardedCoins, 100);
}

TEST_F(RewardPrefabsTest, GameplaySceneHoldsLevelCoinsInEveryMode) {
    for (GameMode mode : {GameMode::RerizorChaser, GameMode::RerizorRampage}) {
        gm().CurrentGameMode = mode;
        gm().CurrentLevel = 1;
        gm().CurrentPlayer = mode == GameMode::RerizorRampage ? 6 : 1;
        ASSERT_TRUE(Rz::SceneManager::LoadScene("Prototype"));
        runner.RunFrames(2);
        auto spots = Rz::FindObjectsOfType<CoinReward>();
        EXPECT_GE(spots.size(), 6u) << static_cast<int>(mode);
        for (auto* spot : spots)
            EXPECT_TRUE(spot->_temp) << spot->GetGameObject().Name();
    }
}

}  // namespace
}  // namespace LevelTest
