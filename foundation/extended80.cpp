#include "foundation/extended80.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tv {

namespace {

constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kExponentMask = 0x7FFF;

// Rounds sign * significand * 2^exponent2 to the floating type T, whose
// significand has Precision bits and whose smallest subnormal is 2^MinQuantum.
template <typename T, int Precision, int MinQuantum>
T RoundTo(bool negative, std::uint64_t significand, int exponent2) {
    if (significand == 0) return negative ? -T(0) : T(0);
    const int lead = std::countl_zero(significand);
    significand <<= lead;
    exponent2 -= lead;  // value = significand * 2^exponent2, bit 63 set
    int quantum = exponent2 + 63 - (Precision - 1);
    if (quantum < MinQuantum) quantum = MinQuantum;
    const int shift = quantum - exponent2;  // low bits dropped
    std::uint64_t kept = 0;
    if (shift <= 0) {
        kept = significand;  // cannot happen for Precision < 64; kept for safety
        quantum = exponent2;
    } else if (shift > 64) {
        kept = 0;  // below half the smallest subnormal
    } else if (shift == 64) {
        // Half of one quantum is 2^63: a tie when exactly 2^63, above otherwise.
        kept = significand > (std::uint64_t{1} << 63) ? 1 : 0;
    } else {
        kept = significand >> shift;
        const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    }
    // kept has at most Precision + 1 bits, so both steps are exact; ldexp
    // overflows to infinity exactly when the rounded value is too large.
    const T magnitude = std::ldexp(static_cast<T>(kept), quantum);
    return negative ? -magnitude : magnitude;
}

template <typename T, int Precision, int MinQuantum>
T ExtendedTo(const Extended80& x) {
    const bool negative = (x.signExponent & 0x8000) != 0;
    const int exponent = x.signExponent & kExponentMask;
    if (exponent == kExponentMask) {
        if ((x.significand << 1) == 0) {
            return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        }
        const T nan = std::numeric_limits<T>::quiet_NaN();
        return negative ? -nan : nan;
    }
    // Exponent 0 (denormals) scales like exponent 1.
    const int unbiased = (exponent == 0 ? 1 : exponent) - kExtendedBias;
    return RoundTo<T, Precision, MinQuantum>(negative, x.significand, unbiased - 63);
}

}  // namespace

Extended80 Extended80::FromDouble(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const std::uint16_t sign = (bits >> 63) != 0 ? 0x8000 : 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    Extended80 out;
    if (exponent == 0x7FF) {
        out.signExponent = sign | kExponentMask;
        out.significand = (std::uint64_t{1} << 63) | (fraction << 11);
        if (fraction != 0) out.significand |= std::uint64_t{1} << 62;  // quiet NaN
        return out;
    }
    if (exponent == 0) {
        if (fraction == 0) {
            out.signExponent = sign;
            return out;
        }
        // Subnormal double: fraction * 2^-1074, normalised into the wider range.
        const int lead = std::countl_zero(fraction);
        out.significand = fraction << lead;
        out.signExponent = static_cast<std::uint16_t>(sign | (-1074 - lead + 63 + kExtendedBias));
        return out;
    }
    out.significand = (std::uint64_t{1} << 63) | (fraction << 11);
    out.signExponent = static_cast<std::uint16_t>(sign | (exponent - 1023 + kExtendedBias));
    return out;
}

float Extended80::ToSingle() const {
    return ExtendedTo<float, 24, -149>(*this);
}
double Extended80::ToDouble() const {
    return ExtendedTo<double, 53, -1074>(*this);
}

std::array<std::uint8_t, 10> Extended80::ToBytes() const {
    std::array<std::uint8_t, 10> bytes{};
    for (int k = 0; k < 8; ++k) bytes[k] = static_cast<std::uint8_t>(significand >> (8 * k));
    bytes[8] = static_cast<std::uint8_t>(signExponent);
    bytes[9] = static_cast<std::uint8_t>(signExponent >> 8);
    return bytes;
}

Extended80 Extended80::FromBytes(const std::array<std::uint8_t, 10>& bytes) {
    Extended80 out;
    for (int k = 0; k < 8; ++k) out.significand |= std::uint64_t{bytes[k]} << (8 * k);
    out.signExponent = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    return out;
}

}  // namespace tv
