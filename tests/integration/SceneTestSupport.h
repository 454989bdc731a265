#pragma once
// Authored scenes and prefabs opened headless with every library of the game registered, and a
// check that every authored button call reaches a method of its target.

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlatformModules.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {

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
