/*
 * Steers the tornado by game mode and keeps score by its distance from the player. ModeOn sets the
 * start: roaming between points in the chaser and level modes, hunting in survival. Two flags,
 * `_isOnToPlayer` and `_isMoveAwayFromPlayer`, select hunting or fleeing, and with both off the
 * tornado roams. Update measures the distance first, then scores, then moves. Zone events stop the
 * running routines and reset the flags.
 */
#include "gameplay/GameModeOnRerizorBehaviour.h"

#include <algorithm>
#include <cmath>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/Lumo_GameController.h"
#include "gameplay/GameObjectEx.h"
#include "gameplay/RerizorPoints.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Device.h"
#include "platform/ui/Image.h"

namespace {

using VornikInteractive::Lumo::Generic::GameMode;

GameMode CurrentMode() {
    return GameManager::Instance().CurrentGameMode;
}

// The first direct child of `parent` tagged `tag`.
Rz::GameObject* ChildTagged(Rz::GameObject& parent, std::string_view tag) {
    Rz::Transform& t = parent.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Rz::GameObject& child = t.GetChild(i)->GetGameObject();
        if (child.CompareTag(tag)) return &child;
    }
    return nullptr;
}

}  // namespace

void GameModeOnRerizorBehaviour::Start() {
    Controller();
}

// Finds the controller on first use, from the GameManager or else by tag. While none is found the
// cache stays empty and the next call searches again.
Lumo_GameController* GameModeOnRerizorBehaviour::Controller() {
    if (!_lumoGameController) {
        Lumo_GameController* gc = GameManager::Instance().GC.Get();
        if (!gc)
            if (auto* holder = Rz::GameObject::FindWithTag("GameController"))
                gc = holder->GetComponent<Lumo_GameController>();
        _lumoGameController = Rz::Ref<Lumo_GameController>(gc);
    }
    return _lumoGameController.Get();
}

// Without `rerizorObject` the earlier agent is kept and the zones are looked for under this
// object.
void GameModeOnRerizorBehaviour::ModeOn(Rz::GameObject* rerizorObject, Rz::GameObject* player) {
    _player = Rz::Ref<Rz::GameObject>(player);
    if (rerizorObject)
        _agent = Rz::Ref<Rz::NavMeshAgent>(rerizorObject->GetComponent<Rz::NavMeshAgent>());
    Rz::GameObject& tornado = rerizorObject ? *rerizorObject : GetGameObject();
    switch (CurrentMode()) {
        case GameMode::RerizorChaser:
        case GameMode::LevelMode:
            if (auto* zone = ChildTagged(tornado, "Warning Zone")) zone->SetActive(false);
            SetDestination();
            break;
        case GameMode::RerizorSurvival:
            if (auto* zone = ChildTagged(tornado, "Perfect Zone")) zone->SetActive(false);
            RerizorBehaviourModifier();
            break;
        default:
            break;
    }
}

void GameModeOnRerizorBehaviour::SetDestination() {
    Rz::Transform* pick = RerizorPoints::Random();
    if (!pick) return;
    _currentDest = Rz::Ref<Rz::GameObject>(&pick->GetGameObject());
    if (auto* agent = _agent.Get()) agent->SetDestination(pick->Position());
}

void GameModeOnRerizorBehaviour::RerizorBehaviourModifier() {
    // The player's band calls this on each frame, so the flag lets one reaction start at a time.
    // The routines clear it when they end; in survival it stays set until a dead zone hit.
    if (_isRunOnce) return;
    _isRunOnce = true;
    switch (CurrentMode()) {
        case GameMode::RerizorChaser:
            StartCoroutine("AwayFromPlayer");
            break;
        case GameMode::RerizorSurvival:
            _isOnToPlayer = true;
            _isMoveAwayFromPlayer = false;
            break;
        case GameMode::LevelMode:
            StartCoroutine("FollowPlayerForSomeTime");
            break;
        default:
            break;
    }
}

Rz::Routine GameModeOnRerizorBehaviour::AwayFromPlayer() {
    _isMoveAwayFromPlayer = true;
    if (auto* agent = _agent.Get()) agent->SetSpeed(kFleeSpeed);
    co_await Rz::Wait::Seconds(10.f);
    _isMoveAwayFromPlayer = false;
    if (auto* agent = _agent.Get()) agent->SetSpeed(kRoamSpeed);
    // While fleeing, PlaceAt has overwritten the agent's target with the tornado's own position,
    // so roaming needs a new point.
    SetDestination();
    _isRunOnce = false;
}

