/*
 * Pairs a component type with type-erased read and write functions, so that code holding only a
 * name and a Component& can load or save it. RegisterComponent decides at compile time, by whether
 * T has Fields, what the two functions do.
 */
#pragma once
// Component types known to scene and prefab files, by the name a file spells (T::TypeName).

#include <functional>
#include <string>

#include "platform/serialize/Json.h"

namespace Rz {

struct ComponentSerializer {
    const TypeInfo* type = nullptr;
    std::function<void(Component&, const Json::Value&, Json::ReadContext&)> read;
    std::function<void(const Component&, Json::Value&)> write;
};

namespace ComponentRegistry {
void Add(ComponentSerializer serializer);
const ComponentSerializer* Find(const std::string& name);
}  // namespace ComponentRegistry

template <class T>
void RegisterComponent() {
    ComponentSerializer s;
    s.type = &TypeOf<T>();
    s.read = [](Component& c, const Json::Value& j, Json::ReadContext& ctx) {
        // The cast is unchecked: the component passed must really be a T.
        auto& t = static_cast<T&>(c);
        if constexpr (Json::detail::Record<T>) {
            Json::ReadValue(j, t, ctx);
        } else if (!j.empty()) {
            // For a type without fields, null and {} pass, while {"a": 1} fails.
            ctx.Fail(std::string(T::TypeName) + " has no fields");
        }
    };
    s.write = [](const Component& c, Json::Value& out) {
        // Without fields, out stays as the caller passed it.
        if constexpr (Json::detail::Record<T>) out = Json::ToValue(static_cast<const T&>(c));
    };
    ComponentRegistry::Add(std::move(s));
}

}  // namespace Rz
