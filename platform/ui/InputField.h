#pragma once
// A one-line text entry: a tap focuses it, typed characters (Input::InputString) append,
// Backspace removes the last character, Return or a tap elsewhere ends the edit. It shows its
// text in its text component (with a caret while focused) and its placeholder while empty.

#include <string>

#include "platform/engine/PersistentCall.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Rz {

class InputField : public Selectable, public IPointerClickHandler {
    RZ_COMPONENT(InputField)
    std::string text;
    int characterLimit = 0;  // characters; 0 for none
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("text", text);
        v("characterLimit", characterLimit);
        v("textComponent", textComponent);
        v("placeholder", placeholder);
        v("onValueChanged", onValueChanged);
        v("onEndEdit", onEndEdit);
    }

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool IsFocused() const { return focused_; }
    void Focus();
    void EndEdit();

    void Awake() override { Refresh(); }
    void Update() override;
    void OnDisable() override { focused_ = false; }
    void OnPointerClick(const PointerEvent& e) override;

  private:
    std::string Limited(std::string value) const;
    void Refresh();
    bool focused_ = false;
    bool focusedThisFrame_ = false;
};

}  // namespace Rz
