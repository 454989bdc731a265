#pragma once
// Messages to the player. Toasts: a short banner at the top or bottom of the screen, coloured
// by severity, shown for two seconds of real time (a new toast replaces the one shown); the
// banner is made on first use from "Prefabs/NotificationToast" under the scene's first canvas.
// Reminders: Lumo_NotificationManager schedules one repeating local notification, with a text
// drawn from an authored list, through the native notification service.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

enum class NotificationType : int32_t { Info = 0, Warning = 1, Error = 2 };
enum class NotificationPosition : int32_t { Top = 0, Bottom = 1 };

class Lumo_NotificationToast : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_NotificationToast)

    float topMargin = 150.f;
    float bottomMargin = 100.f;
    float displayTime = 2.f;
    Rz::Color infoColor = Rz::Color::FromHex("#2E7D4F");
    Rz::Color warningColor = Rz::Color::FromHex("#9A6A12");
    Rz::Color errorColor = Rz::Color::FromHex("#B23A32");
    Rz::Ref<Rz::GameObject> notificationPanel;
    Rz::Ref<Rz::GameObject> notificationText;

    template <class V>
    void Fields(V& v) {
        v("topMargin", topMargin);
        v("bottomMargin", bottomMargin);
        v("displayTime", displayTime);
        v("infoColor", infoColor);
        v("warningColor", warningColor);
        v("errorColor", errorColor);
    }

    // Finds the banner's image and label.
    void Init();
    void ShowToast(const std::string& message, NotificationType type,
                   NotificationPosition position);
    // What is shown now ("" when hidden), for tests and the bot.
    std::string Shown() const;

  private:
    Rz::Routine HideAfter(float seconds);
    void Trigger(const char* name);
    Rz::RoutineHandle hide_;
    bool shown_ = false;
};

class NotificationSystem {
  public:
    static constexpr const char* kPrefabPath = "Prefabs/NotificationToast";
    static void ShowToast(const std::string& message, NotificationType type,
                          NotificationPosition position);
    // The banner, when one exists in the open scenes.
    static Lumo_NotificationToast* Toast();
};

class Lumo_NotificationManager : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_NotificationManager)

    static Lumo_NotificationManager* Instance();

    double TimeValue = 24;  // hours between reminders
    std::string Title;
    std::vector<std::string> Messages;

    template <class V>
    void Fields(V& v) {
        v("TimeValue", TimeValue);
        v("Title", Title);
        v("Messages", Messages);
    }

    void Awake() override;
    void Start() override;
    void InitNotificationManager();
    void RequestNotificationPermission();
    void CreateAndScheduleNotification(double interval);
    void OnPermissionStatusChange(int newStatus);
    void UpdateTitleValue();
};
