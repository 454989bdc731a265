/*
 * Turns a finger, keys or a pad stick into a direction, and draws the ring and knob. Enabled
 * sticks register in one shared list, which PollAll walks to refresh them. Poll tries the held
 * finger first, then a new one, then keys, then the pad. It leaves the clamped offset in knob_ for
 * Populate and the offset after the dead zone in value_ for readers, so the knob can be seen
 * moving before the value does.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Rz {

namespace {
// A static inside the function is built on first use, so the list exists whenever a stick first
// asks for it.
std::vector<Joystick*>& Live() {
    static std::vector<Joystick*> live;
    return live;
}
void Forget(Joystick* j) {
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), j), l.end());
}
}  // namespace

Joystick::~Joystick() {
    // Keeps a dead pointer out of the list even if the stick goes away while still registered.
    Forget(this);
}

void Joystick::OnEnable() {
    // The search prevents a second entry, which would poll the stick twice a frame.
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void Joystick::OnDisable() {
    Forget(this);
    Release();
}

void Joystick::PollAll() {
    // Walks a copy so that changes to the list cannot upset the loop. The second lookup compares
    // pointers only, so a stick removed meanwhile is skipped without being touched.
    auto sticks = Live();
    for (Joystick* j : sticks)
        if (std::find(Live().begin(), Live().end(), j) != Live().end()) j->Poll();
}

void Joystick::Release() {
    finger_ = kNoFinger;
    knob_ = {0, 0};
    value_ = {0, 0};
}

void Joystick::Poll() {
    if (!IsActiveAndEnabled()) {
        Release();
        return;
    }
    UiLayout layout = RectTransform::LayoutOf(GetGameObject());
    Vec2 center = layout.ToScreen((layout.min + layout.max) * 0.5f);
    // In screen pixels, because touch positions are compared with it.
    float radius = std::min(layout.Size().x, layout.Size().y) * 0.5f * layout.PixelScale();
    const GameObject& go = GetGameObject();
    bool usable =
        radius > 0.5f && CanvasGroup::AllowsInteraction(go) && CanvasGroup::AllowsRaycasts(go);

    const auto& touches = Input::Touches();
    if (finger_ != kNoFinger) {
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == finger_; });
        // A finger missing from the list counts as lifted, or the stick could stay held for good.
        if (it == touches.end() || it->phase == TouchPhase::Ended ||
            it->phase == TouchPhase::Canceled || !usable) {
            Release();
        } else {
            knob_ = (it->position - center) / radius;
        }
    }
    // Runs after the release above, so a new touch can take over in the frame the old one lifts.
    if (finger_ == kNoFinger && usable) {
        for (const Touch& t : touches)
            if (t.phase == TouchPhase::Began && layout.Contains(t.position)) {
                finger_ = t.fingerId;
                knob_ = (t.position - center) / radius;
                break;
            }
    }
    if (finger_ == kNoFinger) {
        Vec2 k{0, 0};
        if (keys == Keys::Wasd) {
            k.x = (Input::GetKey(KeyCode::D) ? 1.f : 0.f) - (Input::GetKey(KeyCode::A) ? 1.f : 0.f);
            k.y = (Input::GetKey(KeyCode::W) ? 1.f : 0.f) - (Input::GetKey(KeyCode::S) ? 1.f : 0.f);
        } else if (keys == Keys::Arrows) {
            k.x = (Input::GetKey(KeyCode::RightArrow) ? 1.f : 0.f) -
                  (Input::GetKey(KeyCode::LeftArrow) ? 1.f : 0.f);
            k.y = (Input::GetKey(KeyCode::UpArrow) ? 1.f : 0.f) -
                  (Input::GetKey(KeyCode::DownArrow) ? 1.f : 0.f);
        }
        // A game pad's matching stick (left for WASD, right for the arrows) when no key is held.
        if (k == Vec2{0, 0} && keys != Keys::None) {
            const bool left = keys == Keys::Wasd;
            k = {Input::GetPadAxis(left ? PadAxis::LeftX : PadAxis::RightX),
                 Input::GetPadAxis(left ? PadAxis::LeftY : PadAxis::RightY)};
        }
        knob_ = k;
    }
    float len = glm::length(knob_);
    if (!(len == len)) knob_ = {0, 0}, len = 0;  // NaN from a degenerate rect
    // Keeps diagonals no faster than straight moves: W with D gives (1, 1), length 1.414, which
    // becomes about (0.707, 0.707).
    if (len > 1.f) knob_ /= len, len = 1.f;
    // The value is not rescaled past the dead zone: with 0.15, a length of 0.14 reads zero and 0.2
    // reads 0.2.
    value_ = len < std::max(0.f, deadZone) ? Vec2{0, 0} : knob_;
}

void Joystick::Populate(UiMesh& mesh, const UiLayout& layout, float alpha) {
    Vec2 size = layout.Size();
    float d = std::min(size.x, size.y);
    if (d <= 0) return;
    Vec2 c = (layout.min + layout.max) * 0.5f;
    // The ring: a faint disc with a brighter border; the knob a solid circle.
    Image::ShapeStyle ring;
    ring.shape = Image::Shape::Circle;
    Color tint = Tint();
    ring.color = DrawColor(alpha);
    // Copied before the fill is faded: an alpha of 0.5 leaves the border at 0.5 and the disc at
    // 0.125.
    ring.borderColor = ring.color;
    ring.color.a *= 0.25f;
    ring.borderWidth = ringWidth;
    UiLayout r = layout;
    r.min = c - Vec2(d * 0.5f);
    r.max = c + Vec2(d * 0.5f);
    Image::DrawShape(mesh, r, ring);
    Image::ShapeStyle knob;
    knob.shape = Image::Shape::Circle;
    knob.color = {knobColor.r * tint.r, knobColor.g * tint.g, knobColor.b * tint.b,
                  knobColor.a * tint.a * alpha};
    float kd = d * Math::Clamp01(knobSize);
    // At full deflection the knob's rim meets the ring's: with d 200 and kd 90 the centre moves
    // 55, and 55 plus 45 is 100.
    Vec2 kc = c + knob_ * (d * 0.5f - kd * 0.5f);
    UiLayout k = layout;
    k.min = kc - Vec2(kd * 0.5f);
    k.max = kc + Vec2(kd * 0.5f);
    Image::DrawShape(mesh, k, knob);
}

}  // namespace Rz
