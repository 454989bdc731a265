/*
 * Fills in the objective totals, tracks which objective is current and writes its icon, title and
 * count to the panel. The index moves one step at a time, and each step goes through
 * TransitionObjectiveUI, which redraws while the panel is slid aside. Totals are matched to
 * entries by position, so the authored list must keep its order.
 */
#include "gameplay/ObjectiveManager.h"

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Log.h"

void ObjectiveManager::InitializeObjectives(int fencesCount, int hutsCount, int carsCount,
                                            int windMillsCount) {
    const int counts[4] = {fencesCount, hutsCount, carsCount, windMillsCount};
    // Bounded both ways: a shorter list ignores the spare counts, and entries past the fourth keep
    // the totals they had.
    for (size_t i = 0; i < objectives.size() && i < 4; ++i)
        objectives[i].totalCount = counts[i];
    UpdateObjectiveUI();
}

void ObjectiveManager::UpdateObjectiveUI() {
    // An empty list or an index outside it leaves the panel as it was.
    if (currentObjectiveIndex < 0 || currentObjectiveIndex >= static_cast<int>(objectives.size()))
        return;
    const Objective& o = objectives[static_cast<size_t>(currentObjectiveIndex)];
    auto& ports = GameplayPorts::Get();
    if (auto* image = objectiveImage.Get()) ShowIcon(*image, o.ObjectiveImg);
    if (auto* title = objectiveTitleTxt.Get()) ports.SetText(*title, o.objectiveName);
    if (auto* text = objectiveText.Get())
        ports.SetText(*text, std::to_string(o.currentCount) + " / " + std::to_string(o.totalCount));
}

// Needs an exact name match among the direct children; with no match every icon ends up hidden and
// a warning is logged.
void ObjectiveManager::ShowIcon(Rz::GameObject& image, const std::string& icon) {
    Rz::Transform& t = image.GetTransform();
    bool found = false;
    for (int i = 0; i < t.ChildCount(); ++i) {
        Rz::GameObject& child = t.GetChild(i)->GetGameObject();
        const bool match = child.Name() == icon;
        child.SetActive(match);
        found = found || match;
    }
    if (!found) Rz::Log::Warning("ObjectiveManager: no icon named " + icon);
}

void ObjectiveManager::MoveToNextObjective() {
    // The size is cast before the subtraction, so an empty list gives -1 and no step instead of
    // wrapping round. With four entries, index 3 is the last.
    if (currentObjectiveIndex < static_cast<int>(objectives.size()) - 1) {
        ++currentObjectiveIndex;
        TransitionObjectiveUI();
    }
}

void ObjectiveManager::MoveToPreviousObjective() {
    if (currentObjectiveIndex > 0) {
        --currentObjectiveIndex;
        TransitionObjectiveUI();
    }
}

void ObjectiveManager::TransitionObjectiveUI() {
    Rz::GameObject* text = objectiveText.Get();
    // The part that slides is the grandparent of the count text; when there is none, the panel is
    // redrawn in place.
    Rz::Transform* panel = text ? text->GetTransform().Parent() : nullptr;
    panel = panel ? panel->Parent() : nullptr;
    if (!panel) {
        UpdateObjectiveUI();
        return;
    }
    // The callback runs later, when either object may be gone, so it holds references it can test
    // rather than raw pointers.
    Rz::Ref<ObjectiveManager> self(this);
    Rz::Ref<Rz::Transform> slide(panel);
    GameplayPorts::Get().MoveLocalX(*panel, -700.f, 0.5f, [self, slide] {
        if (!self || !slide) return;
        self->UpdateObjectiveUI();
        GameplayPorts::Get().MoveLocalX(*slide.Get(), -170.f, 0.5f, nullptr);
    });
}
