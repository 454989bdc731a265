/*
 * Collects raw input events in a queue and, at the start of a frame, replays them into touch,
 * mouse, key and pad states that then stay fixed until the next BeginFrame. BeginFrame first
 * clears last frame's one-frame flags, then hands the queued events to Apply, which sends pad
 * events on to ApplyPad. An event that would hide a change made earlier in the same frame is
 * refused and goes back into the queue, together with the later events of its channel. The free
 * functions in Input read from or feed the current engine's module and fall back to empty values
 * without one.
 */
#include "platform/input/InputModule.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace Rz {

InputModule* InputModule::Find() {
    Engine* e = Engine::TryCurrent();
    // Null both when no engine is current and when the engine has no input module, so callers need
    // just one check.
    return e ? e->FindModule<InputModule>() : nullptr;
}

// Also finds a finger that lifted this frame, since it stays listed until the next BeginFrame. The
// pointer leads into touches_, so don't keep it past that call, which may erase or add entries.
const Touch* InputModule::FindTouch(int fingerId) const {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Touch* InputModule::MutableTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputModule::AnyKey() const {
    // Slot 0 is skipped: Index sends out-of-range codes there and Apply ignores it, so it is not a
    // real key.
    return std::any_of(held_.begin() + 1, held_.end(), [](bool b) { return b; }) || mouseHeld_[0] ||
           mouseHeld_[1] || mouseHeld_[2];
}

namespace {
size_t At(PadButton b) {
    return static_cast<size_t>(b);
}
size_t At(PadAxis a) {
    return static_cast<size_t>(a);
}
// Guards the array reads: Count or a bad cast would index past the end of the per-pad arrays, so
// check this before At.
bool Valid(PadButton b) {
    return b >= PadButton::A && b < PadButton::Count;
}
bool Valid(PadAxis a) {
    return a >= PadAxis::LeftX && a < PadAxis::Count;
}
// The dead zone cut off and the rest of the travel stretched back to 0..1.
float DeadZoned(float value, float zone) {
    const float magnitude = std::fabs(value);
    if (!(magnitude > zone)) return 0.f;  // NaN reads 0 as well
    // A stick at 0.6 with zone 0.2 gives 0.4 / 0.8 = 0.5. Starting from 0 at the edge of the zone
    // avoids a jump there, and the min holds raw values above 1 down to 1.
    const float scaled = std::min(1.f, (magnitude - zone) / (1.f - zone));
    return value < 0 ? -scaled : scaled;
}
}  // namespace

InputModule::Pad* InputModule::FindPad(int id) {
    // Skips pads unplugged this frame, so late events no longer reach them and the same id plugged
    // in again gets a fresh entry.
    for (auto& p : pads_)
        if (p.id == id && !p.removed) return &p;
    return nullptr;
}

template <class Read>
bool InputModule::AnyPad(Read read) const {
    // Includes a pad unplugged this frame, which is how its releases still get read. False when
    // there are no pads.
    return std::any_of(pads_.begin(), pads_.end(), read);
}

int InputModule::PadCount() const {
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.removed; }));
}

bool InputModule::PadButtonHeld(PadButton b) const {
    return Valid(b) && AnyPad([&](const Pad& p) { return p.held[At(b)]; });
}
bool InputModule::PadButtonDown(PadButton b) const {
    return Valid(b) && AnyPad([&](const Pad& p) { return p.down[At(b)]; });
}
bool InputModule::PadButtonUp(PadButton b) const {
    return Valid(b) && AnyPad([&](const Pad& p) { return p.up[At(b)]; });
}

bool InputModule::TakePadButtonDown(PadButton b) {
    // The taken flag is kept per button and not per pad: if two pads press A in the same frame,
    // one caller gets it and the rest get false. BeginFrame clears the flags.
    if (!PadButtonDown(b) || padTaken_[At(b)]) return false;
    padTaken_[At(b)] = true;
    return true;
}

