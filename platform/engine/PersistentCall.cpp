/*
 * Finds the component by type name on the target object, looks the method up in that type's table
 * and runs it as a coroutine or a plain call.
 */
#include "platform/engine/PersistentCall.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Rz {

bool PersistentCall::Invoke(const CallArg& dynamic) const {
    GameObject* go = target.Get();
    if (!go) {
        Log::Warning("Authored call to " + component + "." + method + " has no target");
        return false;
    }
    for (auto& c : go->Components()) {
        if (c->Type().name != component) continue;
        const MethodEntry* m = c->Type().methods.Find(method);
        // Another component of the same type would share this method table, so the search ends
        // here.
        if (!m) break;
        if (m->IsRoutine()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->StartCoroutine(method);
            return true;
        }
        // An authored argument wins: with 1 authored, a slider raising 0.5 still passes 1.
        bool hasArg = !std::holds_alternative<std::monostate>(argument);
        m->call(*c, hasArg ? argument : dynamic);
        return true;
    }
    Log::Warning("Authored call " + component + "." + method + " on " + go->Name() +
                 " could not be resolved");
    return false;
}

}  // namespace Rz
