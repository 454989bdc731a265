// The whole-game bot: it taps from the splash into a mode and out through the result panel, and
// a screen that offers it nothing to press ends the run with a failure line.

#include "app/autoplay/MenuPilot.h"
#include "core/GameManager.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "tests/integration/ShellSupport.h"

namespace ShellTest {
namespace {

Rerizor::AppOptions Bot() {
    Rerizor::AppOptions o;
    o.autoplay = true;
    o.seed = 1;
    return o;
}

class MenuPilotTest : public GameFlow {
  protected:
    MenuPilotTest() : GameFlow(Bot()) {}

    // A returning player on the way to the main menu.
    void ToTheMenu() {
        Launch();
        ASSERT_TRUE(runner.RunUntil([&] { return Active() == "LoadingScreen"; }, 5));
        SaveData::Instance->carTutorial = SaveData::Instance->isTutorial = true;
        GameManager::Instance().NextSceneToLoad =
            VornikInteractive::Lumo::Generic::Scenes::MainMenu;
    }
};

TEST_F(MenuPilotTest, AMenuWithNothingToPressIsAFailureAfterThirtySeconds) {
    ToTheMenu();
    ASSERT_TRUE(RunUntilScene("MainMenu", 15));
    // Every mode locked: nothing the bot may press.
    SaveData::Instance->rerizorGameModes.assign(4, RerizorGameMode(false));
    runner.RunUntil([] { return MenuPilot::Failed(); }, 40);
    ASSERT_TRUE(MenuPilot::Failed());
    EXPECT_EQ(MenuPilot::ExitCode(), 1);
    ASSERT_FALSE(MenuPilot::Lines().empty());
    EXPECT_NE(
        MenuPilot::Lines().back().find("\"failure\":\"nothing to press\",\"scene\":\"MainMenu\""),
        std::string::npos)
        << MenuPilot::Lines().back();
}

TEST_F(MenuPilotTest, FromTheMenuIntoAModeAndBackThroughTheResultPanel) {
    ToTheMenu();
    // The first open mode is Vazerar Udadiva: through the tornado selection into the level,
    // whose clock is cut short so that the result comes soon.
    bool shortened = false;
    runner.RunUntil(
        [&] {
            if (!shortened && Active() == "Prototype")
                if (auto* gc = GameManager::Instance().GC.Get()) {
                    gc->LevelTime = 3;
                    shortened = true;
                }
            return MenuPilot::Failed() || (!MenuPilot::Lines().empty() && Active() == "MainMenu");
        },
        120);
    ASSERT_FALSE(MenuPilot::Failed()) << MenuPilot::Lines().back();
    ASSERT_EQ(MenuPilot::Lines().size(), 1u) << log.Dump();
    const std::string& line = MenuPilot::Lines()[0];
    EXPECT_NE(line.find("\"mode\":\"rampage\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"scenes\":[\"MainMenu\",\"LoadingScreen\",\"RerizorSelection\","
                        "\"LoadingScreen\",\"Prototype\"]"),
              std::string::npos)
        << line;
    EXPECT_EQ(Active(), "MainMenu");
}

}  // namespace
}  // namespace ShellTest
