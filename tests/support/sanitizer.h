// Whether this build runs under AddressSanitizer, whose shadow memory takes
// terabytes of address space: tests that lower the address-space limit
// cannot run beside it. GCC says so with a macro, clang through a feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KALMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALMORA_ADDRESS_SANITIZER 1
#endif
#endif
