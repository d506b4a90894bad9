#pragma once
// Heap allocations made by the benchmark program so far (the program's
// operator new counts them), to show that a loop allocates nothing.

#include <cstddef>

std::size_t NombreAllocationsBench();
