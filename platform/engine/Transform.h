#pragma once
// Placement of an object (local position, rotation and scale relative to its parent) and its
// place in the hierarchy. The transform owns its children: their order is the sibling order.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Rz {

enum class Space { Self, World };

class Transform final : public Component {
    RZ_COMPONENT(Transform)
    Transform() = default;
    ~Transform() override;

    // A root's position is its local one (the physics step moves many roots, then reads them).
    Vec3 Position() const { return parent_ ? Vec3(LocalToWorld()[3]) : localPosition_; }
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Math::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return Math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Math::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    // World scale, ignoring rotation and shear.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Math::Forward; }
    Vec3 Right() const { return Rotation() * Math::Right; }
    Vec3 Up() const { return Rotation() * Math::Up; }
    // Turns the object so that its up axis points along `up`.
    void SetUp(Vec3 up);
    void SetForward(Vec3 forward);

    Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 up = Math::Up);

    Transform* Parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: the root of its scene). With
    // `worldPositionStays` the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& other) const;
    // Child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    const Mat4& LocalToWorld() const;
    Mat4 LocalMatrix() const;
    // Changes whenever the world placement of this transform may have changed.
    uint64_t Version() const { return version_; }
    // The newest Version() of any transform: while it stays the same, nothing has moved.
    static uint64_t LatestVersion();

  private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    friend class CloneAccess;
    void MarkDirty();
    std::vector<std::unique_ptr<GameObject>>& SiblingList();

    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    mutable Mat4 world_{1};
    mutable bool dirty_ = true;
    uint64_t version_ = 0;
};

}  // namespace Rz
