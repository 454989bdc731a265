#pragma once
// Makes the analytics library's components known to scene files and to the mediation (which
// starts the adapters), and offers its services to an engine. The consent components are
// registered by RegisterConsentComponents (analytics/ConsentRegistration.h).

namespace Game {
class GameServices;
}

void RegisterAnalyticsComponents();
// Offers IRemoteData, IRemoteConfigService, IAppTracking and the consent step (IConsentStep).
void InstallAnalyticsServices(Game::GameServices& services);
