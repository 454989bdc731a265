// The authored gameplay scene file, opened headless in each mode the way the menus open it.

#include "app/Registration.h"
#include "core/SaveData.h"
#include "gameplay/GameplayBindings.h"
#include "gameplay/GameplayPorts.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

// Loads the authored Prototype scene without a window, in a mode and environment set on the game
// manager beforehand, and checks what the scene file wires together: references, button calls,
// briefing, settings and dressing. Load is the way in for the tests; it can be called again within
// one test to reopen the scene in another mode.
class PrototypeSceneTest : public LevelFixture {
  protected:
    PrototypeSceneTest() {
        // Registration has to precede the first scene load, because a scene file names its
        // components by type and they are looked up in what was registered.
        Rerizor::RegisterAllComponents();              // as the game does
        GameplayBindings::Bind(GameplayPorts::Get());  // the gameplay's calls, to the engine
        Rz::InstallHeadlessModules(engine);
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
    }

    // Session, mode and level are set before LoadScene because the scene sets itself up from them
    // as it starts. Two frames then let it start. The result is null when no object carries the
    // GameController tag, so callers assert on it.
    Lumo_GameController* Load(GameMode mode, Scenes from = Scenes::MainMenu) {
        gm().SessionStartScene = from;
        gm().CurrentGameMode = mode;
        // Levels count from 1 here and from 0 in the controller's list, so this is Levels[0].
        gm().CurrentLevel = 1;
        EXPECT_TRUE(Rz::SceneManager::LoadScene("Prototype"));
        runner.RunFrames(2);
        Rz::GameObject* go = Rz::GameObject::FindWithTag("GameController");
        return go ? go->GetComponent<Lumo_GameController>() : nullptr;
    }
};

TEST_F(PrototypeSceneTest, OpensInEveryModeWithoutAnAuthoringComplaint) {
    for (GameMode mode : {GameMode::LevelMode, GameMode::RerizorChaser, GameMode::RerizorSurvival,
                          GameMode::RerizorRampage}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The log is emptied for each mode, so a complaint is reported under the mode that caused
        // it.
        log.Clear();
        // Time scale outlives a scene, so it goes back to 1 before each load and no mode starts
        // slowed by the one before.
        Rz::Time::SetTimeScale(1.f);
        Lumo_GameController* c = Load(mode);
        ASSERT_NE(c, nullptr) << log.Dump();
        EXPECT_EQ(log.Count(Rz::LogLevel::Error, ""), 0) << log.Dump();
        EXPECT_EQ(log.Count("could not be resolved"), 0) << log.Dump();
        EXPECT_EQ(gm().Objectives, 1);
        EXPECT_GT(c->LevelTime, 0);
        EXPECT_TRUE(c->Interface.GameTimer->ActiveSelf());
        EXPECT_TRUE(c->Interface.LevelBrief->ActiveSelf());
        EXPECT_NE(c->GetActiveMainPlayer(), nullptr);
        // The manager must point at the controller of the scene just loaded, not at the one from
        // the previous pass.
        EXPECT_EQ(gm().GC.Get(), c);
    }
}

TEST_F(PrototypeSceneTest, EveryButtonCallReachesAMethodOfItsTarget) {
    Lumo_GameController* c = Load(GameMode::LevelMode);
    ASSERT_NE(c, nullptr);
    std::vector<std::string> wired;
    int buttons = 0;
    for (Rz::GameObject* root : Rz::SceneManager::GetActive()->RootObjects()) {
        // `true` takes in inactive objects too; many panels start closed and their buttons would
        // otherwise go unchecked.
        for (Rz::Button* b : root->GetComponentsInChildren<Rz::Button>(true)) {
            ++buttons;
            for (const Rz::PersistentCall& call : b->onClick.persistent) {
                ASSERT_TRUE(call.target) << b->GetGameObject().Name();
                // The authored call holds only names. The component is matched by type name on the
                // target and the method is then looked up in that type's table; if either name is
                // wrong, `method` stays null.
                const Rz::MethodEntry* method = nullptr;
                for (auto& comp : call.target->Components())
                    if (comp->Type().name == call.component)
                        method = comp->Type().methods.Find(call.method);
                EXPECT_NE(method, nullptr) << call.component << "." << call.method;
                wired.push_back(call.method);
            }
        }
    }
    // A lower limit, so that a scene in which no buttons were found cannot pass the loop above by
    // doing nothing.
    EXPECT_GE(buttons, 20);
    for (const char* name :
         {"PauseGame", "ResumeGame", "HideLevelBrief", "ReviveAD", "CancelRevive",
          "LoadCurrentLevel", "LoadNextLevel", "LoadPreviousLevel", "ShowRewardedVideo",
          "BoostStart", "SaveSenstivity", "DiscardSenstivity", "OpenSettings", "CloseSettings"})
        EXPECT_NE(std::find(wired.begin(), wired.end(), name), wired.end()) << name;
}

