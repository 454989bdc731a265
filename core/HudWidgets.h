#pragma once
// The level controller's access to its display: labels, image fills, sprites, sliders and
// buttons, each reached through the scene object that carries it. Keeping the controller on
// scene objects (rather than on the widget classes) lets its authored references stay plain
// object references in the scene file. Every call accepts an absent object and does nothing.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class HudWidgets {
  public:
    static void SetActive(Rz::GameObject* object, bool active);
    static bool IsActive(const Rz::GameObject* object);

    static void SetText(Rz::GameObject* label, std::string_view text);
    static std::string Text(const Rz::GameObject* label);
    static void SetTextColor(Rz::GameObject* label, Rz::Color color);
    static Rz::Color TextColor(const Rz::GameObject* label);

    // Image fill amount, kept within 0..1 in single precision.
    static float Fill(const Rz::GameObject* image);
    static void SetFill(Rz::GameObject* image, float fill);
    static void SetSprite(Rz::GameObject* image, const std::string& sprite);
    static std::string Sprite(const Rz::GameObject* image);

    static float SliderValue(const Rz::GameObject* slider);
    static void SetSliderValue(Rz::GameObject* slider, float value);

    // Canvas group: alpha, and whether it takes touches (interactable and blocking).
    static float Alpha(const Rz::GameObject* group);
    static void SetAlpha(Rz::GameObject* group, float alpha);
    static bool BlocksTouches(const Rz::GameObject* group);
    static void SetBlocksTouches(Rz::GameObject* group, bool blocks);

    // Makes `action` the button's only action (authored calls included).
    static void SetOnlyClickAction(Rz::GameObject* button, std::function<void()> action);
    // Presses the button as a player would (authored calls, then listeners); false without one.
    static bool Click(Rz::GameObject* button);

    // Forgets values kept for objects without widgets (tests).
    static void ResetForTests();
};
