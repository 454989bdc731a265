#include "gameplay/GameplayBindings.h"

#include "core/GameManager.h"
#include "core/LevelServices.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/RerizorController.h"
#include "gameplay/RerizorRampageHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/services/Device.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tw.h"

namespace {
Rz::Ease ToEase(EaseKind e) {
    switch (e) {
        case EaseKind::Linear:
            return Rz::Ease::Linear;
        case EaseKind::OutBounce:
            return Rz::Ease::OutBounce;
        case EaseKind::InBounce:
            return Rz::Ease::InBounce;
        case EaseKind::OutBack:
            return Rz::Ease::OutBack;
    }
    return Rz::Ease::Linear;
}
}  // namespace

void GameplayBindings::Bind() {
    BindCore();
    BindLevelSlots();
    BindTweensAndAudio();
}

void GameplayBindings::BindTweensAndAudio() {
    auto& p = GameplayPorts::Get();
    p.ScaleTo = [](Rz::Transform& t, Rz::Vec3 s, float d, EaseKind e) {
        Rz::Tw::DOScale(t, s, d).SetEase(ToEase(e));
    };
    p.ScaleMoveSequence = [](Rz::Transform& t, const std::vector<ScaleMoveStep>& steps,
                             EaseKind e) {
        auto seq = Rz::Tw::MakeSequence();
        for (const ScaleMoveStep& step : steps) {
            seq.Append(Rz::Tw::DOScale(t, step.scale, step.duration));
            seq.Join(Rz::Tw::DOMoveY(t, step.height, step.duration));
        }
        seq.SetEase(ToEase(e));
        seq.Play();
    };
    p.MoveLocalX = [](Rz::Transform& t, float x, float d, std::function<void()> done) {
        auto tween = Rz::Tw::DOLocalMoveX(t, x, d);
        if (done) tween.OnComplete(std::move(done));
    };
    p.ShakeRotation = [](Rz::Transform& t, float d, float strength, int vibrato, float randomness) {
        Rz::Tw::DOShakeRotation(t, d, Rz::Vec3{strength}, vibrato, randomness, true);
    };
    p.HasAudio = [](Rz::GameObject& go) { return go.GetComponent<Rz::AudioSource>() != nullptr; };
    p.PlayAudio = [](Rz::GameObject& go) {
        if (auto* a = go.GetComponent<Rz::AudioSource>()) a->Play();
    };
    p.SetPitch = [](Rz::GameObject& go, float pitch) {
        if (auto* a = go.GetComponent<Rz::AudioSource>()) a->pitch = pitch;
    };
    p.PlayOneShot = [](Rz::GameObject& go, const std::string& clip) {
        auto* a = go.GetComponent<Rz::AudioSource>();
        if (auto c = Rz::ClipLibrary::Find(clip); a && c) a->PlayOneShot(c);
    };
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
