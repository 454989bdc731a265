#pragma once
// Rings drawn flat on the ground round the tornado: the pull ring, which shows how far the
// tornado's pull volume reaches at its present size, and the ring wave of a growth burst,
// which spreads out and fades. Both scale a local-space loop of unit radius on their own
// object (a LineRenderer beside them), so the line keeps its width at any size.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

// On a child of the tornado at its foot; follows the pull volume's world radius.
class PullRing : public Rz::Behaviour {
    RZ_COMPONENT(PullRing)
    Rz::Ref<Rz::GameObject> volume;  // the object with the pull volume's sphere collider

    template <class V>
    void Fields(V& v) {
        v("volume", volume);
    }

    // The pull volume's radius in world units (0 without one).
    float PullRadius() const;
    void LateUpdate() override;
};

// A growth burst's ring: from `startRadius` to `endRadius` over `life`, fading, then removed.
class RingWave : public Rz::Behaviour {
    RZ_COMPONENT(RingWave)
    float startRadius = 3;
    float endRadius = 24;
    float life = 0.9f;

    template <class V>
    void Fields(V& v) {
        v("startRadius", startRadius);
        v("endRadius", endRadius);
        v("life", life);
    }

    void Start() override;
    void Update() override;
    float RadiusAt(float t) const;

  private:
    float age_ = 0;
    float alpha_ = 1;
};
