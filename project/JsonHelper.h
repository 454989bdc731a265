#pragma once
// Reads and writes a bare array of records as an object {"Data": [...]}, the shape that the
// record serializer (objects only) can carry.

#include <string>
#include <string_view>
#include <vector>

#include "project/ProjectJson.h"

namespace VornikGames::Shared::JsonHelper {

template <class T>
struct Wrapper {
    std::vector<T> Data;
    template <class V>
    void Fields(V& v) {
        v("Data", Data);
    }
};

template <class T>
std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
    Wrapper<T> w{array};
    return ProjectJson::Write(w, prettyPrint);
}

template <class T>
std::string ToJson(const std::vector<T>& array) {
    return ToJson(array, false);
}

// The `Data` array of `json`; empty when the text is not such an object.
template <class T>
std::vector<T> FromJson(std::string_view json) {
    Wrapper<T> w;
    if (!ProjectJson::Read(json, w)) return {};
    return std::move(w.Data);
}

}  // namespace VornikGames::Shared::JsonHelper
