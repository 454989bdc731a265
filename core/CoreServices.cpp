/*
 * Adapts the vehicle package and the save record to the game's service interfaces, so callers
 * reach both through GameServices. The adapters hold no state: each call looks up the car, the
 * camera rig or the save record afresh, and so follows scene changes and a late-made record. What
 * can't be found is skipped or answered with false.
 */
#include "core/CoreServices.h"

#include "core/SaveData.h"
#include "interfaces/IPlayerProgress.h"
#include "interfaces/IVehicleService.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Log.h"
#include "platform/packages/CarCameraRig.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleRegistry.h"

namespace {

// A player object without a car (the tornado, a bare test object) is skipped with a line.
Rz::CarController* CarOf(Rz::GameObject& player) {
    auto* car = player.GetComponentInChildren<Rz::CarController>(true);
    if (!car) Rz::Log::Info("Vehicle package: " + player.Name() + " has no car controller");
    return car;
}

class PackageVehicles final : public Game::IVehicleService {
  public:
    void RegisterPlayerVehicle(Rz::GameObject& player, bool enableControl) override {
        if (Rz::CarController* car = CarOf(player))
            Rz::VehicleRegistry::RegisterPlayerVehicle(*car, enableControl);
    }
    void DeregisterPlayerVehicle() override { Rz::VehicleRegistry::DeregisterPlayerVehicle(); }
    void SetEngineAudio(Rz::GameObject& player, bool on) override {
        if (Rz::CarController* car = CarOf(player)) car->SetEngineAudio(on);
    }
    void EnableCameraListener() override {
        // Searched for on each call, not kept, because the rig belongs to the scene that is loaded
        // now.
        auto* rig = Rz::FindObjectOfType<Rz::CarCameraRig>();
        if (!rig) {
            Rz::Log::Info("Vehicle package: no camera rig in the scene");
            return;
        }
        if (auto* listener = rig->GetGameObject().GetComponentInChildren<Rz::AudioListener>(true))
            listener->SetEnabled(true);
    }
};

class SavedProgress final : public Game::IPlayerProgress {
  public:
    bool FirstModePlayed() const override {
        // Before the save record is made the answer is false, the same as for a player who hasn't
        // played yet.
        return SaveData::Instance && SaveData::Instance->FirstModePlayed;
    }
};

}  // namespace

void InstallCoreServices(Game::GameServices& services) {
    services.Provide<Game::IVehicleService>(std::make_shared<PackageVehicles>());
    services.Provide<Game::IPlayerProgress>(std::make_shared<SavedProgress>());
}
