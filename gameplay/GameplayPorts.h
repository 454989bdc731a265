#pragma once
// The operations the tornado gameplay needs from the game core, the level controller and the
// engine's physics, tween, UI, audio and input libraries, gathered in one table of calls.
// The gameplay components call only through it, so the rules run (and are tested) with small
// fakes, and the bindings to the real libraries live in one place (GameplayBindings.cpp).
//
// A seam inside the gameplay library, held per engine like a service: the gameplay's install
// function binds every slot of its engine's table; tests bind fakes into their own engine's.
// A slot nobody bound is an error, logged once per slot with its name, and the call does
// nothing (a read gives zero, an empty text or no object); nothing stands in for a library.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Rz {
class Collider;
struct Collision;
}  // namespace Rz

// How a force is applied, as the physics engine's four modes.
enum class ForceKind { Force, Acceleration, Impulse, VelocityChange };

// The ease curves the growth animations use.
enum class EaseKind { Linear, OutBounce, InBounce, OutBack };

// One step of a scale-and-height tween sequence.
struct ScaleMoveStep {
    Rz::Vec3 scale;
    float height = 0;
    float duration = 0;
};

struct GameplayPorts {
    // --- game core and level controller ---
    std::function<int()> CurrentGameMode;    // GameMode value
    std::function<int()> CurrentTutMode;     // TutorialModes value
    std::function<bool()> IsTutorialDone;    // SaveData.isTutorial
    std::function<int()> RerizorSenstivity;  // SaveData.rerizorSenstivity
    std::function<void(int)> GameLoose;
    std::function<void()> AddEnergy;
    std::function<void()> AddDestoyedCar;
    std::function<void()> IncrementCountOfCars;
    std::function<Rz::GameObject*()> MainPlayer;  // the level's main player object
    std::function<int()> LevelScore;
    std::function<void()> Vibrate;
    // The tutorial manager's hint object and instruction index (absent outside the tutorial).
    std::function<Rz::GameObject*()> TutorialLeftTap;
    // The roaming tornado's zone handlers (car modes).
    std::function<void(Rz::GameObject&)> DeadZoneCollideEvent;
    std::function<void(Rz::GameObject&)> PerfectZoneCollideEvent;
    std::function<int()> TutorialInstructionIndex;

    // --- physics ---
    std::function<Rz::GameObject*(Rz::Collider&)> ColliderObject;
    // The other object of a collision, and the length of the relative velocity.
    std::function<Rz::GameObject*(const Rz::Collision&)> CollisionObject;
    std::function<float(const Rz::Collision&)> CollisionSpeed;
    std::function<bool(Rz::GameObject&)> HasRigidbody;
    std::function<void(Rz::GameObject&, Rz::Vec3, ForceKind)> AddForce;
    std::function<void(Rz::GameObject&, Rz::Vec3, ForceKind)> AddTorque;
    std::function<void(Rz::GameObject&, Rz::Vec3, ForceKind)> AddRelativeTorque;
    std::function<void(Rz::GameObject&, bool)> SetKinematic;
    std::function<void(Rz::GameObject&, float)> SetMass;
    std::function<void(Rz::GameObject&, bool)> SetColliderEnabled;
    std::function<void(Rz::GameObject&, bool)> SetColliderTrigger;
    std::function<void(Rz::GameObject&, float)> SetSphereRadius;
    // Ray cast; on a hit fills `point` and returns true.
    std::function<bool(Rz::Vec3 origin, Rz::Vec3 direction, float distance, Rz::Vec3& point)>
        Raycast;
    std::function<void(int, int, bool)> IgnoreLayerCollision;
    // Capsule character mover.
    std::function<void(Rz::GameObject&, Rz::Vec3)> Move;
    std::function<bool(Rz::GameObject&)> IsGrounded;
    std::function<float(Rz::GameObject&)> ControllerHeight;
    // Vehicle package AI driver.
    std::function<void(Rz::GameObject&, bool)> SetAiDriverEnabled;
    // Puts a new computer car on the map's route, heading for the way point ahead of it.
    std::function<void(Rz::GameObject&)> StartCarRoute;

    // --- rendering, effects, audio ---
    std::function<void(Rz::GameObject&, bool)> SetRendererEnabled;
    std::function<bool(Rz::GameObject&)> HasAudio;
    std::function<void(Rz::GameObject&)> PlayAudio;
    std::function<void(Rz::GameObject&, float)> SetPitch;
    std::function<void(Rz::GameObject&, const std::string& clip)> PlayOneShot;
    // Gives an object's off-screen indicator a style.
    std::function<void(Rz::GameObject&, const std::string& style)> SetIndicator;
    std::function<void(Rz::GameObject&, bool)> PlayParticles;  // true plays, false stops
    std::function<void(Rz::GameObject&, float)> AddParticleStartSize;
    std::function<void(Rz::GameObject&, const std::vector<Rz::Vec3>&, float width,
                       const std::string& material)>
        DrawLine;
    std::function<Rz::GameObject*()> MainCamera;
    // Whether frames are drawn (a window, a screenshot): effects nobody could see are skipped.
    std::function<bool()> DrawsFrames;
    // The shaken camera of the vehicle package's camera rig (car modes).
    std::function<Rz::GameObject*()> VehicleCamera;

    // --- UI ---
    std::function<void(Rz::GameObject&, const std::string&)> SetText;
    std::function<std::string(Rz::GameObject&)> GetText;
    std::function<void(Rz::GameObject&, float)> SetFill;
    std::function<float(Rz::GameObject&)> GetFill;

    // --- tweens ---
    std::function<void(Rz::Transform&, Rz::Vec3, float, EaseKind)> ScaleTo;
    std::function<void(Rz::Transform&, const std::vector<ScaleMoveStep>&, EaseKind)>
        ScaleMoveSequence;
    // A bump: scales up to `peak` over half of `duration` and back to 1 over the other half.
    // A new bump on the same transform replaces a running one, so the rest scale is always 1.
    std::function<void(Rz::Transform&, float peak, float duration)> Bump;
    // Slides the local x; `done` runs at the end.
    std::function<void(Rz::Transform&, float x, float duration, std::function<void()> done)>
        MoveLocalX;
    std::function<void(Rz::Transform&, float duration, float strength, int vibrato,
                       float randomness)>
        ShakeRotation;

    // --- input ---
    // The -1..1 axes of an on-screen stick object (zero when it has none).
    std::function<Rz::Vec2(Rz::GameObject*)> StickAxes;
    // Keyboard steering: x, y move (WASD / arrows), z turn (Q/E).
    std::function<Rz::Vec3()> KeyboardAxes;

    static constexpr const char* kServiceName = "GameplayPorts";

    // Every slot unbound.
    GameplayPorts();

    // The table of the current engine (made, unbound, on first use).
    static GameplayPorts& Get();
};
