/*
 * Holds the timing ranges and sounds for a flash loop that starts as a coroutine whenever the
 * component is enabled.
 */
#pragma once
// Flashes of lightning in a stormy sky, each followed by thunder after a short delay.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class Lightning : public Rz::Behaviour {
    RZ_COMPONENT(Lightning)
    float lightningOffMin = 5, lightningOffMax = 30;
    // Ranges are in seconds, and a new value is drawn from each on every round. This one counts
    // from the thunder, not from the start of the flash.
    float lightningOnMin = 0.05f, lightningOnMax = 0.1f;
    float soundDelayMin = 0.25f, soundDelayMax = 2;
    Rz::Ref<Rz::GameObject> lightning;
    // One clip is picked at random per flash; an empty list leaves the flashes silent.
    std::vector<std::string> Thunder;

    void OnEnable() override;

    template <class V>
    void Fields(V& v) {
        v("lightningOffMin", lightningOffMin);
        v("lightningOffMax", lightningOffMax);
        v("lightningOnMin", lightningOnMin);
        v("lightningOnMax", lightningOnMax);
        v("soundDelayMin", soundDelayMin);
        v("soundDelayMax", soundDelayMax);
        v("lightning", lightning);
        v("Thunder", Thunder);
    }

  private:
    Rz::Routine Flashes();
};
