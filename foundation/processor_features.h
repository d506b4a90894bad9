#pragma once
// Which instruction sets the processor running the program offers. Loops
// compiled for AVX2 alone are chosen at run time by these answers, so the
// program still runs on processors without it.

#include <atomic>

namespace tv {

#if defined(__x86_64__)
namespace detail {
inline std::atomic<bool> avx2TurnedOff{false};
}  // namespace detail

// Whether the processor has AVX2 (asked once) and it is not turned off.
inline bool ProcessorHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has && !detail::avx2TurnedOff.load(std::memory_order_relaxed);
}

// Turns AVX2 off for the whole program while it lives, so the loops that
// serve processors without it run here too (tests compare both kinds).
// Loops that asked before it was made keep their answer.
class Avx2TurnedOff {
public:
    Avx2TurnedOff() : was_(detail::avx2TurnedOff.exchange(true)) {}
    ~Avx2TurnedOff() { detail::avx2TurnedOff.store(was_); }
    Avx2TurnedOff(const Avx2TurnedOff&) = delete;
    Avx2TurnedOff& operator=(const Avx2TurnedOff&) = delete;

private:
    bool was_;
};
#endif

}  // namespace tv
