#pragma once
// The one reader and writer of JSON in the engine, for plain records and components, driven by
// each type's field list:
//
//   template <class V> void Fields(V& v) { v("coins", coins); v("players", players); }
//
// Writing emits keys in declaration order (compact by default). Reading overwrites only what
// the text holds: missing keys keep their values, unknown keys are ignored (scene files ask for
// strict reading, where they are errors), `null` resets a string, list, optional or record to
// empty (and, with `nullIsDefault`, any field to its type's default), and keys may match
// regardless of letter case. Supported field types: bool, integers, float, double, std::string,
// enums (as integers), Vec2/3/4, Quat (Euler degrees), Color, std::vector, std::optional,
// records with Fields, Ref<GameObject> and Ref<component> (scene files only), CallArg.
//
// Text from outside (files, server bodies) is untrusted. Nothing here throws to its caller:
// text larger than `ParseLimits::maxBytes` or nested deeper than `maxDepth` is refused with a
// message before it is parsed; a number is accepted only when its field's type holds it exactly
// (no integer is ever truncated or wrapped, a float outside the float range is refused) and
// non-finite numbers are never read or written. With `tolerant` reading, a field whose value
// does not fit keeps its current value and adds one warning naming the key, and the rest of the
// record is read.

#include <nlohmann/json.hpp>

#include <strings.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/MethodTable.h"

namespace Rz::Json {

using Value = nlohmann::ordered_json;

// What a text may be before it is parsed at all.
struct ParseLimits {
    // Larger texts are refused unread. The game's largest file is a few hundred kilobytes.
    size_t maxBytes = 8u << 20;
    // Objects and arrays inside each other; the authored files stay below 20.
    int maxDepth = 96;
};

struct ReadOptions {
    bool caseInsensitiveKeys = false;
    // Unknown keys are errors (scene and prefab files), not ignored.
    bool strict = false;
    // `null` gives any field its type's default (false, 0, empty), as server records expect.
    bool nullIsDefault = false;
    // A field whose value does not fit keeps its value and adds a warning; the rest is read.
    bool tolerant = false;
    ParseLimits limits;
};

// Resolves {"ref": id, "path": "a/b"} and {"prefab": "Prefabs/X"} while a scene file is read.
struct RefResolver {
    std::function<GameObject*(const Value& ref, std::string& error)> resolve;
};

class ReadContext {
  public:
    ReadOptions options;
    const RefResolver* resolver = nullptr;

    void Fail(const std::string& what) {
        if (error.empty()) error = path.empty() ? what : path + ": " + what;
    }
    bool Failed() const { return !error.empty(); }
    std::string error;
    std::string path;
    // Tolerant reading: one line per field that kept its value, naming the key.
    std::vector<std::string> warnings;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

struct WriteVisitor;
struct ReadVisitor;
template <class T>
concept Record = requires(T& t, WriteVisitor& w) {
    t.Fields(w);
};

// The shortest decimal text of a float, so 0.1f is written as 0.1, not 0.10000000149.
inline double FloatToDouble(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// The integer of type T that `j` holds exactly; false (with a reason) when there is none.
template <class T>
bool IntegerOf(const Value& j, T& out, std::string& why) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(L::max())) {
            why = "integer " + std::to_string(u) + " is out of range";
            return false;
        }
        out = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t n = j.get<int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (n < static_cast<int64_t>(L::min()) || n > static_cast<int64_t>(L::max())) {
                why = "integer " + std::to_string(n) + " is out of range";
                return false;
            }
        } else {
            if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(L::max())) {
                why = "integer " + std::to_string(n) + " is out of range";
                return false;
            }
        }
        out = static_cast<T>(n);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 2^63 and 2^64 are exact doubles, so the bounds below are exact too.
        const double lo = static_cast<double>(L::min());
        const double hiExclusive = std::ldexp(1.0, L::digits);
        if (!std::isfinite(d) || std::trunc(d) != d || d < lo || d >= hiExclusive) {
            why = std::trunc(d) == d ? "integer out of range" : "expected an integer";
            return false;
        }
        out = static_cast<T>(d);
        return true;
    }
    why = "expected an integer";
    return false;
}

