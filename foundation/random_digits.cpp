#include "foundation/random_digits.h"

#include <random>

std::string chiffres_aleatoires(int n) {
    if (n <= 0) return {};
    // One generator per thread, seeded once from the system's entropy.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text(static_cast<std::size_t>(n), '0');
    for (char& c : text) c = static_cast<char>('0' + digit(generator));
    return text;
}
