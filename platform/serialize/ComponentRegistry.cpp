/*
 * Keeps one process-wide map from type name to serializer, filled by Add and searched by Find.
 */
#include "platform/serialize/ComponentRegistry.h"

#include <map>

namespace Rz::ComponentRegistry {

namespace {
std::map<std::string, ComponentSerializer>& All() {
    static std::map<std::string, ComponentSerializer> all;
    return all;
}
}  // namespace

void Add(ComponentSerializer serializer) {
    // The type must be set, as its name becomes the key; adding a name again replaces its entry.
    std::string name = serializer.type->name;
    All()[name] = std::move(serializer);
}

const ComponentSerializer* Find(const std::string& name) {
    auto it = All().find(name);
    return it == All().end() ? nullptr : &it->second;
}

}  // namespace Rz::ComponentRegistry
