/*
 * Enters SandboxAdsView into the component registry under its type name.
 */
#include "platform/sdk/SdkRegistration.h"

#include "platform/sdk/SandboxAdsView.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

void RegisterSdkComponents() {
    RegisterComponent<SandboxAdsView>();
}

}  // namespace Rz
