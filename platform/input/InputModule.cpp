#include "platform/input/InputModule.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace Rz {

InputModule* InputModule::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<InputModule>() : nullptr;
}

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
    return std::any_of(held_.begin() + 1, held_.end(), [](bool b) { return b; }) || mouseHeld_[0] ||
           mouseHeld_[1] || mouseHeld_[2];
}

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
}

bool InputModule::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PointerDown: {
            if (Touch* t = MutableTouch(e.id)) {
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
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
            if (!held_[i]) down_[i] = true;
            held_[i] = true;
            return true;
        }
        case K::KeyUp: {
            size_t i = Index(e.key);
            if (i == 0 || !held_[i]) return true;
            if (down_[i]) return false;
            held_[i] = false;
            up_[i] = true;
            return true;
        }
        case K::Text:
            typed_ += e.text;
            return true;
        case K::MouseMove:
            mousePosition_ = e.position;
            if (mouseHeld_[0] || MutableTouch(-1))
                return Apply({K::PointerMove, -1, e.position, {}});
            return true;
        case K::MouseDown: {
            if (e.id < 0 || e.id > 2) return true;
            auto b = static_cast<size_t>(e.id);
            if (mouseUp_[b]) return false;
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
            if (e.id == 0) Apply({K::PointerUp, -1, e.position, {}});
            return true;
        }
    }
    return true;
}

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
            return -1;
        default:
            return e.id;
    }
}

void InputModule::BeginFrame() {
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    typed_.clear();

    std::vector<InputEvent> events;
    events.swap(pending_);
    std::vector<InputEvent> later;
    std::vector<int64_t> waiting;
    for (auto& e : events) {
        // Once an event of a finger, key or button waits, the later ones of it wait too, so
        // their order holds; other fingers and keys go on.
        int64_t channel = Channel(e);
        bool blocked = std::find(waiting.begin(), waiting.end(), channel) != waiting.end();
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
const std::vector<Touch>& NoTouches() {
    static const std::vector<Touch> none;
    return none;
}
void Queue(const InputEvent& e) {
    if (auto* m = InputModule::Find()) m->Feed(e);
}
}  // namespace

int TouchCount() {
    return static_cast<int>(Touches().size());
}

Touch GetTouch(int index) {
    const auto& t = Touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Touches() {
    auto* m = InputModule::Find();
    return m ? m->Touches() : NoTouches();
}

bool GetKey(KeyCode key) {
    auto* m = InputModule::Find();
    return m && m->Key(key);
}
bool GetKeyDown(KeyCode key) {
    auto* m = InputModule::Find();
    return m && m->KeyDown(key);
}
bool GetKeyUp(KeyCode key) {
    auto* m = InputModule::Find();
    return m && m->KeyUp(key);
}
bool AnyKey() {
    auto* m = InputModule::Find();
    return m && m->AnyKey();
}
bool GetMouseButton(int button) {
    auto* m = InputModule::Find();
    return m && m->Mouse(button);
}
bool GetMouseButtonDown(int button) {
    auto* m = InputModule::Find();
    return m && m->MouseDown(button);
}
bool GetMouseButtonUp(int button) {
    auto* m = InputModule::Find();
    return m && m->MouseUp(button);
}
Vec2 MousePosition() {
    auto* m = InputModule::Find();
    return m ? m->MousePosition() : Vec2{0};
}

const std::string& InputString() {
    static const std::string none;
    auto* m = InputModule::Find();
    return m ? m->InputString() : none;
}

void InjectText(std::string utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::move(utf8);
    Queue(e);
}

void InjectTouch(int fingerId, Vec2 position, TouchPhase phase) {
    using K = InputEvent::Kind;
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
