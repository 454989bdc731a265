#include "platform/sdk/SdkRegistration.h"

namespace Rz {

void RegisterSdkComponents() {}

}  // namespace Rz
