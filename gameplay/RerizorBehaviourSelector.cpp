/*
 * Filters by the current game mode, starts the roaming tornado through its RerizorBehaviour, then
 * sets up the scoring that belongs to the mode.
 */
#include "gameplay/RerizorBehaviourSelector.h"

#include "core/GameManager.h"
#include "core/Lumo_GameController.h"
#include "gameplay/RerizorBehaviour.h"
#include "platform/engine/Log.h"

void RerizorBehaviourSelector::ModeOn(Rz::GameObject* rerizorObject, Rz::GameObject* player) {
    using VornikInteractive::Lumo::Generic::GameMode;
    GameManager& gm = GameManager::Instance();
    const GameMode mode = gm.CurrentGameMode;
    if (mode != GameMode::RerizorChaser && mode != GameMode::LevelMode &&
        mode != GameMode::RerizorSurvival)
        return;
    auto* behaviour = rerizorObject ? rerizorObject->GetComponent<RerizorBehaviour>() : nullptr;
    // Covers both a null object and one without the component; scoring is not set up either in
    // that case.
    if (!behaviour) {
        Rz::Log::Warning("RerizorBehaviourSelector: no roaming tornado to start");
        return;
    }
    behaviour->InitializeRerizorAgent(rerizorObject, player);
    Lumo_GameController* gc = gm.GC.Get();
    if (!gc) return;
    // RerizorSurvival passes the filter above but gets no scoring setup here.
    if (mode == GameMode::RerizorChaser)
        gc->InitializeTargetScore();
    else if (mode == GameMode::LevelMode)
        gc->InitializedLevelScoring();
}
