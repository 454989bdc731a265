#pragma once
// The services the level controller reaches that live in libraries linking above the core (the
// sound controller, the fade system, the gameplay of the modes), in the ad and analytics
// facades, or in packages that a scene may lack (vehicles, off-screen indicators). Each library
// fills its slots in its Register...Components() function; tests fill them with fakes. An empty
// slot means the service is absent: the helper below writes the line the game expects for that
// case and the level carries on.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/GameEnums.h"
#include "project/ProjectEnums.h"

namespace Rz {
class GameObject;
}
class IModeHandler;

class LevelServices {
  public:
    // --- sound controller (asked only after GameManager::IsSFXControllerAvailable()) ---
    static inline std::function<void(VornikInteractive::Lumo::Generic::SoundType)> PlaySingleSFX;
    static inline std::function<void(VornikInteractive::Lumo::Generic::SoundType)> PlayMusicLoop;
    static inline std::function<void()> StopMusicLoop, PauseMusicLoop, ResumMusicLoop;

    // --- scene changes (FadeSystem::LoadScene) ---
    static inline std::function<void(const std::string&)> LoadScene;

    // --- ads and analytics facades ---
    static inline std::function<bool(VornikGames::Shared::PlacementNames)> ShowAds;
    static inline std::function<void()> ShowMRECBanner, HideMRECBanner;
    static inline std::function<bool()> IsRewardVideoAvailable;
    static inline std::function<void(const std::string&)> ShowRewardedVideo;
    // The mediation's rewarded-video-complete event: subscribe gives a token for unsubscribe.
    static inline std::function<int(std::function<void()>)> SubscribeRewardedVideoComplete;
    static inline std::function<void(int)> UnsubscribeRewardedVideoComplete;
    static inline std::function<void(const std::string&)> GenericProgressionStart,
        GenericProgressionComplete, GenericProgressionFail;

    // --- vehicle package ---
    static inline std::function<void(Rz::GameObject& car, bool enableControl)>
        RegisterPlayerVehicle;
    static inline std::function<void()> DeregisterPlayerVehicle;
    static inline std::function<void(Rz::GameObject& car, bool on)> SetEngineAudio;
    // The vehicle camera rig's audio listener switched on.
    static inline std::function<void()> EnableVehicleCameraListener;

    // --- off-screen indicators: give the renderer the main camera ---
    static inline std::function<void(Rz::GameObject& uiRenderer)> AssignIndicatorCamera;

    // --- gameplay of the modes ---
    // ModesManager.RampageObjectivesCount, or nothing when the scene has no ModesManager.
    static inline std::function<std::optional<int>()> RampageObjectivesCount;
    // A new RerizorRampageHandler for the Rampage level.
    static inline std::function<std::unique_ptr<IModeHandler>()> CreateRampageHandler;

    // --- display ---
    // The screen's refresh rate as numerator and denominator.
    static inline std::function<std::pair<int, int>()> ScreenRefreshRate;

    // Empties every slot (tests start from a known state).
    static void Reset();
};
