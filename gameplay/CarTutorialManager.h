#pragma once
// The car tutorial: the pedals, the steering arrows, driving to a marker, charging the boost
// next to the tutorial tornado, and getting away from its dead zone. It types and completes its
// instructions as the tornado tutorial does; the last one marks `carTutorial` done.
//
// Instruction steps, by index, after the instruction is typed: 0 shows the pedal hint and the
// starting trigger (the boost bar hidden); 1 brings the tornado (its dead zone still off); 2 the
// dead zone, the controls faded out and the boost button's backdrop; 3 sends the tornado at the
// car with its dead zone live.

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "gameplay/TutorialSteps.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipRef.h"
#include "platform/packages/CarController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "project/Singleton.h"

class MoveBetweenWaypoints : public Rz::Behaviour {
    RZ_COMPONENT(MoveBetweenWaypoints)
    std::vector<Rz::Ref<Rz::Transform>> waypoints;
    float speed = 15;
    Rz::Ref<Rz::Transform> PlayerTarget;
    int currentWaypointIndex = 0;
    bool isMovingtowardPlayer = false;

    void Update() override;
    // Takes the object tagged "Player" as the target for the last instruction.
    void MoveTowardPlayer();

    static void Methods(Rz::MethodTable<MoveBetweenWaypoints>& m) {
        m("MoveTowardPlayer", &MoveBetweenWaypoints::MoveTowardPlayer);
    }
    template <class V>
    void Fields(V& v) {
        v("waypoints", waypoints);
        v("speed", speed);
    }
};

class CarTutorialManager : public Singleton<CarTutorialManager> {
    RZ_COMPONENT(CarTutorialManager)
    VornikInteractive::Lumo::Generic::Scenes NextScene =
        VornikInteractive::Lumo::Generic::Scenes::MainMenu;
    Rz::Ref<Rz::GameObject> PlayerCar;
    Rz::Ref<Rz::CanvasGroup> ControlsCanvas, AccelerationCanvas;
    Rz::Ref<Rz::GameObject> ControlsBG, AccelerationBG, NOSBG;
    Rz::Ref<Rz::Button> GasButton, BrakeButton, RightArrowButton, LeftArrowButton;
    Rz::Ref<Rz::GameObject> AiRerizor;
    Rz::Ref<MoveBetweenWaypoints> AiRerizorControl;
    Rz::Ref<Rz::GameObject> DeadZone;
    std::vector<std::string> Instructions;
    std::vector<Rz::Ref<Rz::Toggle>> CheckMarks;
    Rz::Ref<Rz::Text> InstructionTxt, InstructionTitle;
    Rz::Ref<Rz::GameObject> InstructionPanel;
    Rz::Ref<Rz::Image> NOSFilledImg, FlagBarFill;
    Rz::Ref<Rz::Button> NOSButton;
    Rz::Ref<Rz::GameObject> RewardedPanel, CompletePanel;
    Rz::Ref<Rz::Text> CompleteTxt;
    Rz::Ref<Rz::GameObject> RightCanvasTap, LeftCanvasTap;
    Rz::Ref<Rz::GameObject> StartingTrigger;
    bool isCarinZone = false;
    Rz::ClipRef taskcompletedClip, tutorialcompletedClip, ButtonSound, RewardSound;
    Rz::Ref<Rz::AudioSource> _audioSource;
    int InstructionIndex = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InstructionCompleted();
    void NextInstruction();
    void RepeatInstruction();
    void DisplayInstruction(const std::string& Msg, Rz::Ref<Rz::Text> UITxt);
    static void ToggleCanvasBG(Rz::GameObject* obj1, bool val1, Rz::GameObject* obj2, bool val2);
    void IncrementFlagFill();
    void TurnOFFCanvasFocus();
    void MoveRerizor();
    void RewardNotClaimed();
    void GoToGameplay();
    bool DangerZoneInstruction() const;
    void TurnOFFNOSFocus();
    void TurnNOSOn();
    void TurnNOSOff();
    void TurnOffCarControls();
    void TurnONCarControls();
    void PlayButtonSound();
    void StartTutorialComplete();
    bool IsCompleted() const { return completed_; }
    void EnableArrowButtons();
    void ArrowPressed();

    Rz::Routine TypeInstruction();
    Rz::Routine TutorialComplete();
    Rz::Routine NOSFocusOff();

