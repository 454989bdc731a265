#pragma once
// Rampage progression and its display: the growth level, the objective drawn for each level,
// the four prop counters, and the growth and shrink of the tornado. Props, cars and hazard
// boxes report to it; the level controller reads how many objectives remain at time-out.

#include <string>
#include <vector>

#include "gameplay/CountPopup.h"
#include "gameplay/ObjectiveManager.h"
#include "gameplay/PropType.h"
#include "platform/engine/GameObject.h"
#include "project/Singleton.h"

class ModesManager : public Singleton<ModesManager> {
    RZ_COMPONENT(ModesManager)
    Rz::Ref<Rz::GameObject> CarsTxt, WindMillsTxt, HutsTxt, FenceTxt;
    int TotalCars = 0, TotalWindMills = 0, TotalHuts = 0, TotalFences = 0;
    int CarsCounter = 0, WindMillsCounter = 0, HutsCounter = 0, FencesCounter = 0;
    Rz::Ref<Rz::GameObject> RampageUIGameObject;
    int RampageObjectivesCount = 4;
    Rz::Ref<Rz::GameObject> growthImage;
    Rz::Ref<Rz::GameObject> growthTxt;
    Rz::Ref<Rz::GameObject> AlertPopup;
    Rz::Ref<Rz::GameObject> HutsLocked, CarsLocked, WindMillsLocked;
    Rz::Ref<Rz::GameObject> PlayerDmgFX;  // template
    Rz::Ref<ObjectiveManager> Objectives;
    // The floating "+1" of a counted prop (optional) and the growth burst's template (a ring
    // wave and its sound, optional), made at the tornado's foot when it grows.
    Rz::Ref<CountPopup> CountPopups;
    Rz::Ref<Rz::GameObject> GrowthBurstFX;
    Rz::Ref<Rz::GameObject> _player;
    int currentLevel = 0;
    std::vector<float> growthLevels{0.5f, 0.67f, 0.83f, 1.0f};

    void ShowRerizorRampageUI();
    void ShowRerizorChaserUI();
    void HideModesUI();
    void RandomObjectives();

    void UpdateFencesIndex();
    void UpdateHutsIndex();
    void UpdateCarsIndex();
    void UpdateWindMillsIndex();
    // Counts one prop of `type` broken at `where`; a count that advances sends its "+1"
    // from there to the counter.
    void CountProp(PropType type, Rz::Vec3 where);
    void CheckPropResults(int currentIndex, int totalIndex, Rz::GameObject* updatedTxt);

    void GrowPlayerSize();
    void ReducePlayerSize();
    void CheckDestructableObj(int playerLvl);

    bool CanProceedWithObjectDestruction() const;
    bool CanDestroyObjects() const { return currentLevel > 0; }
    int GetPlayerLevel() const { return currentLevel; }
    int GetRemainingObjectives() const { return RampageObjectivesCount; }

    void ShowAlertMsg();
    void HideAlertMsg();
    void DeactivatePanels(bool hut, bool cars, bool mills);
    void RerizorHitFailed();

    static void Methods(Rz::MethodTable<ModesManager>& m) {
        m("ShowRerizorRampageUI", &ModesManager::ShowRerizorRampageUI);
        m("HideModesUI", &ModesManager::HideModesUI);
        m("ShowAlertMsg", &ModesManager::ShowAlertMsg);
        m("HideAlertMsg", &ModesManager::HideAlertMsg);
        m("RerizorHitFailed", &ModesManager::RerizorHitFailed);
    }

    template <class V>
    void Fields(V& v) {
        v("CarsTxt", CarsTxt);
        v("WindMillsTxt", WindMillsTxt);
        v("HutsTxt", HutsTxt);
        v("FenceTxt", FenceTxt);
        v("TotalCars", TotalCars);
        v("TotalWindMills", TotalWindMills);
        v("TotalHuts", TotalHuts);
        v("TotalFences", TotalFences);
        v("CarsCounter", CarsCounter);
        v("WindMillsCounter", WindMillsCounter);
        v("HutsCounter", HutsCounter);
        v("FencesCounter", FencesCounter);
        v("RampageUIGameObject", RampageUIGameObject);
        v("RampageObjectivesCount", RampageObjectivesCount);
        v("growthImage", growthImage);
        v("growthTxt", growthTxt);
        v("AlertPopup", AlertPopup);
        v("HutsLocked", HutsLocked);
        v("CarsLocked", CarsLocked);
        v("WindMillsLocked", WindMillsLocked);
        v("PlayerDmgFX", PlayerDmgFX);
        v("Objectives", Objectives);
        v("CountPopups", CountPopups);
        v("GrowthBurstFX", GrowthBurstFX);
        v("currentLevel", currentLevel);
        v("growthLevels", growthLevels);
    }

  private:
    // Growth scale of `level`, clamped to the table (level 4 exists only once all is done).
    float ScaleOf(int level) const;
    void ShowGrowth(float scale);
    // The objective panel counts along with the counter labels.
    void ShowPanelCount(PropType type, int counter);
    struct CounterSlot {
        int* counter;
        int total;
        Rz::GameObject* label;
    };
    // The counter, total and label of a prop kind.
    CounterSlot SlotOf(PropType type);
    // True when the counter advanced.
    bool Count(PropType type, int& counter, int total, Rz::GameObject* label);
    void GrowthBurst();
    static void SetCounterLabel(Rz::GameObject* label, int counter, int total);
};