// The finite number of type T that `j` holds; false (with a reason) when there is none.
template <class T>
bool FloatOf(const Value& j, T& out, std::string& why) {
    if (!j.is_number()) {
        why = "expected a number";
        return false;
    }
    const double d = j.get<double>();
    if (!std::isfinite(d) ||
        (std::is_same_v<T, float> && std::fabs(d) > std::numeric_limits<float>::max())) {
        why = "number out of range";
        return false;
    }
    out = static_cast<T>(d);
    return true;
}

// Writing: a value without a JSON form (a non-finite float) fails the write, naming the key.
struct WriteContext {
    std::string error;
    std::string path;
    void Fail(const std::string& what) {
        if (error.empty()) error = path.empty() ? what : path + ": " + what;
    }
};

template <class T>
void ToJson(const T& value, Value& out, WriteContext& ctx);

struct WriteVisitor {
    Value& object;
    WriteContext& ctx;
    template <class F>
    void operator()(const char* name, F& field) {
        std::string saved = ctx.path;
        if (!ctx.path.empty()) ctx.path += '.';
        ctx.path += name;
        ToJson(field, object[name], ctx);
        ctx.path = std::move(saved);
    }
};

inline double FiniteFloat(float f, WriteContext& ctx) {
    if (!std::isfinite(f)) {
        ctx.Fail("a non-finite number has no JSON form");
        return 0;
    }
    return FloatToDouble(f);
}

template <class T>
void ToJson(const T& v, Value& out, WriteContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        out = v;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_integral_v<T>) {
        out = v;
    } else if constexpr (std::is_same_v<T, float>) {
        out = FiniteFloat(v, ctx);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!std::isfinite(v)) ctx.Fail("a non-finite number has no JSON form");
        out = std::isfinite(v) ? v : 0.0;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = v;
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                         std::is_same_v<T, Vec4>) {
        out = Value::array();
        for (int i = 0; i < T::length(); ++i)
            out.push_back(FiniteFloat(v[i], ctx));
    } else if constexpr (std::is_same_v<T, Quat>) {
        ToJson(Math::EulerAngles(v), out, ctx);
    } else if constexpr (std::is_same_v<T, Color>) {
        out = Value::array({FiniteFloat(v.r, ctx), FiniteFloat(v.g, ctx), FiniteFloat(v.b, ctx),
                            FiniteFloat(v.a, ctx)});
    } else if constexpr (IsOptional<T>::value) {
        if (v)
            ToJson(*v, out, ctx);
        else
            out = nullptr;
    } else if constexpr (IsVector<T>::value) {
        out = Value::array();
        for (const auto& item : v) {
            Value x;
            ToJson(static_cast<const typename T::value_type&>(item), x, ctx);
            out.push_back(std::move(x));
        }
    } else if constexpr (IsRef<T>::value) {
        if (auto* target = v.Get())
            out = Value{{"ref", static_cast<const Object*>(target)->InstanceId()}};
        else
            out = nullptr;
    } else if constexpr (std::is_same_v<T, CallArg>) {
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, std::monostate>)
                    out = nullptr;
                else if constexpr (std::is_same_v<A, float>)
                    out = FiniteFloat(a, ctx);
                else if constexpr (std::is_same_v<A, Ref<GameObject>>)
                    ToJson(a, out, ctx);
                else
                    out = a;
            },
            v);
    } else if constexpr (Record<T>) {
        out = Value::object();
        WriteVisitor w{out, ctx};
        const_cast<T&>(v).Fields(w);
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be written as JSON");
    }
}

const Value* FindKey(const Value& object, std::string_view key, bool caseInsensitive);

template <class T>
void FromJson(const Value& j, T& v, ReadContext& ctx);

struct ReadVisitor {
    const Value& object;
    ReadContext& ctx;
    std::vector<std::string>* seen = nullptr;
    template <class F>
    void operator()(const char* name, F& field) {
        if (seen) seen->push_back(name);
        if (ctx.Failed()) return;
        const Value* j = FindKey(object, name, ctx.options.caseInsensitiveKeys);
        if (!j) return;
        std::string saved = ctx.path;
        if (!ctx.path.empty()) ctx.path += '.';
        ctx.path += name;
        if constexpr (!std::is_copy_constructible_v<F>) {
            FromJson(*j, field, ctx);
        } else if (ctx.options.tolerant) {
            // Read into a copy: a field that does not fit keeps its value, with one warning.
            F copy = field;
            FromJson(*j, copy, ctx);
            if (ctx.Failed()) {
                ctx.warnings.push_back(ctx.error + "; the field keeps its value");
                ctx.error.clear();
            } else {
                field = std::move(copy);
            }
        } else {
            FromJson(*j, field, ctx);
        }
        ctx.path = std::move(saved);
    }
};

