#pragma once
// The game's sound: one-shot effects and the music loop, played by the persistent sound
// controller (shell/). The service is offered for the whole run; `IsAvailable` says whether the
// controller exists now (it is made by the first scene that carries it), and every other call
// does nothing while it does not. Volumes and the player's sound switches are the
// controller's own business: a caller never checks them.

#include <cstdint>

namespace VornikInteractive::Lumo::Generic {
enum class SoundType : int32_t;
}

namespace Game {

class ISoundService {
  public:
    static constexpr const char* kServiceName = "ISoundService";
    using SoundType = VornikInteractive::Lumo::Generic::SoundType;

    virtual ~ISoundService() = default;

    // Whether the sound controller exists now.
    virtual bool IsAvailable() const = 0;
    // Plays `sound` once, over whatever plays.
    virtual void PlaySingleSFX(SoundType sound) = 0;
    // Starts `music` as the loop, replacing the current one.
    virtual void PlayMusicLoop(SoundType music) = 0;
    virtual void StopMusicLoop() = 0;
    // Pause keeps the position; resume continues from it.
    virtual void PauseMusicLoop() = 0;
    virtual void ResumeMusicLoop() = 0;
};

}  // namespace Game
