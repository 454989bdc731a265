/*
 * Numbers objects from 1 and clears the shared life record on destruction, emptying Refs.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace Rz {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<ObjectLife>()), id_(g_nextId++) {
    life_->object = this;
}

Object::~Object() {
    life_->object = nullptr;
}

}  // namespace Rz
