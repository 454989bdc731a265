#pragma once
// The sun: one directional light shining along its object's forward axis, with the scene's
// ambient colours (sky above, ground below) and distance fog. The first enabled light counts.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Rz {

struct LightData;

class Light : public Behaviour {
    RZ_COMPONENT(Light)
    Color color{1.0f, 0.95f, 0.85f};
    float intensity = 0.8f;
    Color ambientSkyColor{0.44f, 0.48f, 0.56f};
    Color ambientGroundColor{0.42f, 0.40f, 0.36f};
    bool fog = true;
    Color fogColor{0.75f, 0.9f, 1.0f};
    float fogDensity = 0.01f;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("ambientSkyColor", ambientSkyColor);
        v("ambientGroundColor", ambientGroundColor);
        v("fog", fog);
        v("fogColor", fogColor);
        v("fogDensity", fogDensity);
    }

    void Fill(LightData& out) const;
};

}  // namespace Rz
