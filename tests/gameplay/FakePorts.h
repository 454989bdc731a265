/*
 * Fills a port table with small lambdas, so gameplay code can run with nothing behind it. Queries
 * answer with constants or look an object up by tag at the moment of the call, while the movement
 * and tween slots write straight to the transform they are given. The text and fill slots work in
 * pairs, each pair sharing one map that lives in its closures. Every slot is a plain assignment
 * and the last one wins, so a test binds this table first and puts its own recorders over it
 * afterwards.
 */
#pragma once
// Fakes of every gameplay port for the gameplay's unit tests: state reads give the values of a
// plain Rampage run, writes to missing libraries do nothing, labels and bars keep their values
// in the table (so the display state is readable), and tweens jump straight to their end
// values. Tests bind these into their engine's table, then replace the slots they watch.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/GameEnums.h"
#include "gameplay/GameplayPorts.h"
#include "platform/engine/GameObject.h"

namespace GameplayTest {

using VornikInteractive::Lumo::Generic::GameMode;

inline void BindPlainRampage(GameplayPorts& p) {
    p.CurrentGameMode = [] { return static_cast<int>(GameMode::RerizorRampage); };
    p.CurrentTutMode = [] { return static_cast<int>(TutorialModes::None); };
    p.IsTutorialDone = [] { return true; };
    p.RerizorSenstivity = [] { return 1; };
    p.GameLoose = [](int) {};
    p.AddEnergy = [] {};
    p.AddDestoyedCar = [] {};
    p.IncrementCountOfCars = [] {};
    // The tag is searched on each call and not when the table is bound, so a test may create its
    // tornado after binding.
    p.MainPlayer = [] { return Rz::GameObject::FindWithTag("Player"); };
    p.LevelScore = [] { return 0; };
    p.Vibrate = [] {};
    p.TutorialLeftTap = [] { return static_cast<Rz::GameObject*>(nullptr); };
    p.DeadZoneCollideEvent = [](Rz::GameObject&) {};
    p.PerfectZoneCollideEvent = [](Rz::GameObject&) {};
    p.TutorialInstructionIndex = [] { return 0; };

    p.ColliderObject = [](Rz::Collider&) { return static_cast<Rz::GameObject*>(nullptr); };
    p.CollisionObject = [](const Rz::Collision&) { return static_cast<Rz::GameObject*>(nullptr); };
    p.CollisionSpeed = [](const Rz::Collision&) { return 0.f; };
    p.HasRigidbody = [](Rz::GameObject&) { return false; };
    p.AddForce = [](Rz::GameObject&, Rz::Vec3, ForceKind) {};
    p.AddTorque = [](Rz::GameObject&, Rz::Vec3, ForceKind) {};
    p.AddRelativeTorque = [](Rz::GameObject&, Rz::Vec3, ForceKind) {};
    p.SetKinematic = [](Rz::GameObject&, bool) {};
    p.SetMass = [](Rz::GameObject&, float) {};
    p.SetColliderEnabled = [](Rz::GameObject&, bool) {};
    p.SetColliderTrigger = [](Rz::GameObject&, bool) {};
    p.SetSphereRadius = [](Rz::GameObject&, float) {};
    p.Raycast = [](Rz::Vec3, Rz::Vec3, float, Rz::Vec3&) { return false; };
    p.IgnoreLayerCollision = [](int, int, bool) {};
    // Without a physics mover the tornado slides freely over the ground plane.
    p.Move = [](Rz::GameObject& go, Rz::Vec3 delta) {
        // The delta is added whole, with no collision or gravity: from (1, 0, 2) a delta of (3, 0,
        // 0) ends at (4, 0, 2).
        auto& t = go.GetTransform();
        t.SetPosition(t.Position() + delta);
    };
    p.IsGrounded = [](Rz::GameObject&) { return true; };
    p.ControllerHeight = [](Rz::GameObject&) { return 2.f; };
    p.SetAiDriverEnabled = [](Rz::GameObject&, bool) {};
    p.StartCarRoute = [](Rz::GameObject&) {};

    p.SetRendererEnabled = [](Rz::GameObject&, bool) {};
    p.HasAudio = [](Rz::GameObject&) { return false; };
    p.PlayAudio = [](Rz::GameObject&) {};
    p.SetPitch = [](Rz::GameObject&, float) {};
    p.PlayOneShot = [](Rz::GameObject&, const std::string&) {};
    p.SetIndicator = [](Rz::GameObject&, const std::string&) {};
    p.PlayParticles = [](Rz::GameObject&, bool) {};
    p.AddParticleStartSize = [](Rz::GameObject&, float) {};
    p.DrawLine = [](Rz::GameObject&, const std::vector<Rz::Vec3>&, float, const std::string&) {};
    p.MainCamera = [] { return Rz::GameObject::FindWithTag("MainCamera"); };
    p.DrawsFrames = [] { return false; };
    p.VehicleCamera = [] { return static_cast<Rz::GameObject*>(nullptr); };

    // Both lambdas of a pair hold the shared pointer by value, which keeps the map alive after
    // this function returns. Each bind makes new, empty maps, so nothing written through an
    // earlier bind is read back. A test that replaces only the writing slot leaves the reading
    // slot on the old map.
    auto texts = std::make_shared<std::unordered_map<uint64_t, std::string>>();
    auto fills = std::make_shared<std::unordered_map<uint64_t, float>>();
    p.SetText = [texts](Rz::GameObject& go, const std::string& s) {
        (*texts)[go.InstanceId()] = s;
    };
    p.GetText = [texts](Rz::GameObject& go) {
        // A label that was never written reads as an empty string, and looking it up with find
        // adds no entry for it.
        auto it = texts->find(go.InstanceId());
        return it == texts->end() ? std::string() : it->second;
    };
    p.SetFill = [fills](Rz::GameObject& go, float f) { (*fills)[go.InstanceId()] = f; };
    p.GetFill = [fills](Rz::GameObject& go) {
        auto it = fills->find(go.InstanceId());
        return it == fills->end() ? 0.f : it->second;
    };

    p.ScaleTo = [](Rz::Transform& t, Rz::Vec3 s, float, EaseKind) { t.SetLocalScale(s); };
    p.ScaleMoveSequence = [](Rz::Transform& t, const std::vector<ScaleMoveStep>& steps, EaseKind) {
        // back() on an empty vector is undefined, so a sequence without steps leaves the transform
        // as it is.
        if (steps.empty()) return;
        t.SetLocalScale(steps.back().scale);
        // Only the height comes from the last step: a transform at (4, 1, 7) whose last step has
        // height 3 ends at (4, 3, 7). This p is the position and hides the table of the same name.
        Rz::Vec3 p = t.Position();
        t.SetPosition({p.x, steps.back().height, p.z});
    };
    p.MoveLocalX = [](Rz::Transform& t, float x, float, std::function<void()> done) {
        Rz::Vec3 p = t.LocalPosition();
        t.SetLocalPosition({x, p.y, p.z});
        // The callback runs before MoveLocalX returns, so state it relies on must be set before
        // the call. Calling an empty std::function would throw, hence the test.
        if (done) done();
    };
    p.ShakeRotation = [](Rz::Transform&, float, float, int, float) {};
    p.Bump = [](Rz::Transform& t, float, float) { t.SetLocalScale(Rz::Vec3{1}); };

    p.StickAxes = [](Rz::GameObject*) { return Rz::Vec2{0}; };
    p.KeyboardAxes = [] { return Rz::Vec3{0}; };
}

}  // namespace GameplayTest
