/*
 * Asks for tracking permission once and reports the answer through a static event. Initialize
 * either raises the stored answer at once or shows a pop-up whose button leads to AcceptAuthorize,
 * which starts the system's request; the SDK's listener calls then end in Answered, which stores
 * and raises the status. Listeners must be added before Initialize, because the stored answer is
 * raised inside it.
 */
#include "analytics/Pivra_AppTracking.h"

#include "mediation/PivraLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/serialize/Resources.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "project/SharedUtils.h"

namespace {
constexpr const char* kKey = "app_tracking";
}

void Pivra_AppTracking::Initialize() {
    // The key's presence counts, not its value: a stored 0 also skips the pop-up and is reported
    // as it is.
    if (Rz::Prefs::HasKey(kKey)) {
        PivraLog::Info("AppTracking already initialized. Skipping...");
        OnAuthorizationRequestCompleted.Raise(Rz::Prefs::GetInt(kKey));
        return;
    }
    PivraLog::Info("iOS version is greater than 14. Initializing AppTracking behavior !");
    const std::string path = Rz::Resources::Format(
        "VornikGames/Pivra/PrePopup/Prefabs/PrePopup ({0})",
        VornikGames::Shared::ToString(VornikGames::Shared::SharedUtils::GameOrientation));
    Rz::GameObject* prefab = Rz::Resources::LoadPrefab(path);
    if (!prefab) {
        // Without the explanation the system's dialog is asked for straight away, so the start
        // of analytics and ads does not hang on a missing template.
        PivraLog::Error("AppTracking pre-popup template missing: " + path);
        AcceptAuthorize(nullptr);
        return;
    }
    Rz::GameObject& popup = Rz::Instantiate(*prefab, &GetTransform());
    // The tap comes later, when the pop-up or this component may be gone, so the listener holds
    // references that are looked up again at that moment.
    Rz::Ref<Rz::GameObject> popupRef(&popup);
    Rz::Ref<Pivra_AppTracking> self(this);
    if (auto* button = popup.GetComponentInChildren<Rz::Button>(true)) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, popupRef] {
            if (auto* tracking = self.Get()) tracking->AcceptAuthorize(popupRef.Get());
        });
    }
    popup.SetActive(true);
    Rz::Time::SetTimeScale(0.001f);
}

void Pivra_AppTracking::AcceptAuthorize(Rz::GameObject* popup) {
    if (!Rz::Prefs::HasKey(kKey)) {
        // Kept even if the app dies with the system's dialog open: the next start reports 0.
        Rz::Prefs::SetInt(kKey, 0);
        Rz::Prefs::Save();
    }
    Rz::GameAnalyticsSdk::RequestTrackingAuthorization(this);
    // Null when the template was missing or the pop-up has already gone.
    if (popup) Rz::Destroy(*popup);
}

void Pivra_AppTracking::Answered(int status) {
    // Stored before raising, so a listener that reads the key sees the new status.
    Rz::Prefs::SetInt(kKey, status);
    Rz::Prefs::Save();
    OnAuthorizationRequestCompleted.Raise(status);
}

void Pivra_AppTracking::OnDestroy() {
    // Matches the request made with this as listener, so the SDK does not call a destroyed
    // component.
    Rz::GameAnalyticsSdk::Forget(this);
}
