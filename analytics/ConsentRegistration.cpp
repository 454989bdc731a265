#include "analytics/ConsentRegistration.h"

#include "analytics/Pivra_GoogleChoice.h"
#include "analytics/Pivra_InMobiChoice.h"
#include "analytics/Pivra_PrivacyConsent.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterConsentComponents() {
    Rz::RegisterComponent<Pivra_PrivacyConsent>();
    Rz::RegisterComponent<Pivra_InMobiChoice>();
    Rz::RegisterComponent<Pivra_GoogleChoice>();
}
