/*
 * Passes the panel's enable and disable straight to AdsManager and keeps no state.
 */
#include "project/NativeVideoEnabler.h"

#include "project/AdsManager.h"

void NativeVideoEnabler::OnEnable() {
    AdsManager::ShowSpotlightVideo();
}

void NativeVideoEnabler::OnDisable() {
    AdsManager::HideSpotlightVideo();
}
