/*
 * Shows toasts and schedules the reminder notification, two jobs that share nothing but the native
 * look-ups and logging. NotificationSystem::ShowToast reuses the living banner, or makes one from
 * the prefab and remembers it, and the banner then colours, places and fills itself and starts a
 * timer that hides it. The reminder manager keeps one instance across scenes; on start it clears
 * the old notifications, asks for permission if that is undecided, and schedules a message, which
 * it does again once permission is granted.
 */
#include "shell/NotificationSystem.h"

#include <cmath>

#include "core/HudWidgets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/packages/NativeServices.h"
#include "platform/serialize/Resources.h"
#include "platform/services/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "project/SharedUtils.h"

using VornikGames::Shared::SharedUtils;
using Source = SharedUtils::MessageSource;
using Type = SharedUtils::MessageTypes;

// ---- the banner ------------------------------------------------------------------------------

void Lumo_NotificationToast::Init() {
    notificationPanel = Rz::Ref<Rz::GameObject>(&GetGameObject());
    // The first text found becomes the label; further ones are left alone.
    for (auto* text : GetGameObject().GetComponentsInChildren<Rz::Text>(true)) {
        notificationText = Rz::Ref<Rz::GameObject>(&text->GetGameObject());
        break;
    }
}

// "Show" activates the banner, and any other name hides it. shown_ follows the same switch, so
// Shown() agrees with it.
void Lumo_NotificationToast::Trigger(const char* name) {
    auto& go = GetGameObject();
    if (std::string(name) == "Show") {
        go.SetActive(true);
        shown_ = true;
    } else {
        go.SetActive(false);
        shown_ = false;
    }
}

void Lumo_NotificationToast::ShowToast(const std::string& message, NotificationType type,
                                       NotificationPosition position) {
    // The previous toast's timer must not hide this one. With 2 seconds of display, a toast
    // arriving 1.5 seconds after another would otherwise vanish after half a second.
    if (hide_) StopCoroutine(hide_);
    hide_ = {};
    if (auto* img = GetComponent<Rz::Image>())
        img->color = type == NotificationType::Error     ? errorColor
                     : type == NotificationType::Warning ? warningColor
                                                         : infoColor;
    auto& rt = Rz::RectTransform::Of(GetGameObject());
    const bool bottom = position == NotificationPosition::Bottom;
    // Anchor and pivot share the same edge, so the margin is the gap between the screen's edge and
    // the banner's own. With the default margins, top gives edge (0.5, 1) and offset -150, bottom
    // gives (0.5, 0) and offset 100.
    const Rz::Vec2 edge{0.5f, bottom ? 0.f : 1.f}, at{0, bottom ? bottomMargin : -topMargin};
    rt.SetAnchors(edge, edge);
    rt.pivot = edge;
    rt.anchoredPosition = at;
    if (rt.portrait) {  // a tall screen: the same edge, at the portrait placement's distance
        // Only the distance is read, since an earlier toast may have left either sign here. A
        // stored -120 from a top toast becomes 120 at the bottom and -120 again at the top.
        const float margin = std::abs(rt.portrait->anchoredPosition.y);
        rt.portrait->anchorMin = rt.portrait->anchorMax = rt.portrait->pivot = edge;
        rt.portrait->anchoredPosition = {0, bottom ? margin : -margin};
    }
    HudWidgets::SetText(notificationText.Get(), message);
    Trigger("Show");
    // The object may have been inactive a moment ago: routines run from now on.
    hide_ = StartCoroutine(HideAfter(displayTime));
}

Rz::Routine Lumo_NotificationToast::HideAfter(float seconds) {
    // Real time, so a toast shown while the time scale is changed still leaves on schedule.
    co_await Rz::Wait::SecondsRealtime(seconds);
    // This routine is ending, so the handle is dropped and the next ShowToast has nothing stale to
    // stop.
    hide_ = {};
    Trigger("Hide");
}

std::string Lumo_NotificationToast::Shown() const {
    // The label keeps its last text after hiding, so the flag decides, not the text.
    return shown_ ? HudWidgets::Text(notificationText.Get()) : std::string();
}

// ---- the entry point -------------------------------------------------------------------------

namespace {
// The banner while its scene lives (it is hidden, not found by look-ups, between toasts).
Rz::Ref<Lumo_NotificationToast>& TheToast() {
    static Rz::Ref<Lumo_NotificationToast> toast;
    return toast;
}
}  // namespace

Lumo_NotificationToast* NotificationSystem::Toast() {
    return TheToast().Get();
}