float InputModule::PadAxisValue(PadAxis a) const {
    if (!Valid(a)) return 0.f;
    const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
    float best = 0.f;
    for (const Pad& p : pads_) {
        // The dead zone is applied before pads are compared. Sticks at 0.5 and -0.9 become 0.375
        // and -0.875, and the second wins with its sign kept. On a tie the earlier pad stays.
        const float v = DeadZoned(p.axes[At(a)], trigger ? kPadTriggerDeadZone : kPadStickDeadZone);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return trigger ? std::max(0.f, best) : best;
}

bool InputModule::ApplyPad(const InputEvent& e) {
    using K = InputEvent::Kind;
    if (e.kind == K::PadAdded) {
        // A second announcement of a connected pad is ignored, so its held buttons survive.
        if (!FindPad(e.id)) pads_.push_back(Pad{e.id});
        return true;
    }
    Pad* pad = FindPad(e.id);
    if (!pad) return true;  // a pad we never saw, or one already gone
    switch (e.kind) {
        case K::PadRemoved:
            // What it held reads released this frame; the pad is dropped at the next one.
            for (size_t i = 0; i < kPadButtons; ++i)
                if (pad->held[i]) pad->up[i] = true;
            // With held and axes cleared here, the pad counts for nothing but its releases during
            // its last frame.
            pad->held.fill(false);
            pad->axes.fill(0.f);
            pad->removed = true;
            return true;
        case K::PadButtonDown: {
            if (!Valid(e.padButton)) return true;
            const size_t i = At(e.padButton);
            // Released earlier in this frame: the new press waits, or the release and the press
            // would both show at once.
            if (pad->up[i]) return false;
            if (!pad->held[i]) pad->down[i] = true;
            pad->held[i] = true;
            return true;
        }
        case K::PadButtonUp: {
            if (!Valid(e.padButton)) return true;
            const size_t i = At(e.padButton);
            if (!pad->held[i]) return true;
            // Pressed in this same frame: the release waits, so a quick tap reads down now and up
            // in the next frame.
            if (pad->down[i]) return false;
            pad->held[i] = false;
            pad->up[i] = true;
            return true;
        }
        case K::PadAxisMoved:
            // NaN and infinities are stored as 0, so they can't win the comparison in
            // PadAxisValue.
            if (Valid(e.padAxis)) pad->axes[At(e.padAxis)] = std::isfinite(e.value) ? e.value : 0.f;
            return true;
        default:
            return true;
    }
}

// Queues releases instead of clearing the states, so the next BeginFrame reports them as ordinary
// ups and the game sees each held key, button and finger end.
void InputModule::ReleaseAll() {
    for (size_t i = 1; i < kKeys; ++i)
        if (held_[i]) pending_.push_back({InputEvent::Kind::KeyUp, 0, {}, static_cast<KeyCode>(i)});
    for (int b = 0; b < 3; ++b)
        if (mouseHeld_[static_cast<size_t>(b)])
            pending_.push_back({InputEvent::Kind::MouseUp, b, mousePosition_, KeyCode::None});
    for (auto& t : touches_)
        if (t.fingerId != -1)
            pending_.push_back(
                {InputEvent::Kind::PointerCancel, t.fingerId, t.position, KeyCode::None});
    for (const Pad& p : pads_) {
        if (p.removed) continue;
        for (size_t i = 0; i < kPadButtons; ++i)
            if (p.held[i]) {
                InputEvent e{InputEvent::Kind::PadButtonUp, p.id, {}};
                e.padButton = static_cast<PadButton>(i);
                pending_.push_back(e);
            }
        for (size_t i = 0; i < kPadAxes; ++i)
            if (p.axes[i] != 0.f) {
                InputEvent e{InputEvent::Kind::PadAxisMoved, p.id, {}};
                e.padAxis = static_cast<PadAxis>(i);
                // The event's value keeps its default of 0, which puts the axis back at rest.
                pending_.push_back(e);
            }
    }
}

// Changes the state for one event and returns true, or returns false with the event to be tried
// again next frame. Events that make no sense now, such as the release of a key that isn't held,
// return true and are dropped; returning false would keep them in the queue.
bool InputModule::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PointerDown: {
            if (Touch* t = MutableTouch(e.id)) {
                // The old touch with this id is still being shown as lifted. Its successor waits
                // until BeginFrame has erased it, so the game sees two separate touches.
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
                // Adds up over all of the frame's events: x going 10, 14, 11 gives +4 - 3 = 1, the
                // full move since the last frame.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return true;
            }
            touches_.push_back({e.id, e.position, {0, 0}, TouchPhase::Began});
            return true;
        }
        case K::PointerMove: {
            Touch* t = MutableTouch(e.id);
            if (!t) return true;
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // Began outlasts a move in the same frame; otherwise the game would miss that the
            // finger went down.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case K::PointerUp:
        case K::PointerCancel: {
            Touch* t = MutableTouch(e.id);
            if (!t) return true;
            // A finger that went down this frame is seen down first and lifts next frame.
            if (t->phase == TouchPhase::Began) return false;
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.kind == K::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case K::KeyDown: {
            size_t i = Index(e.key);
            if (i == 0) return true;
            if (up_[i]) return false;
            // A press of a key already held is no new press, so it sets no down flag.
            if (!held_[i]) down_[i] = true;
            held_[i] = true;
            return true;
        }
        case K::KeyUp: {
            size_t i = Index(e.key);
            if (i == 0 || !held_[i]) return true;
            // A tap within one frame: the press set down_ just now, so the release waits. The key
            // reads down and held in this frame, up in the next.
            if (down_[i]) return false;
            held_[i] = false;
            up_[i] = true;
            return true;
        }
        case K::Text:
            typed_ += e.text;
            return true;
        case K::PadAdded:
        case K::PadRemoved:
        case K::PadButtonDown:
        case K::PadButtonUp:
        case K::PadAxisMoved:
            return ApplyPad(e);
        case K::MouseMove:
            mousePosition_ = e.position;
            // Finger -1 follows the mouse while the left button is held, so dragging reads like a
            // touch.
            if (mouseHeld_[0] || MutableTouch(-1))
                return Apply({K::PointerMove, -1, e.position, {}});
            return true;
        case K::MouseDown: {
            if (e.id < 0 || e.id > 2) return true;
            auto b = static_cast<size_t>(e.id);
            if (mouseUp_[b]) return false;
            // Finger -1 is checked before any mouse state changes, because the result of the
            // nested Apply below is not looked at. Refusing halfway through would leave the button
            // held without its finger.
            if (e.id == 0) {
                const Touch* t = MutableTouch(-1);
                if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled))
                    return false;
            }
            mousePosition_ = e.position;
            if (!mouseHeld_[b]) mouseDown_[b] = true;
            mouseHeld_[b] = true;
            if (e.id == 0) Apply({K::PointerDown, -1, e.position, {}});
            return true;
        }
        case K::MouseUp: {
            if (e.id < 0 || e.id > 2) return true;
            auto b = static_cast<size_t>(e.id);
            if (!mouseHeld_[b]) return true;
            if (mouseDown_[b]) return false;
            mousePosition_ = e.position;
            mouseHeld_[b] = false;
            mouseUp_[b] = true;
            // The press came in an earlier frame, as mouseDown_ is clear, so the finger it put
            // down is past Began and can lift at once.
            if (e.id == 0) Apply({K::PointerUp, -1, e.position, {}});
            return true;
        }
    }
    return true;
}

