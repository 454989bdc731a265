/*
 * Shows the alert when the count leaves zero and hides it when the count returns there.
 */
#include "gameplay/DetectionManager.h"

#include "gameplay/ModesManager.h"

void DetectionManager::PlayerDetected() {
    if (detectionCount++ == 0)
        if (auto* modes = ModesManager::Instance()) modes->ShowAlertMsg();
}

void DetectionManager::PlayerLost() {
    if (--detectionCount <= 0) {
        // Held at 0, since a negative count would make the next detection miss the test for the
        // first one.
        detectionCount = 0;
        if (auto* modes = ModesManager::Instance()) modes->HideAlertMsg();
    }
}
