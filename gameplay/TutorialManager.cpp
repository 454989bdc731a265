#include "gameplay/TutorialManager.h"

#include "core/GameManager.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "gameplay/TutorialSteps.h"
#include "platform/engine/Log.h"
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
    typing_ = StartCoroutine(TypeInstruction());
    DesignEvent("tutorial_start");
}

void TutorialManager::Update() {
    if (!isBoostActive) return;
    remainingTime -= Rz::Time::DeltaTime();
    if (auto* bar = boostImage.Get())
        bar->SetFillAmount(boostDuration > 0 ? remainingTime / boostDuration : 0);
    if (remainingTime <= 0) {
        isBoostActive = false;
        remainingTime = 0;
    }
}

Rz::Routine TutorialManager::TypeInstruction() {
    for (auto& trigger : TutorialTriggers)
        Show(trigger, false);
    Show(leftTap, false);
    Show(RightTap, false);
    Show(InstructionPanel, true);
    const int index = InstructionIndex;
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

void TutorialManager::Tick(int index) {
    if (index >= 0 && index < static_cast<int>(CheckMarks.size()))
        if (auto* mark = CheckMarks[index].Get()) mark->SetIsOn(true);
}

void TutorialManager::InstructionCompleted() {
    if (completed_) return;
    Rz::Log::Debug("Tornado tutorial: instruction " + std::to_string(InstructionIndex) + " done");
    const int last = static_cast<int>(Instructions.size()) - 1;
    if (InstructionIndex >= last) {
        completed_ = true;
        StopCoroutine(typing_);
        SetText(currentText, "Tutorial Completed");
        DesignEvent("tutorial_end");
        Tick(InstructionIndex);
        PlayOneShot(_audioSource, tutorialcompletedClip);
        if (SaveData::Instance) {
            SaveData::Instance->isTutorial = true;
            Lumo_SaveSystem::SaveProgress();
        }
        StartTutorialComplete();
        Show(InstructionPanel, false);
        return;
    }
    Tick(InstructionIndex);
    PlayOneShot(_audioSource, taskcompletedClip);
    NextInstruction();
}

void TutorialManager::NextInstruction() {
    ++InstructionIndex;
    StopCoroutine(typing_);
    typing_ = StartCoroutine(TypeInstruction());
}

void TutorialManager::RerizorHandler() {
    StartCoroutine(FadeCanvas(leftCanvas, 1, duration));
    StartCoroutine(TutorialBoost());
}

Rz::Routine TutorialManager::TutorialBoost() {
    if (!isBoostActive) {
        isBoostActive = true;
        remainingTime = boostDuration;
    }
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
    boostDuration = 0;
    if (auto* h = RerizorBoostObj.Get()) h->StopRerizorBoost();
    co_await Rz::Wait::Seconds(1.f);
    Show(RewardedPanel, false);
    Show(CompletePanel, true);
    co_await TypeText(CompletedTxt, kCompletedMessage);
}

Rz::Routine TutorialManager::TypeCompletedMessage() {
    co_await TypeText(CompletedTxt, kCompletedMessage);
}

void TutorialManager::RewardNotClaimed() {
    boostDuration = 0;
    if (auto* h = RerizorBoostObj.Get()) h->StopRerizorBoost();
    Show(RewardedPanel, false);
    Show(CompletePanel, true);
    StartCoroutine(TypeCompletedMessage());
}

void TutorialManager::PlayButtonSound() {
    PlayOneShot(_audioSource, ButtonSound);
}

void TutorialManager::GoToGameplay() {
    GameManager& gm = GameManager::Instance();
    gm.currentMode = SaveData::Instance ? SaveData::Instance->GetHighestModeIndex() : 0;
    gm.CurrentGameMode = GameMode::RerizorRampage;
    gm.CurrentTutMode = TutorialModes::None;
    gm.EnvironmentIndex = 0;
    gm.NextSceneToLoad = NextScene;
    LoadScene(VornikInteractive::Lumo::Generic::ToString(NextScene));
}