// Names the stream whose order must hold when one of its events has to wait. Keys, mouse buttons
// and pads start from bases beyond the int range of finger ids, so their numbers don't collide
// with a finger's.
int64_t InputModule::Channel(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
            return (1ll << 32) + static_cast<int64_t>(e.key);
        case K::MouseDown:
        case K::MouseUp:
            // The left button is also finger -1.
            return e.id == 0 ? -1 : (2ll << 32) + e.id;
        case K::MouseMove:
            // Moves share the left button's channel even with no button held, so a move can't
            // overtake a waiting press or release and shift where it drags.
            return -1;
        case K::PadButtonDown:
        case K::PadButtonUp:
            // One channel a button of a pad, so a quick tap on one button holds back no other.
            return (3ll << 40) + (static_cast<int64_t>(e.id) << 8) +
                   static_cast<int64_t>(e.padButton);
        case K::PadAdded:
        case K::PadRemoved:
        case K::PadAxisMoved:
            // ApplyPad never refuses these kinds, so nothing in this range ever waits.
            return (4ll << 40) + (static_cast<int64_t>(e.id) << 8) +
                   static_cast<int64_t>(e.padAxis);
        default:
            return e.id;
    }
}

void InputModule::BeginFrame() {
    // Lifted touches were readable for the whole last frame and go now, before new events, so that
    // their ids are free for fingers going down.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        // A finger with no event this frame keeps this phase and a zero delta; Apply overwrites
        // them for the others.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Clears just the one-frame flags. held_ and mouseHeld_ carry over until a release arrives.
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    typed_.clear();
    std::erase_if(pads_, [](const Pad& p) { return p.removed; });
    padTaken_.fill(false);
    for (auto& p : pads_) {
        p.down.fill(false);
        p.up.fill(false);
    }

    std::vector<InputEvent> events;
    // Takes the queue away first, so a Feed during the loop can't grow the vector being walked.
    events.swap(pending_);
    std::vector<InputEvent> later;
    std::vector<int64_t> waiting;
    for (auto& e : events) {
        // Once an event of a finger, key or button waits, the later ones of it wait too, so
        // their order holds; other fingers and keys go on.
        int64_t channel = Channel(e);
        bool blocked = std::find(waiting.begin(), waiting.end(), channel) != waiting.end();
        // A key tapped twice in one frame spreads over four: down is applied and the rest waits;
        // then up; then the second down; then the second up. Without the channel check, the second
        // down would run in the first frame and its tap would be lost.
        if (blocked || !Apply(e)) {
            later.push_back(e);
            if (!blocked) waiting.push_back(channel);
        }
    }
    // Events fed while applying (none today) stay behind the deferred ones.
    later.insert(later.end(), pending_.begin(), pending_.end());
    pending_.swap(later);
}

