#pragma once
// Makes the outside-service stand-ins' components known to scene files.

namespace Rz {

void RegisterSdkComponents();

}  // namespace Rz
