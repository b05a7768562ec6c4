// The coroutine support routines are built on, as eg::coro. The standard
// header, or the experimental one where the library predates it (the
// browser toolchain's libc++ 13).
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace eg::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace eg::coro
#else
#include <experimental/coroutine>
namespace eg::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace eg::coro
#endif
