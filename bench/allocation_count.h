#pragma once
// Heap allocations made so far by the calling thread of the benchmark
// program (the program's operator new counts them), to show that a loop
// allocates nothing.

#include <cstddef>

std::size_t BenchAllocationCount();
