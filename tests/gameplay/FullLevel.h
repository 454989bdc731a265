#pragma once
// The whole Rampage level built from its prefabs in a headless engine with physics, tweens,
// null rendering and the UI: the map, the tornado, the display and the camera. Shared by the
// level tests and the frame benchmark.

#include <memory>

#include "gameplay/GameplayBindings.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/RerizorController.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Random.h"
#include "platform/packages/VehicleRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Window.h"
#include "platform/serialize/Resources.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/tween/TweenComponents.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/UiComponents.h"

namespace GameplayTest {

struct FullLevel {
    std::unique_ptr<Rz::Engine> engine;
    std::unique_ptr<Rz::HeadlessRunner> runner;
    Rz::GameObject* map = nullptr;
    Rz::GameObject* tornado = nullptr;
    Rz::GameObject* hud = nullptr;
    ModesManager* modes = nullptr;
    RerizorController* controller = nullptr;
    bool ok = false;

    // `seed` draws the objectives; the game state reads a Rampage run with tutorials done.
    // With `window`, the level is drawn into it with OpenGL; otherwise rendering is null.
    explicit FullLevel(uint64_t seed, Rz::Window* window = nullptr) {
        static bool registered = [] {
            Rz::RegisterPhysicsComponents();
            Rz::RegisterRenderComponents();
            Rz::RegisterUiComponents();
            Rz::RegisterAudioComponents();
            Rz::RegisterTweenComponents();
            Rz::RegisterVehicleComponents();
            RegisterGameplayComponents();
            return true;
        }();
        (void)registered;
        engine = std::make_unique<Rz::Engine>();
        engine->AddModule(std::make_unique<Rz::PhysicsWorld>());
        engine->AddModule(std::make_unique<Rz::TweenModule>());
        engine->AddModule(std::make_unique<Rz::AudioModule>(Rz::AudioBackendKind::Null));
        if (!window || !Rz::InstallWindowedModules(*engine, *window))
            Rz::InstallHeadlessModules(*engine);
        runner = std::make_unique<Rz::HeadlessRunner>(*engine);
        // Templates belong to an engine: a new engine loads them afresh.
        Rz::Resources::ClearCache();
        Rz::Resources::SetRoot(Rz::DefaultAssetFolder() + "/Resources");
        Rz::Random::SetSeed(seed);

        auto& p = GameplayPorts::Get();  // this engine's table
        GameplayBindings::Bind(p);
        p.CurrentGameMode = [] { return 2; };
        p.CurrentTutMode = [] { return 2; };
        p.IsTutorialDone = [] { return true; };
        p.RerizorSenstivity = [] { return 1; };
        p.GameLoose = [this](int) { ++losses; };
        p.AddEnergy = [] {};
        p.AddDestoyedCar = [] {};
        p.IncrementCountOfCars = [] {};
        p.LevelScore = [] { return 0; };
        p.MainPlayer = [this] { return tornado; };

        Rz::GameObject* mapT = Rz::Resources::LoadPrefab("Prefabs/Map/RampageMap");
        Rz::GameObject* tornadoT = Rz::Resources::LoadPrefab("Prefabs/Rampage/Rerizor");
        Rz::GameObject* hudT = Rz::Resources::LoadPrefab("Prefabs/Rampage/RampageHUD");
        Rz::GameObject* camT = Rz::Resources::LoadPrefab("Prefabs/Rampage/CameraRig");
        Rz::GameObject* envT = Rz::Resources::LoadPrefab("Prefabs/Map/Environments");
        Rz::GameObject* sunT = Rz::Resources::LoadPrefab("Prefabs/Map/Sun");
        if (!mapT || !tornadoT || !hudT || !camT || !envT || !sunT) return;
        Rz::Instantiate(*envT);
        Rz::Instantiate(*sunT);
        map = &Rz::Instantiate(*mapT);
        tornado = &Rz::Instantiate(*tornadoT);
        hud = &Rz::Instantiate(*hudT);
        Rz::Instantiate(*camT);
        modes = hud->GetComponent<ModesManager>();
        controller = tornado->GetComponent<RerizorController>();
        if (!modes || !controller) return;
        modes->ShowRerizorRampageUI();
        ok = true;
    }
    ~FullLevel() {
        engine->Shutdown();
        Rz::Resources::ClearCache();
    }

    int losses = 0;
};

}  // namespace GameplayTest