TEST_F(PrototypeSceneTest, LevelModeBriefingThenPlayThroughTheButtons) {
    Lumo_GameController* c = Load(GameMode::LevelMode);
    ASSERT_NE(c, nullptr);
    runner.RunSeconds(6);
    auto* label = c->Interface.BriefingText->GetComponent<Rz::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), c->Levels[0].LevelBrief);
    // Read just before Start is pressed, so the countdown is measured from the closing of the
    // briefing and not from the loading of the scene.
    const int before = c->LevelTime;
    // The briefing's Start button closes it through its authored call.
    Rz::GameObject* start =
        c->Interface.LevelBrief->GetTransform().Find("Card/StartButton")
            ? &c->Interface.LevelBrief->GetTransform().Find("Card/StartButton")->GetGameObject()
            : nullptr;
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(HudWidgets::Click(start));
    EXPECT_FALSE(c->Interface.LevelBrief->ActiveSelf());
    // Slightly over three seconds: the third tick has surely happened and the fourth is far off,
    // so the clock must be down by exactly 3.
    runner.RunSeconds(3.05);
    EXPECT_EQ(c->LevelTime, before - 3);
    EXPECT_EQ(c->Interface.TimerText->GetComponent<Rz::Text>()->GetText(), c->CurrentTime());
    // Ten hits lose with the second reason on the panel.
    for (int i = 0; i < 10; ++i)
        c->MinusHealth();
    // The panel is given two frames to follow the last hit before it is read.
    runner.RunFrames(2);
    EXPECT_TRUE(c->Interface.ReasonPanel->ActiveSelf());
    EXPECT_EQ(c->Interface.ReasonText->GetComponent<Rz::Text>()->GetText(),
              "Your car was wrecked!");
    EXPECT_TRUE(c->Interface.LevelFailed->ActiveSelf());
}

TEST_F(PrototypeSceneTest, SoundSettingsPauseTheLevelAndSaveTheVolumes) {
    Lumo_GameController* c = Load(GameMode::RerizorChaser);
    ASSERT_NE(c, nullptr);
    // The briefing is closed first so that the level is in play when the settings pause it.
    c->HideLevelBrief();
    Rz::GameObject* open = Rz::GameObject::Find("SoundButton");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(HudWidgets::Click(open));
    Rz::GameObject* panel = Rz::GameObject::Find("SoundSettings");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
    auto* music = panel->GetTransform().Find("Card/MusicSlider");
    ASSERT_NE(music, nullptr);
    // Set on the slider component, as a drag would leave it; the value reaches the save through
    // the Save button pressed next.
    music->GetGameObject().GetComponent<Rz::Slider>()->SetValue(0.25f);
    Rz::Transform* save = panel->GetTransform().Find("Card/SaveButton");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(HudWidgets::Click(&save->GetGameObject()));
    runner.RunFrames(1);
    EXPECT_FALSE(panel->ActiveSelf());
    // Saving also closes the panel and resumes the game, so one press has to undo the pause that
    // opening caused.
    EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
    ASSERT_NE(SaveData::Instance, nullptr);
    EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, 0.25f);
}

// The car modes' dressing is only looks: no collider (the navigation mesh is baked from
// colliders, and a solid prop would stop the car), no tag the Rampage tornado breaks, nothing
// standing up inside the boundary walls; and each map shows its own dressing, Rampage none.
TEST_F(PrototypeSceneTest, CarModeDressingIsFlatInsideTheWallsAndNeverSolidOrBreakable) {
    constexpr float kWall = 196.f;  // where the boundary walls stand
    struct Case {
        int environment;
        const char* shown;
        const char* gone;
    } cases[] = {{0, "MeadowDressing", "DesertDressing"}, {1, "DesertDressing", "MeadowDressing"}};
    for (auto [environment, shown, gone] : cases) {
        SCOPED_TRACE(shown);
        // Set before Load, since the map's dressing is settled when the scene starts.
        gm().EnvironmentIndex = environment;
        ASSERT_NE(Load(GameMode::RerizorChaser), nullptr);
        EXPECT_EQ(Rz::GameObject::Find(gone), nullptr);
        Rz::GameObject* dressing = Rz::GameObject::Find(shown);
        ASSERT_NE(dressing, nullptr);
        EXPECT_TRUE(dressing->GetComponentsInChildren<Rz::Collider>(true).empty());
        const auto renderers = dressing->GetComponentsInChildren<Rz::MeshRenderer>(true);
        // Guards the loop below: with an empty or nearly empty dressing its checks would pass
        // without testing anything.
        EXPECT_GT(renderers.size(), 100u);
        for (Rz::MeshRenderer* r : renderers) {
            const Rz::GameObject& go = r->GetGameObject();
            // Walks from the mesh up to the dressing's root, leaving the root out, so a tag on a
            // group in between is caught as well as one on the mesh.
            for (const Rz::Transform* t = &go.GetTransform(); t != &dressing->GetTransform();
                 t = t->Parent()) {
                EXPECT_TRUE(t->GetGameObject().CompareTag("Untagged"))
                    << t->GetGameObject().Name() << " is tagged " << t->GetGameObject().Tag();
            }
            Rz::Vec3 lo, hi;
            ASSERT_TRUE(r->WorldBounds(lo, hi)) << go.Name();
            // An overlap test on the ground plane: a box counts as inside as soon as part of it is
            // within the walls. One from x = 190 to 200 counts, while one from x = 197 to 200
            // stands wholly outside and may be tall.
            const bool inside = lo.x < kWall && hi.x > -kWall && lo.z < kWall && hi.z > -kWall;
            if (inside) {
                // The top of the box is compared in world units, so scale and turn are already in
                // it; up to 0.3 passes as flat.
                EXPECT_LT(hi.y, 0.3f) << go.Name() << " stands up at " << (lo.x + hi.x) / 2 << ", "
                                      << (lo.z + hi.z) / 2;
            }
        }
    }
    // Environment 0 showed the meadow in Chaser mode above, so its absence here comes from the
    // mode and not from the map.
    gm().EnvironmentIndex = 0;
    ASSERT_NE(Load(GameMode::RerizorRampage), nullptr);
    EXPECT_EQ(Rz::GameObject::Find("MeadowDressing"), nullptr);
}

}  // namespace
}  // namespace LevelTest
