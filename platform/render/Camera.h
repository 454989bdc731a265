#pragma once
// A perspective camera. The main camera is the first enabled camera tagged "MainCamera", or
// else the first enabled camera. Screen points are in pixels with the origin at the bottom
// left; the camera looks along its object's forward axis with its right axis to the right.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Rz {

class Camera : public Behaviour {
    RZ_COMPONENT(Camera)
    struct Ray {
        Vec3 origin{0};
        Vec3 direction{0, 0, 1};
        Vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor{0.75f, 0.9f, 1.0f};

    template <class V>
    void Fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("backgroundColor", backgroundColor);
    }

    static Camera* Main();

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    float Aspect() const;
    // x, y in pixels; z is the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;
};

}  // namespace Rz
