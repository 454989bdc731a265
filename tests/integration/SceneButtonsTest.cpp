// Every authored button of every scene: its calls reach a method of their target, and the
// scene that pressing it leads to exists. And the level's pause and result panels lead where
// each mode expects.

#include <set>

#include "core/GameManager.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "platform/engine/MainThread.h"
#include "project/LumoSettings.h"
#include "tests/integration/ShellSupport.h"

namespace ShellTest {
namespace {

using VornikGames::Lumo::Settings::LumoSettings;
using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::Scenes;
using VornikInteractive::Lumo::Generic::ToString;

// Opens authored scenes with a save that has the tutorials done, then presses their buttons and
// watches where the game goes. `Open` sets the session state in GameManager before it loads a
// scene, and `Buttons` or a search by name picks what to press. The first test looks only at the
// immediate destination of each button; the second follows the panel buttons through the loading
// screen. Names of scenes that fail to load collect in `failed_`.
class SceneButtonsTest : public GameFlow {
  protected:
    SceneButtonsTest() {
        GameManager::Instance().InitializeGame();
        SaveData& s = *SaveData::Instance;
        s.carTutorial = s.isTutorial = true;
        s.Coins = 1000;
        ShellSaveLists();
        failedToken_ = Rz::SceneManager::SceneLoadFailed().Add(
            [this](const std::string& name) { failed_.push_back(name); });
    }
    // Both lists are replaced whole, so entries left from an earlier save do not remain.
    void ShellSaveLists() {
        SaveData& s = *SaveData::Instance;
        s.PlayersData.assign(8, PlayerData(true));
        s.rerizorGameModes.assign(4, RerizorGameMode(true));
    }

    // Opens `scene` as the game would have reached it.
    void Open(const std::string& scene, GameMode mode) {
        GameManager& gm = GameManager::Instance();
        gm.CurrentGameMode = mode;
        gm.SessionStartScene = Scenes::MainMenu;
        gm.CurrentLevel = 1;
        gm.CurrentPlayer = mode == GameMode::RerizorRampage ? 6 : 1;
        // A failed assertion here leaves only `Open`; the caller still continues with whatever
        // scene is active.
        ASSERT_TRUE(Rz::SceneManager::LoadScene(scene));
        runner.RunFrames(3);
        ASSERT_EQ(Active(), scene);
    }

    // The names of the active scene's buttons in hierarchy order (inactive ones included).
    std::vector<Rz::Button*> Buttons() {
        // The pointers belong to the scene that is open now, so the caller has to ask again after
        // each load.
        std::vector<Rz::Button*> out;
        for (Rz::GameObject* root : Rz::SceneManager::GetActive()->RootObjects())
            for (Rz::Button* b : root->GetComponentsInChildren<Rz::Button>(true))
                out.push_back(b);
        return out;
    }

