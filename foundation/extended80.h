#pragma once
// The 80-bit extended real of the binary formats: a 64-bit significand with
// an explicit integer bit, then 15 exponent bits (bias 16383) and the sign in
// the top bit, stored little-endian in 10 bytes. Converted by bit
// manipulation so the result never depends on what `long double` is here.

#include <array>
#include <cstdint>

namespace tv {

struct Extended80 {
    std::uint64_t significand = 0;   // bit 63 is the explicit integer bit
    std::uint16_t signExponent = 0;  // bit 15 sign, bits 0..14 biased exponent

    // Exact: every double (and so every single) is an extended value.
    static Extended80 FromDouble(double x);
    static Extended80 FromSingle(float x) { return FromDouble(static_cast<double>(x)); }

    // Rounded once, to nearest with ties to even, straight to the target
    // width (no double rounding through double on the way to single).
    // Overflow gives an infinity, underflow a subnormal or zero; denormal and
    // unnormal encodings are read by their value; NaN stays NaN.
    float ToSingle() const;
    double ToDouble() const;

    std::array<std::uint8_t, 10> ToBytes() const;
    static Extended80 FromBytes(const std::array<std::uint8_t, 10>& bytes);

    friend bool operator==(const Extended80&, const Extended80&) = default;
};

}  // namespace tv
