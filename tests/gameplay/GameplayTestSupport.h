/*
 * Gives each test its own engine, a runner to step it, a log capture and a table of fakes that
 * write into the fixture's members. SetUp seeds the random numbers, binds the plain table and then
 * replaces the slots worth watching. A test changes the plain members to steer what the gameplay
 * reads, runs it, and inspects the recorded vectors and counters.
 */
#pragma once
// A fresh engine per test with the gameplay's outside calls recorded by fakes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "tests/gameplay/FakePorts.h"

namespace GameplayTest {

// Holds the object's name and not a pointer, so a record can be read after the object is
// destroyed.
struct ForceCall {
    std::string object;
    Rz::Vec3 value;
    ForceKind kind;
};

class GameplayFixture : public ::testing::Test {
  protected:
    Rz::Engine engine;
    // The runner is built on the engine, so it must stay declared after it: members are
    // constructed in this order and destroyed in reverse.
    Rz::HeadlessRunner runner{engine};
    Rz::LogCapture log;
    int mode = 2;  // GameMode::RerizorRampage
    int tutMode = 2;
    bool tutorialDone = true;
    std::vector<int> losses;
    int energy = 0, destroyedCars = 0, countOfCars = 0;
    std::vector<ForceCall> forces, torques;
    std::vector<std::string> sounds;
    std::vector<std::vector<ScaleMoveStep>> sequences;

    void SetUp() override {
        Rz::Random::SetSeed(7);
        auto& p = GameplayPorts::Get();  // this engine's table
        // Has to come before the assignments below, which it would otherwise overwrite.
        BindPlainRampage(p);
        p.CurrentGameMode = [this] { return mode; };
        p.CurrentTutMode = [this] { return tutMode; };
        p.IsTutorialDone = [this] { return tutorialDone; };
        p.GameLoose = [this](int r) { losses.push_back(r); };
        p.AddEnergy = [this] { ++energy; };
        p.AddDestoyedCar = [this] { ++destroyedCars; };
        p.IncrementCountOfCars = [this] { ++countOfCars; };
        // The plain table answers false here and for HasAudio; with true, code that asks first
        // goes on to the recorders.
        p.HasRigidbody = [](Rz::GameObject&) { return true; };
        p.AddForce = [this](Rz::GameObject& go, Rz::Vec3 v, ForceKind k) {
            forces.push_back({go.Name(), v, k});
        };
        p.AddTorque = [this](Rz::GameObject& go, Rz::Vec3 v, ForceKind k) {
            torques.push_back({go.Name(), v, k});
        };
        p.HasAudio = [](Rz::GameObject&) { return true; };
        p.PlayAudio = [this](Rz::GameObject& go) { sounds.push_back(go.Name()); };
        // The plain version is copied before the slot is replaced, so the recorder can pass the
        // steps on and the final scale still gets applied.
        auto scaleMove = p.ScaleMoveSequence;
        p.ScaleMoveSequence = [this, scaleMove](Rz::Transform& t,
                                                const std::vector<ScaleMoveStep>& steps,
                                                EaseKind e) {
            sequences.push_back(steps);
            scaleMove(t, steps, e);
        };
    }

    static std::string Text(Rz::GameObject* label) {
        return label ? GameplayPorts::Get().GetText(*label) : std::string("<none>");
    }
    static Rz::GameObject& Make(const std::string& name, const std::string& tag = "Untagged") {
        Rz::GameObject& go = Rz::GameObject::Create(name);
        go.SetTag(tag);
        return go;
    }
};

}  // namespace GameplayTest
