#include "gameplay/GameplayPorts.h"

#include <memory>
#include <type_traits>

#include "interfaces/GameServices.h"
#include "platform/engine/Log.h"

namespace {

// A slot nobody bound: the first call logs the error naming it, every call does nothing.
template <class R, class... A>
void Unbound(std::function<R(A...)>& slot, const char* name) {
    // The flag sits behind a shared pointer because copying a std::function copies its captures.
    // Copies of one slot therefore share the flag and still report once between them.
    slot = [name, reported = std::make_shared<bool>(false)](A...) -> R {
        if (!*reported) {
            *reported = true;
            Rz::Log::Error(std::string("GameplayPorts: ") + name + " is not bound");
        }
        // A void slot has nothing to return; otherwise R{} gives 0, false, a null pointer or an
        // empty string.
        if constexpr (!std::is_void_v<R>) return R{};
    };
}

}  // namespace

// Stringizing the argument makes the logged name match the member's name exactly.
#define RZ_UNBOUND(slot) Unbound(slot, #slot)

GameplayPorts::GameplayPorts() {
    RZ_UNBOUND(CurrentGameMode);
    RZ_UNBOUND(CurrentTutMode);
    RZ_UNBOUND(IsTutorialDone);
    RZ_UNBOUND(RerizorSenstivity);
    RZ_UNBOUND(GameLoose);
    RZ_UNBOUND(AddEnergy);
    RZ_UNBOUND(AddDestoyedCar);
    RZ_UNBOUND(IncrementCountOfCars);
    RZ_UNBOUND(MainPlayer);
    RZ_UNBOUND(LevelScore);
    RZ_UNBOUND(Vibrate);
    RZ_UNBOUND(TutorialLeftTap);
    RZ_UNBOUND(DeadZoneCollideEvent);
    RZ_UNBOUND(PerfectZoneCollideEvent);
    RZ_UNBOUND(TutorialInstructionIndex);
    RZ_UNBOUND(ColliderObject);
    RZ_UNBOUND(CollisionObject);
    RZ_UNBOUND(CollisionSpeed);
    RZ_UNBOUND(HasRigidbody);
    RZ_UNBOUND(AddForce);
    RZ_UNBOUND(AddTorque);
    RZ_UNBOUND(AddRelativeTorque);
    RZ_UNBOUND(SetKinematic);
    RZ_UNBOUND(SetMass);
    RZ_UNBOUND(SetColliderEnabled);
    RZ_UNBOUND(SetColliderTrigger);
    RZ_UNBOUND(SetSphereRadius);
    RZ_UNBOUND(Raycast);
    RZ_UNBOUND(IgnoreLayerCollision);
    RZ_UNBOUND(Move);
    RZ_UNBOUND(IsGrounded);
    RZ_UNBOUND(ControllerHeight);
    RZ_UNBOUND(SetAiDriverEnabled);
    RZ_UNBOUND(StartCarRoute);
    RZ_UNBOUND(SetRendererEnabled);
    RZ_UNBOUND(HasAudio);
    RZ_UNBOUND(PlayAudio);
    RZ_UNBOUND(SetPitch);
    RZ_UNBOUND(PlayOneShot);
    RZ_UNBOUND(SetIndicator);
    RZ_UNBOUND(PlayParticles);
    RZ_UNBOUND(AddParticleStartSize);
    RZ_UNBOUND(DrawLine);
    RZ_UNBOUND(MainCamera);
    RZ_UNBOUND(DrawsFrames);
    RZ_UNBOUND(VehicleCamera);
    RZ_UNBOUND(SetText);
    RZ_UNBOUND(GetText);
    RZ_UNBOUND(SetFill);
    RZ_UNBOUND(GetFill);
    RZ_UNBOUND(ScaleTo);
    RZ_UNBOUND(Bump);
    RZ_UNBOUND(ScaleMoveSequence);
    RZ_UNBOUND(Bump);
    RZ_UNBOUND(MoveLocalX);
    RZ_UNBOUND(ShakeRotation);
    RZ_UNBOUND(StickAxes);
    RZ_UNBOUND(KeyboardAxes);
}

#undef RZ_UNBOUND

// Looks up the current engine's table on each call, so two engines never share bindings. Without
// an engine, callers share one static unbound table, and the error is logged on every such call.
GameplayPorts& GameplayPorts::Get() {
    Game::GameServices* holder = Game::GameServices::Current();
    if (!holder) {
        Rz::Log::Error("GameplayPorts: no engine is running; every call is unbound");
        static GameplayPorts none;
        return none;
    }
    // The check comes first so that a table already provided, bound slots included, is kept and
    // not replaced by an empty one.
    if (!holder->Has<GameplayPorts>()) holder->Provide(std::make_shared<GameplayPorts>());
    return *holder->Find<GameplayPorts>();
}
