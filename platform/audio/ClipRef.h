#pragma once
// A clip named in a component's fields: scene files store the clip library's name
// ({"name": "MenusMusic"}), and Get() hands out the clip itself.

#include <string>

#include "platform/audio/AudioClip.h"

namespace Rz {

struct ClipRef {
    std::string name;

    ClipRef() = default;
    ClipRef(std::string n) : name(std::move(n)) {}

    template <class V>
    void Fields(V& v) {
        v("name", name);
    }

    // The library's clip of that name; nullptr (and a warning) when there is none, nullptr
    // quietly when no name is set.
    ClipPtr Get() const;
    bool Empty() const { return name.empty(); }
};

}  // namespace Rz
