#pragma once
// Makes the analytics library's components known to scene files and to the mediation (which
// starts the adapters), and offers its services to an engine.

namespace Game {
class GameServices;
}

void RegisterAnalyticsComponents();
// Offers IRemoteData, IRemoteConfigService and IAppTracking.
void InstallAnalyticsServices(Game::GameServices& services);
