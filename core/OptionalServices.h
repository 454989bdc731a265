#pragma once
// Slots through which the game core reaches libraries that link on top of it (the sound
// controller in shell/, the mediation in mediation/). Core and project code cannot name those
// classes without a dependency cycle, and a test or tool may link without them, so each library
// fills its slots in its Register...Components() function and the core calls through them:
// an empty slot means the service is absent, and the caller skips the call (with the log line
// the call site gives), never crashes.
//
//   // shell/, in RegisterShellComponents():
//   OptionalServices::IsSfxControllerAvailable = [] {
//       return Lumo_SFXController::Instance() != nullptr;
//   };
//   // mediation/, in RegisterMediationComponents():
//   OptionalServices::InitializeMediation = [](auto& configs, auto& campaigns) {
//       if (Pivra::Instance()) Pivra::Instance()->Initialize(configs, campaigns);
//   };

#include <functional>
#include <optional>
#include <vector>

#include "project/ProjectEnums.h"
#include "project/ProjectRecords.h"

namespace OptionalServices {

// Whether the persistent sound controller exists now.
inline std::function<bool()> IsSfxControllerAvailable;

// Starts (or feeds again) the mediation library with the server's lists; either may be absent.
inline std::function<void(const std::optional<std::vector<VornikGames::Shared::AdConfig>>&,
                          const std::optional<std::vector<VornikGames::Shared::CampaignData>>&)>
    InitializeMediation;

// Subscribes `handler` to the mediation's app-open "load failed" and "closed" events. Filled
// together with InitializeMediation.
inline std::function<void(std::function<void()> handler)> SubscribeAppOpenLoadFailed;
inline std::function<void(std::function<void()> handler)> SubscribeAppOpenClosed;

// The mediation settings' setters used when the shared project state is refreshed.
inline std::function<void(VornikGames::Shared::Platforms)> MediationSetPlatform;
inline std::function<void(bool)> MediationSetLogs;
inline std::function<void(VornikGames::Shared::Brands)> MediationSetBrand;

}  // namespace OptionalServices
