#include "gameplay/GameplayBindings.h"

#include "core/GameManager.h"
#include "core/LevelServices.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/RerizorController.h"
#include "gameplay/RerizorRampageHandler.h"
#include "platform/services/Device.h"

void GameplayBindings::Bind() {
    BindCore();
    BindLevelSlots();
}

void GameplayBindings::BindCore() {
    auto& p = GameplayPorts::Get();
    p.CurrentGameMode = [] { return static_cast<int>(GameManager::Instance().CurrentGameMode); };
    p.CurrentTutMode = [] { return static_cast<int>(GameManager::Instance().CurrentTutMode); };
    p.IsTutorialDone = [] { return SaveData::Instance ? SaveData::Instance->isTutorial : true; };
    p.RerizorSenstivity = [] {
        return SaveData::Instance ? SaveData::Instance->rerizorSenstivity : 1;
    };
    p.GameLoose = [](int reason) { GameManager::Instance().GameLoose(reason); };
    p.AddEnergy = [] {
        if (auto* gc = GameManager::Instance().GC.Get()) gc->AddEnergy();
    };
    p.AddDestoyedCar = [] {
        if (auto* gc = GameManager::Instance().GC.Get()) gc->AddDestoyedCar();
    };
    p.IncrementCountOfCars = [] { ++Lumo_GameController::CountOfCars; };
    p.MainPlayer = []() -> Rz::GameObject* {
        if (auto* gc = GameManager::Instance().GC.Get())
            if (auto* main = gc->GetActiveMainPlayer()) return main;
        auto* tornado = Rz::FindObjectOfType<RerizorController>();
        return tornado ? &tornado->GetGameObject() : nullptr;
    };
    p.LevelScore = [] {
        auto* gc = GameManager::Instance().GC.Get();
        return gc ? gc->_score : 0;
    };
    p.Vibrate = [] { Rz::Device::Vibrate(); };
}

void GameplayBindings::BindLevelSlots() {
    LevelServices::RampageObjectivesCount = []() -> std::optional<int> {
        if (auto* m = ModesManager::Instance()) return m->RampageObjectivesCount;
        return std::nullopt;
    };
    LevelServices::CreateRampageHandler = [] {
        return std::unique_ptr<IModeHandler>(new RerizorRampageHandler());
    };
}
