/*
 * Puts the three consent component types into the component registry in one call; it creates no
 * object and starts no consent step.
 */
#include "mediation/ConsentRegistration.h"

#include "mediation/Pivra_GoogleChoice.h"
#include "mediation/Pivra_InMobiChoice.h"
#include "mediation/Pivra_PrivacyConsent.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterConsentComponents() {
    Rz::RegisterComponent<Pivra_PrivacyConsent>();
    Rz::RegisterComponent<Pivra_InMobiChoice>();
    Rz::RegisterComponent<Pivra_GoogleChoice>();
}
