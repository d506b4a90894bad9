#pragma once
// Random decimal digit strings (temporary names, identifiers).

#include <string>

// n digits, each drawn uniformly from 0..9; empty for n <= 0.
std::string chiffres_aleatoires(int n);
