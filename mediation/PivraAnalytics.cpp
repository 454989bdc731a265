// Pivra's analytics entry points: each forwards to the GameAnalytics adapter and then the
// Firebase adapter. An event raised before an adapter has started waits in a small queue and
// reaches that adapter, in order, when it starts; so the first screen's events are not lost.

#include <algorithm>
#include <cctype>

#include "mediation/Pivra.h"
#include "mediation/PivraAnalyticsAdapter.h"
#include "mediation/PivraLog.h"

namespace {
// Takes the text by value, so the caller's string stays as it was and the copy is changed in place
// and returned; "Play_BTN" comes back as "play_btn". Empty text stays empty.
std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can become.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

// Treats the two adapters independently, so one event can run at once on the first and be queued
// for the second. A running adapter gets the call immediately, a filled slot without an adapter
// queues it, and an empty slot drops it silently.
void Pivra::Dispatch(const AnalyticsCall& toGameAnalytics, const AnalyticsCall& toFirebase) {
    auto one = [this](Rz::Ref<PivraAnalyticsAdapter>& adapter, bool slotFilled,
                      std::vector<AnalyticsCall>& pending, const AnalyticsCall& call) {
        // An empty call means the event is not meant for this adapter. Invoking or queueing it
        // would end in std::bad_function_call.
        if (!call) return;
        if (auto* a = adapter.Get()) {
            call(*a);
        } else if (slotFilled) {
            // A full queue keeps its oldest calls and refuses new ones, so what is delivered later
            // is the unbroken start of the session.
            if (pending.size() < kPendingAnalytics) {
                pending.push_back(call);
            } else if (droppedAnalytics_++ == 0) {
                // The counter is shared by both adapters and raised on each drop, so only the
                // first drop on either side logs; the second finds 1 and stays quiet.
                PivraLog::Warning("Analytics not started yet: later events are dropped");
            }
        }
    };
    one(_GameAnalytics, static_cast<bool>(PivraAnalyticsAdapter::GameAnalytics),
        pendingGameAnalytics_, toGameAnalytics);
    one(_Firebase, static_cast<bool>(PivraAnalyticsAdapter::Firebase), pendingFirebase_,
        toFirebase);
}

void Pivra::DeliverPendingAnalytics(PivraAnalyticsAdapter& adapter,
                                    std::vector<AnalyticsCall>& pending) {
    // Swapping leaves the member queue empty before any call runs. A call that raises another
    // event therefore cannot disturb this loop, and no event is delivered twice.
    std::vector<AnalyticsCall> calls;
    calls.swap(pending);
    for (const AnalyticsCall& call : calls)
        call(adapter);
}

// Sends the same call to both adapters. The body lives in this .cpp, so other source files cannot
// instantiate it.
template <class F>
void Pivra::ForEachAnalytics(F fn) {
    AnalyticsCall call = fn;
    Dispatch(call, call);
}

void Pivra::GenericDesignEvent(const std::string& EventName) {
    std::string name = Lower(EventName);
    // The capture must be by value: the call may sit in a queue long after this method has
    // returned, when a reference would dangle.
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.GenericDesignEvent(name); });
}
void Pivra::PlayButtonEvent() {
    GenericDesignEvent("play_btn");
}
void Pivra::ShopOpenEvent() {
    GenericDesignEvent("shop_open");
}
void Pivra::ShopExitEvent() {
    GenericDesignEvent("shop_exit");
}
void Pivra::GamePauseEvent() {
    GenericDesignEvent("game_paused");
}
void Pivra::GameResumeEvent() {
    GenericDesignEvent("game_resumed");
}

void Pivra::GenericProgressionStart(const std::string& eventName) {
    std::string name = Lower(eventName);
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.GenericProgressionStart(name); });
}
void Pivra::GenericProgressionComplete(const std::string& eventName) {
    std::string name = Lower(eventName);
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.GenericProgressionComplete(name); });
}
void Pivra::GenericProgressionFail(const std::string& eventName) {
    std::string lower = Lower(eventName);
    // The two adapters get different text, so this goes to Dispatch directly: for "Level_One",
    // GameAnalytics receives "level_one" and Firebase "Level_One".
    Dispatch([lower](PivraAnalyticsAdapter& a) { a.GenericProgressionFail(lower); },
             [eventName](PivraAnalyticsAdapter& a) { a.GenericProgressionFail(eventName); });
}

void Pivra::ProgressionStart(const std::string& EventName, int Index) {
    std::string name = Lower(EventName);
    // Name and index travel separately: ("World", 3) arrives as "world" and 3.
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.ProgressionStart(name, Index); });
}
void Pivra::ProgressionComplete(const std::string& EventName, int Index) {
    std::string name = Lower(EventName);
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.ProgressionComplete(name, Index); });
}
void Pivra::ProgressionFail(const std::string& EventName, int Index) {
    std::string name = Lower(EventName);
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.ProgressionFail(name, Index); });
}

void Pivra::ResourceAddedEvent(const std::string& Currency, float Amount,
                               const std::string& ResourceType, const std::string& ItemId) {
    // The strings are reference parameters, yet [=] copies the strings themselves, so a queued
    // call owns its data. Nothing is lowercased here.
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) {
        a.ResourceAddedEvent(Currency, Amount, ResourceType, ItemId);
    });
}
void Pivra::ResourceSpentEvent(const std::string& Currency, float Amount,
                               const std::string& ResourceType, const std::string& ItemId) {
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) {
        a.ResourceSpentEvent(Currency, Amount, ResourceType, ItemId);
    });
}

void Pivra::AppOpenEvent(const std::string& eventType, const std::string& adPlacement) {
    // Only the placement is lowercased; the event type goes through exactly as the caller wrote
    // it.
    std::string placement = Lower(adPlacement);
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.AppOpenEvent(eventType, placement); });
}
void Pivra::BannerEvent(const std::string& eventType, const std::string& adPlacement) {
    std::string placement = Lower(adPlacement);
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.BannerEvent(eventType, placement); });
}
void Pivra::MRECEvent(const std::string& eventType, const std::string& adPlacement) {
    std::string placement = Lower(adPlacement);
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.MRECEvent(eventType, placement); });
}
void Pivra::InterstitialEvent(const std::string& eventType, const std::string& adPlacement) {
    std::string placement = Lower(adPlacement);
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.InterstitialEvent(eventType, placement); });
}
void Pivra::RewardedVideoEvent(const std::string& eventType, const std::string& adPlacement) {
    std::string placement = Lower(adPlacement);
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.RewardedVideoEvent(eventType, placement); });
}

void Pivra::VornikAdDisplayed(const std::string& appName) {
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.VornikAdDisplayed(appName); });
}
void Pivra::VornikAdClicked(const std::string& appName) {
    ForEachAnalytics([=](PivraAnalyticsAdapter& a) { a.VornikAdClicked(appName); });
}

void Pivra::IronsourceImpressionDataEvent(const Rz::LevelPlay::ImpressionData& impressionData) {
    // The empty first argument makes Dispatch skip GameAnalytics, so only Firebase gets this
    // event. The data is copied because the call may have to wait for the adapter.
    Dispatch({}, [impressionData](PivraAnalyticsAdapter& a) {
        a.IronsourceImpressionDataEvent(impressionData);
    });
}
