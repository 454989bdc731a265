/*
 * Follows a volume from the settings panel to the mixer, the save record and the save file. The
 * fixture builds an engine with the null audio backend, a sound controller and a hidden panel
 * whose two sliders call the panel's handlers by name. A test shows the panel, which copies the
 * record's volumes into the sliders, then moves a slider and saves or discards. The last test
 * repeats this with the prefab from the assets and an injected touch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderComponents.h"
#include "platform/serialize/Resources.h"
#include "platform/services/DataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/UiComponents.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"
#include "shell/Lumo_GameSettings.h"
#include "shell/Lumo_SFXController.h"
#include "shell/ShellServices.h"

namespace {

// mkdtemp creates the folder and overwrites the six X characters in place, so it needs a writable
// buffer. When it fails the result is an empty string.
std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rz-settings-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

// Clears state that outlives a single engine. It runs at both ends of a test, so nothing leaks in
// from other suites or out to them.
void ResetGameState() {
    GameManager::ResetForTests();
    VornikGames::Lumo::Settings::LumoSettings::ResetForTests();
    VornikGames::Shared::SharedUtils::ResetForTests();
}

class GameSettingsTest : public ::testing::Test {
  protected:
    // The members declared below are initialised before this body, so the folder, the engine and
    // the audio module already exist. The data folder must be set before LoadProgress, which
    // writes a record there.
    GameSettingsTest() {
        Rz::DataFolder::SetPath(folder);
        Rz::Resources::SetRoot(std::string(RERIZOR_ASSETS_DIR) + "/Resources");
        ResetGameState();
        Lumo_SFXController::Register();
        InstallShellServices(Game::GameServices::Of(engine));
        Rz::InstallHeadlessModules(engine);
        SaveData::Instance = std::make_unique<SaveData>();
        Lumo_SaveSystem::LoadProgress();  // no file yet: writes the fresh record

        Rz::GameObject::Create("Ears").AddComponent<Rz::AudioListener>();
        sfx = Rz::GameObject::Create("SoundController").AddComponent<Lumo_SFXController>();
        sfx->LoadDefaultVolumes();

        panel = &Rz::GameObject::Create("SettingsPanel");
        // Hidden before the settings component is added, so a test can still change the record
        // before Show makes the panel active and the volumes are loaded.
        panel->SetActive(false);
        settings = panel->AddComponent<Lumo_GameSettings>();
        music = MakeSlider("MusicSlider", "SetMusicVolume");
        effects = MakeSlider("SFXSlider", "SetSFXVolume");
        settings->MusicSlider = music;
        settings->SFXSlider = effects;
    }
    // This body runs while the engine and the log are still alive; the members go afterwards, in
    // reverse order. The error_code overload reports a failed removal through ec instead of
    // throwing from a destructor.
    ~GameSettingsTest() override {
        ResetGameState();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Binds the slider the way authored data does: target object, component type and method name,
    // the last two as strings. The panel must exist first, since it is both the parent and the
    // target.
    Rz::Slider* MakeSlider(const char* name, const char* handler) {
        auto& go = Rz::GameObject::Create(name);
        go.GetTransform().SetParent(&panel->GetTransform(), false);
        auto* s = go.AddComponent<Rz::Slider>();
        s->onValueChanged.persistent.push_back(
            {Rz::Ref<Rz::GameObject>(panel), "Lumo_GameSettings", handler, {}});
        return s;
    }
    // Starts at -1, outside the 0 to 1 used here, so a parameter that was never written cannot
    // pass for a volume.
    float Mixer(const char* parameter) {
        float v = -1;
        audio.Mixer().GetFloat(parameter, v);
        return v;
    }
    void Show() {
        panel->SetActive(true);
        runner.RunFrames(1);
    }

    // The order of these members matters: the log is there before the engine and outlasts it, and
    // the runner and the audio module both need the engine.
    std::string folder = MakeTempFolder();
    Rz::LogCapture log;
    Rz::Engine engine;
    Rz::HeadlessRunner runner{engine};
    Rz::AudioModule& audio =
        engine.AddModule(std::make_unique<Rz::AudioModule>(Rz::AudioBackendKind::Null));
    Lumo_SFXController* sfx = nullptr;
    Rz::GameObject* panel = nullptr;
    Lumo_GameSettings* settings = nullptr;
    Rz::Slider* music = nullptr;
    Rz::Slider* effects = nullptr;
};

TEST_F(GameSettingsTest, ShowingThePanelLoadsTheStoredVolumes) {
    SaveData::Instance->MusicVolume = 0.3f;
    SaveData::Instance->SFXVolume = 0.6f;
    Show();
    EXPECT_FLOAT_EQ(music->Value(), 0.3f);
    EXPECT_FLOAT_EQ(effects->Value(), 0.6f);
    EXPECT_EQ(Lumo_GameSettings::Instance(), settings);
}

TEST_F(GameSettingsTest, ASliderMoveChangesTheMixerAtOnceAndDiscardPutsItBack) {
    Show();
    EXPECT_EQ(Mixer("MusicVolume"), 1.f);
    music->SetValue(0.2f);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0.2f);
    effects->SetValue(0.4f);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 0.4f);

    // Discard goes back to the record, which the slider moves left at 1, and then hides the panel.
    settings->DiscardSettings();
    EXPECT_EQ(Mixer("MusicVolume"), 1.f);
    EXPECT_EQ(Mixer("SFXVolume"), 1.f);
    EXPECT_EQ(music->Value(), 1.f);
    EXPECT_EQ(effects->Value(), 1.f);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(SaveData::Instance->MusicVolume, 1.f);
}

TEST_F(GameSettingsTest, SaveKeepsTheVolumesAcrossARestartOfTheSaveSystem) {
    Show();
    music->SetValue(0.35f);
    effects->SetValue(0.8f);
    settings->SaveSettings();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, 0.35f);

    // A new process: a fresh record read back from the file.
    SaveData::Instance = std::make_unique<SaveData>();
    // The new record starts at 1, so the 0.35 seen after LoadProgress can only come from the file.
    ASSERT_EQ(SaveData::Instance->MusicVolume, 1.f);
    Lumo_SaveSystem::LoadProgress();
    EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, 0.35f);
    EXPECT_FLOAT_EQ(SaveData::Instance->SFXVolume, 0.8f);
    sfx->LoadDefaultVolumes();
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0.35f);
    Show();
    EXPECT_FLOAT_EQ(music->Value(), 0.35f);
}

TEST_F(GameSettingsTest, WithoutTheSoundControllerSlidersOnlyMove) {
    Rz::Destroy(sfx->GetGameObject());
    // The controller counts as gone only after a frame has run. From then on the slider still
    // moves to 0.5, but the mixer stays at 1.
    runner.RunFrames(1);
    ASSERT_FALSE(GameManager::IsSFXControllerAvailable());
    Show();
    music->SetValue(0.5f);
    EXPECT_EQ(Mixer("MusicVolume"), 1.f);
    settings->DiscardSettings();
    EXPECT_EQ(music->Value(), 1.f);
}

TEST_F(GameSettingsTest, ThePanelPrefabIsWiredToTheSettings) {
    // The component types are registered before the load, so that the names in the prefab can be
    // resolved.
    Rz::RegisterRenderComponents();
    Rz::RegisterUiComponents();
    Rz::RegisterAudioComponents();
    Lumo_GameSettings::Register();
    Rz::GameObject* prefab = Rz::Resources::LoadPrefab("Prefabs/SettingsPanel");
    ASSERT_NE(prefab, nullptr) << log.Dump();
    auto& canvas = Rz::GameObject::Create("Canvas");
    canvas.AddComponent<Rz::Canvas>();
    Rz::GameObject& shown = Rz::Instantiate(*prefab, &canvas.GetTransform());
    EXPECT_FALSE(shown.ActiveSelf());
    auto* panelSettings = shown.GetComponent<Lumo_GameSettings>();
    ASSERT_NE(panelSettings, nullptr);
    ASSERT_TRUE(panelSettings->MusicSlider);
    ASSERT_TRUE(panelSettings->SFXSlider);
    EXPECT_TRUE(panelSettings->MusicSlider->GetTransform().IsChildOf(shown.GetTransform()));

    SaveData::Instance->SFXVolume = 0.5f;
    shown.SetActive(true);
    runner.RunFrames(2);
    EXPECT_FLOAT_EQ(panelSettings->SFXSlider->Value(), 0.5f);
    panelSettings->MusicSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0.25f);

    // A tap on "Save": right of centre, below the sliders (screen origin bottom left, 1280x720).
    const Rz::Vec2 save{640 + 125, 360 - 150};
    // The point is (765, 210). Press and release fall in different frames, so the button sees a
    // touch begin and then end on it; the frames after the release let the handler save and hide
    // the panel.
    Rz::Input::InjectTouch(0, save, Rz::TouchPhase::Began);
    runner.RunFrames(1);
    Rz::Input::InjectTouch(0, save, Rz::TouchPhase::Ended);
    runner.RunFrames(2);
    EXPECT_FALSE(shown.ActiveSelf());
    EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(SaveData::Instance->SFXVolume, 0.5f);
}

}  // namespace
