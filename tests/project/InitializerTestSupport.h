/*
 * Gives each test its own settings, engine and recording mediation, so that start-up runs without
 * ads or a real server. A test adjusts the settings, calls MakeInitializer and then steps frames
 * with RunUntil until the state it waits for appears. Nothing advances between those calls, so
 * checks made after RunUntil see a stable state.
 */
#pragma once
// An engine with a Lumo_Initializer, settings pointed at a chosen server, and a recording
// stand-in for the mediation library.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "interfaces/GameServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/DataFolder.h"
#include "project/LumoSettings.h"
#include "project/Lumo_Initializer.h"
#include "project/SharedUtils.h"
#include "tests/project/FakeMediation.h"

namespace ProjectTest {

class InitializerTest : public ::testing::Test {
  protected:
    using LumoSettings = VornikGames::Lumo::Settings::LumoSettings;
    using SharedUtils = VornikGames::Shared::SharedUtils;

    InitializerTest() {
        auto s = std::make_unique<LumoSettings>();
        s->ProjectID = 4711;
        s->UserSignature = "rz-test-signature-0123456789abcdef012345";
        s->EnableLogs = true;
        s->AdPlacement = {{true, VornikGames::Shared::PlacementNames::MainMenu},
                          {true, VornikGames::Shared::PlacementNames::Banner}};
        LumoSettings::SetInstanceForTests(std::move(s));
        // Registered without ownership: the fixture keeps the fake and withdraws it again in the
        // destructor.
        Game::GameServices::Of(engine).ProvideUnowned<Game::IMediationService>(fake);
    }
    ~InitializerTest() override {
        Game::GameServices::Of(engine).Withdraw<Game::IMediationService>(&fake);
    }

    Lumo_Initializer& MakeInitializer() {
        Rz::GameObject& go = Rz::GameObject::Create("Lumo_Initializer");
        return *go.AddComponent<Lumo_Initializer>();
    }

    // Frames until `done` holds; the network answers in wall time, so the limit is wall time.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        // The condition is tested before the clock, so one that already holds passes without
        // running a frame, even with no time left.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            runner.RunFrames(1);
        }
        return true;
    }

    // The order of these members matters. `mediation` binds to a member of `fake` and `runner`
    // takes `engine`, so each must come after what it uses. Destruction runs in reverse, so the
    // engine goes before the log capture and the fake.
    FakeMediation fake;
    std::vector<MediationCall>& mediation = fake.starts;
    Rz::LogCapture log;
    Rz::Engine engine;
    Rz::HeadlessRunner runner{engine};
};

}  // namespace ProjectTest
