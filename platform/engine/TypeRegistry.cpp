/*
 * Keeps one process-wide table from a type's name to its description: Add stores and numbers an
 * entry, Find looks it up and gives null for an unknown name.
 */
#include <cstdlib>
#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"

namespace Rz::TypeRegistry {

namespace {
std::map<std::string, std::unique_ptr<TypeInfo>>& Types() {
    // Built on the first call, so Add works even during static initialisation.
    static std::map<std::string, std::unique_ptr<TypeInfo>> types;
    return types;
}
}  // namespace

TypeInfo* Add(std::unique_ptr<TypeInfo> info) {
    auto& types = Types();
    auto it = types.find(info->name);
    if (it != types.end()) {
        // Two classes under one scene-file name would make scene files ambiguous.
        Log::Error("Two component types are named " + info->name);
        std::abort();
    }
    TypeInfo* raw = info.get();
    // Taken before the insert: the first type gets 0, the second 1.
    raw->index = static_cast<int>(types.size());
    types.emplace(raw->name, std::move(info));
    return raw;
}

const TypeInfo* Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second.get();
}

}  // namespace Rz::TypeRegistry
