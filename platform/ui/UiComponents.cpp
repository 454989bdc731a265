/*
 * Registers the concrete UI components, one call per type. Shared bases such as Selectable and
 * Graphic are not listed, since only the derived types are components of their own. A new
 * component needs its include and a line here before scenes that use it are loaded.
 */
#include "platform/ui/UiComponents.h"

#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PadShortcut.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Rz {

void RegisterUiComponents() {
    RegisterComponent<Canvas>();
    RegisterComponent<RectTransform>();
    RegisterComponent<CanvasGroup>();
    RegisterComponent<Image>();
    RegisterComponent<RawImage>();
    RegisterComponent<Text>();
    RegisterComponent<Button>();
    RegisterComponent<Slider>();
    RegisterComponent<Toggle>();
    RegisterComponent<InputField>();
    RegisterComponent<Joystick>();
    RegisterComponent<PadShortcut>();
}

}  // namespace Rz