    static void Methods(Rz::MethodTable<CarTutorialManager>& m) {
        m("InstructionCompleted", &CarTutorialManager::InstructionCompleted);
        m("NextInstruction", &CarTutorialManager::NextInstruction);
        m("RepeatInstruction", &CarTutorialManager::RepeatInstruction);
        m("IncrementFlagFill", &CarTutorialManager::IncrementFlagFill);
        m("TurnOFFCanvasFocus", &CarTutorialManager::TurnOFFCanvasFocus);
        m("MoveRerizor", &CarTutorialManager::MoveRerizor);
        m("RewardNotClaimed", &CarTutorialManager::RewardNotClaimed);
        m("GoToGameplay", &CarTutorialManager::GoToGameplay);
        m("TurnOFFNOSFocus", &CarTutorialManager::TurnOFFNOSFocus);
        m("TurnNOSOn", &CarTutorialManager::TurnNOSOn);
        m("TurnNOSOff", &CarTutorialManager::TurnNOSOff);
        m("TurnOffCarControls", &CarTutorialManager::TurnOffCarControls);
        m("TurnONCarControls", &CarTutorialManager::TurnONCarControls);
        m("TutorialComplete", &CarTutorialManager::TutorialComplete);
    }

    template <class V>
    void Fields(V& v) {
        v("NextScene", NextScene);
        v("PlayerCar", PlayerCar);
        v("ControlsCanvas", ControlsCanvas);
        v("AccelerationCanvas", AccelerationCanvas);
        v("ControlsBG", ControlsBG);
        v("AccelerationBG", AccelerationBG);
        v("NOSBG", NOSBG);
        v("GasButton", GasButton);
        v("BrakeButton", BrakeButton);
        v("RightArrowButton", RightArrowButton);
        v("LeftArrowButton", LeftArrowButton);
        v("AiRerizor", AiRerizor);
        v("AiRerizorControl", AiRerizorControl);
        v("DeadZone", DeadZone);
        v("Instructions", Instructions);
        v("CheckMarks", CheckMarks);
        v("InstructionTxt", InstructionTxt);
        v("InstructionTitle", InstructionTitle);
        v("InstructionPanel", InstructionPanel);
        v("NOSFilledImg", NOSFilledImg);
        v("FlagBarFill", FlagBarFill);
        v("NOSButton", NOSButton);
        v("RewardedPanel", RewardedPanel);
        v("CompletePanel", CompletePanel);
        v("CompleteTxt", CompleteTxt);
        v("RightCanvasTap", RightCanvasTap);
        v("LeftCanvasTap", LeftCanvasTap);
        v("StartingTrigger", StartingTrigger);
        v("taskcompletedClip", taskcompletedClip);
        v("tutorialcompletedClip", tutorialcompletedClip);
        v("ButtonSound", ButtonSound);
        v("RewardSound", RewardSound);
    }

  private:
    friend struct TutorialSteps::Ending;
    void SetDeadZoneCollider(bool on);
    void StopTyping();
    bool completed_ = false;
    int pedalTokens_[2] = {0, 0}, arrowTokens_[2] = {0, 0};
    Rz::RoutineHandle typing_;
};

// The trigger volume round the tutorial tornado: outside its dead zone it charges the car's
// boost while the car stays in; tagged "Dead Zone" it throws whatever enters.
class RerizorTutZone : public Rz::Behaviour {
    RZ_COMPONENT(RerizorTutZone)
    Rz::Ref<Rz::GameObject> depriPrefab;
    float radius = 20, width = 0.5f;
    std::string mat = "Transparent";
    float twirlForce = 100, forceStrength = 5, radius2 = 5, liftForce = 15;
    float fillRate = 0.5f;
    bool isCarInZone = false, OnceHit = false, IsBoostFilled = false, isOnce = false;

    void Start() override;
    void OnTriggerEnter(Rz::Collider& other) override;
    void OnTriggerStay(Rz::Collider& other) override;
    void OnTriggerExit(Rz::Collider& other) override;
    // One frame of the car inside the boost zone.
    void CarInZone(Rz::GameObject& car, float dt);
    void CarLeft();
    // A body entering the dead zone.
    void DeadZoneHit(Rz::GameObject& body);

    template <class V>
    void Fields(V& v) {
        v("depriPrefab", depriPrefab);
        v("radius", radius);
        v("width", width);
        v("mat", mat);
        v("twirlForce", twirlForce);
        v("forceStrength", forceStrength);
        v("radius2", radius2);
        v("liftForce", liftForce);
        v("fillRate", fillRate);
    }
};

// Switches the car's boost and speed lines off when it comes on.
class TutorialCarEffect : public Rz::Behaviour {
    RZ_COMPONENT(TutorialCarEffect)
    Rz::Ref<Rz::CarController> playerCar;
    Rz::Ref<Rz::ParticleSystem> carSpeedLines;

    void OnEnable() override;

    template <class V>
    void Fields(V& v) {
        v("playerCar", playerCar);
        v("carSpeedLines", carSpeedLines);
    }
};
