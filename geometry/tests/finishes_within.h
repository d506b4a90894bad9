#pragma once
// Runs a call that would hang without a guard, with a time bound: past the
// bound the test binary stops with a message instead of hanging the suite.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <utility>

namespace tv::test {

template <class Fonction>
auto FinishesWithin(std::chrono::seconds limit, const char* quoi, Fonction&& fonction) {
    std::packaged_task<decltype(fonction())()> task(std::forward<Fonction>(fonction));
    auto result = task.get_future();
    std::thread(std::move(task)).detach();
    if (result.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not finish within %lld s\n", quoi,
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    return result.get();
}

}  // namespace tv::test
