#pragma once
// Storage for many objects of one type, in blocks: objects made one after another sit side by
// side, and a freed slot is the next one handed out. The physics step reads every moving body
// each step; with the bodies together it walks a few blocks instead of the whole heap.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Rz {

template <class T, size_t kPerBlock = 128>
class SlotPool {
  public:
    // Gives the slot back to its pool. The pool must outlive every object made from it.
    struct Delete {
        SlotPool* pool = nullptr;
        void operator()(T* object) const { pool->Destroy(object); }
    };
    using Ptr = std::unique_ptr<T, Delete>;

    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    template <class... Args>
    Ptr Make(Args&&... args) {
        void* slot = Take();
        try {
            return Ptr(::new (slot) T(std::forward<Args>(args)...), Delete{this});
        } catch (...) {
            free_.push_back(slot);
            --live_;
            throw;
        }
    }

    // Objects alive, and slots held (alive or free).
    size_t Live() const { return live_; }
    size_t Capacity() const { return blocks_.size() * kPerBlock; }

  private:
    // Whole cache lines per slot: no two objects share one.
    struct alignas(alignof(T) > 64 ? alignof(T) : 64) Slot {
        unsigned char bytes[sizeof(T)];
    };

    void* Take() {
        ++live_;
        if (!free_.empty()) {
            void* slot = free_.back();
            free_.pop_back();
            return slot;
        }
        if (blocks_.empty() || used_ == kPerBlock) {
            blocks_.push_back(std::unique_ptr<Slot[]>(new Slot[kPerBlock]));
            used_ = 0;
        }
        return &blocks_.back()[used_++];
    }

    void Destroy(T* object) {
        object->~T();
        free_.push_back(object);
        --live_;
    }

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    size_t used_ = 0;  // slots handed out of the newest block
    std::vector<void*> free_;
    size_t live_ = 0;
};

}  // namespace Rz
