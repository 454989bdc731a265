/*
 * Walks the player through a list of steps, one button press at a time. QueueInstruction clears
 * the current step and counts up, then NextStep waits and shows the step whose QueueID equals the
 * count. Both share count, so the steps must be numbered from 1 without gaps to be shown in turn.
 */
#include "gameplay/GameTutorial.h"

#include "core/GameManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "project/LumoSettings.h"

using VornikGames::Lumo::Settings::LumoSettings;

void GameTutorial::Start() {
    if (auto* panel = TutorialPanel.Get()) panel->SetActive(false);
    for (auto& step : Instructions) {
        if (auto* instruction = step.Instruction.Get()) {
            if (auto* button = instruction->GetComponentInChildren<Rz::Button>(true))
                button->onClick.AddListener([this] { QueueInstruction(); });
            instruction->SetActive(false);
        }
        // Must be stored before the first QueueInstruction, which already puts each target back
        // under its cached parent.
        if (auto* target = step.TargetObject.Get()) step.ParentCache = target->Parent();
    }
    QueueInstruction();
}

void GameTutorial::QueueInstruction() {
    if (finished_) return;
    Rz::Time::SetTimeScale(LumoSettings::GetDefaultTimeScale());
    for (auto& step : Instructions)
        if (auto* target = step.TargetObject.Get()) target->SetParent(step.ParentCache.Get());
    if (auto* panel = TutorialPanel.Get()) panel->SetActive(false);
    // With 3 steps, the call from Start and two presses show steps 1 to 3, and the third press
    // lands here. An empty list completes at once in Start.
    if (count == static_cast<int>(Instructions.size())) {
        finished_ = true;
        OnTutorialComplete.Invoke();
        // Only a level has an objective to complete.
        if (GameManager::Instance().GC) GameManager::Instance().ObjectiveComplete();
        return;
    }
    ++count;
    StartCoroutine(NextStep());
}

Rz::Routine GameTutorial::NextStep() {
    co_await Rz::Wait::Seconds(InstructionDelay);
    auto* panel = TutorialPanel.Get();
    if (panel) panel->SetActive(true);
    Rz::Time::SetTimeScale(TimeScale < 0 ? LumoSettings::GetDefaultTimeScale() : TimeScale);
    for (auto& step : Instructions) {
        auto* instruction = step.Instruction.Get();
        if (!instruction) continue;
        // Steps that are not current are switched off here, so the previous instruction stays
        // active, under the hidden panel or not, until the delay has passed.
        const bool current = step.QueueID == count;
        instruction->SetActive(current);
        if (current && panel)
            if (auto* target = step.TargetObject.Get()) target->SetParent(&panel->GetTransform());
    }
}

void GameTutorial::SpecifyIndex() {
    for (size_t i = 0; i < Instructions.size(); ++i)
        Instructions[i].QueueID = static_cast<int>(i) + 1;
}
