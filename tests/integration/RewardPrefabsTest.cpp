// The authored reward prefabs: the menus' prize wheel and free-coins button, and the level
// coins the gameplay scene places.

#include "app/Registration.h"
#include "core/SaveData.h"
#include "gameplay/CoinReward.h"
#include "gameplay/FreeCoinsManager.h"
#include "gameplay/GameplayBindings.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/SpinWheel.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serialize/Resources.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlatformModules.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

// The constructor prepares an engine that can load authored assets and starts a game on it. One
// test then instantiates the two menu prefabs and checks their button calls and first state, while
// the other loads the gameplay scene once for each of two modes and inspects its coins.
class RewardPrefabsTest : public LevelFixture {
  protected:
    RewardPrefabsTest() {
        Rerizor::RegisterAllComponents();
        GameplayBindings::Bind(GameplayPorts::Get());  // the gameplay's calls, to the engine
        Rz::InstallHeadlessModules(engine);
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
        gm().InitializeGame();
    }
    // A call is stored as names, so it is resolved in two steps: the target's component by type
    // name, then the method by name in that type's table. A target without such a component leaves
    // `method` null and fails. Buttons with no stored calls pass.
    static void ExpectWired(Rz::GameObject& root) {
        for (Rz::Button* b : root.GetComponentsInChildren<Rz::Button>(true))
            for (const Rz::PersistentCall& call : b->onClick.persistent) {
                // A missing target ends only this helper; the calling test records the failure and
                // goes on.
                ASSERT_TRUE(call.target) << b->GetGameObject().Name();
                const Rz::MethodEntry* method = nullptr;
                for (auto& comp : call.target->Components())
                    if (comp->Type().name == call.component)
                        method = comp->Type().methods.Find(call.method);
                EXPECT_NE(method, nullptr) << call.component << "." << call.method;
            }
    }
};

TEST_F(RewardPrefabsTest, MenuWheelAndFreeCoinsAreWiredAndAFreshSaveMaySpin) {
    for (const char* path : {"Prefabs/Menus/SpinWheel", "Prefabs/Menus/FreeCoins"}) {
        Rz::GameObject* tmpl = Rz::Resources::LoadPrefab(path);
        ASSERT_NE(tmpl, nullptr) << path << log.Dump();
        // The copies outlive the loop, and the checks after it find the wheel and the coins
        // manager among them.
        Rz::GameObject& copy = Rz::Instantiate(*tmpl);
        copy.SetActive(true);
        ExpectWired(copy);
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
        // Player 6 is the tornado that Rampage is played with; the chaser mode takes player 1.
        gm().CurrentPlayer = mode == GameMode::RerizorRampage ? 6 : 1;
        ASSERT_TRUE(Rz::SceneManager::LoadScene("Prototype"));
        runner.RunFrames(2);
        auto spots = Rz::FindObjectsOfType<CoinReward>();
        // Also keeps the loop below from passing on an empty list.
        EXPECT_GE(spots.size(), 6u) << static_cast<int>(mode);
        for (auto* spot : spots)
            EXPECT_TRUE(spot->_temp) << spot->GetGameObject().Name();
    }
}

}  // namespace
}  // namespace LevelTest
