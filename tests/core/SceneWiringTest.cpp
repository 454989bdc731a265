// The game core inside scenes: the splash scene file, the fade system's scene change and the
// level assistant's hand-over.

#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "core/CoreServices.h"
#include "core/GameControllerAssistant.h"
#include "core/LevelComponents.h"
#include "interfaces/ICarModeBehaviour.h"
#include "mediation/MediationRegistration.h"
#include "mediation/MediationServices.h"
#include "platform/audio/AudioComponents.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderComponents.h"
#include "platform/sdk/SdkRegistration.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/UiComponents.h"
#include "project/Lumo_Initializer.h"
#include "project/ProjectComponents.h"
#include "shell/FadeSystem.h"
#include "shell/ShellComponents.h"
#include "shell/ShellServices.h"
#include "tests/core/CoreTestSupport.h"

namespace {

// Stands in for the car modes' behaviour selector.
class RerizorBehaviourSelector : public Rz::Behaviour {
    RZ_COMPONENT(RerizorBehaviourSelector)
};

// The car modes' behaviour, recording the hand-over.
struct FakeCarModes final : Game::ICarModeBehaviour {
    // Attaches the selector to the host it is given, so a test can find it afterwards with
    // GetComponent on the assistant's own object.
    Rz::Component* AddBehaviourSelector(Rz::GameObject& host) override {
        return host.AddComponent<RerizorBehaviourSelector>();
    }
    // Only keeps the addresses it is passed and takes no ownership. The three fields stay null
    // until this call, so comparing them with the test's objects also proves that the hand-over
    // took place.
    void ModeOn(Rz::Component& s, Rz::GameObject* a, Rz::GameObject* p) override {
        selector = &s;
        agents = a;
        player = p;
    }
    Rz::Component* selector = nullptr;
    Rz::GameObject* agents = nullptr;
    Rz::GameObject* player = nullptr;
};

class SceneWiringTest : public CoreTest::GameTest {
  protected:
    // Runs before each test body, so the component types are registered, the asset folder is set
    // and the services are installed by the time a body loads a scene or adds a component.
    SceneWiringTest() {
        Rz::RegisterCoreComponents();
        RegisterLevelComponents();
        Rz::RegisterProjectComponents();
        Rz::RegisterShellComponents();
        // The splash scene also holds its title, the sound controller and the mediation.
        Rz::RegisterRenderComponents();
        Rz::RegisterUiComponents();
        Rz::RegisterAudioComponents();
        Rz::RegisterSdkComponents();
        RegisterMediationComponents();
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
        auto& services = Game::GameServices::Of(engine);
        InstallCoreServices(services);
        InstallShellServices(services);
        InstallMediationServices(services);
        // Nothing listens on the discard port: the initializer's request fails fast.
        VornikGames::Shared::SharedUtils::SetCoreUrl("http://127.0.0.1:9");
    }
};

TEST_F(SceneWiringTest, TheSplashSceneHoldsThePersistentInitializer) {
    ASSERT_TRUE(Rz::SceneManager::LoadScene("SplashScreen"));
    runner.RunFrames(3);
    ASSERT_NE(Lumo_Initializer::Instance(), nullptr);
    EXPECT_TRUE(Lumo_Initializer::Instance()->GetGameObject().GetScene()->IsPersistent());
    // Three frames have passed, so a count of one shows that the request goes out once and not on
    // each frame.
    EXPECT_EQ(Lumo_Initializer::Instance()->requestsSent, 1);

    // Going through the fade system to the same scene again keeps the first initializer only.
    Lumo_Initializer* first = Lumo_Initializer::Instance();
    // Called for its effect alone, since the result is dropped; the fade system is fetched only
    // after it.
    GameManager::Instance();
    ASSERT_NE(FadeSystem::Instance(), nullptr);
    FadeSystem::Instance()->LoadScene("SplashScreen");
    runner.RunFrames(2);
    // The two checks work together: the same address shows that the first initializer was not
    // replaced, and a count of one shows that no second copy stayed beside it.
    EXPECT_EQ(Lumo_Initializer::Instance(), first);
    EXPECT_EQ(Rz::FindObjectsOfType<Lumo_Initializer>().size(), 1u);
    EXPECT_EQ(Rz::SceneManager::GetActiveScene().name, "SplashScreen");
}

TEST_F(SceneWiringTest, AnUnknownSceneIsLoggedAndTheOpenSceneStays) {
    ASSERT_TRUE(Rz::SceneManager::LoadScene("SplashScreen"));
    runner.RunFrames(1);
    GameManager::Instance();
    FadeSystem::Instance()->LoadScene("NoSuchScene");
    runner.RunSeconds(2);  // the fade-out runs first
    EXPECT_TRUE(log.Contains("'NoSuchScene' couldn't be loaded")) << log.Dump();
    EXPECT_EQ(Rz::SceneManager::GetActiveScene().name, "SplashScreen");
}

TEST_F(SceneWiringTest, AssistantWithoutTheCarModesLogsInsteadOfFailing) {
    Rz::GameObject& go = Rz::GameObject::Create("Assistant");
    auto* assistant = go.AddComponent<GameControllerAssistant>();
    // No ICarModeBehaviour is provided in this test, so the assistant has nobody to hand over to.
    // It must get through both AddComponent and this call and leave a log line.
    assistant->InitializeWithGameMode();
    EXPECT_TRUE(log.Contains("no mode behaviour to hand the level to"));
}

TEST_F(SceneWiringTest, AssistantHandsTornadoAndPlayerToTheSelector) {
    FakeCarModes modes;
    // Must come before AddComponent: the selector is expected on the assistant's object before
    // InitializeWithGameMode is called, so the behaviour has to be found while the assistant is
    // being added.
    Game::GameServices::Of(engine).ProvideUnowned<Game::ICarModeBehaviour>(modes);
    Rz::GameObject& tornado = Rz::GameObject::Create("Tornado");
    // Tags tell the two objects apart: the one tagged Rerizor is expected as the agents and the
    // one tagged Player as the player.
    tornado.SetTag("Rerizor");
    Rz::GameObject& car = Rz::GameObject::Create("Car");
    car.SetTag("Player");
    Rz::GameObject& go = Rz::GameObject::Create("Assistant");
    auto* assistant = go.AddComponent<GameControllerAssistant>();
    ASSERT_NE(go.GetComponent<RerizorBehaviourSelector>(), nullptr);
    assistant->InitializeWithGameMode();
    EXPECT_EQ(modes.selector, go.GetComponent<RerizorBehaviourSelector>());
    EXPECT_EQ(modes.agents, &tornado);
    EXPECT_EQ(modes.player, &car);
    EXPECT_EQ(assistant->_rerizorAgents.Get(), &tornado);
    // modes lives on the stack of this body while the engine outlasts it, so the service is
    // withdrawn before its address goes stale.
    Game::GameServices::Of(engine).Withdraw<Game::ICarModeBehaviour>(&modes);
}

}  // namespace
