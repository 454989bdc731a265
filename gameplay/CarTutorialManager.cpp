/*
 * Runs the car tutorial as a chain: a coroutine types an instruction, then switches on the scene
 * objects that step needs, and a trigger hit completes it. The manager owns the instruction index,
 * and the mover and the zones reach the manager through its singleton instance. The mover patrols
 * its waypoints until the last instruction, then heads for the player. A zone either charges the
 * boost bar or, with the dead zone tag, throws bodies; both kinds report only their first hit as a
 * completed instruction.
 */
#include "gameplay/CarTutorialManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "gameplay/GameObjectEx.h"
#include "gameplay/TutorialSteps.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/tween/Tw.h"
#include "platform/tween/UiTweens.h"

using namespace TutorialSteps;
using VornikInteractive::Lumo::Generic::GameMode;

// ------------------------------------------------------------------------ manager

void CarTutorialManager::Awake() {
    // Both pedals share one handler, as both arrows do below. The tokens are kept so the handlers
    // can unhook themselves after the first press.
    if (auto* gas = GasButton.Get())
        pedalTokens_[0] = gas->onClick.AddListener([this] { EnableArrowButtons(); });
    if (auto* brake = BrakeButton.Get())
        pedalTokens_[1] = brake->onClick.AddListener([this] { EnableArrowButtons(); });
    if (auto* right = RightArrowButton.Get())
        arrowTokens_[0] = right->onClick.AddListener([this] { ArrowPressed(); });
    if (auto* left = LeftArrowButton.Get())
        arrowTokens_[1] = left->onClick.AddListener([this] { ArrowPressed(); });
    Show(AccelerationBG, true);
    Show(ControlsBG, false);
    StartCoroutine(FadeCanvas(ControlsCanvas, 0, 0.001f));
    Show(RightCanvasTap, false);
    Show(LeftCanvasTap, false);
    Show(DeadZone, false);
    Show(AiRerizor, false);
    // A disabled mover stays where it is; MoveRerizor enables it once the car is in the boost
    // zone.
    if (auto* mover = AiRerizorControl.Get()) mover->SetEnabled(false);
    SetText(InstructionTitle, "car tutorial");
    _audioSource = GetComponent<Rz::AudioSource>();
}

void CarTutorialManager::Start() {
    ShowBanner();
    DesignEvent("tutorial_start_car");
    typing_ = StartCoroutine(TypeInstruction());
}

void CarTutorialManager::OnDestroy() {
    Rz::Tw::Kill(*this);
}

void CarTutorialManager::SetDeadZoneCollider(bool on) {
    if (auto* zone = DeadZone.Get())
        if (auto* sphere = zone->GetComponent<Rz::SphereCollider>()) sphere->SetEnabled(on);
}

Rz::Routine CarTutorialManager::TypeInstruction() {
    // The dead zone cannot be triggered while an instruction is being typed; only step 3 turns its
    // collider back on.
    SetDeadZoneCollider(false);
    Show(StartingTrigger, false);
    Show(InstructionPanel, true);
    // Copied before the wait, so the step that follows the typing belongs to the text that was
    // typed, even if InstructionIndex moves on meanwhile.
    const int index = InstructionIndex;
    if (index < 0 || index >= static_cast<int>(Instructions.size())) co_return;
    co_await TypeText(InstructionTxt, Instructions[index]);
    switch (index) {
        case 0:
            Show(RightCanvasTap, true);
            // Hides the bar's parent rather than the bar, so everything grouped with it disappears
            // too.
            if (auto* bar = NOSFilledImg.Get())
                if (auto* parent = bar->GetTransform().Parent())
                    parent->GetGameObject().SetActive(false);
            Show(StartingTrigger, true);
            break;
        case 1:
            Show(AiRerizor, true);
            Show(DeadZone, false);
            break;
        case 2:
            Show(DeadZone, true);
            StartCoroutine(FadeCanvas(ControlsCanvas, 0, 0.01f));
            StartCoroutine(FadeCanvas(AccelerationCanvas, 0, 0.01f));
            Show(NOSBG, true);
            break;
        case 3:
            // This only sets the target and a flag; the mover's own Update does the moving, and
            // only while the last instruction is current.
            if (auto* mover = AiRerizorControl.Get()) mover->MoveTowardPlayer();
            Show(DeadZone, true);
            SetDeadZoneCollider(true);
            break;
        default:
            break;
    }
}

