#pragma once
// What the two tutorial managers share: typing a text into a label letter by letter, fading a
// canvas group, and the calls they make out (design events, the banner, scene changes).

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipRef.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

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

// Analytics design event, when the analytics service is there.
void DesignEvent(const std::string& name);
void ShowBanner();
// Through the fading scene changer; straight through the engine when there is none.
void LoadScene(const std::string& name);

}  // namespace TutorialSteps
