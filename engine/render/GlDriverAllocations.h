// Marks the GL driver's own allocations as not ours for the leak checker of sanitizer
// builds. Mesa keeps some allocations for the life of the process (driver tables, LLVM's
// compiled shader variants, made at the first draw with a new state) and never frees them;
// the checker cannot suppress them by name, as their frames are in libraries it cannot
// symbolise. Every call into the driver (context creation, every backend entry point) holds
// one of these; outside sanitizer builds it is empty. Private to the GL backend and the
// platform's context code.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define PP_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PP_LEAK_CHECKER 1
#endif
#endif
#ifdef PP_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::gl {

class DriverAllocations {
public:
#ifdef PP_LEAK_CHECKER
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    DriverAllocations() = default;
    ~DriverAllocations() = default;
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

} // namespace engine::gl
