/*
 * Presses the object's Button when the chosen pad button goes down, provided a raycast at the
 * button's centre shows that a tap would land there.
 */
#include "platform/ui/PadShortcut.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace Rz {

bool PadShortcut::Reachable() const {
    const GameObject& self = GetGameObject();
    auto* button = self.GetComponent<Button>();
    auto* rt = self.GetComponent<RectTransform>();
    if (!button || !rt || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    const UiModule* ui = UiModule::Find();
    // With no UI module there is no raycast to ask, so the component checks alone decide.
    if (!ui) return true;
    // The topmost target there is the button itself or a part of it (its label, say).
    for (GameObject* hit = ui->Raycast(rt->ScreenRect().Center()); hit;) {
        if (hit == &self) return true;
        Transform* parent = hit->GetTransform().Parent();
        hit = parent ? &parent->GetGameObject() : nullptr;
    }
    return false;
}

void PadShortcut::Update() {
    if (!Input::GetPadButtonDown(padButton) || !Reachable()) return;
    // Taken only after the reach test, so a covered shortcut leaves the press for another one.
    if (!Input::TakePadButtonDown(padButton)) return;
    if (auto* button = GetGameObject().GetComponent<Button>()) button->Press();
}

}  // namespace Rz
