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
auto FinishesWithin(std::chrono::seconds limite, const char* quoi, Fonction&& fonction) {
    std::packaged_task<decltype(fonction())()> tache(std::forward<Fonction>(fonction));
    auto resultat = tache.get_future();
    std::thread(std::move(tache)).detach();
    if (resultat.wait_for(limite) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not finish within %lld s\n", quoi,
                     static_cast<long long>(limite.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    return resultat.get();
}

}  // namespace tv::test