void CarTutorialManager::EnableArrowButtons() {
    DisplayInstruction("Move Car with Arrows ", InstructionTxt);
    Show(AccelerationBG, false);
    Show(ControlsBG, true);
    StartCoroutine(FadeCanvas(ControlsCanvas, 1, 0.01f));
    Show(RightCanvasTap, false);
    Show(LeftCanvasTap, true);
    // Unhooked from both pedals, so the first press of either one is the only one that brings up
    // the arrows.
    if (auto* gas = GasButton.Get()) gas->onClick.RemoveListener(pedalTokens_[0]);
    if (auto* brake = BrakeButton.Get()) brake->onClick.RemoveListener(pedalTokens_[1]);
}

void CarTutorialManager::ArrowPressed() {
    DisplayInstruction("Go to marker ", InstructionTxt);
    StartCoroutine(FadeCanvas(AccelerationCanvas, 1, 0.01f));
    ToggleCanvasBG(AccelerationBG.Get(), false, ControlsBG.Get(), false);
    if (auto* right = RightArrowButton.Get()) right->onClick.RemoveListener(arrowTokens_[0]);
    if (auto* left = LeftArrowButton.Get()) left->onClick.RemoveListener(arrowTokens_[1]);
    Show(RightCanvasTap, false);
    Show(LeftCanvasTap, false);
}

void CarTutorialManager::DisplayInstruction(const std::string& Msg, Rz::Ref<Rz::Text> UITxt) {
    auto* label = UITxt.Get();
    if (!label) return;
    // The typing routine and any running text tween are stopped first, or they would write to the
    // same label as the new message. The duration gives 20 characters per second: "Go to marker "
    // has 13, so it takes 0.65 seconds.
    StopCoroutine(typing_);
    Rz::Tw::Kill(*label);
    label->SetText("");
    Rz::Tw::DOText(*label, Msg, static_cast<float>(Msg.size()) / 20.f);
}

void CarTutorialManager::RepeatInstruction() {
    if (InstructionIndex >= 0 && InstructionIndex < static_cast<int>(Instructions.size()))
        DisplayInstruction(Instructions[InstructionIndex], InstructionTxt);
}

void CarTutorialManager::ToggleCanvasBG(Rz::GameObject* obj1, bool val1, Rz::GameObject* obj2,
                                        bool val2) {
    if (obj1) obj1->SetActive(val1);
    if (obj2) obj2->SetActive(val2);
}

void CarTutorialManager::IncrementFlagFill() {
    // The target is taken from the fill at the time of the call, so two calls fill an empty bar (0
    // to 0.5, then 0.5 to 1) as long as the first tween has ended before the second call.
    if (auto* flag = FlagBarFill.Get())
        Rz::Tw::DOFillAmount(*flag, flag->FillAmount() + 0.5f, 0.5f);
}

void CarTutorialManager::TurnOFFCanvasFocus() {
    ToggleCanvasBG(ControlsBG.Get(), false, AccelerationBG.Get(), false);
}

void CarTutorialManager::MoveRerizor() {
    if (auto* mover = AiRerizorControl.Get()) mover->SetEnabled(true);
}

void CarTutorialManager::TurnOFFNOSFocus() {
    StartCoroutine(NOSFocusOff());
}

Rz::Routine CarTutorialManager::NOSFocusOff() {
    // Real time, so the controls come back even when the level is slowed or paused.
    co_await Rz::Wait::SecondsRealtime(0.5f);
    IncrementFlagFill();
    StartCoroutine(FadeCanvas(ControlsCanvas, 1, 0.01f));
    StartCoroutine(FadeCanvas(AccelerationCanvas, 1, 0.01f));
    Show(NOSBG, false);
}

void CarTutorialManager::TurnNOSOn() {
    if (auto* b = NOSButton.Get()) b->SetInteractable(true);
}
void CarTutorialManager::TurnNOSOff() {
    if (auto* b = NOSButton.Get()) b->SetInteractable(false);
}
void CarTutorialManager::TurnOffCarControls() {
    StartCoroutine(FadeCanvas(ControlsCanvas, 0, 0.001f));
    StartCoroutine(FadeCanvas(AccelerationCanvas, 0, 0.001f));
}
void CarTutorialManager::TurnONCarControls() {
    StartCoroutine(FadeCanvas(ControlsCanvas, 1, 0.001f));
    StartCoroutine(FadeCanvas(AccelerationCanvas, 1, 0.001f));
}

