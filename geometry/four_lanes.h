#pragma once
// FourLanes: four doubles worked on together, so that a rule written once
// over a number type (double, or FourLanes) answers for one value or for
// four. Every operation is the IEEE operation of its scalar counterpart lane
// by lane, none fused into a multiply-add, and comparisons are false where an
// operand is not a number, as C++'s are: the four lanes give, bit for bit,
// what four scalar runs of the same rule give.
//
// The lanes are the compiler's vector type of four doubles: inlined into a
// function built for AVX2 (gnu::target("avx2"), gnu::flatten), each
// operation is one instruction on a 256-bit register; elsewhere the compiler
// splits it. The rules over FourLanes are only run from such functions, where
// tv::ProcessorHasAvx2() holds. FourLanes is taken by const reference and
// returned in a structure, so that the calling convention is the same in
// code built with AVX2 and without it. The scalar overloads beside it let
// the rules name one operation for both types.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tv::lanes {

// ---- One value: the scalar counterparts ----

inline double Min(double a, double b) {
    return std::min(a, b);
}
inline double Max(double a, double b) {
    return std::max(a, b);
}
inline double Abs(double a) {
    return std::fabs(a);
}
inline double Sqrt(double a) {
    return std::sqrt(a);
}
inline double Select(bool m, double a, double b) {
    return m ? a : b;
}
inline bool IsFinite(double a) {
    return std::isfinite(a);
}
inline std::uint32_t Bits(bool m) {
    return m ? 1u : 0u;
}

// What a rule over Real needs of it: how many values it holds, the type of
// its comparisons, and how it is read from consecutive doubles.
template <class Real>
struct LaneTraits;

template <>
struct LaneTraits<double> {
    static constexpr std::int32_t kWidth = 1;
    using Mask = bool;
    static double Load(const double* p) { return *p; }
};

// ---- Four values ----

using Vector4 = double __attribute__((vector_size(32)));
using Integers4 = std::int64_t __attribute__((vector_size(32)));

// Four comparisons: each lane all ones where true, zero where false.
struct FourMask {
    Integers4 v;
};

struct FourLanes {
    Vector4 v;

    FourLanes() = default;
    explicit FourLanes(const Vector4& p_v) : v(p_v) {}
    // The same value in every lane.
    FourLanes(double x) : v(Vector4{x, x, x, x}) {}
};

inline FourLanes operator+(const FourLanes& a, const FourLanes& b) {
    return FourLanes(a.v + b.v);
}
inline FourLanes operator-(const FourLanes& a, const FourLanes& b) {
    return FourLanes(a.v - b.v);
}
inline FourLanes operator*(const FourLanes& a, const FourLanes& b) {
    return FourLanes(a.v * b.v);
}
inline FourLanes operator/(const FourLanes& a, const FourLanes& b) {
    return FourLanes(a.v / b.v);
}
// -a flips the sign bit, as the scalar negation does.
inline FourLanes operator-(const FourLanes& a) {
    return FourLanes(-a.v);
}

inline FourMask operator<(const FourLanes& a, const FourLanes& b) {
    return {a.v < b.v};
}
inline FourMask operator>(const FourLanes& a, const FourLanes& b) {
    return {a.v > b.v};
}
inline FourMask operator<=(const FourLanes& a, const FourLanes& b) {
    return {a.v <= b.v};
}
inline FourMask operator>=(const FourLanes& a, const FourLanes& b) {
    return {a.v >= b.v};
}
inline FourMask operator==(const FourLanes& a, const FourLanes& b) {
    return {a.v == b.v};
}

inline FourMask operator&(const FourMask& a, const FourMask& b) {
    return {a.v & b.v};
}
inline FourMask operator|(const FourMask& a, const FourMask& b) {
    return {a.v | b.v};
}
inline FourMask operator!(const FourMask& a) {
    return {~a.v};
}

// a where m is set, else b.
inline FourLanes Select(const FourMask& m, const FourLanes& a, const FourLanes& b) {
    return FourLanes(m.v ? a.v : b.v);
}
// std::min(a, b): b where b < a. std::max(a, b): b where a < b.
inline FourLanes Min(const FourLanes& a, const FourLanes& b) {
    return Select(b < a, b, a);
}
inline FourLanes Max(const FourLanes& a, const FourLanes& b) {
    return Select(a < b, b, a);
}
// The sign bit cleared, as std::fabs does.
inline FourLanes Abs(const FourLanes& a) {
    constexpr std::int64_t kAllButSign = 0x7fffffffffffffff;
    return FourLanes(reinterpret_cast<Vector4>(
        reinterpret_cast<Integers4>(a.v) & Integers4{kAllButSign, kAllButSign, kAllButSign, kAllButSign}));
}
inline FourLanes Sqrt(const FourLanes& a) {
    return FourLanes(Vector4{std::sqrt(a.v[0]), std::sqrt(a.v[1]), std::sqrt(a.v[2]), std::sqrt(a.v[3])});
}
// x - x is 0 exactly for a finite x.
inline FourMask IsFinite(const FourLanes& a) {
    return a - a == FourLanes(0.0);
}

// Bit t set where lane t of m is.
inline std::uint32_t Bits(const FourMask& m) {
    return static_cast<std::uint32_t>((m.v[0] < 0) | ((m.v[1] < 0) << 1) | ((m.v[2] < 0) << 2) |
                                      ((m.v[3] < 0) << 3));
}

template <>
struct LaneTraits<FourLanes> {
    static constexpr std::int32_t kWidth = 4;
    using Mask = FourMask;
    // p[0] to p[3].
    static FourLanes Load(const double* p) {
        FourLanes x;
        std::memcpy(&x.v, p, sizeof x.v);
        return x;
    }
};

}  // namespace tv::lanes
