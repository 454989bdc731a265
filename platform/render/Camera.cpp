/*
 * Turns an object's placement and lens settings into view and projection matrices and converts
 * points between world and screen. WorldToScreenPoint applies projection times view, and
 * ScreenPointToRay applies the inverse of the same product, so the two agree as long as the screen
 * size stays the same.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"

namespace Rz {

Camera* Camera::Main() {
    // The list is read again only when a camera, a tag or the order of objects changed.
    static TrackedComponents<Camera> cameras;
    Camera* first = nullptr;
    for (Camera* c : cameras.Get()) {
        if (!c->Enabled()) continue;
        if (!first) first = c;
        if (c->CompareTag("MainCamera")) return c;
    }
    return first;
}

float Camera::Aspect() const {
    int w = Screen::Width(), h = Screen::Height();
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    Mat4 rigid = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    // The camera looks along +z of its object; GL's view space looks along -z.
    return glm::scale(Mat4(1), Vec3{1, 1, -1}) * glm::inverse(rigid);
}

Mat4 Camera::ProjectionMatrix() const {
    // Near stays above zero and far beyond near, or the matrix would divide by zero. Near 0 with
    // far 0 becomes 0.0001 and 0.0011.
    float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    float f = farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
    float fov = Math::Clamp(fieldOfView, 1.f, 179.f);
    return glm::perspective(fov * Math::Deg2Rad, Aspect(), n, f);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1);
    float depth = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    // w is the distance along the view axis, so a point level with the camera would divide by
    // zero. Behind the camera w is negative and x and y come out mirrored, so check z before using
    // them.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec3 ndc = Vec3(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), depth};
}

Camera::Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    float x = screen.x / static_cast<float>(Screen::Width()) * 2.f - 1.f;
    float y = screen.y / static_cast<float>(Screen::Height()) * 2.f - 1.f;
    Vec4 a = inv * Vec4(x, y, -1, 1), b = inv * Vec4(x, y, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    return {GetTransform().Position(), Math::Normalized(pb - pa)};
}

}  // namespace Rz
