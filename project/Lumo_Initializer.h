#pragma once
// The persistent start-up object of the splash scene: asks the project-configuration server for
// the project record, writes its switches and placements over the settings, and starts the
// mediation library with the server's ad configuration and campaigns. A failed request is tried
// again every 20 seconds of real time, without limit.

#include <string>

#include "platform/engine/PersistentCall.h"
#include "platform/engine/Routine.h"
#include "platform/services/HttpRequest.h"
#include "project/ProjectRecords.h"
#include "project/SingletonPersistent.h"

class Lumo_Initializer : public SingletonPersistent<Lumo_Initializer> {
    RZ_COMPONENT(Lumo_Initializer)

    static constexpr float kRetryDelay = 20.f;

    // Raised when the mediation's first app-open ad failed to load or was closed.
    Rz::UiEvent<> OnInitComplete;
    // Empty until a server answer was read; the last good answer afterwards.
    VornikGames::Shared::Project project;

    void Start() override;
    // Waits `delay` seconds of real time, then makes one request (see the .cpp for the steps).
    Rz::Routine GetProjectData(float delay);

    // Transport limits of the project request (time, body size); tests shorten the timeout.
    Rz::HttpOptions requestOptions;
    // Requests sent so far and the real time of the last one (for tests and diagnostics).
    int requestsSent = 0;
    double lastRequestRealTime = -1;

    template <class V>
    void Fields(V& v) {
        v("OnInitComplete", OnInitComplete);
    }

  private:
    bool appOpenHooked_ = false;
    // What a finished attempt always does: hook the app-open events and start the mediation.
    void StartMediation();
    // Applies a successful answer; false (with `error`) when the body is not a project record.
    bool ApplyProject(const std::string& body, std::string& error);
};
