#include "platform/serialize/Json.h"

#include <algorithm>

namespace Rz::Json {
namespace detail {

const Value* FindKey(const Value& object, std::string_view key, bool caseInsensitive) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    if (it != object.end()) return &*it;
    if (!caseInsensitive) return nullptr;
    for (auto i = object.begin(); i != object.end(); ++i)
        if (i.key().size() == key.size() &&
            strncasecmp(i.key().data(), key.data(), key.size()) == 0)
            return &i.value();
    return nullptr;
}

void CheckUnknownKeys(const Value& object, const std::vector<std::string>& seen, ReadContext& ctx) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
            return s.size() == it.key().size() &&
                   (ctx.options.caseInsensitiveKeys
                        ? strncasecmp(s.data(), it.key().data(), s.size()) == 0
                        : s == it.key());
        });
        if (!known) {
            ctx.Fail("unknown field '" + it.key() + "'");
            return;
        }
    }
}

GameObject* ResolveRef(const Value& j, ReadContext& ctx) {
    if (!ctx.resolver) {
        ctx.Fail("object references are only valid in scene and prefab files");
        return nullptr;
    }
    std::string error;
    GameObject* go = ctx.resolver->resolve(j, error);
    if (!go) ctx.Fail(error.empty() ? "unresolved reference" : error);
    return go;
}

}  // namespace detail

Value Parse(std::string_view text, std::string* error) {
    try {
        return Value::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = e.what();
        return Value(Value::value_t::discarded);
    }
}

}  // namespace Rz::Json
