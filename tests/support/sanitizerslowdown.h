// How much longer than a plain build a ThreadSanitizer build may take to answer. A test that
// hands the library an answer window it shortened for speed widens it by this: the checker runs
// every thread several times slower and now and then holds the whole process, devices and all,
// while it clears its memory, so an answer comes late, not wrong.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define ULP_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ULP_TEST_TSAN 1
#endif
#endif

#if defined(ULP_TEST_TSAN)
inline constexpr int kSanitizerSlowdown = 5;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

// A shortened answer window, as long as this build needs it.
constexpr int answerWindowMs(int plainMs)
{
    return plainMs * kSanitizerSlowdown;
}
