/*
 * Holds the parts of the JSON layer that need no templates: key lookup, the strict check for
 * unknown keys, reference resolving, dumping and parsing. Parse tests the size, then the nesting
 * in a flat scan, and only then calls nlohmann, turning its exceptions into a discarded value and
 * a message. The reading helpers report through ReadContext, which keeps the first failure.
 */
#include "platform/serialize/Json.h"

#include <algorithm>

namespace Rz::Json {
namespace detail {

const Value* FindKey(const Value& object, std::string_view key, bool caseInsensitive) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    if (it != object.end()) return &*it;
    if (!caseInsensitive) return nullptr;
    // Reached only without an exact match, so in {"ID": 1, "id": 2} the field "id" reads 2. Among
    // keys that differ only in case, the first in the text wins.
    for (auto i = object.begin(); i != object.end(); ++i)
        if (i.key().size() == key.size() &&
            strncasecmp(i.key().data(), key.data(), key.size()) == 0)
            return &i.value();
    return nullptr;
}

void CheckUnknownKeys(const Value& object, const std::vector<std::string>& seen, ReadContext& ctx) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
            // Sizes are compared first because strncasecmp looks at s.size() characters only: "id"
            // would otherwise match "idle".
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
    // A null object counts as a failure even when the resolver gives no reason.
    if (!go) ctx.Fail(error.empty() ? "unresolved reference" : error);
    return go;
}

std::string Dump(const Value& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace detail

namespace {

// The byte offset where the nesting first goes deeper than `maxDepth`, or npos. Brackets inside
// strings do not count; the text need not be valid JSON (the parser says what else is wrong).
size_t FirstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" returns offset 2, the bracket that opens the third level.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take the depth below zero; the parser then rejects the
            // text at the first of them.
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

Value Parse(std::string_view text, std::string* error, const ParseLimits& limits) {
    auto refuse = [&](std::string why) {
        if (error) *error = std::move(why);
        // Discarded differs from null, which is what the valid text "null" parses to, so callers
        // can tell failure from an empty value.
        return Value(Value::value_t::discarded);
    };
    if (text.size() > limits.maxBytes)
        return refuse("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                      std::to_string(limits.maxBytes) + " allowed");
    // Checked before parsing, so a Value from here has bounded depth for code that walks it
    // recursively, as dump does.
    if (size_t at = FirstTooDeep(text, limits.maxDepth); at != std::string_view::npos)
        return refuse("nesting deeper than " + std::to_string(limits.maxDepth) +
                      " levels at byte " + std::to_string(at));
    try {
        return Value::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers beyond a double ("1e400") alike. The message quotes the
        // token read last, which may be long: it is cut.
        std::string what = e.what();
        if (what.size() > 240) what = what.substr(0, 240) + "...";
        return refuse("not valid JSON: " + what);
    } catch (const std::exception& e) {
        // Catches what is not an nlohmann exception, such as std::bad_alloc.
        return refuse(std::string("the text cannot be read: ") + e.what());
    }
}

}  // namespace Rz::Json
