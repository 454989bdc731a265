#pragma once
// JSON for the server's records: keys matched regardless of letter case, unknown keys ignored,
// missing keys left as they are, `null` read as absent (an empty optional, an empty string or
// list, a default record). Unlike the engine's record reader it understands std::optional, so a
// reader can tell a missing list from an empty one. A value of the wrong kind (text where a
// number belongs, a number outside 32 bits) fails the whole read.

#include <strings.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/serialize/Json.h"

namespace VornikGames::Shared::ProjectJson {

using Value = Rz::Json::Value;

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};

struct Context {
    std::string error;
    std::string path;
    bool Failed() const { return !error.empty(); }
    void Fail(const std::string& what) {
        if (error.empty()) error = (path.empty() ? what : path + ": " + what);
    }
};

inline const Value* FindKeyIgnoringCase(const Value& object, const char* key) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (strcasecmp(it.key().c_str(), key) == 0) return &it.value();
    return nullptr;
}

template <class T>
void ReadInto(const Value& j, T& v, Context& ctx);

struct ReadVisitor {
    const Value& object;
    Context& ctx;
    template <class F>
    void operator()(const char* name, F& field) {
        if (ctx.Failed()) return;
        const Value* j = FindKeyIgnoringCase(object, name);
        if (!j) return;
        std::string saved = ctx.path;
        if (!ctx.path.empty()) ctx.path += '.';
        ctx.path += name;
        ReadInto(*j, field, ctx);
        ctx.path = std::move(saved);
    }
};

template <class T>
void ReadInto(const Value& j, T& v, Context& ctx) {
    if (ctx.Failed()) return;
    if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
        } else {
            typename T::value_type inner{};
            ReadInto(j, inner, ctx);
            if (!ctx.Failed()) v = std::move(inner);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            v = j.template get<bool>();
        else if (j.is_null())
            v = false;
        else
            ctx.Fail("expected true or false");
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        using Wire = std::conditional_t<std::is_enum_v<T>, int32_t, T>;
        if (j.is_null()) {
            v = T{};
        } else if (j.is_number_integer() ||
                   (j.is_number_float() &&
                    std::trunc(j.template get<double>()) == j.template get<double>())) {
            double d = j.template get<double>();
            if (j.is_number_integer()) d = static_cast<double>(j.template get<int64_t>());
            if (d < static_cast<double>(std::numeric_limits<Wire>::min()) ||
                d > static_cast<double>(std::numeric_limits<Wire>::max())) {
                ctx.Fail("integer out of range");
                return;
            }
            v = static_cast<T>(static_cast<Wire>(d));
        } else {
            ctx.Fail("expected an integer");
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_number())
            v = j.template get<T>();
        else if (j.is_null())
            v = 0;
        else
            ctx.Fail("expected a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string())
            v = j.template get<std::string>();
        else if (j.is_null())
            v.clear();
        else
            ctx.Fail("expected a string");
    } else if constexpr (IsList<T>::value) {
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
                ReadInto(j[i], item, ctx);
                items.push_back(std::move(item));
            }
            ctx.path = saved;
            if (!ctx.Failed()) v = std::move(items);
        }
    } else {
        if (j.is_null()) {
            v = T{};
        } else if (!j.is_object()) {
            ctx.Fail("expected an object");
        } else {
            ReadVisitor r{j, ctx};
            v.Fields(r);
        }
    }
}

template <class T>
void WriteFrom(const T& v, Value& out);

struct WriteVisitor {
    Value& object;
    template <class F>
    void operator()(const char* name, F& field) {
        WriteFrom(field, object[name]);
    }
};

template <class T>
void WriteFrom(const T& v, Value& out) {
    if constexpr (IsOptional<T>::value) {
        if (v)
            WriteFrom(*v, out);
        else
            out = nullptr;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_same_v<T, float>) {
        out = Rz::Json::detail::FloatToDouble(v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        out = v;
    } else if constexpr (IsList<T>::value) {
        out = Value::array();
        for (const auto& item : v) {
            Value x;
            WriteFrom(item, x);
            out.push_back(std::move(x));
        }
    } else {
        out = Value::object();
        WriteVisitor w{out};
        const_cast<T&>(v).Fields(w);
    }
}

}  // namespace detail

// Reads an already parsed value into `record`; false (with `error`) on a value of the wrong kind.
template <class T>
bool ReadValue(const Value& j, T& record, std::string* error = nullptr) {
    detail::Context ctx;
    T copy = record;
    detail::ReadInto(j, copy, ctx);
    if (ctx.Failed()) {
        if (error) *error = ctx.error;
        return false;
    }
    record = std::move(copy);
    return true;
}

// Parses `text` into `record`. On failure `record` is left untouched and `error` says why.
template <class T>
bool Read(std::string_view text, T& record, std::string* error = nullptr) {
    std::string parseError;
    Value j = Rz::Json::Parse(text, &parseError);
    if (j.is_discarded()) {
        if (error) *error = parseError.empty() ? "not valid JSON" : parseError;
        return false;
    }
    return ReadValue(j, record, error);
}

template <class T>
Value ToValue(const T& record) {
    Value out;
    detail::WriteFrom(record, out);
    return out;
}

// Keys in declaration order; absent values as null.
template <class T>
std::string Write(const T& record, bool pretty = false) {
    return ToValue(record).dump(pretty ? 2 : -1);
}

}  // namespace VornikGames::Shared::ProjectJson