bool CarTutorialManager::DangerZoneInstruction() const {
    // True on the last entry: index 3 of four instructions. With an empty list the comparison is
    // against -1, so index 0 does not match.
    return InstructionIndex == static_cast<int>(Instructions.size()) - 1;
}

void CarTutorialManager::InstructionCompleted() {
    // The member pointer names the save flag that belongs to this tutorial.
    Ending::CompleteInstruction(*this, "Car", InstructionTxt, "tutorial_end_car",
                                &SaveData::carTutorial);
}

void CarTutorialManager::StopTyping() {
    StopCoroutine(typing_);
    if (auto* label = InstructionTxt.Get()) Rz::Tw::Kill(*label);
}

void CarTutorialManager::NextInstruction() {
    // The index rises before the routine starts because TypeInstruction reads it once. The old
    // routine is stopped before typing_ is overwritten, since its handle would otherwise be lost
    // and both would type.
    ++InstructionIndex;
    StopTyping();
    typing_ = StartCoroutine(TypeInstruction());
}

void CarTutorialManager::StartTutorialComplete() {
    StartCoroutine(TutorialComplete());
}

Rz::Routine CarTutorialManager::TutorialComplete() {
    // Game time, unlike the wait in NOSFocusOff, so this delay stretches when the level is slowed.
    co_await Rz::Wait::Seconds(1.f);
    RewardNotClaimed();
}

void CarTutorialManager::RewardNotClaimed() {
    Ending::ShowCompletePanel(*this);
    DisplayInstruction(kCompletedMessage, CompleteTxt);
}

void CarTutorialManager::PlayButtonSound() {
    PlayOneShot(_audioSource, ButtonSound);
}

void CarTutorialManager::GoToGameplay() {
    LeaveFor(GameMode::RerizorChaser, NextScene);
}

// ------------------------------------------------------------------------ tornado mover

void MoveBetweenWaypoints::MoveTowardPlayer() {
    if (auto* player = Rz::GameObject::FindWithTag("Player"))
        PlayerTarget = &player->GetTransform();
    isMovingtowardPlayer = true;
}

void MoveBetweenWaypoints::Update() {
    Rz::Transform& self = GetTransform();
    const float step = speed * Rz::Time::DeltaTime();
    auto moveTo = [&](Rz::Vec3 target) {
        // Moves at most one step and lands exactly on a target within reach. At speed 15 and a
        // frame of 0.02 seconds the step is 0.3, so a target 0.2 away is reached at once. A
        // distance of 0 also takes that branch and is never divided by.
        const Rz::Vec3 to = target - self.Position();
        const float d = glm::length(to);
        self.SetPosition(d <= step ? target : self.Position() + to / d * step);
    };
    auto* manager = CarTutorialManager::Instance();
    // During the last instruction the patrol is over: the tornado stands still until
    // MoveTowardPlayer has set both the flag and a target, then follows the player's current
    // position.
    if (manager && manager->DangerZoneInstruction()) {
        if (auto* target = PlayerTarget.Get(); isMovingtowardPlayer && target)
            moveTo(target->Position());
        return;
    }
    if (waypoints.empty()) return;
    // Keeps the index valid if it was set out of range or the list has become shorter.
    currentWaypointIndex =
        std::clamp(currentWaypointIndex, 0, static_cast<int>(waypoints.size()) - 1);
    auto* point = waypoints[currentWaypointIndex].Get();
    if (!point) return;
    moveTo(point->Position());
    // Arrival within 0.1 counts, and the index wraps: with three waypoints, 2 is followed by 0.
    if (glm::length(point->Position() - self.Position()) < 0.1f)
        currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<int>(waypoints.size());
}

// ------------------------------------------------------------------------ zone

