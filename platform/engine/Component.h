#pragma once
// Components are owned by their GameObject. `Behaviour` is the base of everything with engine
// callbacks; `Transform` is the one component every object has.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeInfo.h"

namespace Rz {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
  public:
    virtual const TypeInfo& Type() const = 0;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    ~Component() override;

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Engine;
    friend class CloneAccess;
    GameObject* owner_ = nullptr;
    // Position in the engine's list of live components of this exact type (-1: not listed).
    Engine* tracker_ = nullptr;
    int trackType_ = -1;
    int trackSlot_ = -1;
};

namespace detail {
// Whether components of `c`'s exact type are T's: one dynamic_cast per type, then a table.
template <class T>
bool IsA(const Component& c) {
    static std::vector<signed char> known;
    const auto i = static_cast<size_t>(c.Type().index);
    if (i >= known.size()) known.resize(i + 1, -1);
    signed char& k = known[i];
    if (k < 0) k = dynamic_cast<const T*>(&c) ? 1 : 0;
    return k == 1;
}

// Casts a component already known to be a T.
template <class T>
T* KnownCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

}  // namespace Rz
