#pragma once
// Makes the audio components known to scene and prefab files.

namespace Rz {
void RegisterAudioComponents();
}
