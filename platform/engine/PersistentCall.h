#pragma once
// Authored events: calls written in a scene file (target object, component type, method name,
// at most one argument) plus listeners added by code. Buttons, sliders and scene events use
// them. Persistent calls are resolved through the component's method table when raised.
//
// RemoveAllListeners clears the authored calls too: code that replaces a button's action
// expects that action to be the only one afterwards.

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/MethodTable.h"

namespace Rz {

class GameObject;

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    CallArg argument;

    template <class V>
    void Fields(V& v) {
        v("target", target);
        v("component", component);
        v("method", method);
        v("argument", argument);
    }
    // Calls it; `dynamic` is the event's own value (a slider's), used when no argument is
    // authored. Logs and returns false when the target or method cannot be found.
    bool Invoke(const CallArg& dynamic) const;
};

template <class... A>
class UiEvent {
  public:
    using Token = typename Event<A...>::Token;

    Token AddListener(std::function<void(A...)> fn) { return listeners_.Add(std::move(fn)); }
    void RemoveListener(Token t) { listeners_.Remove(t); }
    void RemoveAllListeners() {
        listeners_.Clear();
        persistent.clear();
    }
    int ListenerCount() const { return listeners_.Count() + static_cast<int>(persistent.size()); }

    void Invoke(A... args) {
        CallArg dynamic{};
        if constexpr (sizeof...(A) == 1) dynamic = ToArg(args...);
        auto calls = persistent;
        for (auto& c : calls)
            c.Invoke(dynamic);
        listeners_.Raise(args...);
    }

    std::vector<PersistentCall> persistent;

    template <class V>
    void Fields(V& v) {
        v("calls", persistent);
    }

  private:
    template <class T>
    static CallArg ToArg(T value) {
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int> ||
                      std::is_same_v<T, bool> || std::is_same_v<T, std::string>)
            return value;
        else
            return {};
    }
    Event<A...> listeners_;
};

}  // namespace Rz
