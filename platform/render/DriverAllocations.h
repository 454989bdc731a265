#pragma once
// The display connection and the OpenGL driver keep allocations of their own (shader variants,
// bookkeeping blocks) until the process ends; they are not ours to free. While one of these
// lives, the leak checker of a sanitized build does not count new allocations; in other builds
// it does nothing.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Rz {

class DriverAllocationsIgnored {
  public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationsIgnored() {
        __lsan_disable();
    }
    ~DriverAllocationsIgnored() {
        __lsan_enable();
    }
#else
    // User-provided, so that a guard that does nothing here is not an unused variable.
    DriverAllocationsIgnored() {}
    ~DriverAllocationsIgnored() {}
#endif
    DriverAllocationsIgnored(const DriverAllocationsIgnored&) = delete;
    DriverAllocationsIgnored& operator=(const DriverAllocationsIgnored&) = delete;
};

}  // namespace Rz
