#pragma once
// A headless engine with input, UI and null rendering, and helpers that build UI objects.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/RectTransform.h"

namespace Rz::Test {

class UiTest : public ::testing::Test {
  protected:
    UiTest() { InstallHeadlessModules(engine); }

    GameObject& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<Canvas>()->sortOrder = sortOrder;
        return go;
    }
    // A child rect centred at `pos` (canvas units from the parent's centre).
    GameObject& MakeRect(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetParent(&parent.GetTransform(), false);
        auto* rt = go.AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    Button& MakeButton(GameObject& parent, const std::string& name, Vec2 pos,
                       Vec2 size = {200, 100}) {
        GameObject& go = MakeRect(parent, name, pos, size);
        go.AddComponent<Image>();
        return *go.AddComponent<Button>();
    }
    // Screen point of a canvas position relative to the centre, at 1280x720 (scale 1).
    static Vec2 At(Vec2 fromCentre) { return Vec2{640, 360} + fromCentre; }

    void Tap(Vec2 screen, int finger = 0) {
        Input::InjectTouch(finger, screen, TouchPhase::Began);
        runner.RunFrames(1);
        Input::InjectTouch(finger, screen, TouchPhase::Ended);
        runner.RunFrames(2);
    }
    const FrameData& Frame() {
        return static_cast<NullBackend&>(RenderModule::Find()->Backend()).LastFrame();
    }

    Engine engine;
    HeadlessRunner runner{engine};
};

}  // namespace Rz::Test
