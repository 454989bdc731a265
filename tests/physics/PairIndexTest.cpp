#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "platform/physics/PairIndex.h"

namespace Rz::Test {
namespace {

// The contact pass relies on erase keeping every other key findable; compare against the
// standard map under a long random mix of inserts, overwrites and erases.
TEST(PairIndexTest, AgreesWithAStandardMapUnderRandomChurn) {
    PairIndex index;
    std::unordered_map<uint64_t, uint32_t> truth;
    std::mt19937_64 rng(42);
    for (int step = 0; step < 200000; ++step) {
        // A small key space forces long probe chains and many collisions.
        const uint64_t key = (rng() % 3000) + 1;
        switch (rng() % 3) {
            case 0:
            case 1: {
                const uint32_t v = static_cast<uint32_t>(rng());
                index.Insert(key, v);
                truth[key] = v;
                break;
            }
            default:
                index.Erase(key);
                truth.erase(key);
                break;
        }
        if (step % 1000 == 0) {
            ASSERT_EQ(index.Size(), truth.size());
            for (uint64_t k = 1; k <= 3000; ++k) {
                auto it = truth.find(k);
                ASSERT_EQ(index.Find(k), it == truth.end() ? PairIndex::kNone : it->second) << k;
            }
        }
    }
}

}  // namespace
}  // namespace Rz::Test
