#pragma once
// The consent classes' place in the game: their components for scene files, and the consent
// step the mediation runs before it starts (Game::IConsentStep).

namespace Game {
class GameServices;
}

// Registers Pivra_PrivacyConsent, Pivra_InMobiChoice and Pivra_GoogleChoice with the component
// registry, so scenes can name them.
void RegisterConsentComponents();
// Offers IConsentStep (also offered by InstallAnalyticsServices).
void InstallConsentServices(Game::GameServices& services);
