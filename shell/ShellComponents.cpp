// Registration of the shell's component types: scene changes, screens, store, sound, rating,
// toasts and notifications.

#include "shell/ShellComponents.h"

#include "platform/serialize/ComponentRegistry.h"
#include "shell/CheckInternet.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_GameSettings.h"
#include "shell/Lumo_LevelSelection.h"
#include "shell/Lumo_LoadingScreen.h"
#include "shell/Lumo_MainMenu.h"
#include "shell/Lumo_PlayerSelection.h"
#include "shell/Lumo_RateDialog.h"
#include "shell/Lumo_SFXController.h"
#include "shell/Lumo_SplashScreen.h"
#include "shell/Lumo_StoreManager.h"
#include "shell/NotificationSystem.h"
#include "shell/SceneRedirect.h"
#include "shell/ZoneLoader.h"

namespace Rz {

// A new shell component needs its own line here. Types that code looks up on prefabs or templates
// belong in the list too, such as Lumo_StoreButton and Lumo_NotificationToast. A program can link
// only one definition of this function, and the game core's registration source defines it as
// well, with the fade system alone, so a build takes one or the other.
void RegisterShellComponents() {
    RegisterComponent<FadeSystem>();
    // This class and the next register through their own static function instead of the template.
    Lumo_SFXController::Register();
    Lumo_GameSettings::Register();
    RegisterComponent<Lumo_SplashScreen>();
    RegisterComponent<Lumo_LoadingScreen>();
    RegisterComponent<ZoneLoader>();
    RegisterComponent<CheckInternet>();
    RegisterComponent<Lumo_MainMenu>();
    RegisterComponent<FirstModePlayedHandler>();
    RegisterComponent<Lumo_LevelSelection>();
    RegisterComponent<Lumo_PlayerSelection>();
    RegisterComponent<Lumo_StoreManager>();
    RegisterComponent<Lumo_StoreButton>();
    RegisterComponent<Lumo_RateDialog>();
    RegisterComponent<Lumo_NotificationToast>();
    RegisterComponent<Lumo_NotificationManager>();
    RegisterComponent<SceneRedirect>();
}

}  // namespace Rz
