#pragma once
// Hashing and secure random bytes (OpenSSL underneath).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Rz::Crypto {

std::array<uint8_t, 32> Sha256(std::string_view bytes);
std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes);
// Lower-case hexadecimal, two digits per byte.
std::string ToHex(std::span<const uint8_t> bytes);
inline std::string ToHex(std::string_view bytes) {
    return ToHex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}
// Fills `out` from the system's cryptographic generator; false (and logged) if it has none.
bool SecureRandom(uint8_t* out, size_t n);
// `n` bytes at once; empty on failure.
std::vector<uint8_t> SecureRandom(size_t n);

}  // namespace Rz::Crypto