    std::vector<std::string> failed_;
    int failedToken_ = 0;
};

// Each button gets a freshly opened scene, because the press before it may have changed or left
// the last one. A first `Open` only counts: a scene with 3 buttons is opened four times. Index i
// means the same button each time as long as the scene builds its hierarchy in the same order.
TEST_F(SceneButtonsTest, EveryAuthoredButtonCallLeadsToASceneThatExists) {
    // Scene changes happen at once, so each press shows where it leads within a frame.
    LumoSettings::Instance().FadeTransition = false;
    const std::set<std::string> built(Rerizor::SceneBuildList().begin(),
                                      Rerizor::SceneBuildList().end());
    struct Visit {
        const char* scene;
        GameMode mode;
    };
    // `calls` counts the stored calls examined, `leads` the presses that ended in a different
    // scene.
    int calls = 0, leads = 0;
    for (const Visit& v :
         {Visit{"MainMenu", GameMode::LevelMode}, Visit{"LevelSelection", GameMode::LevelMode},
          Visit{"PlayerSelection", GameMode::LevelMode},
          Visit{"RerizorSelection", GameMode::RerizorRampage},
          Visit{"Tutorial", GameMode::Tutorial}, Visit{"Prototype", GameMode::LevelMode},
          Visit{"Prototype", GameMode::RerizorRampage}}) {
        Open(v.scene, v.mode);
        const size_t count = Buttons().size();
        ASSERT_GT(count, 0u) << v.scene;
        for (size_t i = 0; i < count; ++i) {
            Open(v.scene, v.mode);
            Rz::Button* b = Buttons()[i];
            const std::string name = b->GetGameObject().Name();
            SCOPED_TRACE(std::string(v.scene) + " / " + name);
            for (const Rz::PersistentCall& call : b->onClick.persistent) {
                ++calls;
                ASSERT_TRUE(call.target) << call.method;
                const Rz::MethodEntry* method = nullptr;
                for (auto& comp : call.target->Components())
                    if (comp->Type().name == call.component)
                        method = comp->Type().methods.Find(call.method);
                EXPECT_NE(method, nullptr) << call.component << "." << call.method;
            }
            // The wiring of these two has been checked above; only the press is left out.
            if (name == "ExitGame" || name == "Yes") continue;  // quits the game
            failed_.clear();
            // Puts a known value in place, so the destination read after the press cannot be a
            // leftover of the previous button.
            GameManager::Instance().NextSceneToLoad = Scenes::SplashScreen;
            // Pressed inside a frame, as input arrives; a scene change waits for its end.
            Rz::Ref<Rz::Button> pressed(b);
            // The reference is looked up again when the posted call runs, since the button may be
            // gone by then.
            Rz::MainThread::Post([pressed] {
                if (auto* button = pressed.Get()) button->onClick.Invoke();
            });
            runner.RunFrames(2);
            EXPECT_TRUE(failed_.empty()) << failed_.front();
            EXPECT_TRUE(built.count(Active())) << Active();
            // The loading screen is only a stop on the way, so the scene it is heading for must be
            // in the build list too.
            if (Active() == "LoadingScreen") {
                ++leads;
                EXPECT_TRUE(built.count(ToString(GameManager::Instance().NextSceneToLoad)));
            } else if (Active() != v.scene) {
                ++leads;
            }
            Rz::Native::ResetForTests();
        }
    }
    // Lower bounds, so the test cannot pass because the scenes came up with hardly any buttons or
    // calls.
    EXPECT_GT(calls, 60);
    EXPECT_GT(leads, 15);
}

// Menu, Retry and Next on the pause and result panels of every mode, through the real loading
// screen into the real scenes.
TEST_F(SceneButtonsTest, PauseAndResultPanelsLeadWhereEachModeExpects) {
    struct Case {
        GameMode mode;
        const char* panel;
        const char* button;
        Scenes expected;
    };
    // Four modes, four panels and three buttons give 48 combinations; those whose panel lacks the
    // button are skipped later.
    std::vector<Case> cases;
    for (GameMode mode : {GameMode::LevelMode, GameMode::RerizorChaser, GameMode::RerizorSurvival,
                          GameMode::RerizorRampage}) {
        // Only the level mode has a following level to play; in the other modes Next returns to
        // the main menu.
        const Scenes next = mode == GameMode::LevelMode ? Scenes::Prototype : Scenes::MainMenu;
        for (const char* panel : {"PauseScreen", "LevelComplete", "LevelFailed", "GameComplete"}) {
            cases.push_back({mode, panel, "Menu", Scenes::MainMenu});
            cases.push_back({mode, panel, "Retry", Scenes::Prototype});
            cases.push_back({mode, panel, "Next", next});
        }
    }
    // Waiting out the loading screen is slow, so it is done once per pair. In LevelMode, for
    // example, Retry and Next share the pair with Prototype: the first press walks to the end,
    // later ones stop once the loading screen is up and its destination is checked.
    std::set<std::pair<int, int>> arrived;  // (mode, scene) walked to the end once
    int pressed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.mode)) + " " + c.panel + " " + c.button);
        Open("Prototype", c.mode);
        auto* gc = GameManager::Instance().GC.Get();
        ASSERT_NE(gc, nullptr);
        const std::string which = c.panel;
        auto& ui = gc->Interface;
        Rz::GameObject* panel = which == "PauseScreen"     ? ui.PauseScreen.Get()
                                : which == "LevelComplete" ? ui.LevelComplete.Get()
                                : which == "LevelFailed"   ? ui.LevelFailed.Get()
                                                           : ui.GameComplete.Get();
        ASSERT_NE(panel, nullptr);
        // The panel is switched on directly, without playing the level to that result.
        panel->SetActive(true);
        runner.RunFrames(1);
        if (!Find(c.button, panel)) continue;  // this panel has no such button
        ++pressed;
        // The search stays inside this panel because the same button names occur on several
        // panels.
        ASSERT_TRUE(Press(c.button, panel));
        ASSERT_TRUE(RunUntilScene("LoadingScreen", 5)) << log.Dump();
        GameManager& gm = GameManager::Instance();
        EXPECT_EQ(gm.NextSceneToLoad, c.expected);
        // `Open` started at level 1, so Next must have moved on to 2. Retry also leads to
        // Prototype, hence the test on the button's name.
        if (c.expected == Scenes::Prototype && std::string(c.button) == "Next") {
            EXPECT_EQ(gm.CurrentLevel, 2);
        }
        const auto key = std::make_pair(static_cast<int>(c.mode), static_cast<int>(c.expected));
        // `insert` reports true only the first time a pair is seen.
        if (arrived.insert(key).second) {
            ASSERT_TRUE(RunUntilScene(ToString(c.expected), 15)) << log.Dump();
            if (c.expected == Scenes::Prototype) {
                EXPECT_EQ(gm.CurrentGameMode, c.mode);
            }
        }
    }
    // Guards the skip above: if button names changed, nearly every case could be passed over
    // unnoticed.
    EXPECT_GE(pressed, 28);
}

}  // namespace
}  // namespace ShellTest
