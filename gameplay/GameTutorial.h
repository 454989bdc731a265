#pragma once
// A step-by-step overlay for menus: each step darkens the screen, lifts one control above the
// overlay and waits for a press on the button of its instruction; the time scale is slowed
// while a step shows. When the last step is done the overlay raises its authored
// `OnTutorialComplete` event; it reports an objective to the level controller only when a level
// runs (a menu has none).

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentCall.h"

// One step of the overlay.
struct Tutorial {
    int QueueID = 0;
    Rz::Ref<Rz::GameObject> Instruction;  // holds the step's button
    Rz::Ref<Rz::Transform> TargetObject;  // the control lifted above the overlay
    Rz::Ref<Rz::Transform> ParentCache;   // where it belongs

    template <class V>
    void Fields(V& v) {
        v("QueueID", QueueID);
        v("Instruction", Instruction);
        v("TargetObject", TargetObject);
    }
};

class GameTutorial : public Rz::Behaviour {
    RZ_COMPONENT(GameTutorial)
    float InstructionDelay = 1;
    float TimeScale = -1;  // while a step shows; below 0, the settings' default time scale
    std::vector<::Tutorial> Instructions;
    Rz::Ref<Rz::GameObject> TutorialPanel;
    int count = 0;
    Rz::UiEvent<> OnTutorialComplete;

    void Start() override;
    void QueueInstruction();
    // Numbers the steps 1, 2, 3, ... in list order.
    void SpecifyIndex();
    Rz::Routine NextStep();
    bool Finished() const { return finished_; }

    static void Methods(Rz::MethodTable<GameTutorial>& m) {
        m("QueueInstruction", &GameTutorial::QueueInstruction);
        m("SpecifyIndex", &GameTutorial::SpecifyIndex);
    }
    template <class V>
    void Fields(V& v) {
        v("InstructionDelay", InstructionDelay);
        v("TimeScale", TimeScale);
        v("Instructions", Instructions);
        v("TutorialPanel", TutorialPanel);
        v("OnTutorialComplete", OnTutorialComplete);
    }

  private:
    bool finished_ = false;
};
