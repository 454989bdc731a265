#pragma once
// Base of everything that lives in a scene (objects and components), and the weak handle
// `Ref<T>` that every cross-object reference uses: it reads as empty once its target has been
// destroyed, so "is it still there?" is a plain test and nothing dangles.

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Rz {

class Object;

// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t InstanceId() const { return id_; }
    // True from the Destroy() call until the object is gone at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

  protected:
    Object();

  private:
    friend class Engine;
    friend class GameObject;
    std::shared_ptr<ObjectLife> life_;
    uint64_t id_;
    bool destroyPending_ = false;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->Life();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    // Two refs are equal when they point at the same live object, or are both empty.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

// Casts a Ref to a derived type; empty when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace Rz
