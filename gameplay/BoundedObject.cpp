/*
 * Clamps the object's position on each update and writes it back only when it changed.
 */
#include "gameplay/BoundedObject.h"

#include "platform/engine/GameObject.h"

void BoundedObject::Update() {
    Rz::Transform& t = GetTransform();
    Rz::Vec3 p = t.Position();
    Rz::Vec3 c{Rz::Math::Clamp(p.x, xMin, xMax), p.y, Rz::Math::Clamp(p.z, zMin, zMax)};
    if (c != p) t.SetPosition(c);
}