void NotificationSystem::ShowToast(const std::string& message, NotificationType type,
                                   NotificationPosition position) {
    if (auto* toast = Toast()) {
        toast->ShowToast(message, type, position);
        return;
    }
    Rz::GameObject* prefab = Rz::Resources::LoadPrefab(kPrefabPath);
    // The component is checked on the prefab, which lets the code below use the clone's toast
    // without another test. On failure the message is logged and no toast appears.
    if (!prefab || !prefab->GetComponent<Lumo_NotificationToast>()) {
        SharedUtils::Log(std::string("Notification Toast prefab not found at path: ") + kPrefabPath,
                         Source::Lumo, Type::Error);
        return;
    }
    // Under the scene's first canvas, so it goes with the scene; a scene without one gets a
    // canvas of the toast's own.
    Rz::Canvas* canvas = Rz::FindObjectOfType<Rz::Canvas>();
    Rz::GameObject* parent = canvas ? &canvas->GetGameObject() : nullptr;
    if (!parent) {
        Rz::GameObject& go = Rz::GameObject::Create("ToastCanvas");
        go.AddComponent<Rz::Canvas>()->sortOrder = 950;
        parent = &go;
    }
    Rz::GameObject& banner = Rz::Instantiate(*prefab, &parent->GetTransform());
    auto* toast = banner.GetComponent<Lumo_NotificationToast>();
    TheToast() = Rz::Ref<Lumo_NotificationToast>(toast);
    // Has to run before the first ShowToast, because it finds the label that the message is
    // written to.
    toast->Init();
    toast->ShowToast(message, type, position);
    SharedUtils::Log("Notification Toast Loaded", Source::Lumo, Type::Info);
}

// ---- reminders -------------------------------------------------------------------------------

namespace {
Rz::Ref<Lumo_NotificationManager>& TheManager() {
    static Rz::Ref<Lumo_NotificationManager> manager;
    return manager;
}
}  // namespace

Lumo_NotificationManager* Lumo_NotificationManager::Instance() {
    return TheManager().Get();
}

void Lumo_NotificationManager::Awake() {
    // The first manager stays for the whole run; one from a scene opened later removes itself.
    if (auto* other = Instance(); other && other != this) {
        Rz::Destroy(GetGameObject());
        return;
    }
    TheManager() = Rz::Ref<Lumo_NotificationManager>(this);
    Rz::DontDestroyOnLoad(GetGameObject());
}

void Lumo_NotificationManager::Start() {
    // Keeps a duplicate from cancelling and rescheduling the first manager's reminder.
    if (Instance() != this) return;
    InitNotificationManager();
}

void Lumo_NotificationManager::InitNotificationManager() {
    UpdateTitleValue();
    // Must precede the scheduling below, or it would cancel the new reminder as well.
    Rz::Native::CancelAllNotifications();
    if (Rz::Native::NotificationPermission() == Rz::Native::PermissionStatus::NotDetermined)
        RequestNotificationPermission();
    // Hours to seconds: the default 24 gives 86400. This does not wait for the permission answer;
    // if access is granted later, the callback schedules again.
    CreateAndScheduleNotification(TimeValue * 3600.0);
}

void Lumo_NotificationManager::RequestNotificationPermission() {
    // The answer may arrive after this object is gone, so the callback holds a reference and tests
    // it instead of capturing a bare pointer.
    Rz::Ref<Lumo_NotificationManager> self(this);
    Rz::Native::RequestNotificationPermission([self](Rz::Native::PermissionStatus status) {
        SharedUtils::ShowMessage_Lumo("Request for access finished.");
        SharedUtils::ShowMessage_Lumo(std::string("Notification access status: ") +
                                      Rz::Native::ToString(status));
        if (auto* m = self.Get(); m && status == Rz::Native::PermissionStatus::Authorized)
            m->CreateAndScheduleNotification(m->TimeValue * 3600.0);
    });
}

void Lumo_NotificationManager::OnPermissionStatusChange(int newStatus) {
    if (newStatus == static_cast<int>(Rz::Native::PermissionStatus::Authorized))
        CreateAndScheduleNotification(TimeValue * 3600.0);
}

void Lumo_NotificationManager::UpdateTitleValue() {
    Title = Rz::Device::ProductName();
}

void Lumo_NotificationManager::CreateAndScheduleNotification(double interval) {
    if (Messages.empty()) {
        SharedUtils::ShowWarning_Lumo("No reminder messages authored: no notification scheduled");
        return;
    }
    // Drawn once per scheduling, so the repeats carry the same text until the next call. The index
    // must stay below the list's size, and the empty list was turned away above.
    const int index = Rz::Random::Range(0, static_cast<int>(Messages.size()));
    Rz::Native::ScheduledNotification n;
    // Fixed, so scheduling at start and again after permission refers to the same reminder.
    n.identifier = "notification-default";
    n.title = Rz::Device::ProductName();
    n.body = Messages[static_cast<size_t>(index)];
    n.intervalSeconds = interval;
    n.repeats = true;
    // An empty error string means success.
    Rz::Native::ScheduleNotification(n, [](std::string error) {
        if (!error.empty())
            SharedUtils::ShowMessage_Lumo(
                "Request to schedule notification failed with error. Error: " + error);
        else
            SharedUtils::ShowMessage_Lumo(
                "Request to schedule notification finished successfully.");
    });
}
