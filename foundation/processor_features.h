#pragma once
// Which instruction sets the processor running the program offers. Loops
// compiled for AVX2 alone are chosen at run time by these answers, so the
// program still runs on processors without it.

namespace tv {

#if defined(__x86_64__)
// Whether the processor has AVX2 (asked once).
inline bool ProcessorHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace tv
