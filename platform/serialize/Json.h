#pragma once
// JSON for plain records and components, driven by each type's field list:
//
//   template <class V> void Fields(V& v) { v("coins", coins); v("players", players); }
//
// Writing emits keys in declaration order (compact by default). Reading overwrites only what
// the text holds: missing keys keep their values, unknown keys are ignored (scene files ask for
// strict reading, where they are errors), `null` resets a string, list or record to empty, and
// keys may match regardless of letter case. Supported field types: bool, integers, float,
// double, std::string, enums (as integers), Vec2/3/4, Quat (Euler degrees), Color, std::vector,
// records with Fields, Ref<GameObject> and Ref<component> (scene files only), CallArg.

#include <nlohmann/json.hpp>

#include <strings.h>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/MethodTable.h"

namespace Rz::Json {

using Value = nlohmann::ordered_json;

struct ReadOptions {
    bool caseInsensitiveKeys = false;
    // Unknown keys are errors (scene and prefab files), not ignored.
    bool strict = false;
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
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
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

template <class T>
void ToJson(const T& value, Value& out);

struct WriteVisitor {
    Value& object;
    template <class F>
    void operator()(const char* name, F& field) {
        ToJson(field, object[name]);
    }
};

template <class T>
void ToJson(const T& v, Value& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = v;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_integral_v<T>) {
        out = v;
    } else if constexpr (std::is_same_v<T, float>) {
        out = FloatToDouble(v);
    } else if constexpr (std::is_same_v<T, double>) {
        out = v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = v;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        out = Value::array({FloatToDouble(v.x), FloatToDouble(v.y)});
    } else if constexpr (std::is_same_v<T, Vec3>) {
        out = Value::array({FloatToDouble(v.x), FloatToDouble(v.y), FloatToDouble(v.z)});
    } else if constexpr (std::is_same_v<T, Vec4>) {
        out = Value::array(
            {FloatToDouble(v.x), FloatToDouble(v.y), FloatToDouble(v.z), FloatToDouble(v.w)});
    } else if constexpr (std::is_same_v<T, Quat>) {
        ToJson(Math::EulerAngles(v), out);
    } else if constexpr (std::is_same_v<T, Color>) {
        out = Value::array(
            {FloatToDouble(v.r), FloatToDouble(v.g), FloatToDouble(v.b), FloatToDouble(v.a)});
    } else if constexpr (IsVector<T>::value) {
        out = Value::array();
        for (const auto& item : v) {
            Value x;
            ToJson(static_cast<const typename T::value_type&>(item), x);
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
                    out = FloatToDouble(a);
                else if constexpr (std::is_same_v<A, Ref<GameObject>>)
                    ToJson(a, out);
                else
                    out = a;
            },
            v);
    } else if constexpr (Record<T>) {
        out = Value::object();
        WriteVisitor w{out};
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
        const Value* j = FindKey(object, name, ctx.options.caseInsensitiveKeys);
        if (!j) return;
        std::string saved = ctx.path;
        if (!ctx.path.empty()) ctx.path += '.';
        ctx.path += name;
        FromJson(*j, field, ctx);
        ctx.path = std::move(saved);
    }
};

void CheckUnknownKeys(const Value& object, const std::vector<std::string>& seen, ReadContext& ctx);
GameObject* ResolveRef(const Value& j, ReadContext& ctx);

template <class V>
bool ReadFloats(const Value& j, V& out, int n, ReadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Fail("expected numbers");
            return false;
        }
        out[i] = j[i].template get<float>();
    }
    return true;
}

template <class T>
void FromJson(const Value& j, T& v, ReadContext& ctx) {
    if (ctx.Failed()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j.get<int64_t>() != 0;
        else
            ctx.Fail("expected true or false");
    } else if constexpr (std::is_enum_v<T>) {
        if (j.is_number_integer())
            v = static_cast<T>(j.get<int64_t>());
        else
            ctx.Fail("expected an integer");
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_integer()) {
            v = static_cast<T>(j.get<int64_t>());
        } else if (j.is_number_float() &&
                   j.get<double>() == static_cast<double>(static_cast<int64_t>(j.get<double>()))) {
            v = static_cast<T>(j.get<double>());
        } else {
            ctx.Fail("expected an integer");
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_number())
            v = j.get<T>();
        else
            ctx.Fail("expected a number");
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
        if (ReadFloats(j, tmp, T::length(), ctx)) v = tmp;
    } else if constexpr (std::is_same_v<T, Quat>) {
        Vec3 e{0};
        if (ReadFloats(j, e, 3, ctx)) v = Math::Euler(e);
    } else if constexpr (std::is_same_v<T, Color>) {
        if (j.is_string()) {
            v = Color::FromHex(j.get<std::string>().c_str());
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            Vec4 c{1};
            for (size_t i = 0; i < j.size(); ++i)
                c[static_cast<int>(i)] = j[i].get<float>();
            v = {c.x, c.y, c.z, c.w};
        } else {
            ctx.Fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
        }
    } else if constexpr (IsVector<T>::value) {
        if (j.is_null()) {
            v.clear();
        } else if (!j.is_array()) {
            ctx.Fail("expected an array");
        } else {
            T items(j.size());
            std::string saved = ctx.path;
            for (size_t i = 0; i < j.size() && !ctx.Failed(); ++i) {
                ctx.path = saved + "[" + std::to_string(i) + "]";
                typename T::value_type item{};
                FromJson(j[i], item, ctx);
                items[i] = std::move(item);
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
        if (j.is_null())
            v = std::monostate{};
        else if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = static_cast<int>(j.get<int64_t>());
        else if (j.is_number_float())
            v = j.get<float>();
        else if (j.is_string())
            v = j.get<std::string>();
        else if (j.is_object()) {
            if (GameObject* go = ResolveRef(j, ctx)) v = Ref<GameObject>(go);
        } else
            ctx.Fail("unsupported call argument");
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
            if (ctx.options.strict) CheckUnknownKeys(j, seen, ctx);
        }
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be read from JSON");
    }
}

}  // namespace detail

template <class T>
Value ToValue(const T& record) {
    Value out;
    detail::ToJson(record, out);
    return out;
}

template <class T>
std::string Write(const T& record, bool pretty = false) {
    return ToValue(record).dump(pretty ? 2 : -1);
}

// Reads the fields of an already parsed value into `record`.
template <class T>
bool ReadValue(const Value& j, T& record, ReadContext& ctx) {
    detail::FromJson(j, record, ctx);
    return !ctx.Failed();
}

// Parses `text` and reads it into `record`; on failure `error` says where and why. A record is
// read in place, so a failure part-way may have changed fields already read: callers that
// must not see half a record read into a copy.
template <class T>
bool Read(std::string_view text, T& record, std::string* error = nullptr, ReadOptions opts = {}) {
    Value j = Value::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    ReadContext ctx;
    ctx.options = opts;
    bool ok = ReadValue(j, record, ctx);
    if (!ok && error) *error = ctx.error;
    return ok;
}

// Parses JSON text; on failure returns a discarded value and says where.
Value Parse(std::string_view text, std::string* error);

}  // namespace Rz::Json
