/*
 * Maps method names to type-erased callables. A class's list runs through MethodTable, whose
 * overloads pick the argument kind from the method's signature and store a MethodEntry in the
 * MethodMap it refers to. A caller finds the entry by name, tells a routine from a plain method
 * with IsRoutine, and passes a Component and, for a plain method, a CallArg. ArgAs then converts
 * that argument to the parameter type, giving zero or empty for one that doesn't fit.
 */
#pragma once
// Methods of a component class callable by name: delayed and repeating calls ("GameTimer"),
// routines started by name ("BoostHandler"), and the persistent calls that scene files bind to
// buttons and events. A class lists them once:
//
//   static void Methods(MethodTable<Lumo_GameController>& m) {
//       m("PauseGame", &Lumo_GameController::PauseGame);
//       m("BoostHandler", &Lumo_GameController::BoostHandler);  // returns Routine
//   }

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Rz {

class Component;
class GameObject;

// The one argument an authored call may carry.
using CallArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
enum class ArgKind { None, Int, Float, Bool, String, Object };

// MethodTable fills either `call` or `routine`, not both, so check IsRoutine before invoking: an
// empty std::function throws.
struct MethodEntry {
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const CallArg&)> call;  // plain methods
    std::function<Routine(Component&)> routine;            // routines (no argument)
    bool IsRoutine() const { return static_cast<bool>(routine); }
};

class MethodMap {
  public:
    // Null for an unknown name. The pointer stays valid while other names are added, as map nodes
    // don't move.
    const MethodEntry* Find(const std::string& name) const {
        auto it = methods_.find(name);
        return it == methods_.end() ? nullptr : &it->second;
    }
    void Set(const std::string& name, MethodEntry e) { methods_[name] = std::move(e); }
    // emplace leaves an existing name alone, so a class's own entry wins over one of the same name
    // from `base`.
    void MergeFrom(const MethodMap& base) {
        for (auto& [k, v] : base.methods_)
            methods_.emplace(k, v);
    }

  private:
    std::map<std::string, MethodEntry> methods_;
};

namespace detail {
// Declared ahead because the lambdas in MethodTable name it.
template <class A>
A ArgAs(const CallArg& a);
}  // namespace detail

template <class T>
class MethodTable {
  public:
    explicit MethodTable(MethodMap& map) : map_(map) {}

    template <class C>
    requires std::is_base_of_v<C, T>
    void operator()(const std::string& name, void (C::*fn)()) {
        // The cast is unchecked: call the entry only with a component that is a T. C may be a base
        // of T, since the pointer to an inherited method names the class that declares it.
        map_.Set(name, {ArgKind::None,
                        [fn](Component& c, const CallArg&) { (static_cast<T&>(c).*fn)(); },
                        {}});
    }
    template <class C>
    requires std::is_base_of_v<C, T>
    void operator()(const std::string& name, Routine (C::*fn)()) {
        map_.Set(name,
                 {ArgKind::None, {}, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
    }
    template <class C, class A>
    requires std::is_base_of_v<C, T>
    void operator()(const std::string& name, void (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        // Plain drops const and reference, so a const std::string& parameter is served by a
        // std::string that lives through the call.
        map_.Set(name, {KindOf<Plain>(),
                        [fn](Component& c, const CallArg& a) {
                            (static_cast<T&>(c).*fn)(detail::ArgAs<Plain>(a));
                        },
                        {}});
    }
    // Methods returning a value (e.g. CalculateRewardAmount): the result is ignored.
    template <class C, class R, class A>
    requires std::is_base_of_v<C, T> &&(!std::is_void_v<R>)&&(!std::is_same_v<R, Routine>)void
    operator()(const std::string& name, R (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        map_.Set(name, {KindOf<Plain>(),
                        [fn](Component& c, const CallArg& a) {
                            (void)(static_cast<T&>(c).*fn)(detail::ArgAs<Plain>(a));
                        },
                        {}});
    }

  private:
    template <class A>
    static constexpr ArgKind KindOf() {
        // Enums travel as int. Unlisted types report Object, but of those ArgAs compiles only for
        // a GameObject Ref or pointer.
        if constexpr (std::is_same_v<A, int> || std::is_enum_v<A>)
            return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>)
            return ArgKind::Float;
        else if constexpr (std::is_same_v<A, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_same_v<A, std::string>)
            return ArgKind::String;
        else
            return ArgKind::Object;
    }
    MethodMap& map_;
};

namespace detail {

template <class A>
A ArgAs(const CallArg& a) {
    if constexpr (std::is_same_v<A, int>) {
        if (auto* v = std::get_if<int>(&a)) return *v;
        // Truncates toward zero: 2.9 gives 2.
        if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
        return 0;
    } else if constexpr (std::is_enum_v<A>) {
        if (auto* v = std::get_if<int>(&a)) return static_cast<A>(*v);
        return static_cast<A>(0);
    } else if constexpr (std::is_same_v<A, float>) {
        if (auto* v = std::get_if<float>(&a)) return *v;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return 0.f;
    } else if constexpr (std::is_same_v<A, bool>) {
        if (auto* v = std::get_if<bool>(&a)) return *v;
        return false;
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* v = std::get_if<std::string>(&a)) return *v;
        return {};
    } else if constexpr (std::is_same_v<A, Ref<GameObject>>) {
        if (auto* v = std::get_if<Ref<GameObject>>(&a)) return *v;
        return {};
    } else if constexpr (std::is_same_v<A, GameObject*>) {
        // A target destroyed in the meantime reaches the method as a null pointer.
        if (auto* v = std::get_if<Ref<GameObject>>(&a)) return v->Get();
        return nullptr;
    } else {
        // The condition depends on A so that it fires only when this branch is instantiated.
        static_assert(sizeof(A) == 0, "unsupported argument type for an authored call");
    }
}

}  // namespace detail
}  // namespace Rz
