/*
 * Simulates the phone's services with one in-memory state and one JSON file. Alerts form a queue
 * that NativeDialogView draws and PressAlertButton shortens from the front. Share and permission
 * requests answer with values set beforehand, posted to the main thread rather than called
 * directly. Permission and scheduled notifications live in the file alone, so each call reads it
 * afresh, and each change rewrites it whole.
 */
#include "platform/packages/NativeServices.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/packages/NativeDialogView.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"

namespace Rz::Native {

namespace {

// Lives for the process, not for an engine. The front of alerts is the one on screen; the two
// answers stay in force until they are set again or the state is reset.
struct State {
    std::deque<Alert> alerts;
    int nextAlertId = 0;
    ShareResult shareResult = ShareResult::Shared;
    std::vector<std::string> shared;
    PermissionStatus permissionAnswer = PermissionStatus::Authorized;
};

State& S() {
    static State state;
    return state;
}

constexpr const char* kNotificationFile = "notifications.json";

// The notification file: {"permission": "...", "scheduled": [{...}]}. A file that does not read
// counts as empty (and is replaced by the next write).
nlohmann::json ReadNotificationFile() {
    auto text = Files::ReadAllText(DataFolder::Join(kNotificationFile));
    if (!text) return nlohmann::json::object();
    // With exceptions turned off, broken text parses to a discarded value, which is not an object
    // and so takes the same path as a valid file of the wrong shape.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("Native: notifications.json does not read; starting it afresh");
        return nlohmann::json::object();
    }
    return json;
}

// Replaces the whole file, so callers pass the object they read, with their change made, to keep
// the other keys. A failed write is logged and not reported to the caller.
void WriteNotificationFile(const nlohmann::json& json) {
    if (!Files::WriteAllText(DataFolder::Join(kNotificationFile), json.dump(2)))
        Log::Error("Native: notifications.json could not be written");
}

// Compares against ToString, so reading and writing share one spelling; missing or unknown text
// falls back to NotDetermined.
PermissionStatus ParsePermission(const std::string& text) {
    for (auto s : {PermissionStatus::NotDetermined, PermissionStatus::Denied,
                   PermissionStatus::Authorized, PermissionStatus::Provisional})
        if (text == ToString(s)) return s;
    return PermissionStatus::NotDetermined;
}

}  // namespace

int ShowAlert(std::string title, std::string message, std::vector<AlertAction> actions,
              AlertAction cancel) {
    State& s = S();
    Alert a;
    // Incremented before use, so the first id is 1 and the view can take 0 as no alert.
    a.id = ++s.nextAlertId;
    a.title = std::move(title);
    a.message = std::move(message);
    a.actions = std::move(actions);
    a.cancel = std::move(cancel);
    Log::Info("Native: alert \"" + a.title + "\": " + a.message);
    s.alerts.push_back(std::move(a));
    // The alert is queued first, so it is kept even when no engine runs and Ensure returns null; a
    // view made later draws it.
    NativeDialogView::Ensure();
    return s.nextAlertId;
}

// The pointer aims into the queue and is valid until that alert is popped, so fetch it again
// rather than keep it across a press.
const Alert* ActiveAlert() {
    auto& alerts = S().alerts;
    return alerts.empty() ? nullptr : &alerts.front();
}

int PendingAlerts() {
    return static_cast<int>(S().alerts.size());
}

bool PressAlertButton(const std::string& label) {
    auto& alerts = S().alerts;
    if (alerts.empty()) return false;
    // A copy, because hit points into it and the pop below destroys the queued original while its
    // callback is still needed.
    Alert shown = alerts.front();
    const AlertAction* hit = nullptr;
    for (auto& a : shown.actions)
        if (a.label == label) hit = &a;
    // Cancel is tried after the actions, so an action with the same label takes precedence. An
    // empty cancel label means no such button, so an empty string cannot press it.
    if (!hit && !shown.cancel.label.empty() && shown.cancel.label == label) hit = &shown.cancel;
    if (!hit) return false;
    // Closed before its action runs, so an action may show the next alert.
    alerts.pop_front();
    if (hit->onPress) hit->onPress();
    return true;
}

const char* ToString(ShareResult result) {
    switch (result) {
        case ShareResult::Shared:
            return "Shared";
        case ShareResult::Cancelled:
            return "Cancelled";
        default:
            return "NotShared";
    }
}

void SetShareResult(ShareResult result) {
    S().shareResult = result;
}

