/*
 * Runs the tutorial as routines: TypeInstruction types the text at InstructionIndex and then
 * brings up what that step needs, and NextInstruction moves the index on and starts it again. A
 * boost has two halves that share boostDuration: TutorialBoost times the effect, while Update
 * counts down the bar. The end is reached through TutorialComplete or, when the reward is
 * declined, RewardNotClaimed; both stop the boost and show the completion panel.
 */
#include "gameplay/TutorialManager.h"

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "gameplay/TutorialSteps.h"
#include "platform/engine/Time.h"
#include "project/EnumNames.h"

using namespace TutorialSteps;
using VornikInteractive::Lumo::Generic::GameMode;

void TutorialManager::Start() {
    ShowBanner();
    SetText(InstructionTitle, "rerizor tutorial");
    StartCoroutine(FadeCanvas(leftCanvas, 0, duration));
    _audioSource = GetComponent<Rz::AudioSource>();
    if (auto* bar = boostImage.Get()) {
        remainingTime = boostDuration;
        bar->SetFillAmount(1);
    }
    SetText(currentText, "");
    InstructionIndex = 0;
    Show(leftTap, false);
    Show(RightTap, false);
    Show(AiCars, false);
    Show(RewardedPanel, false);
    // The handle is kept so that NextInstruction can stop a text that is still being typed.
    typing_ = StartCoroutine(TypeInstruction());
    DesignEvent("tutorial_start");
}

void TutorialManager::Update() {
    if (!isBoostActive) return;
    remainingTime -= Rz::Time::DeltaTime();
    // Both endings set boostDuration to 0, perhaps while a boost is counting down, so the division
    // needs its guard.
    if (auto* bar = boostImage.Get())
        bar->SetFillAmount(boostDuration > 0 ? remainingTime / boostDuration : 0);
    if (remainingTime <= 0) {
        isBoostActive = false;
        remainingTime = 0;
    }
}

Rz::Routine TutorialManager::TypeInstruction() {
    // Clears the triggers and hints of the step before, so that only those of the current step can
    // be seen once its text is typed.
    for (auto& trigger : TutorialTriggers)
        Show(trigger, false);
    Show(leftTap, false);
    Show(RightTap, false);
    Show(InstructionPanel, true);
    // Copied before the wait, so the step shown belongs to the text that was typed.
    const int index = InstructionIndex;
    // Past the last instruction the routine ends here, with the panel open and the old hints
    // hidden.
    if (index < 0 || index >= static_cast<int>(Instructions.size())) co_return;
    co_await TypeText(currentText, Instructions[index]);
    switch (index) {
        case 0:
            Show(RightTap, true);
            if (!TutorialTriggers.empty()) Show(TutorialTriggers[0], true);
            break;
        case 1:
            StartCoroutine(FadeCanvas(leftCanvas, 1, duration));
            Show(leftTap, true);
            if (TutorialTriggers.size() > 1) Show(TutorialTriggers[1], true);
            break;
        case 2:
            Show(AiCars, true);
            break;
        case 3:
            if (auto* b = BoostBtn.Get()) b->GetGameObject().SetActive(true);
            if (auto* spawner = _carSpawner.Get()) spawner->SpawnNewCar();
            break;
        default:
            break;
    }
}

void TutorialManager::InstructionCompleted() {
    Ending::CompleteInstruction(*this, "Tornado", currentText, "tutorial_end",
                                &SaveData::isTutorial);
}

void TutorialManager::StopTyping() {
    StopCoroutine(typing_);
}

void TutorialManager::NextInstruction() {
    ++InstructionIndex;
    // Two typing routines would write into the same currentText, so the old one is stopped before
    // the new one starts.
    StopTyping();
    typing_ = StartCoroutine(TypeInstruction());
}

void TutorialManager::RerizorHandler() {
    StartCoroutine(FadeCanvas(leftCanvas, 1, duration));
    StartCoroutine(TutorialBoost());
}

Rz::Routine TutorialManager::TutorialBoost() {
    // A call during a running boost leaves the countdown as it is, so the bar is not refilled.
    if (!isBoostActive) {
        isBoostActive = true;
        remainingTime = boostDuration;
    }
    // Nothing in this class makes the button interactable again, so the boost is meant for a
    // single press.
    if (auto* b = BoostBtn.Get()) b->SetInteractable(false);
    if (auto* h = RerizorBoostObj.Get()) h->StartRerizorBoost();
    co_await Rz::Wait::Seconds(boostDuration);
    if (auto* h = RerizorBoostObj.Get()) h->StopRerizorBoost();
}

void TutorialManager::StartTutorialComplete() {
    StartCoroutine(TutorialComplete());
}

Rz::Routine TutorialManager::TutorialComplete() {
    PlayOneShot(_audioSource, RewardSound);
    // Empties the bar at the next Update if a boost is still counting down, and gives any later
    // boost no length.
    boostDuration = 0;
    if (auto* h = RerizorBoostObj.Get()) h->StopRerizorBoost();
    co_await Rz::Wait::Seconds(1.f);
    Ending::ShowCompletePanel(*this);
    co_await TypeText(CompletedTxt, kCompletedMessage);
}

Rz::Routine TutorialManager::TypeCompletedMessage() {
    co_await TypeText(CompletedTxt, kCompletedMessage);
}

void TutorialManager::RewardNotClaimed() {
    boostDuration = 0;
    if (auto* h = RerizorBoostObj.Get()) h->StopRerizorBoost();
    Ending::ShowCompletePanel(*this);
    // This is a plain method and cannot wait, so the message is typed by a routine of its own.
    StartCoroutine(TypeCompletedMessage());
}

void TutorialManager::PlayButtonSound() {
    PlayOneShot(_audioSource, ButtonSound);
}

void TutorialManager::GoToGameplay() {
    LeaveFor(GameMode::RerizorRampage, NextScene);
}
