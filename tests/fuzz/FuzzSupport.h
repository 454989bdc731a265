#pragma once
// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput, which libFuzzer drives (clang
// builds with RERIZOR_FUZZ) and ReplayMain.cpp replays over the seed corpus (every build). A
// target aborts on a broken promise of the reader; a crash, a leak or undefined behaviour is
// caught by the sanitizers.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

inline std::string_view FuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
