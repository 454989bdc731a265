#pragma once
// Counts the wandering tornadoes that sense the player: the shared warning popup shows when
// the first one does and hides only when the last one has lost the player.

#include "project/Singleton.h"

class DetectionManager : public Singleton<DetectionManager> {
    RZ_COMPONENT(DetectionManager)
    int detectionCount = 0;

    void PlayerDetected();
    void PlayerLost();
};
