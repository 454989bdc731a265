#pragma once
// Makes the video components known to scene files.

namespace Rz {
void RegisterVideoComponents();
}
