#pragma once

// Registers the consent components (Pivra_PrivacyConsent, Pivra_InMobiChoice,
// Pivra_GoogleChoice) with the component registry, so scenes can name them.
void RegisterConsentComponents();