void RerizorTutZone::Start() {
    auto* line = GetGameObject().AddComponent<Rz::LineRenderer>();
    // Local points let the circle follow the object when the tornado moves.
    line->useWorldSpace = false;
    line->material = mat;
    line->color = Rz::Color{0.85f, 0.8f, 0.7f, 0.6f};
    line->SetWidth(width, width);
    line->SetPositions(GameObjectEx::CirclePoints(radius));
}

void RerizorTutZone::OnTriggerEnter(Rz::Collider& other) {
    // The tag checked is this object's own and decides which of the two roles it plays; the stay
    // and exit handlers make the opposite check.
    if (CompareTag("Dead Zone")) DeadZoneHit(other.GetGameObject());
}

void RerizorTutZone::OnTriggerStay(Rz::Collider& other) {
    if (!CompareTag("Dead Zone") && other.CompareTag("Player"))
        CarInZone(other.GetGameObject(), Rz::Time::DeltaTime());
}

void RerizorTutZone::OnTriggerExit(Rz::Collider& other) {
    if (!CompareTag("Dead Zone") && other.CompareTag("Player")) CarLeft();
}

void RerizorTutZone::CarInZone(Rz::GameObject& car, float dt) {
    auto* manager = CarTutorialManager::Instance();
    isCarInZone = true;
    // This runs repeatedly while the car stays inside, so the flag and the instruction must
    // advance on the first call only.
    if (!OnceHit) {
        OnceHit = true;
        if (manager) {
            manager->IncrementFlagFill();
            manager->InstructionCompleted();
        }
    }
    // The controller may sit on the object that was hit or on one of its children.
    Rz::CarController* controller = car.GetComponent<Rz::CarController>();
    if (!controller) controller = car.GetComponentInChildren<Rz::CarController>();
    if (controller) controller->useNOS = true;
    if (!manager) return;
    manager->MoveRerizor();
    manager->isCarinZone = true;
    // At fillRate 0.5 an empty bar takes 2 seconds inside the zone. Once full, IsBoostFilled stays
    // set, so the zone does not refill a bar that is being spent.
    if (auto* bar = manager->NOSFilledImg.Get(); bar && !IsBoostFilled) {
        const float fill = std::min(1.f, bar->FillAmount() + fillRate * dt);
        bar->SetFillAmount(fill);
        if (fill >= 1.f) IsBoostFilled = true;
    }
}

void RerizorTutZone::CarLeft() {
    // Leaving with a full boost is the expected outcome; leaving earlier shows the current
    // instruction again.
    if (IsBoostFilled) return;
    isCarInZone = false;
    if (auto* manager = CarTutorialManager::Instance()) {
        manager->isCarinZone = false;
        manager->RepeatInstruction();
    }
}

void RerizorTutZone::DeadZoneHit(Rz::GameObject& body) {
    auto* rb = body.GetComponent<Rz::Rigidbody>();
    if (!rb) return;
    // Only the first body completes the instruction, but each body with a Rigidbody that enters is
    // thrown.
    if (!isOnce) {
        isOnce = true;
        if (auto* manager = CarTutorialManager::Instance()) {
            manager->InstructionCompleted();
            manager->TurnOFFCanvasFocus();
        }
    }
    const Rz::Vec3 offset = GetTransform().Position() - body.GetTransform().Position();
    const float dist = glm::length(offset);
    // A body at the very centre has no direction, so it gets a zero vector and is only lifted.
    const Rz::Vec3 dir = dist > 0.00001f ? offset / dist : Rz::Vec3{0};
    // The pull weakens with distance: with radius2 and forceStrength both 5, it is 3 at distance 2
    // and 0 at distance 5. Beyond radius2 it turns negative and pushes outward.
    const float pull = radius2 != 0 ? (1.f - dist / radius2) * forceStrength : 0.f;
    rb->AddForce(dir * pull + Rz::Math::Up * liftForce, Rz::ForceMode::VelocityChange);
    rb->AddTorque(GameObjectEx::TwirlAxis(Rz::Random::Range(0, 4)) * twirlForce,
                  Rz::ForceMode::Acceleration);
}

// ------------------------------------------------------------------------ car effect

void TutorialCarEffect::OnEnable() {
    // Boost stays off from here until CarInZone sets useNOS again.
    if (auto* car = playerCar.Get()) car->useNOS = false;
    if (auto* lines = carSpeedLines.Get()) lines->Stop();
}
