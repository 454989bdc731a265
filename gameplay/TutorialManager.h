#pragma once
// The tornado tutorial: a fixed list of instructions, typed out one at a time in a panel, each
// completed by something the player does (pushing a stick, entering a trigger, hitting a car,
// hitting one while boosting). The last one marks the tutorial done in the save record and
// leads to the completion panel, from which the reward offer and the way on are reached.
//
// Instruction steps, by index, after the instruction is typed: 0 shows the right-stick hint and
// trigger 0; 1 fades the left-stick controls in, shows the left-stick hint and trigger 1; 2
// brings the computer cars; 3 shows the boost button and spawns the one-shot car.

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "gameplay/CarSpawner.h"
#include "gameplay/RampageModeHandler.h"
#include "gameplay/TutorialSteps.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "project/Singleton.h"

class TutorialManager : public Singleton<TutorialManager> {
    RZ_COMPONENT(TutorialManager)
    VornikInteractive::Lumo::Generic::Scenes NextScene =
        VornikInteractive::Lumo::Generic::Scenes::MainMenu;
    Rz::Ref<Rz::GameObject> CompletePanel;
    Rz::Ref<Rz::Text> CompletedTxt;
    Rz::Ref<RampageModeHandler> RerizorBoostObj;
    Rz::Ref<Rz::Button> BoostBtn;
    Rz::Ref<Rz::Image> boostImage;
    float boostDuration = 5;
    std::vector<Rz::Ref<Rz::GameObject>> TutorialTriggers;
    Rz::Ref<Rz::GameObject> leftTap, RightTap;
    Rz::Ref<Rz::GameObject> InstructionPanel;
    Rz::Ref<Rz::Text> InstructionTitle, currentText;
    std::vector<std::string> Instructions;
    std::vector<Rz::Ref<Rz::Toggle>> CheckMarks;
    Rz::Ref<Rz::GameObject> AiCars;
    Rz::Ref<Rz::CanvasGroup> leftCanvas;
    float duration = 0.5f;
    Rz::ClipRef taskcompletedClip, tutorialcompletedClip, ButtonSound, RewardSound;
    Rz::Ref<Rz::GameObject> RewardedPanel;
    Rz::Ref<Rz::AudioSource> _audioSource;
    int InstructionIndex = 0;
    float remainingTime = 0;
    bool isBoostActive = false;
    Rz::Ref<CarSpawner> _carSpawner;

    void Start() override;
    void Update() override;

    void InstructionCompleted();
    void NextInstruction();
    void RerizorHandler();
    void RewardNotClaimed();
    void GoToGameplay();
    int GetInstructionIndex() const { return InstructionIndex; }
    // Whether the last instruction has been completed.
    bool IsCompleted() const { return completed_; }
    void PlayButtonSound();
    // Starts the completion routine (also run by the reward offer after a watched video).
    void StartTutorialComplete();

    Rz::Routine TypeInstruction();
    Rz::Routine TutorialComplete();
    Rz::Routine TutorialBoost();
    Rz::Routine TypeCompletedMessage();

    static void Methods(Rz::MethodTable<TutorialManager>& m) {
        m("InstructionCompleted", &TutorialManager::InstructionCompleted);
        m("NextInstruction", &TutorialManager::NextInstruction);
        m("RerizorHandler", &TutorialManager::RerizorHandler);
        m("RewardNotClaimed", &TutorialManager::RewardNotClaimed);
        m("GoToGameplay", &TutorialManager::GoToGameplay);
        m("TutorialComplete", &TutorialManager::TutorialComplete);
    }

    template <class V>
    void Fields(V& v) {
        v("NextScene", NextScene);
        v("CompletePanel", CompletePanel);
        v("CompletedTxt", CompletedTxt);
        v("RerizorBoostObj", RerizorBoostObj);
        v("BoostBtn", BoostBtn);
        v("boostImage", boostImage);
        v("boostDuration", boostDuration);
        v("TutorialTriggers", TutorialTriggers);
        v("leftTap", leftTap);
        v("RightTap", RightTap);
        v("InstructionPanel", InstructionPanel);
        v("InstructionTitle", InstructionTitle);
        v("currentText", currentText);
        v("Instructions", Instructions);
        v("CheckMarks", CheckMarks);
        v("AiCars", AiCars);
        v("leftCanvas", leftCanvas);
        v("duration", duration);
        v("taskcompletedClip", taskcompletedClip);
        v("tutorialcompletedClip", tutorialcompletedClip);
        v("ButtonSound", ButtonSound);
        v("RewardSound", RewardSound);
        v("RewardedPanel", RewardedPanel);
        v("_carSpawner", _carSpawner);
    }

  private:
    friend struct TutorialSteps::Ending;
    void StopTyping();
    bool completed_ = false;
    Rz::RoutineHandle typing_;
};
