#pragma once
// Run-time description of a component class: its name (as scene files spell it), how to make
// one, how to copy its fields (Instantiate), which engine callbacks it overrides, and its
// methods callable by name. `TypeOf<T>()` builds it on first use; scene loading finds types by
// name once they are registered (platform/serialize/ComponentRegistry.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/FieldClone.h"
#include "platform/engine/MethodTable.h"

namespace Rz {

class Component;
class Behaviour;

// Callbacks the frame loop calls on every live behaviour; others are called on events only.
enum CallbackBits : uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsFixedUpdate = 1u << 1,
    kCallsLateUpdate = 1u << 2,
    kCallsBecameVisible = 1u << 3,
    kCallsTriggers = 1u << 4,  // OnTriggerEnter, Stay or Exit
    kCallsContacts = 1u << 5,  // OnCollisionEnter or Exit
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    // Copies the field values of `src` into `dst` (same type), remapping references.
    std::function<void(const Component& src, Component& dst, const CloneMap& map)> clone;
    MethodMap methods;
    uint32_t callbacks = 0;
    // Dense number of this type (0, 1, ...), for per-type tables.
    int index = 0;
};

namespace TypeRegistry {
// Registers `info` under its name and numbers it; a second type with the same name is an error
// (logged).
TypeInfo* Add(std::unique_ptr<TypeInfo> info);
const TypeInfo* Find(const std::string& name);
}  // namespace TypeRegistry

template <class T>
concept HasMethods = requires(MethodTable<T>& m) {
    T::Methods(m);
};

namespace detail {
template <class T>
uint32_t CallbackMask();
}

template <class T>
std::unique_ptr<TypeInfo> MakeTypeInfo() {
    auto info = std::make_unique<TypeInfo>();
    info->name = T::TypeName;
    if constexpr (std::is_default_constructible_v<T>)
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->clone = [](const Component& src, Component& dst, const CloneMap& map) {
        CloneFields(const_cast<T&>(static_cast<const T&>(src)), static_cast<T&>(dst), map);
    };
    if constexpr (HasMethods<T>) {
        MethodTable<T> table(info->methods);
        T::Methods(table);
    }
    info->callbacks = detail::CallbackMask<T>();
    return info;
}

template <class T>
const TypeInfo& TypeOf() {
    static TypeInfo* info = TypeRegistry::Add(MakeTypeInfo<T>());
    return *info;
}

}  // namespace Rz

// Declares a component class to the engine. Put it first in the class body.
#define RZ_COMPONENT(T)                           \
  public:                                         \
    static constexpr const char* TypeName = #T;   \
    const ::Rz::TypeInfo& Type() const override { \
        return ::Rz::TypeOf<T>();                 \
    }                                             \
                                                  \
  public:
