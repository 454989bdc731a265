#pragma once
// Name <-> value tables for the game's enumerations. Scene names, platform names in queries and
// placement names in server records are enum member names, so every enumeration that travels
// as text declares one table and gets `ToString` / `TryParse` through it.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace EnumText {

template <class E, std::size_t N>
using Table = std::array<std::pair<E, const char*>, N>;

// The member's name, or "" for a value outside the table.
template <class E, std::size_t N>
constexpr const char* Name(const Table<E, N>& table, E value) {
    for (auto& [v, n] : table)
        if (v == value) return n;
    return "";
}

// Exact (case-sensitive) match of a member name.
template <class E, std::size_t N>
constexpr bool Parse(const Table<E, N>& table, std::string_view text, E& out) {
    for (auto& [v, n] : table)
        if (text == n) {
            out = v;
            return true;
        }
    return false;
}

}  // namespace EnumText
