/*
 * Reads and writes display values through scene objects, choosing the storage on each call. If the
 * object carries the matching widget, the widget is used; otherwise the value goes to a Plain
 * record kept under the object's instance id. Writers create that record on demand, while readers
 * only look it up and fall back to a default. Sprites are the exception, as they go to the record
 * even when an image widget is present.
 */
#include "core/HudWidgets.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/PersistentCall.h"
#include "platform/engine/RunState.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Values of objects that carry no widget component (headless scenes and tests that build
// bare objects): the controller's logic then runs the same with or without the UI library.
struct Plain {
    // These defaults equal what the readers return for an object without a record, so creating a
    // record for one value doesn't change the others: after SetText, Fill still gives 1.
    std::string text;
    Rz::Color color{1, 1, 1, 1};
    float fill = 1.f;
    std::string sprite;
    float slider = 0.f;
    float alpha = 1.f;
    bool blocks = true;
    Rz::UiEvent<> onClick;
};

// Keyed by instance id, not by pointer, so a record never refers to a destroyed object. Records
// stay until ResetForTests clears the map.
std::unordered_map<uint64_t, Plain>& Store() {
    static std::unordered_map<uint64_t, Plain> store;
    return store;
}

// For readers: null means no object or no record, and a lookup never adds one.
Plain* Find(const Rz::GameObject* o) {
    if (!o) return nullptr;
    auto it = Store().find(o->InstanceId());
    return it == Store().end() ? nullptr : &it->second;
}

// For writers: a missing record is created with its defaults. The pointer stays valid when later
// insertions make the map rehash.
Plain* Get(Rz::GameObject* o) {
    return o ? &Store()[o->InstanceId()] : nullptr;
}

template <class W>
W* Widget(const Rz::GameObject* o) {
    return o ? o->GetComponent<W>() : nullptr;
}

}  // namespace

void HudWidgets::SetActive(Rz::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

bool HudWidgets::IsActive(const Rz::GameObject* object) {
    return object && object->ActiveSelf();
}

void HudWidgets::SetText(Rz::GameObject* label, std::string_view text) {
    if (auto* t = Widget<Rz::Text>(label))
        t->SetText(std::string(text));
    else if (auto* p = Get(label))
        p->text = std::string(text);
}

std::string HudWidgets::Text(const Rz::GameObject* label) {
    if (auto* t = Widget<Rz::Text>(label)) return t->GetText();
    auto* p = Find(label);
    return p ? p->text : std::string();
}

void HudWidgets::SetTextColor(Rz::GameObject* label, Rz::Color color) {
    if (auto* t = Widget<Rz::Text>(label))
        t->SetColor(color);
    else if (auto* p = Get(label))
        p->color = color;
}

Rz::Color HudWidgets::TextColor(const Rz::GameObject* label) {
    if (auto* t = Widget<Rz::Text>(label)) return t->color;
    auto* p = Find(label);
    return p ? p->color : Rz::Color{1, 1, 1, 1};
}

float HudWidgets::Fill(const Rz::GameObject* image) {
    if (auto* i = Widget<Rz::Image>(image)) return i->FillAmount();
    auto* p = Find(image);
    return p ? p->fill : 1.f;
}

void HudWidgets::SetFill(Rz::GameObject* image, float fill) {
    if (auto* i = Widget<Rz::Image>(image))
        i->SetFillAmount(fill);
    else if (auto* p = Get(image))
        p->fill = std::clamp(fill, 0.f, 1.f);
}

void HudWidgets::SetSprite(Rz::GameObject* image, const std::string& sprite) {
    if (auto* p = Get(image)) p->sprite = sprite;
}

std::string HudWidgets::Sprite(const Rz::GameObject* image) {
    auto* p = Find(image);
    return p ? p->sprite : std::string();
}

float HudWidgets::SliderValue(const Rz::GameObject* slider) {
    if (auto* s = Widget<Rz::Slider>(slider)) return s->Value();
    auto* p = Find(slider);
    return p ? p->slider : 0.f;
}

void HudWidgets::SetSliderValue(Rz::GameObject* slider, float value) {
    if (auto* s = Widget<Rz::Slider>(slider))
        s->SetValue(value);
    else if (auto* p = Get(slider))
        p->slider = value;
}

float HudWidgets::Alpha(const Rz::GameObject* group) {
    if (auto* g = Widget<Rz::CanvasGroup>(group)) return g->Alpha();
    auto* p = Find(group);
    return p ? p->alpha : 1.f;
}

void HudWidgets::SetAlpha(Rz::GameObject* group, float alpha) {
    if (auto* g = Widget<Rz::CanvasGroup>(group))
        g->SetAlpha(std::clamp(alpha, 0.f, 1.f));
    else if (auto* p = Get(group))
        p->alpha = std::clamp(alpha, 0.f, 1.f);
}

bool HudWidgets::BlocksTouches(const Rz::GameObject* group) {
    // Both flags must be set; a group that blocks rays but isn't interactable counts as not taking
    // touches.
    if (auto* g = Widget<Rz::CanvasGroup>(group)) return g->blocksRaycasts && g->interactable;
    auto* p = Find(group);
    return p ? p->blocks : true;
}

void HudWidgets::SetBlocksTouches(Rz::GameObject* group, bool blocks) {
    if (auto* g = Widget<Rz::CanvasGroup>(group)) {
        // Written together, so that BlocksTouches returns the value just set.
        g->blocksRaycasts = blocks;
        g->interactable = blocks;
    } else if (auto* p = Get(group)) {
        p->blocks = blocks;
    }
}

void HudWidgets::SetOnlyClickAction(Rz::GameObject* button, std::function<void()> action) {
    if (auto* b = Widget<Rz::Button>(button)) {
        // The old actions go first; otherwise each call would add one more and a single press
        // would run them all.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(action));
    } else if (auto* p = Get(button)) {
        p->onClick.RemoveAllListeners();
        p->onClick.AddListener(std::move(action));
    }
}

bool HudWidgets::Click(Rz::GameObject* button) {
    if (auto* b = Widget<Rz::Button>(button)) {
        b->onClick.Invoke();
        return true;
    }
    auto* p = Find(button);
    // A bare object has no record until something is written to it. Any write is enough: after
    // SetText alone, Click returns true although no action runs.
    if (!p) return false;
    p->onClick.Invoke();
    return true;
}

void HudWidgets::ResetForTests() {
    Store().clear();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&HudWidgets::ResetForTests);
}  // namespace
