#pragma once
// The phone's native services, as the game asks for them: alert dialogs, the share sheet, the
// store page opener and local notifications. On desktop they are stand-ins that behave like
// the real ones from the game's side:
//   - alerts are modal dialogs drawn by our UI (NativeDialogView) above every canvas; a
//     second alert waits behind the first;
//   - the share sheet answers with a configurable result, on the next frame;
//   - store pages are "opened" through Device::OpenURL and logged;
//   - local notifications are kept in "notifications.json" in the data folder (what is
//     scheduled and the permission answer), so `rerizor --notifications` can list them.
// Every answer arrives on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace Rz::Native {

// ---- alerts ----------------------------------------------------------------------------------

struct AlertAction {
    std::string label;
    std::function<void()> onPress;
};

struct Alert {
    int id = 0;
    std::string title;
    std::string message;
    std::vector<AlertAction> actions;  // drawn left to right before the cancel button
    AlertAction cancel;                // always present; its label may be empty for none
};

// Shows (or queues behind the one shown) an alert; returns its id.
int ShowAlert(std::string title, std::string message, std::vector<AlertAction> actions,
              AlertAction cancel);
// The alert on screen, or null.
const Alert* ActiveAlert();
// Presses the button labelled `label` of the alert on screen (the press closes it first, then
// runs the button's action). False when no alert or no such button is shown.
bool PressAlertButton(const std::string& label);
int PendingAlerts();

// ---- share sheet -----------------------------------------------------------------------------

enum class ShareResult { Shared, Cancelled, NotShared };
const char* ToString(ShareResult result);
// What the next share sheets answer (Shared unless told otherwise).
void SetShareResult(ShareResult result);
// Opens the sheet with `text` and `url`; `done` gets the answer on the next frame.
void Share(const std::string& text, const std::string& url, std::function<void(ShareResult)> done);
// The texts shared so far (text + " " + url), for tests.
const std::vector<std::string>& SharedTexts();

// ---- store pages -----------------------------------------------------------------------------

void OpenStorePage(const std::string& url);

// ---- local notifications ---------------------------------------------------------------------

enum class PermissionStatus { NotDetermined, Denied, Authorized, Provisional };
const char* ToString(PermissionStatus status);

struct ScheduledNotification {
    std::string identifier;
    std::string title;
    std::string body;
    double intervalSeconds = 0;
    bool repeats = false;
};

// The stored permission status (NotDetermined on a device where it was never asked).
PermissionStatus NotificationPermission();
// Asks for permission (the service's own explanatory step first); the answer is what
// SetPermissionAnswer chose (Authorized unless told otherwise) and is stored.
void RequestNotificationPermission(std::function<void(PermissionStatus)> done);
void SetPermissionAnswer(PermissionStatus answer);
void CancelAllNotifications();
// Schedules `n`; `done` gets "" or an error text. A notification with the identifier of one
// already scheduled replaces it.
void ScheduleNotification(const ScheduledNotification& n, std::function<void(std::string)> done);
std::vector<ScheduledNotification> ScheduledNotifications();
// One line per scheduled notification, for `rerizor --notifications`.
std::string DescribeNotifications();

// Forgets alerts, shares and the configured answers (the notification file stays); for tests.
void ResetForTests();

}  // namespace Rz::Native