void CheckUnknownKeys(const Value& object, const std::vector<std::string>& seen, ReadContext& ctx);
GameObject* ResolveRef(const Value& j, ReadContext& ctx);

template <class V>
bool ReadFloats(const Value& j, V& out, int minCount, int maxCount, ReadContext& ctx) {
    const int n = j.is_array() ? static_cast<int>(j.size()) : -1;
    if (n < minCount || n > maxCount) {
        ctx.Fail(minCount == maxCount
                     ? "expected an array of " + std::to_string(minCount) + " numbers"
                     : "expected an array of " + std::to_string(minCount) + " to " +
                           std::to_string(maxCount) + " numbers");
        return false;
    }
    for (int i = 0; i < n; ++i) {
        float f = 0;
        std::string why;
        if (!FloatOf(j[static_cast<size_t>(i)], f, why)) {
            ctx.Fail(why == "expected a number" ? "expected numbers" : why);
            return false;
        }
        out[i] = f;
    }
    return true;
}

template <class T>
void FromJson(const Value& j, T& v, ReadContext& ctx) {
    if (ctx.Failed()) return;
    if constexpr (!IsOptional<T>::value && !IsRef<T>::value && std::is_default_constructible_v<T> &&
                  std::is_move_assignable_v<T>) {
        if (j.is_null() && ctx.options.nullIsDefault) {
            v = T{};
            return;
        }
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j.get<int64_t>() != 0;
        else
            ctx.Fail("expected true or false");
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> n{};
        std::string why;
        if (IntegerOf(j, n, why))
            v = static_cast<T>(n);
        else
            ctx.Fail(why);
    } else if constexpr (std::is_integral_v<T>) {
        std::string why;
        if (!IntegerOf(j, v, why)) ctx.Fail(why);
    } else if constexpr (std::is_floating_point_v<T>) {
        std::string why;
        if (!FloatOf(j, v, why)) ctx.Fail(why);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string())
            v = j.get<std::string>();
        else if (j.is_null())
            v.clear();
        else
            ctx.Fail("expected a string");
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                         std::is_same_v<T, Vec4>) {
        T tmp = v;
        if (ReadFloats(j, tmp, T::length(), T::length(), ctx)) v = tmp;
    } else if constexpr (std::is_same_v<T, Quat>) {
        Vec3 e{0};
        if (ReadFloats(j, e, 3, 3, ctx)) v = Math::Euler(e);
    } else if constexpr (std::is_same_v<T, Color>) {
        Vec4 c{1};
        if (j.is_string()) {
            v = Color::FromHex(j.get<std::string>().c_str());
        } else if (j.is_array()) {
            if (ReadFloats(j, c, 3, 4, ctx)) v = {c.x, c.y, c.z, c.w};
        } else {
            ctx.Fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
        }
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
        } else {
            typename T::value_type inner = v ? *v : typename T::value_type{};
            FromJson(j, inner, ctx);
            if (!ctx.Failed()) v = std::move(inner);
        }
    } else if constexpr (IsVector<T>::value) {
        if (j.is_null()) {
            v.clear();
        } else if (!j.is_array()) {
            ctx.Fail("expected an array");
        } else {
            T items;
            items.reserve(j.size());
            std::string saved = ctx.path;
            for (size_t i = 0; i < j.size() && !ctx.Failed(); ++i) {
                ctx.path = saved + "[" + std::to_string(i) + "]";
                typename T::value_type item{};
                FromJson(j[i], item, ctx);
                items.push_back(std::move(item));
            }
            ctx.path = saved;
            if (!ctx.Failed()) v = std::move(items);
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (j.is_null()) {
            v.Reset();
            return;
        }
        GameObject* go = ResolveRef(j, ctx);
        if (!go) return;
        if constexpr (std::is_same_v<Target, GameObject>) {
            v = T(go);
        } else if constexpr (std::is_same_v<Target, Transform>) {
            v = T(&go->GetTransform());
        } else {
            auto* c = go->GetComponent<Target>();
            if (!c) {
                ctx.Fail("object '" + go->Name() + "' has no " + Target::TypeName);
                return;
            }
            v = T(c);
        }
    } else if constexpr (std::is_same_v<T, CallArg>) {
        std::string why;
        if (j.is_null()) {
            v = std::monostate{};
        } else if (j.is_boolean()) {
            v = j.get<bool>();
        } else if (j.is_number_integer()) {
            int n = 0;
            if (IntegerOf(j, n, why))
                v = n;
            else
                ctx.Fail(why);
        } else if (j.is_number_float()) {
            float f = 0;
            if (FloatOf(j, f, why))
                v = f;
            else
                ctx.Fail(why);
        } else if (j.is_string()) {
            v = j.get<std::string>();
        } else if (j.is_object()) {
            if (GameObject* go = ResolveRef(j, ctx)) v = Ref<GameObject>(go);
        } else {
            ctx.Fail("unsupported call argument");
        }
    } else if constexpr (Record<T>) {
        if (j.is_null()) {
            if constexpr (std::is_move_assignable_v<T> && std::is_default_constructible_v<T>)
                v = T{};
        } else if (!j.is_object()) {
            ctx.Fail("expected an object");
        } else {
            std::vector<std::string> seen;
            ReadVisitor r{j, ctx, ctx.options.strict ? &seen : nullptr};
            v.Fields(r);
            if (ctx.options.strict && !ctx.Failed()) CheckUnknownKeys(j, seen, ctx);
        }
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be read from JSON");
    }
}

