/*
 * Loops through dark wait, flash, sound delay, thunder and flash end. The flash stays on during
 * the sound delay too, so with the default ranges it lasts 0.3 to 2.1 seconds.
 */
#include "gameplay/Lightning.h"

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Random.h"

void Lightning::OnEnable() {
    StartCoroutine(Flashes());
}

Rz::Routine Lightning::Flashes() {
    for (;;) {
        co_await Rz::Wait::Seconds(Rz::Random::Range(lightningOffMin, lightningOffMax));
        if (auto* flash = lightning.Get()) flash->SetActive(true);
        co_await Rz::Wait::Seconds(Rz::Random::Range(soundDelayMin, soundDelayMax));
        if (!Thunder.empty())
            GameplayPorts::Get().PlayOneShot(GetGameObject(), Rz::Random::Pick(Thunder));
        co_await Rz::Wait::Seconds(Rz::Random::Range(lightningOnMin, lightningOnMax));
        // Fetched again because the object may have been destroyed during the waits.
        if (auto* flash = lightning.Get()) flash->SetActive(false);
    }
}
