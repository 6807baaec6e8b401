#pragma once
// QOR_ASAN and QOR_TSAN are defined when the build runs under AddressSanitizer or
// ThreadSanitizer (GCC and clang spell the test differently).

#if defined(__SANITIZE_ADDRESS__)
#define QOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_ASAN 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define QOR_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QOR_TSAN 1
#endif
#endif
