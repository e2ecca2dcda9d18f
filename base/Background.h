#pragma once
// Start-up work off the user-interface thread, in one way for the whole
// program: a task runs on a thread of its own and its result arrives through
// a std::future. When the system has no thread to spare, the task runs in
// the first get() or wait() instead, on the waiting thread, and a task that
// nobody waits for is simply not done (whatever it would have settled is
// settled at a later start or on first need). Standard C++ only, so the core
// uses it as the window does.

#include <chrono>
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace jibeloom {

template <class Task>
std::future<std::invoke_result_t<std::decay_t<Task>>> RunInBackground(Task&& task) {
    try {
        // A copy, so that the task is still whole for the fallback if the thread cannot start.
        return std::async(std::launch::async, std::decay_t<Task>(task));
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::forward<Task>(task));
    }
}

// Waits for a task that is running; one that was deferred, and so never
// started, is left undone rather than run here.
template <class T>
void WaitIfStarted(const std::future<T>& result) {
    if (result.valid() &&
        result.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
        result.wait();
    }
}

}  // namespace jibeloom
