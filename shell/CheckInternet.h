#pragma once
// The connection watchdog, alive for the whole run: it probes an address every few seconds and
// shows the no-internet panel (with a try-again button) when the probe fails. The address is a
// setting: a path such as "/ping" is taken on the project-configuration server.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

class CheckInternet : public Rz::Behaviour {
    RZ_COMPONENT(CheckInternet)

    static CheckInternet* Instance();

    Rz::Ref<Rz::GameObject> ConnectionCanvas;
    Rz::Ref<Rz::GameObject> noInternetPanel;
    Rz::Ref<Rz::GameObject> Loader;
    std::string checkUrl = "/ping";
    float checkInterval = 5.f;

    template <class V>
    void Fields(V& v) {
        v("ConnectionCanvas", ConnectionCanvas);
        v("noInternetPanel", noInternetPanel);
        v("Loader", Loader);
        v("checkUrl", checkUrl);
        v("checkInterval", checkInterval);
    }
    static void Methods(Rz::MethodTable<CheckInternet>& m) {
        m("CheckInternetAgain", &CheckInternet::CheckInternetAgain);
    }

    void Awake() override;
    void OnDestroy() override;
    // The try-again button of the no-internet panel.
    void CheckInternetAgain();
    // checkUrl, with a path taken on the project-configuration server.
    std::string ProbeAddress() const;
    bool PanelShown() const;

  private:
    Rz::Routine CheckConnection();
    void HideAll();
    int loadedToken_ = 0;
    bool subscribed_ = false;
};
