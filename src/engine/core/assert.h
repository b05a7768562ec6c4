// EG_ASSERT: a programmer's error, caught where it happens.
//
// For what code and content promise each other, not for bad data: a
// reference the scene content must set, an index inside its pool. Bad data
// (a file, a stored value) gets a log line and a fallback instead.
//
// On in debug builds and in the build `make` and the tests use (EG_ASSERTS):
// a failed check writes "Assertion failed: <condition> (file:line)" to
// stderr and aborts. Off, it costs nothing and the condition is not run.
#pragma once

namespace eg::detail {
[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);
}  // namespace eg::detail

#if defined(EG_ASSERTS)
#define EG_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::eg::detail::assertionFailed(#condition, __FILE__, __LINE__))
#else
#define EG_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
