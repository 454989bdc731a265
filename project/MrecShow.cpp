/*
 * Disabling sets the configured default time scale, not the one in force before the panel opened,
 * so an earlier custom scale is lost.
 */
#include "project/MrecShow.h"

#include "platform/engine/Time.h"
#include "project/AdsManager.h"
#include "project/LumoSettings.h"

using VornikGames::Lumo::Settings::LumoSettings;

void MrecShow::OnEnable() {
    Rz::Time::SetTimeScale(LumoSettings::GetPauseTimeScale());
    AdsManager::ShowMRECBanner();
}

void MrecShow::OnDisable() {
    Rz::Time::SetTimeScale(LumoSettings::GetDefaultTimeScale());
    AdsManager::HideMRECBanner();
}
