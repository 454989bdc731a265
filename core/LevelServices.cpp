/*
 * Returns every replaceable service slot to empty, the state that selects the real service. A slot
 * added to the class needs a line here too, or a filled one would outlive Reset into the next
 * test.
 */
#include "core/LevelServices.h"

#include "interfaces/IModeHandler.h"

void LevelServices::Reset() {
    PlaySingleSFX = {};
    PlayMusicLoop = {};
    StopMusicLoop = PauseMusicLoop = ResumMusicLoop = {};
    LoadScene = {};
    ShowAds = {};
    ShowMRECBanner = HideMRECBanner = {};
    IsRewardVideoAvailable = {};
    ShowRewardedVideo = {};
    SubscribeRewardedVideoComplete = {};
    UnsubscribeRewardedVideoComplete = {};
    GenericProgressionStart = GenericProgressionComplete = GenericProgressionFail = {};
    RegisterPlayerVehicle = {};
    DeregisterPlayerVehicle = {};
    SetEngineAudio = {};
    EnableVehicleCameraListener = {};
    AssignIndicatorCamera = {};
    RampageObjectivesCount = {};
    CreateRampageHandler = {};
}
