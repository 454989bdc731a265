/*
 * Stores local placement and derives world placement from it on demand. Setters taking world
 * values convert them through the parent, write the local fields and call MarkDirty, which flags
 * the subtree; LocalToWorld rebuilds a flagged matrix when it is next read. A child is owned by
 * its parent's list and a root by its scene's, so reparenting and reordering move the owning
 * pointer between or within those lists.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Rz {

namespace {
uint64_t g_transformVersion = 1;
}

Transform::~Transform() = default;

uint64_t Transform::LatestVersion() {
    return g_transformVersion;
}

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
const std::string& Component::Tag() const {
    return owner_->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}

// Visits the whole subtree even where it is already dirty, since every descendant needs a new
// version too. With the counter at 1, a parent gets 2 and its only child 3, which LatestVersion
// then returns.
void Transform::MarkDirty() {
    dirty_ = true;
    version_ = ++g_transformVersion;
    for (auto& k : children_)
        k->transform_.MarkDirty();
}

Mat4 Transform::LocalMatrix() const {
    // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position x
    // = 5, local x = 1 lands at 7.
    Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

const Mat4& Transform::LocalToWorld() const {
    // A change to an ancestor flags its descendants, so a clear flag means the cached matrix still
    // holds for the whole chain.
    if (dirty_) {
        world_ = parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
        dirty_ = false;
    }
    return world_;
}

Quat Transform::Rotation() const {
    // Multiplies the local rotations up the chain instead of reading the matrix, so scale cannot
    // distort the result.
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (!Math::IsFinite(p)) {
        Log::Error("Invalid position for " + GetGameObject().Name() + " ignored");
        // A bad position does not discard the rotation that came with it.
        SetRotation(q);
        return;
    }
    // One pass over the subtree for both (the physics step writes every moving body so).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    if (!Math::IsFinite(p)) {
        Log::Error("Invalid position for " + GetGameObject().Name() + " ignored");
        return;
    }
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    // Keeps the quaternion at unit length, which the matrix conversion relies on and repeated
    // products would drift from.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::LossyScale() const {
    const Mat4& m = LocalToWorld();
    // Column lengths are never negative, so a local scale of -2 on a root reads as 2.
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::SetUp(Vec3 up) {
    SetRotation(Math::FromToRotation(Math::Up, up));
}

void Transform::SetForward(Vec3 forward) {
    SetRotation(Math::LookRotation(forward));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1));
}

void Transform::Translate(Vec3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat r = Math::AngleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

void Transform::Rotate(Vec3 euler, Space space) {
    Quat r = Math::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Math::AngleAxis(degrees, axis);
    // Turns the offset from the point: at x = 3 around x = 1, half a turn about y gives x = -1.
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - Position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(d) > 1e-6f) SetRotation(Math::LookRotation(d, up));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("Transform child out of bounds");
        return nullptr;
    }
    return &children_[index]->transform_;
}

std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() {
    if (parent_) return parent_->children_;
    return GetGameObject().scene_->roots_;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (&list[i]->transform_ == this) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    int from = GetSiblingIndex();
    if (from < 0) return;
    // Clamping lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    // Takes ownership out before the erase, which would otherwise destroy the object. The index
    // counts positions after removal: in a list of four, moving 1 to 3 inserts at the end of the
    // remaining three.
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
    detail::BumpComponentsVersion();
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Descends one name per level, taking the first match among siblings without backtracking. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& k : cur->children_)
            if (k->Name() == part) {
                next = &k->transform_;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the transform itself, so parenting an object to itself is refused here too.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot make " + GetGameObject().Name() + " a child of its own descendant");
        return;
    }
    // World placement must be read before Detach, while the old parent chain still defines it.
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    GameObject& go = GetGameObject();
    Engine& e = Engine::Current();
    // Holds the object alive until one of the two lists below takes it.
    auto owned = e.Detach(go);
    Scene* scene = parent ? parent->GetGameObject().scene_ : go.scene_;
    if (!parent && (!scene || scene->dormant_ || scene->persistent_)) {
        // Detaching a persistent object keeps it persistent; others go to the active scene.
        if (!scene) scene = &e.ActiveOrDefaultScene();
    }
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        scene->roots_.push_back(std::move(owned));
    }
    if (go.scene_ != scene) go.SetSceneRecursive(scene);
    if (worldPositionStays) {
        // These convert through the new parent, so they must follow the relinking.
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1};
        // World scale 6 under a parent of scale 2 becomes local 3; a zero parent axis takes the
        // world value to avoid dividing by zero.
        localScale_ = Vec3{ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // Needed even after the setters: the scale was written directly, and without
    // worldPositionStays no setter ran.
    MarkDirty();
    e.SyncTree(go);
    e.RefreshActive(go);
    detail::BumpComponentsVersion();
}

}  // namespace Rz
