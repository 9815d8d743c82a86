#pragma once

// OVERLAP_ASAN is 1 when AddressSanitizer owns malloc and the address space: heap statistics
// come from it, and a limit on the address space cannot work.
#if defined(__SANITIZE_ADDRESS__)
#define OVERLAP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVERLAP_ASAN 1
#endif
#endif
#ifndef OVERLAP_ASAN
#define OVERLAP_ASAN 0
#endif
