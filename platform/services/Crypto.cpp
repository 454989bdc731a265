/*
 * Wraps OpenSSL's digest and random generator, turning its status codes into a logged error plus a
 * plain return value. The string and vector overloads only adapt their arguments and leave the
 * work to the span and pointer versions.
 */
#include "platform/services/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

#include "platform/engine/Log.h"

namespace Rz::Crypto {
namespace {

// Takes the oldest queued error, then clears the rest so that a later failure does not report a
// stale one.
std::string OpenSslError() {
    unsigned long code = ERR_get_error();
    if (code == 0) return "unknown error";
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    ERR_clear_error();
    return buf;
}

}  // namespace

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) {
    std::array<uint8_t, 32> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size()) {
        Log::Error("SHA-256 failed: " + OpenSslError());
        // A failed digest comes back as 32 zero bytes, not as partial output.
        digest.fill(0);
    }
    return digest;
}

std::array<uint8_t, 32> Sha256(std::string_view bytes) {
    return Sha256(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string ToHex(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High half first: 0x2F gives digits[2] and digits[15], so "2f".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool SecureRandom(uint8_t* out, size_t n) {
    while (n > 0) {
        // RAND_bytes takes an int length, so larger requests go in pieces of at most INT_MAX. Zero
        // bytes succeed without a call.
        int chunk = n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
        if (RAND_bytes(out, chunk) != 1) {
            Log::Error("Secure random bytes unavailable: " + OpenSslError());
            return false;
        }
        out += chunk;
        n -= static_cast<size_t>(chunk);
    }
    return true;
}

std::vector<uint8_t> SecureRandom(size_t n) {
    std::vector<uint8_t> out(n);
    if (!SecureRandom(out.data(), n)) out.clear();
    return out;
}

}  // namespace Rz::Crypto
