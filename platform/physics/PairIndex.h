/*
 * Keeps keys and values in two parallel arrays and resolves clashes by stepping to the next slot,
 * wrapping at the end. A zero key marks a free slot, which is why callers may not use it; the
 * contact pass packs two ids that start at 1. Insert() keeps at least half the slots free, so
 * every search meets a free slot and ends.
 */
#pragma once
// Open-addressing map from a nonzero 64-bit key to a slot number: the contact pass looks up
// every touching pair each step, and this keeps that lookup to a probe or two.

#include <cstdint>
#include <vector>

namespace Rz {

class PairIndex {
  public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    uint32_t Find(uint64_t key) const {
        if (keys_.empty()) return kNone;
        for (size_t i = Slot(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return values_[i];
            if (keys_[i] == 0) return kNone;
        }
    }
    void Insert(uint64_t key, uint32_t value) {
        // With 1024 slots, the 513th key makes 1026 > 1024 and doubles the table.
        if ((count_ + 1) * 2 > keys_.size()) Grow();
        size_t i = Slot(key);
        while (keys_[i] != 0 && keys_[i] != key)
            i = (i + 1) & mask_;
        if (keys_[i] == 0) ++count_;
        keys_[i] = key;
        values_[i] = value;
    }
    void Set(uint64_t key, uint32_t value) { Insert(key, value); }
    void Erase(uint64_t key) {
        if (keys_.empty()) return;
        size_t i = Slot(key);
        while (keys_[i] != key) {
            if (keys_[i] == 0) return;
            i = (i + 1) & mask_;
        }
        // Backward-shift deletion keeps every probe chain unbroken.
        size_t j = i;
        for (;;) {
            j = (j + 1) & mask_;
            if (keys_[j] == 0) break;
            const size_t ideal = Slot(keys_[j]);
            // An entry may fill the hole at i unless its ideal slot lies after i, up to j. With i
            // = 5 and j = 7, ideal 5 moves back, but ideal 6 stays, since a search from 6 would
            // miss slot 5. The second case handles j having wrapped round.
            const bool movable = (j > i) ? (ideal <= i || ideal > j) : (ideal <= i && ideal > j);
            if (movable) {
                keys_[i] = keys_[j];
                values_[i] = values_[j];
                i = j;
            }
        }
        keys_[i] = 0;
        --count_;
    }
    size_t Size() const { return count_; }

  private:
    size_t Slot(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    }
    void Grow() {
        std::vector<uint64_t> oldKeys = std::move(keys_);
        std::vector<uint32_t> oldValues = std::move(values_);
        // The capacity must stay a power of two for mask_ to work as a wrap-around.
        const size_t cap = oldKeys.empty() ? 1024 : oldKeys.size() * 2;
        keys_.assign(cap, 0);
        values_.assign(cap, 0);
        mask_ = cap - 1;
        // Insert() counts each key again as it finds its new slot.
        count_ = 0;
        for (size_t i = 0; i < oldKeys.size(); ++i)
            if (oldKeys[i]) Insert(oldKeys[i], oldValues[i]);
    }

    std::vector<uint64_t> keys_;
    std::vector<uint32_t> values_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace Rz
