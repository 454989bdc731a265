#pragma once
// The Rampage objective panel: shows the objective of the current growth level and slides out
// and back in when the level changes.

#include <string>
#include <vector>

#include "gameplay/Objective.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class ObjectiveManager : public Rz::Behaviour {
    RZ_COMPONENT(ObjectiveManager)
    std::vector<Objective> objectives;  // fences, huts, cars, windmills
    Rz::Ref<Rz::GameObject> objectiveText;
    Rz::Ref<Rz::GameObject> objectiveTitleTxt;
    Rz::Ref<Rz::GameObject> objectiveImage;
    int currentObjectiveIndex = 0;

    void InitializeObjectives(int fencesCount, int hutsCount, int carsCount, int windMillsCount);
    void MoveToNextObjective();
    void MoveToPreviousObjective();
    void UpdateObjectiveUI();
    void TransitionObjectiveUI();

    template <class V>
    void Fields(V& v) {
        v("objectives", objectives);
        v("objectiveText", objectiveText);
        v("objectiveTitleTxt", objectiveTitleTxt);
        v("objectiveImage", objectiveImage);
        v("currentObjectiveIndex", currentObjectiveIndex);
    }

  private:
    // The objective image holds one drawn icon per objective, named as the objective's
    // `ObjectiveImg`: shows that one and hides the others.
    static void ShowIcon(Rz::GameObject& image, const std::string& icon);
};
