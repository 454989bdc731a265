#pragma once
// Stand-ins for the services the level controller reaches outside the core: the sound
// controller, the scene loader, the ad and analytics facades, the vehicle package, the
// off-screen indicators and the gameplay of the modes. An empty slot means "use the real
// service" (the sound controller, FadeSystem, AdsManager / EventsManager and the mediation's
// rewarded-video event, the vehicle registry, the scene's ModesManager); a filled one replaces
// it, which is how tests and tools watch the level without those libraries. Slots with no real
// service behind them yet (the indicator camera, the Rampage handler) skip their step, logged.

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
    // ModesManager.RampageObjectivesCount, or nothing when the scene has no ModesManager. When
    // empty, the controller reads the field of the scene's ModesManager by its registered name.
    static inline std::function<std::optional<int>()> RampageObjectivesCount;
    // A new RerizorRampageHandler for the Rampage level.
    static inline std::function<std::unique_ptr<IModeHandler>()> CreateRampageHandler;

    // Empties every slot (tests start from a known state).
    static void Reset();
};
