#pragma once
// A broken piece caught by the funnel: for `orbitTime` it circles the tornado and climbs,
// drifting out to the funnel's flaring wall and tumbling, then it is let go with the speed it
// had and falls. The motion is a function of the time since it was caught, so it looks the
// same at any frame rate; the piece's body is kinematic while it is carried.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class FunnelDebris : public Rz::Behaviour {
    RZ_COMPONENT(FunnelDebris)
    Rz::Ref<Rz::GameObject> funnel;  // the tornado's growing visual (its scale sizes the orbit)
    float orbitTime = 0.7f;          // seconds carried
    float turnSpeed = 420;           // degrees a second round the funnel
    float riseSpeed = 10;            // units a second at scale 1
    float radius = 4;                // orbit radius at the funnel's foot, at scale 1
    float flare = 0.35f;             // radius gained per unit climbed
    float tumble = 360;              // degrees a second of spin

    template <class V>
    void Fields(V& v) {
        v("funnel", funnel);
        v("orbitTime", orbitTime);
        v("turnSpeed", turnSpeed);
        v("riseSpeed", riseSpeed);
        v("radius", radius);
        v("flare", flare);
        v("tumble", tumble);
    }

    // Hands `chunk` to the funnel of `tornadoVisual` (adds the component).
    static FunnelDebris& Catch(Rz::GameObject& chunk, Rz::GameObject& tornadoVisual);

    void Start() override;
    void Update() override;

    // Where the piece is `t` seconds after it was caught, for a funnel standing at `foot`
    // with scale `scale`.
    Rz::Vec3 PositionAt(float t, Rz::Vec3 foot, float scale) const;
    bool Carried() const { return carried_; }

  private:
    void Release(Rz::Vec3 foot, float scale);
    float age_ = 0;
    float angle0_ = 0, radius0_ = 0, height0_ = 0;
    Rz::Quat rotation0_{1, 0, 0, 0};
    Rz::Vec3 spinAxis_{0, 1, 0};
    bool carried_ = false;
};
