/*
 * Checks availability only on enabling; once switched off, the object must be reactivated from
 * elsewhere.
 */
#include "project/checkRewardedAD.h"

#include "platform/engine/GameObject.h"
#include "project/AdsManager.h"

void checkRewardedAD::OnEnable() {
    if (!AdsManager::IsRewardVideoAvailable()) GetGameObject().SetActive(false);
}