namespace Input {

namespace {
// Touches returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<Touch>& NoTouches() {
    static const std::vector<Touch> none;
    return none;
}
void Queue(const InputEvent& e) {
    if (auto* m = InputModule::Find()) m->Feed(e);
}
// A read of the current engine's input module, or `none` without one.
template <class Read, class T>
T Ask(Read read, T none) {
    const InputModule* m = InputModule::Find();
    return m ? read(*m) : none;
}
}  // namespace

int TouchCount() {
    return static_cast<int>(Touches().size());
}

Touch GetTouch(int index) {
    const auto& t = Touches();
    // Out of range gives a default Touch, with finger 0 and phase Began, so go by TouchCount and
    // not by the phase.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Touches() {
    auto* m = InputModule::Find();
    return m ? m->Touches() : NoTouches();
}

bool GetKey(KeyCode key) {
    return Ask([&](const InputModule& m) { return m.Key(key); }, false);
}
bool GetKeyDown(KeyCode key) {
    return Ask([&](const InputModule& m) { return m.KeyDown(key); }, false);
}
bool GetKeyUp(KeyCode key) {
    return Ask([&](const InputModule& m) { return m.KeyUp(key); }, false);
}
bool AnyKey() {
    return Ask([](const InputModule& m) { return m.AnyKey(); }, false);
}
bool GetMouseButton(int button) {
    return Ask([&](const InputModule& m) { return m.Mouse(button); }, false);
}
bool GetMouseButtonDown(int button) {
    return Ask([&](const InputModule& m) { return m.MouseDown(button); }, false);
}
bool GetMouseButtonUp(int button) {
    return Ask([&](const InputModule& m) { return m.MouseUp(button); }, false);
}
Vec2 MousePosition() {
    return Ask([](const InputModule& m) { return m.MousePosition(); }, Vec2{0});
}

const std::string& InputString() {
    static const std::string none;
    auto* m = InputModule::Find();
    return m ? m->InputString() : none;
}

int PadCount() {
    return Ask([](const InputModule& m) { return m.PadCount(); }, 0);
}
bool GetPadButton(PadButton button) {
    return Ask([&](const InputModule& m) { return m.PadButtonHeld(button); }, false);
}
bool GetPadButtonDown(PadButton button) {
    return Ask([&](const InputModule& m) { return m.PadButtonDown(button); }, false);
}
bool GetPadButtonUp(PadButton button) {
    return Ask([&](const InputModule& m) { return m.PadButtonUp(button); }, false);
}
float GetPadAxis(PadAxis axis) {
    return Ask([&](const InputModule& m) { return m.PadAxisValue(axis); }, 0.f);
}

bool TakePadButtonDown(PadButton button) {
    // Does not go through Ask, which hands out a const module, because taking a press changes it.
    auto* m = InputModule::Find();
    return m && m->TakePadButtonDown(button);
}

void InjectPadConnected(int pad, bool connected) {
    Queue({connected ? InputEvent::Kind::PadAdded : InputEvent::Kind::PadRemoved, pad, {}});
}

void InjectPadButton(int pad, PadButton button, bool down) {
    InputEvent e{down ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp, pad, {}};
    e.padButton = button;
    Queue(e);
}

void InjectPadAxis(int pad, PadAxis axis, float value) {
    InputEvent e{InputEvent::Kind::PadAxisMoved, pad, {}};
    e.padAxis = axis;
    e.value = value;
    Queue(e);
}

void InjectText(std::string utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::move(utf8);
    Queue(e);
}

void InjectTouch(int fingerId, Vec2 position, TouchPhase phase) {
    using K = InputEvent::Kind;
    // Moved and Stationary both become a pointer move.
    K kind = phase == TouchPhase::Began      ? K::PointerDown
             : phase == TouchPhase::Ended    ? K::PointerUp
             : phase == TouchPhase::Canceled ? K::PointerCancel
                                             : K::PointerMove;
    Queue({kind, fingerId, position, KeyCode::None});
}

void InjectKey(KeyCode key, bool down) {
    Queue({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, {}, key});
}

void InjectMouseButton(int button, bool down, Vec2 position) {
    Queue({down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, button, position,
           KeyCode::None});
}

void InjectMouseMove(Vec2 position) {
    Queue({InputEvent::Kind::MouseMove, 0, position, KeyCode::None});
}

}  // namespace Input

}  // namespace Rz
