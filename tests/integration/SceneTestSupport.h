#pragma once
// Authored scenes and prefabs opened headless with every library of the game registered, and a
// check that every authored button call reaches a method of its target.

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "gameplay/RerizorController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlatformModules.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {

// The first Rampage level in the authored gameplay scene, as the selection screen starts it.
inline bool LoadRampageLevel(GameManager& gm) {
    gm.InitializeGame();
    gm.SessionStartScene = Scenes::RerizorSelection;
    gm.CurrentGameMode = GameMode::RerizorRampage;
    gm.CurrentTutMode = TutorialModes::None;
    gm.CurrentLevel = 1;
    gm.CurrentPlayer = 6;  // the tornado
    return Rz::SceneManager::LoadScene("Prototype");
}

// The tornado's trigger, the "Player" the props and the hazard boxes meet.
inline Rz::GameObject* TornadoTrigger() {
    auto* tornado = Rz::FindObjectOfType<RerizorController>();
    Rz::Transform* t = tornado ? tornado->GetTransform().Find("Visual/PlayerTrigger") : nullptr;
    return t ? &t->GetGameObject() : nullptr;
}

class AuthoredSceneTest : public LevelFixture {
  protected:
    AuthoredSceneTest() {
        Rerizor::RegisterAllComponents();  // as the game does
        Rerizor::InstallServices(engine);
        Rz::InstallHeadlessModules(engine);
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
    }

    // Every click, press and release call authored under `root` finds its method; the number
    // of calls seen.
    static int ExpectButtonsWired(Rz::GameObject& root) {
        int calls = 0;
        for (Rz::Button* b : root.GetComponentsInChildren<Rz::Button>(true))
            for (auto* event : {&b->onClick, &b->onPress, &b->onRelease})
                for (const Rz::PersistentCall& call : event->persistent) {
                    ++calls;
                    EXPECT_TRUE(call.target) << b->GetGameObject().Name();
                    if (!call.target) continue;
                    const Rz::MethodEntry* method = nullptr;
                    for (auto& comp : call.target->Components())
                        if (comp->Type().name == call.component)
                            method = comp->Type().methods.Find(call.method);
                    EXPECT_NE(method, nullptr) << call.component << "." << call.method;
                }
        return calls;
    }
};

}  // namespace LevelTest
