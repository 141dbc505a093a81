#pragma once
// The names of the task library for headers that only mention tasks (functions returning
// them, templates starting them). Code that makes, awaits or defines tasks includes Task.h;
// keeping the coroutine machinery out of the headers every file includes means a change to it
// rebuilds only what uses it.
#include <type_traits>

namespace engine {

template <typename T = void>
class Task;
template <typename T = void>
class TaskCompletionSource;

// Runs a coroutine callable, keeping the callable alive in the task's own frame (Task.h).
template <typename F>
auto RunHeld(F callable) -> std::invoke_result_t<F&>;

}  // namespace engine
