#pragma once
// Makes the analytics library's components known to scene files and to the mediation (which
// starts the adapters), and offers its services to an engine.

namespace Rz {
class Engine;
}

void RegisterAnalyticsComponents();
// Offers IRemoteData and IRemoteConfigService to `engine`'s service holder.
void InstallAnalyticsServices(Rz::Engine& engine);