// Nlohmann's text of a value, never throwing (text that is not UTF-8 is replaced).
std::string Dump(const Value& value, int indent);

}  // namespace detail

// The JSON of `record`; a value without a JSON form (a non-finite float) fails, and `error`
// names the key. For what must reach a disk or a peer.
template <class T>
std::optional<Value> TryToValue(const T& record, std::string* error = nullptr) {
    Value out;
    detail::WriteContext ctx;
    detail::ToJson(record, out, ctx);
    if (!ctx.error.empty()) {
        if (error) *error = ctx.error;
        return std::nullopt;
    }
    return out;
}

// The text of `record`; nothing when a value has no JSON form (see TryToValue) or a string is
// not UTF-8.
template <class T>
std::optional<std::string> TryWrite(const T& record, std::string* error = nullptr,
                                    bool pretty = false) {
    auto value = TryToValue(record, error);
    if (!value) return std::nullopt;
    try {
        return value->dump(pretty ? 2 : -1);
    } catch (const std::exception&) {
        if (error) *error = "a string is not UTF-8";
        return std::nullopt;
    }
}

// The same for records whose values are known to be writable; a value without a JSON form is
// written as 0 and text that is not UTF-8 is replaced, so this never throws.
template <class T>
Value ToValue(const T& record) {
    Value out;
    detail::WriteContext ctx;
    detail::ToJson(record, out, ctx);
    return out;
}

template <class T>
std::string Write(const T& record, bool pretty = false) {
    return detail::Dump(ToValue(record), pretty ? 2 : -1);
}

// Parses JSON text within `limits`; on failure returns a discarded value and `error` says why
// (the size, the nesting depth, or where the text stops being JSON). Never throws.
Value Parse(std::string_view text, std::string* error, const ParseLimits& limits = {});

// Reads the fields of an already parsed value into `record`. Tolerant reading adds its warnings
// to `ctx.warnings`.
template <class T>
bool ReadValue(const Value& j, T& record, ReadContext& ctx) {
    detail::FromJson(j, record, ctx);
    return !ctx.Failed();
}

// Parses `text` and reads it into `record`; on failure `error` says where and why. A record is
// read in place, so a failure part-way may have changed fields already read: callers that
// must not see half a record read into a copy. `warnings`, when given, receives the lines of
// tolerant reading.
template <class T>
bool Read(std::string_view text, T& record, std::string* error = nullptr, ReadOptions opts = {},
          std::vector<std::string>* warnings = nullptr) {
    std::string parseError;
    Value j = Parse(text, &parseError, opts.limits);
    if (j.is_discarded()) {
        if (error) *error = parseError;
        return false;
    }
    ReadContext ctx;
    ctx.options = opts;
    bool ok = ReadValue(j, record, ctx);
    if (!ok && error) *error = ctx.error;
    if (warnings) *warnings = std::move(ctx.warnings);
    return ok;
}

}  // namespace Rz::Json
