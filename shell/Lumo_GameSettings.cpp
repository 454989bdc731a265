/*
 * Edits the volumes in three places with different lifetimes: the sliders hold the working values,
 * the sound controller plays them during a drag, and the save record changes only in SaveSettings.
 * Enabling the panel reloads the sliders from the record, so values left over from an earlier
 * visit are dropped. Closing goes through SaveSettings or DiscardSettings, and both hide the panel
 * even when the record is missing.
 */
#include "shell/Lumo_GameSettings.h"

#include "core/GameManager.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/serialize/ComponentRegistry.h"
#include "shell/Lumo_SFXController.h"

namespace {
// Availability is asked first, so Instance() is not reached without a controller; callers treat
// null as nothing to adjust.
Lumo_SFXController* Controller() {
    return GameManager::IsSFXControllerAvailable() ? Lumo_SFXController::Instance() : nullptr;
}
}  // namespace

void Lumo_GameSettings::Methods(Rz::MethodTable<Lumo_GameSettings>& m) {
    m("LoadStoredValues", &Lumo_GameSettings::LoadStoredValues);
    m("SetMusicVolume", &Lumo_GameSettings::SetMusicVolume);
    m("SetSFXVolume", &Lumo_GameSettings::SetSFXVolume);
    m("SaveSettings", &Lumo_GameSettings::SaveSettings);
    m("DiscardSettings", &Lumo_GameSettings::DiscardSettings);
}

void Lumo_GameSettings::Register() {
    Rz::RegisterComponent<Lumo_GameSettings>();
}

void Lumo_GameSettings::OnEnable() {
    LoadStoredValues();
}

void Lumo_GameSettings::LoadStoredValues() {
    if (!SaveData::Instance) {
        Rz::Log::Warning("Lumo_GameSettings: no save record to show");
        return;
    }
    // Each slider is optional: a missing one is skipped and the other still gets its value.
    if (auto* s = MusicSlider.Get()) s->SetValue(SaveData::Instance->MusicVolume);
    if (auto* s = SFXSlider.Get()) s->SetValue(SaveData::Instance->SFXVolume);
}

void Lumo_GameSettings::SetMusicVolume() {
    auto* slider = MusicSlider.Get();
    if (auto* c = Controller(); c && slider) c->SetMusicVolume(slider->Value());
}

void Lumo_GameSettings::SetSFXVolume() {
    auto* slider = SFXSlider.Get();
    if (auto* c = Controller(); c && slider) c->SetSFXVolume(slider->Value());
}

void Lumo_GameSettings::SaveSettings() {
    if (SaveData::Instance) {
        // Both volumes are copied into the record before SaveProgress, so one write covers the
        // pair; a missing slider leaves its stored volume as it was.
        if (auto* s = MusicSlider.Get()) SaveData::Instance->MusicVolume = s->Value();
        if (auto* s = SFXSlider.Get()) SaveData::Instance->SFXVolume = s->Value();
        Lumo_SaveSystem::SaveProgress();
    } else {
        Rz::Log::Warning("Lumo_GameSettings: no save record; the volumes were not kept");
    }
    GetGameObject().SetActive(false);
}

void Lumo_GameSettings::DiscardSettings() {
    // The record was not touched during the drag, so it still holds the values to return to.
    LoadStoredValues();
    if (auto* c = Controller()) c->LoadDefaultVolumes();
    GetGameObject().SetActive(false);
}
