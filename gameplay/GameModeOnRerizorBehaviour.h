#pragma once
// The roaming tornado of the car modes: it wanders between way points on the navigation mesh,
// reacts to the player's distance by the mode's rule (Survival: hunt; Chaser: flee for 10 s on
// the first entry into the band; Level mode: follow for 20 s), throws what enters its dead zone,
// and feeds the level controller the score, the high score and the health.
//
// The band is 20 < distance < 60, both ends open. The first instance in the scene answers the
// zone volumes (GameObjectEx on the "Dead Zone" and "Perfect Zone" children).
//
// Score and high-score steps come 60 times a second of game time (one a frame at 60 frames a
// second, two at 30), so how fast a target is reached does not hang on the frame rate.

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "project/Singleton.h"

class Lumo_GameController;
namespace Rz {
class NavMeshAgent;
}

class GameModeOnRerizorBehaviour : public Singleton<GameModeOnRerizorBehaviour> {
    RZ_COMPONENT(GameModeOnRerizorBehaviour)

    static constexpr float kBandNear = 20.f, kBandFar = 60.f;
    static constexpr float kRoamSpeed = 20.f, kFleeSpeed = 35.f, kHuntFarSpeed = 300.f;
    static constexpr double kScoreStepsPerSecond = 60.0;

    Rz::Ref<Lumo_GameController> _lumoGameController;
    float twirlForce = 100;
    float forceStrength = 10;
    float radius = 5;
    float liftForce = 12;
    Rz::Ref<Rz::NavMeshAgent> _agent;
    Rz::Ref<Rz::GameObject> _player;
    Rz::Ref<Rz::GameObject> _currentDest;
    bool _isOnToPlayer = false;
    float _distanceFromDestination = 0, _distanceFromPlayer = 0;
    bool _isMoveAwayFromPlayer = false;
    bool _isRunOnce = false;

    void Start() override;
    void Update() override;

    void ModeOn(Rz::GameObject* rerizorObject, Rz::GameObject* player);
    void DeadZoneCollideEvent(Rz::GameObject& other);
    void PerfectZoneCollideEvent(Rz::GameObject& other);
    void RerizorBehaviourModifier();
    void SetDestination();
    void MoveTowardsPlayer();
    void MoveAwayFromPlayer();
    void IndicatingPlayerZone();

    // Both ends open: a player exactly 20 or 60 units away is out of band.
    static bool InBand(float distance) { return distance > kBandNear && distance < kBandFar; }
    // The score steps that fall due after `deltaTime` more seconds of game time.
    int DueScoreSteps(float deltaTime);
    // The velocity change of the throw for a body at `bodyPosition`.
    Rz::Vec3 ThrowVelocity(Rz::Vec3 bodyPosition) const;

    static void Methods(Rz::MethodTable<GameModeOnRerizorBehaviour>& m) {
        m("RerizorBehaviourModifier", &GameModeOnRerizorBehaviour::RerizorBehaviourModifier);
        m("AwayFromPlayer", &GameModeOnRerizorBehaviour::AwayFromPlayer);
        m("FollowPlayerForSomeTime", &GameModeOnRerizorBehaviour::FollowPlayerForSomeTime);
    }

    template <class V>
    void Fields(V& v) {
        v("twirlForce", twirlForce);
        v("forceStrength", forceStrength);
        v("radius", radius);
        v("liftForce", liftForce);
    }

  private:
    Rz::Routine AwayFromPlayer();
    Rz::Routine FollowPlayerForSomeTime();
    void StopModeRoutines();
    void ExertForce(Rz::GameObject& other);
    // Puts the tornado at `p` and sends the agent there.
    void PlaceAt(Rz::Vec3 p);
    Rz::Vec3 DirectionToPlayer() const;
    Lumo_GameController* Controller();
    static void SetIndicatorAlpha(Lumo_GameController* gc, int index, float alpha);

    double _scoreClock = 0;  // score steps elapsed and not yet paid, a fraction of one
};
