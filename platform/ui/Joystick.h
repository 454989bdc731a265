#pragma once
// The on-screen stick in its fixed-position form: a ring with a knob, placed by its
// RectTransform under a canvas. The finger that begins on its rect drives it until it lifts
// (values zero in that same frame); the knob's offset from the centre over the radius gives
// Horizontal and Vertical in -1..1, zero while inside the dead zone (a fraction of the
// radius). Without a finger, WASD or the arrow keys drive it on desktop, or else a game pad's
// left (WASD) or right (arrows) stick.
//
// Values are updated at the start of each frame, before any Update reads them.

#include "platform/ui/Graphic.h"

namespace Rz {

class Joystick : public Graphic {
    RZ_COMPONENT(Joystick)
    enum class Keys { None = 0, Wasd = 1, Arrows = 2 };

    float deadZone = 0.15f;
    Keys keys = Keys::Wasd;
    Color knobColor{1, 1, 1, 0.55f};
    float ringWidth = 6.f;   // canvas units
    float knobSize = 0.45f;  // knob diameter over the stick's diameter

    template <class V>
    void Fields(V& v) {
        v("deadZone", deadZone);
        v("keys", keys);
        v("color", color);
        v("knobColor", knobColor);
        v("ringWidth", ringWidth);
        v("knobSize", knobSize);
        v("raycastTarget", raycastTarget);
    }

    Joystick() { color = Color{1, 1, 1, 0.5f}; }
    ~Joystick() override;

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vec2 Direction() const { return value_; }
    bool IsHeld() const { return finger_ != kNoFinger; }

    void OnEnable() override;
    void OnDisable() override;
    void Populate(UiMesh& mesh, const UiLayout& layout, float alpha) override;

    // Reads this frame's input into the value (the input module calls it for every stick).
    void Poll();
    static void PollAll();

  private:
    static constexpr int kNoFinger = -1000000;
    void Release();
    int finger_ = kNoFinger;
    Vec2 knob_{0};   // knob offset over the radius, length <= 1
    Vec2 value_{0};  // knob after the dead zone
};

}  // namespace Rz
