/*
 * Holds one line of text and applies each frame's typed input to it while focused. A click or a
 * call to Focus starts the edit; Update then builds the edited string and sends it through
 * SetText, so the character limit and change event work as they do for calls from code. EndEdit
 * clears the focus before it raises its event, so listeners see the field unfocused. Refresh
 * copies the state into the linked text and placeholder.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace Rz {

namespace {
// Bytes of the last UTF-8 character of `s` (0 when empty).
size_t LastCharBytes(const std::string& s) {
    size_t n = 0;
    for (size_t i = s.size(); i > 0; --i) {
        ++n;
        // UTF-8 continuation bytes have the form 10xxxxxx, so the walk back stops at the lead
        // byte: for C3 A9 it counts A9, then C3, and returns 2.
        if ((static_cast<unsigned char>(s[i - 1]) & 0xC0) != 0x80) break;
    }
    return n;
}
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::string InputField::Limited(std::string value) const {
    if (characterLimit <= 0) return value;
    while (CharCount(value) > static_cast<size_t>(characterLimit))
        value.erase(value.size() - LastCharBytes(value));
    return value;
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Limited(std::move(value));
    Refresh();
}

void InputField::SetText(std::string value) {
    std::string before = text;
    SetTextWithoutNotify(std::move(value));
    // Compared after limiting, so typing into a full field raises no event.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::Focus() {
    if (!IsInteractable() || focused_) return;
    focused_ = true;
    // Makes the next Update skip its test for presses elsewhere, so a press in that frame cannot
    // end the edit just begun.
    focusedThisFrame_ = true;
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    Refresh();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(const PointerEvent&) {
    Focus();
}

void InputField::Update() {
    bool justFocused = focusedThisFrame_;
    focusedThisFrame_ = false;
    if (!focused_) return;
    if (!IsInteractable()) {
        EndEdit();
        return;
    }
    // A press somewhere else ends the edit.
    if (!justFocused) {
        auto* rt = GetGameObject().GetComponent<RectTransform>();
        for (const Touch& t : Input::Touches())
            if (t.phase == TouchPhase::Began && !(rt && rt->ScreenRect().Contains(t.position))) {
                EndEdit();
                return;
            }
    }
    std::string edited = text;
    // Control characters are dropped, while bytes of multi-byte characters pass.
    for (char c : Input::InputString())
        if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) edited.push_back(c);
    if (Input::GetKeyDown(KeyCode::Backspace) && !edited.empty())
        edited.erase(edited.size() - LastCharBytes(edited));
    SetText(edited);
    if (Input::GetKeyDown(KeyCode::Return)) {
        EndEdit();
        return;
    }
    Refresh();
}

void InputField::Refresh() {
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty() && !focused_);
    if (Text* t = textComponent.Get()) {
        bool caret = focused_ && std::fmod(Time::RealTime(), 1.0) < 0.5;
        t->richText = false;
        t->text = caret ? text + "|" : text;
    }
}

}  // namespace Rz