Rz::Routine GameModeOnRerizorBehaviour::FollowPlayerForSomeTime() {
    // Level mode hunts for 20 seconds, then roams again and lets the band start another hunt.
    _isOnToPlayer = true;
    co_await Rz::Wait::Seconds(20.f);
    _isOnToPlayer = false;
    SetDestination();
    _isRunOnce = false;
}

// A routine stopped during its wait does not reach the lines that reset the flags, so the callers
// set them themselves.
void GameModeOnRerizorBehaviour::StopModeRoutines() {
    StopCoroutine("FollowPlayerForSomeTime");
    StopCoroutine("AwayFromPlayer");
}

void GameModeOnRerizorBehaviour::Update() {
    Rz::Transform& t = GetTransform();
    if (Rz::GameObject* player = _player.Get()) {
        _distanceFromPlayer = glm::length(t.Position() - player->GetTransform().Position());
        // This step is added to those below. A hunting tornado closer than 10 units goes back 20
        // and forward 10 + 5 units a second, so it retreats at 5 and does not settle on the
        // player.
        if (_distanceFromPlayer < 10.f) MoveAwayFromPlayer();
        IndicatingPlayerZone();
    }
    // The next point is chosen 50 units early. Hunting and fleeing skip this because they set the
    // agent's target themselves.
    if (Rz::GameObject* dest = _currentDest.Get();
        dest && !_isOnToPlayer && !_isMoveAwayFromPlayer) {
        _distanceFromDestination = glm::length(t.Position() - dest->GetTransform().Position());
        if (_distanceFromDestination < 50.f) SetDestination();
    }
    if (_isOnToPlayer) MoveTowardsPlayer();
    if (_isMoveAwayFromPlayer) MoveAwayFromPlayer();
}

// `_player` must be set, which the callers check. At the same position the result is zero instead
// of a division by zero.
Rz::Vec3 GameModeOnRerizorBehaviour::DirectionToPlayer() const {
    Rz::Vec3 offset = _player->GetTransform().Position() - GetTransform().Position();
    float length = glm::length(offset);
    return length > 0.00001f ? offset / length : Rz::Vec3{0};
}

void GameModeOnRerizorBehaviour::PlaceAt(Rz::Vec3 p) {
    GetTransform().SetPosition(p);
    // The agent is sent to the same point, otherwise it would keep walking towards its old
    // destination.
    if (auto* agent = _agent.Get()) agent->SetDestination(p);
}

void GameModeOnRerizorBehaviour::MoveAwayFromPlayer() {
    if (!_player) {
        Rz::Log::Warning("Player transform not set!");
        return;
    }
    PlaceAt(GetTransform().Position() - DirectionToPlayer() * 20.f * Rz::Time::DeltaTime());
}

void GameModeOnRerizorBehaviour::MoveTowardsPlayer() {
    if (!_player) return;
    const Rz::Vec3 dir = DirectionToPlayer();
    const float dt = Rz::Time::DeltaTime();
    PlaceAt(GetTransform().Position() + dir * 10.f * dt);
    auto* agent = _agent.Get();
    // The steps add up: 60 units a second beyond 100 units, 10 in between and 15 below 20. The
    // distance is the one measured at the start of Update.
    if (_distanceFromPlayer > 100.f) {
        if (agent) agent->SetSpeed(kHuntFarSpeed);
        PlaceAt(GetTransform().Position() + dir * 50.f * dt);
    } else if (_distanceFromPlayer < 20.f) {
        if (agent) agent->SetSpeed(kRoamSpeed);
        PlaceAt(GetTransform().Position() + dir * 5.f * dt);
    }
}

void GameModeOnRerizorBehaviour::SetIndicatorAlpha(Lumo_GameController* gc, int index,
                                                   float alpha) {
    // A missing controller, a short list or an empty slot leaves the indicators as they are.
    if (!gc || index >= static_cast<int>(gc->indicators.size())) return;
    Rz::GameObject* indicator = gc->indicators[static_cast<size_t>(index)].Get();
    if (auto* image = indicator ? indicator->GetComponent<Rz::Image>() : nullptr)
        image->color.a = alpha;
}

