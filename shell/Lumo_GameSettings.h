#pragma once
// The settings panel: a music and an effects slider that move the mixer while they are
// dragged, then either keep the new volumes in the save record (and the file) or put the stored
// ones back. The volumes live only in the save record.

#include "platform/ui/Slider.h"
#include "project/Singleton.h"

class Lumo_GameSettings final : public Singleton<Lumo_GameSettings> {
    RZ_COMPONENT(Lumo_GameSettings)

    // Ranges are authored in the mixer's units (linear gains, 1 = full).
    Rz::Ref<Rz::Slider> MusicSlider;
    Rz::Ref<Rz::Slider> SFXSlider;

    template <class V>
    void Fields(V& v) {
        v("MusicSlider", MusicSlider);
        v("SFXSlider", SFXSlider);
    }
    static void Methods(Rz::MethodTable<Lumo_GameSettings>& m);

    // Sliders := the save record's volumes.
    void LoadStoredValues();
    // Slider changes: the slider's value to the sound controller, when there is one.
    void SetMusicVolume();
    void SetSFXVolume();
    // Keeps the slider values in the save record, writes the file, hides the panel.
    void SaveSettings();
    // Puts the stored volumes back in the sliders and the mixer, hides the panel.
    void DiscardSettings();

    // The panel being shown.
    void OnEnable() override;

    // Makes the panel known to scene files.
    static void Register();
};
