#pragma once
// Copying a component's listed fields onto another of its type, as Instantiate does. Fields are
// those of `Fields(V&)`; references to objects inside the copied tree are pointed at the copies.

#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace Rz {

// Original object or component -> its copy.
using CloneMap = std::unordered_map<const Object*, Object*>;

namespace detail {

struct FieldAddressCollector {
    std::vector<const void*> addresses;
    template <class F>
    void operator()(const char*, F& field) {
        addresses.push_back(&field);
    }
};

void RemapValue(auto& value, const CloneMap& map);

struct RemapVisitor {
    const CloneMap& map;
    template <class F>
    void operator()(const char*, F& field) {
        RemapValue(field, map);
    }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class V>
concept Visitable = requires(V& v, RemapVisitor& r) {
    v.Fields(r);
};

void RemapValue(auto& value, const CloneMap& map) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (IsRef<T>::value) {
        if (auto* target = value.Get()) {
            auto it = map.find(static_cast<const Object*>(target));
            if (it != map.end()) {
                using Pointee = std::remove_pointer_t<decltype(value.Get())>;
                value = T(dynamic_cast<Pointee*>(it->second));
            }
        }
    } else if constexpr (IsVector<T>::value) {
        if constexpr (!std::is_same_v<T, std::vector<bool>>)
            for (auto& item : value)
                RemapValue(item, map);
    } else if constexpr (Visitable<T>) {
        RemapVisitor v{map};
        value.Fields(v);
    }
}

template <class T>
struct FieldAssigner {
    const std::vector<const void*>& addresses;
    const CloneMap& map;
    size_t index = 0;
    template <class F>
    void operator()(const char*, F& field) {
        field = *static_cast<const F*>(addresses[index++]);
        RemapValue(field, map);
    }
};

}  // namespace detail

// Copies every listed field of `src` into `dst`.
template <class T>
void CloneFields(T& src, T& dst, const CloneMap& map) {
    if constexpr (requires(detail::FieldAddressCollector & c) { src.Fields(c); }) {
        detail::FieldAddressCollector collect;
        src.Fields(collect);
        detail::FieldAssigner<T> assign{collect.addresses, map};
        dst.Fields(assign);
    }
}

}  // namespace Rz