void Share(const std::string& text, const std::string& url, std::function<void(ShareResult)> done) {
    S().shared.push_back(text + " " + url);
    // Read now and captured by value, so a later SetShareResult does not alter an answer already
    // on its way.
    const ShareResult result = S().shareResult;
    Log::Info(std::string("Native: share sheet answered ") + ToString(result));
    MainThread::Post([done = std::move(done), result] {
        if (done) done(result);
    });
}

const std::vector<std::string>& SharedTexts() {
    return S().shared;
}

void OpenStorePage(const std::string& url) {
    Log::Info("Native: opening the store page " + url);
    Device::OpenURL(url);
}

const char* ToString(PermissionStatus status) {
    switch (status) {
        case PermissionStatus::Denied:
            return "Denied";
        case PermissionStatus::Authorized:
            return "Authorized";
        case PermissionStatus::Provisional:
            return "Provisional";
        default:
            return "NotDetermined";
    }
}

PermissionStatus NotificationPermission() {
    auto json = ReadNotificationFile();
    return ParsePermission(json.value("permission", std::string()));
}

void SetPermissionAnswer(PermissionStatus answer) {
    S().permissionAnswer = answer;
}

void RequestNotificationPermission(std::function<void(PermissionStatus)> done) {
    const PermissionStatus answer = S().permissionAnswer;
    auto json = ReadNotificationFile();
    // Sets this one key in the object just read, so the scheduled list survives; the answer is
    // stored before done is posted.
    json["permission"] = ToString(answer);
    WriteNotificationFile(json);
    MainThread::Post([done = std::move(done), answer] {
        if (done) done(answer);
    });
}

void CancelAllNotifications() {
    auto json = ReadNotificationFile();
    // Writes an empty array in place of the list and leaves the stored permission alone.
    json["scheduled"] = nlohmann::json::array();
    WriteNotificationFile(json);
}

// Checks the input, then stores the entry, and posts done in both cases. Rejected input leaves the
// file untouched; the stored permission is not consulted here.
void ScheduleNotification(const ScheduledNotification& n, std::function<void(std::string)> done) {
    std::string error;
    if (n.identifier.empty())
        error = "a notification needs an identifier";
    else if (n.intervalSeconds <= 0)
        error = "the time interval must be greater than 0";
    if (error.empty()) {
        auto json = ReadNotificationFile();
        nlohmann::json list = nlohmann::json::array();
        // Copies over the entries with other identifiers and then appends the new one, so
        // rescheduling an identifier moves it to the end instead of doubling it. A missing or
        // non-array list counts as empty.
        if (json.contains("scheduled") && json["scheduled"].is_array())
            for (auto& e : json["scheduled"])
                if (e.value("identifier", std::string()) != n.identifier) list.push_back(e);
        list.push_back({{"identifier", n.identifier},
                        {"title", n.title},
                        {"body", n.body},
                        {"intervalSeconds", n.intervalSeconds},
                        {"repeats", n.repeats}});
        json["scheduled"] = list;
        WriteNotificationFile(json);
    }
    MainThread::Post([done = std::move(done), error] {
        if (done) done(error);
    });
}

// Lists entries in file order. Entries that are not objects are skipped, and absent fields take
// their defaults, such as 0 seconds and no repeat.
std::vector<ScheduledNotification> ScheduledNotifications() {
    std::vector<ScheduledNotification> out;
    auto json = ReadNotificationFile();
    if (!json.contains("scheduled") || !json["scheduled"].is_array()) return out;
    for (auto& e : json["scheduled"]) {
        if (!e.is_object()) continue;
        ScheduledNotification n;
        n.identifier = e.value("identifier", std::string());
        n.title = e.value("title", std::string());
        n.body = e.value("body", std::string());
        n.intervalSeconds = e.value("intervalSeconds", 0.0);
        n.repeats = e.value("repeats", false);
        out.push_back(std::move(n));
    }
    return out;
}

// An entry "daily" with title T, body B, 3600 seconds and repeats reads: daily: "T" "B" every 3600
// s (repeats).
std::string DescribeNotifications() {
    std::ostringstream o;
    o << "permission: " << ToString(NotificationPermission()) << "\n";
    auto list = ScheduledNotifications();
    if (list.empty()) o << "no notification scheduled\n";
    for (auto& n : list)
        o << n.identifier << ": \"" << n.title << "\" \"" << n.body << "\" every "
          << n.intervalSeconds << " s" << (n.repeats ? " (repeats)" : "") << "\n";
    return o.str();
}

void ResetForTests() {
    // Replacing the whole state also restarts alert ids at 1 and drops queued alerts without
    // running their callbacks.
    S() = State{};
}

}  // namespace Rz::Native
