/*
 * Copies a light's settings into the frame's light data, keeping the direction already there when
 * the forward axis is too short to normalise.
 */
#include "platform/render/Light.h"

#include "platform/engine/GameObject.h"
#include "platform/render/FrameData.h"

namespace Rz {

void Light::Fill(LightData& out) const {
    Vec3 d = GetTransform().Forward();
    out.direction = Math::Length(d) > 1e-6f ? Math::Normalized(d) : out.direction;
    out.color = color;
    out.intensity = intensity;
    out.ambientSky = ambientSkyColor;
    out.ambientGround = ambientGroundColor;
    out.fogColor = fogColor;
    // Switched-off fog and a negative density both become zero.
    out.fogDensity = fog ? std::max(0.f, fogDensity) : 0.f;
}

}  // namespace Rz