// Turns frame time into whole score steps and carries the fraction over, so the score does not
// depend on frame rate. At 60 steps a second a frame of 0.025 s makes 1.5 steps: one is paid, and
// the next such frame pays two.
int GameModeOnRerizorBehaviour::DueScoreSteps(float deltaTime) {
    if (!(deltaTime > 0)) return 0;
    _scoreClock += static_cast<double>(deltaTime) * kScoreStepsPerSecond;
    // A frame of 1/60 s in single precision is a hair over or under one step: round those.
    const double due = std::floor(_scoreClock + 1e-3);
    // Rounding up can pay slightly more than the clock holds, so the remainder is kept from going
    // below 0.
    _scoreClock = std::max(0.0, _scoreClock - due);
    return static_cast<int>(due);
}

void GameModeOnRerizorBehaviour::IndicatingPlayerZone() {
    Lumo_GameController* gc = Controller();
    const bool inBand = InBand(_distanceFromPlayer);
    // Taken on both sides of the band, so that time spent where nothing is scored is not saved up
    // and paid later.
    const int steps = DueScoreSteps(Rz::Time::DeltaTime());
    // Survival reverses the rule: the indicators swap and points come from staying outside the
    // band.
    if (CurrentMode() == GameMode::RerizorSurvival) {
        SetIndicatorAlpha(gc, 1, inBand ? 1.f : 0.f);
        SetIndicatorAlpha(gc, 0, inBand ? 0.f : 1.f);
        if (!inBand && gc)
            for (int i = 0; i < steps; ++i)
                gc->AddHighScore();
        return;
    }
    SetIndicatorAlpha(gc, 0, inBand ? 1.f : 0.f);
    SetIndicatorAlpha(gc, 1, inBand ? 0.f : 1.f);
    if (inBand) {
        if (gc)
            for (int i = 0; i < steps; ++i)
                gc->AddScore();
        RerizorBehaviourModifier();
    }
}

void GameModeOnRerizorBehaviour::DeadZoneCollideEvent(Rz::GameObject& other) {
    if (!other.GetComponent<Rz::Rigidbody>()) return;
    if (other.CompareTag("Player")) {
        Rz::Device::Vibrate();
        if (auto* gc = Controller()) gc->MinusHealth();
        // Stopped before the flags change, so that a waiting routine cannot wake later and
        // overwrite them.
        StopModeRoutines();
        _isOnToPlayer = false;
        _isMoveAwayFromPlayer = true;
        // Cleared so that the delayed call below can get through. In survival that call ends the
        // flight after 15 seconds and resumes the hunt.
        _isRunOnce = false;
        SetDestination();
        Invoke("RerizorBehaviourModifier", 15.f);
        ExertForce(other);
    } else if (other.CompareTag("AI_Player")) {
        ExertForce(other);
    }
}

// The pull towards the tornado fades evenly with distance: with a radius of 20, a body 5 away gets
// 75% of `forceStrength`. Beyond the radius it turns negative and pushes outwards. A radius of 0
// leaves just the lift.
Rz::Vec3 GameModeOnRerizorBehaviour::ThrowVelocity(Rz::Vec3 bodyPosition) const {
    Rz::Vec3 offset = GetTransform().Position() - bodyPosition;
    float dist = glm::length(offset);
    Rz::Vec3 dir = dist > 0.00001f ? offset / dist : Rz::Vec3{0};
    float pull = radius != 0 ? (1.f - dist / radius) * forceStrength : 0.f;
    return dir * pull + Rz::Math::Up * liftForce;
}

void GameModeOnRerizorBehaviour::ExertForce(Rz::GameObject& other) {
    auto* body = other.GetComponent<Rz::Rigidbody>();
    if (!body) return;
    // VelocityChange ignores mass, so light and heavy bodies are thrown alike.
    body->AddForce(ThrowVelocity(other.GetTransform().Position()), Rz::ForceMode::VelocityChange);
    body->AddTorque(GameObjectEx::TwirlAxis(Rz::Random::Range(0, 4)) * twirlForce,
                    Rz::ForceMode::Acceleration);
}

// Outside survival, the player's contact ends any hunt or flight and sends the tornado roaming,
// ready to react to the band again.
void GameModeOnRerizorBehaviour::PerfectZoneCollideEvent(Rz::GameObject& other) {
    if (CurrentMode() == GameMode::RerizorSurvival || !other.CompareTag("Player")) return;
    StopModeRoutines();
    _isOnToPlayer = false;
    _isMoveAwayFromPlayer = false;
    _isRunOnce = false;
    SetDestination();
}
