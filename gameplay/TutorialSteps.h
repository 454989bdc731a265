#pragma once
// What the two tutorial managers share: typing a text into a label letter by letter, fading a
// canvas group, and the calls they make out (design events, the banner, scene changes).

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/SaveData.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipRef.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace TutorialSteps {

// Seconds per typed character.
inline constexpr float kTypeStep = 0.02f;
inline constexpr const char* kCompletedMessage = "Congratulations! your tutorial is completed.";

// Shows the first 0, 1, ... n characters of `text`, one step of 0.02 s apart (n + 1 steps).
Rz::Routine TypeText(Rz::Ref<Rz::Text> label, std::string text);
// From the group's alpha to `target` over `duration` seconds of game time, updated at the end
// of each frame; at the end the alpha is exactly `target`, and the group takes touches only
// when `target` is not 0.
Rz::Routine FadeCanvas(Rz::Ref<Rz::CanvasGroup> group, float target, float duration);

void Show(const Rz::Ref<Rz::GameObject>& object, bool on);
void SetText(const Rz::Ref<Rz::Text>& label, const std::string& text);
void PlayOneShot(const Rz::Ref<Rz::AudioSource>& source, const Rz::ClipRef& clip,
                 float volume = 1.f);

// Ticks check box `index`, if there is one.
void Tick(const std::vector<Rz::Ref<Rz::Toggle>>& marks, int index);
// The last instruction done: "Tutorial Completed" in `label`, the end event, its tick, the cue,
// and the tutorial's flag of the save record set and written at once.
void FinishTutorial(const Rz::Ref<Rz::Text>& label, const std::string& endEvent,
                    const std::vector<Rz::Ref<Rz::Toggle>>& marks, int index,
                    const Rz::Ref<Rz::AudioSource>& source, const Rz::ClipRef& cue,
                    bool SaveData::*flag);
// The ending both tutorial managers share. A manager `M` names its parts as both do
// (InstructionIndex, Instructions, CheckMarks, InstructionPanel, RewardedPanel, CompletePanel,
// _audioSource, taskcompletedClip, tutorialcompletedClip) and has `completed_`, StopTyping(),
// NextInstruction() and StartTutorialComplete(); it makes this struct a friend.
struct Ending {
    // Completes the current instruction: the last one finishes the tutorial (FinishTutorial
    // into `label` with `endEvent` and the save flag `flag`, the completion routine, the
    // instruction panel hidden), once; any other is ticked with its cue and the next typed.
    template <class M>
    static void CompleteInstruction(M& m, const char* tutorial, const Rz::Ref<Rz::Text>& label,
                                    const std::string& endEvent, bool SaveData::*flag) {
        if (m.completed_) return;
        LogInstructionDone(tutorial, m.InstructionIndex);
        if (m.InstructionIndex >= static_cast<int>(m.Instructions.size()) - 1) {
            m.completed_ = true;
            m.StopTyping();
            FinishTutorial(label, endEvent, m.CheckMarks, m.InstructionIndex, m._audioSource,
                           m.tutorialcompletedClip, flag);
            m.StartTutorialComplete();
            Show(m.InstructionPanel, false);
            return;
        }
        Tick(m.CheckMarks, m.InstructionIndex);
        PlayOneShot(m._audioSource, m.taskcompletedClip);
        m.NextInstruction();
    }
    // The reward offer hidden, the completion panel shown (its message is the manager's).
    template <class M>
    static void ShowCompletePanel(M& m) {
        Show(m.RewardedPanel, false);
        Show(m.CompletePanel, true);
    }

  private:
    static void LogInstructionDone(const char* tutorial, int index);
};

// Leaves the tutorial for `mode`: the highest unlocked mode, no tutorial, the first
// environment, and the scene `next`.
void LeaveFor(VornikInteractive::Lumo::Generic::GameMode mode,
              VornikInteractive::Lumo::Generic::Scenes next);

// Analytics design event, when the analytics service is there.
void DesignEvent(const std::string& name);
void ShowBanner();
// Through the fading scene changer; straight through the engine when there is none.
void LoadScene(const std::string& name);

}  // namespace TutorialSteps
