/*
 * Writes a scene as JSON into a temporary asset folder, loads it by name and then works the loaded
 * widgets with taps. The scene wires a button and a slider to Counter through object ids and
 * method names, so the test covers the path from file text to a live call. Component types must be
 * registered and the asset folder chosen before the load, which SetUp does.
 */
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"

#include "platform/engine/SceneManager.h"
#include "platform/render/RenderComponents.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace Rz::Test {
namespace {

struct Counter : Behaviour {
    RZ_COMPONENT(Counter)
    int clicks = 0;
    // Starts outside the slider's range of 0 to 1, so a call that never came cannot pass for a
    // value.
    float volume = -1;
    void Count() { ++clicks; }
    void SetVolume(float v) { volume = v; }
    // Ties the method names written in the scene file to the members. A name changed here must be
    // changed in the JSON too.
    static void Methods(MethodTable<Counter>& m) {
        m("Count", &Counter::Count);
        m("SetVolume", &Counter::SetVolume);
    }
};

class SceneFileTest : public UiTest {
  protected:
    void SetUp() override {
        RegisterRenderComponents();
        RegisterUiComponents();
        RegisterComponent<Counter>();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir =
            std::filesystem::temp_directory_path() / ("rz_ui_scene_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "Resources");
        UseAssetFolder(dir.string());
    }
    // Runs even when an ASSERT has ended the test early, so the folder does not stay behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(SceneFileTest, AuthoredButtonSliderAndHudLoadAndWork) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadScene reads it. {"ref": 1} points at the object with id 1, Logic.
    std::ofstream(dir / "scenes/Hud.json") << R"({"objects": [
      {"id": 1, "name": "Logic", "components": [{"type": "Counter"}]},
      {"id": 2, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"sortOrder": 1}}],
       "children": [
        {"id": 3, "name": "Pause", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
             "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [96, 96]}},
          {"type": "Image", "fields": {"shape": 1, "cornerRadius": 20, "color": [0.2, 0.2, 0.3, 1]}},
          {"type": "Button", "fields": {"onClick": {"calls": [
             {"target": {"ref": 1}, "component": "Counter", "method": "Count"}]}}}]},
        {"id": 4, "name": "Volume", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [400, 40]}},
          {"type": "Image"},
          {"type": "Slider", "fields": {"maxValue": 1, "value": 0.5, "onValueChanged": {"calls": [
             {"target": {"ref": 1}, "component": "Counter", "method": "SetVolume"}]}}}]},
        {"id": 5, "name": "Clock", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
             "sizeDelta": [300, 80], "anchoredPosition": [0, -60]}},
          {"type": "Text", "fields": {"text": "02:00", "fontSize": 48, "bold": true,
             "outlineWidth": 2}}]},
        {"id": 6, "name": "Stick", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
             "anchoredPosition": [120, 120], "sizeDelta": [150, 150]}},
          {"type": "Joystick", "fields": {"deadZone": 0.2, "keys": 2}}]},
        {"id": 7, "name": "Fader", "components": [
          {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": false}}]}
       ]}]})";
    ASSERT_TRUE(SceneManager::LoadScene("Hud"));
    auto* counter = FindObjectOfType<Counter>();
    ASSERT_NE(counter, nullptr);
    // The button hangs 20 in from the top right corner and is 96 wide and high, so its centre is
    // 20 + 48 from both edges: (1212, 652).
    Tap({1280 - 20 - 48, 720 - 20 - 48});
    EXPECT_EQ(counter->clicks, 1);
    // The track starts at 640 - 200 = 440, so 740 is 300 of its 400 units. The file sets 0.5, so
    // this tap is a real change and calls SetVolume.
    Tap({640 + 100, 360});  // 75% along the slider
    EXPECT_NEAR(counter->volume, 0.75f, 1e-4f);
    auto* stick = FindObjectOfType<Joystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_FLOAT_EQ(stick->deadZone, 0.2f);
    EXPECT_EQ(stick->keys, Joystick::Keys::Arrows);
    EXPECT_FLOAT_EQ(FindObjectOfType<CanvasGroup>()->alpha, 0.f);
    EXPECT_EQ(FindObjectOfType<Text>()->GetText(), "02:00");
    // Copies made by Instantiate keep the authored calls.
    GameObject* pause = GameObject::Find("Pause");
    GameObject& copy = Instantiate(*pause, &pause->GetTransform().Parent()->GetTransform());
    // Press skips the hit test, so the copy's position does not matter. The count going from 1 to
    // 2 shows that the copied call still reaches the original Counter, which was not part of the
    // copy.
    copy.GetComponent<Button>()->Press();
    EXPECT_EQ(counter->clicks, 2);
}

}  // namespace
}  // namespace Rz::Test
