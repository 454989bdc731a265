/*
 * Runs a probe loop on one object that survives scene changes. Awake claims the shared instance,
 * hides the widgets and starts CheckConnection, which repeats while probes succeed. A failed probe
 * shows the panel and ends the loop, so probing resumes only when CheckInternetAgain starts a new
 * one.
 */
#include "shell/CheckInternet.h"

#include "core/HudWidgets.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Http.h"
#include "project/SharedUtils.h"

namespace {
Rz::Ref<CheckInternet>& TheInstance() {
    static Rz::Ref<CheckInternet> instance;
    return instance;
}
}  // namespace

CheckInternet* CheckInternet::Instance() {
    return TheInstance().Get();
}

void CheckInternet::Awake() {
    // A second copy, for example from a reloaded scene, destroys itself before it subscribes or
    // starts a loop, so subscribed_ stays false and its OnDestroy removes nothing.
    if (CheckInternet* other = Instance(); other && other != this) {
        Rz::Destroy(GetGameObject());
        return;
    }
    TheInstance() = Rz::Ref<CheckInternet>(this);
    Rz::DontDestroyOnLoad(GetGameObject());
    HideAll();
    StartCoroutine(CheckConnection());
    loadedToken_ = Rz::SceneManager::SceneLoaded().Add(
        [this](Rz::SceneInfo, Rz::LoadSceneMode) { HideAll(); });
    subscribed_ = true;
}

void CheckInternet::OnDestroy() {
    // The handler captures this, so it must be gone before the object is.
    if (subscribed_) Rz::SceneManager::SceneLoaded().Remove(loadedToken_);
    subscribed_ = false;
}

void CheckInternet::HideAll() {
    HudWidgets::SetActive(ConnectionCanvas.Get(), false);
    HudWidgets::SetActive(noInternetPanel.Get(), false);
    HudWidgets::SetActive(Loader.Get(), false);
}

bool CheckInternet::PanelShown() const {
    return HudWidgets::IsActive(noInternetPanel.Get());
}

std::string CheckInternet::ProbeAddress() const {
    // The empty test comes first because front() on an empty string is undefined.
    if (!checkUrl.empty() && checkUrl.front() == '/')
        return VornikGames::Shared::SharedUtils::CoreUrl() + checkUrl;
    return checkUrl;
}

Rz::Routine CheckInternet::CheckConnection() {
    for (;;) {
        auto request = Rz::Http::Get(ProbeAddress());
        // A plain pointer in the predicate; `request` keeps the request alive (see Routine.h).
        Rz::HttpRequest* pending = request.get();
        co_await Rz::Wait::Until([pending] { return pending->IsDone(); });
        // The pause sits between the answer and its evaluation, so with 5 seconds a failure shows
        // at least 5 seconds after the request went out.
        co_await Rz::Wait::Seconds(checkInterval);
        const auto result = request->Result();
        if (result == Rz::HttpResult::ConnectionError || result == Rz::HttpResult::ProtocolError) {
            Rz::Log::Warning("No internet connection: " + request->Error());
            HudWidgets::SetActive(Loader.Get(), false);
            HudWidgets::SetActive(noInternetPanel.Get(), true);
            co_return;
        }
        HudWidgets::SetActive(Loader.Get(), false);
        HudWidgets::SetActive(noInternetPanel.Get(), false);
    }
}

void CheckInternet::CheckInternetAgain() {
    HudWidgets::SetActive(noInternetPanel.Get(), false);
    HudWidgets::SetActive(Loader.Get(), true);
    // Stops a loop that may still be waiting; otherwise two would probe side by side.
    StopAllCoroutines();
    StartCoroutine(CheckConnection());
}
