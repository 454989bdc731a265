#pragma once
// The kinds of prop that Rampage mode counts, as stored in scene files.

#include <cstdint>
#include <string>

enum class PropType : int32_t {
    Cars = 0,
    Windmills = 1,
    Huts = 2,
    Fence = 3,
};

// The member name ("Huts"), or the number for a value outside the enumeration.
std::string PropTypeName(PropType type);
