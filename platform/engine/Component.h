#pragma once
// Components are owned by their GameObject. `Behaviour` is the base of everything with engine
// callbacks; `Transform` is the one component every object has.

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeInfo.h"

namespace Rz {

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

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Engine;
    friend class CloneAccess;
    GameObject* owner_ = nullptr;
};

}  // namespace Rz
