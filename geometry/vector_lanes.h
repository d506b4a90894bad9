#pragma once
// Lanes<N>: N doubles (2 or 4) worked on together, so that a rule written
// once over a number type (double, or Lanes<N>) answers for one value or for
// N. Every operation is the IEEE operation of its scalar counterpart lane by
// lane, none fused into a multiply-add, and comparisons are false where an
// operand is not a number, as C++'s are: the lanes give, bit for bit, what N
// scalar runs of the same rule give.
//
// The lanes are the compiler's vector type of N doubles: four lanes are one
// 256-bit register in a function built for AVX2 (gnu::target("avx2")), two
// are one SSE2 register, which every x86-64 processor has. The mitred margin
// runs its rules in four lanes from functions built for AVX2, where
// tv::ProcessorHasAvx2() holds, and in two lanes elsewhere, each taking
// everything it calls inline (gnu::flatten); built for any processor, four
// lanes give the same answers, only slower (the tests ask both there). Lanes
// are taken by const reference and returned in a structure, so that the
// calling convention is the same in code built with AVX2 and without it. The
// scalar overloads beside them let the rules name one operation for every
// type.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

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

// ---- N values ----

// The compiler's vector types of N doubles and of N 64-bit integers.
template <int N>
struct VectorTypes;
template <>
struct VectorTypes<2> {
    using Doubles = double __attribute__((vector_size(16)));
    using Integers = std::int64_t __attribute__((vector_size(16)));
};
template <>
struct VectorTypes<4> {
    using Doubles = double __attribute__((vector_size(32)));
    using Integers = std::int64_t __attribute__((vector_size(32)));
};

// N comparisons: each lane all ones where true, zero where false.
template <int N>
struct LaneMask {
    typename VectorTypes<N>::Integers v;

    friend LaneMask operator&(const LaneMask& a, const LaneMask& b) { return {a.v & b.v}; }
    friend LaneMask operator|(const LaneMask& a, const LaneMask& b) { return {a.v | b.v}; }
    friend LaneMask operator!(const LaneMask& a) { return {~a.v}; }
};

// Bit t set where lane t of m is: the sign bits of each pair of lanes, as
// SSE2 (which every x86-64 processor has) gathers them.
inline std::uint32_t Bits(const LaneMask<2>& m) {
#if defined(__x86_64__)
    return static_cast<std::uint32_t>(_mm_movemask_pd(reinterpret_cast<VectorTypes<2>::Doubles>(m.v)));
#else
    return static_cast<std::uint32_t>((m.v[0] < 0) | ((m.v[1] < 0) << 1));
#endif
}
inline std::uint32_t Bits(const LaneMask<4>& m) {
    const LaneMask<2> low{__builtin_shufflevector(m.v, m.v, 0, 1)},
        high{__builtin_shufflevector(m.v, m.v, 2, 3)};
    return Bits(low) | (Bits(high) << 2);
}

template <int N>
struct Lanes {
    using Vector = typename VectorTypes<N>::Doubles;
    using Integers = typename VectorTypes<N>::Integers;
    Vector v;

    Lanes() = default;
    explicit Lanes(const Vector& p_v) : v(p_v) {}
    // The same value in every lane.
    Lanes(double x) {
        for (int t = 0; t < N; ++t) v[t] = x;
    }

    friend Lanes operator+(const Lanes& a, const Lanes& b) { return Lanes(a.v + b.v); }
    friend Lanes operator-(const Lanes& a, const Lanes& b) { return Lanes(a.v - b.v); }
    friend Lanes operator*(const Lanes& a, const Lanes& b) { return Lanes(a.v * b.v); }
    friend Lanes operator/(const Lanes& a, const Lanes& b) { return Lanes(a.v / b.v); }
    // -a flips the sign bit, as the scalar negation does.
    friend Lanes operator-(const Lanes& a) { return Lanes(-a.v); }

    friend LaneMask<N> operator<(const Lanes& a, const Lanes& b) { return {a.v < b.v}; }
    friend LaneMask<N> operator>(const Lanes& a, const Lanes& b) { return {a.v > b.v}; }
    friend LaneMask<N> operator<=(const Lanes& a, const Lanes& b) { return {a.v <= b.v}; }
    friend LaneMask<N> operator>=(const Lanes& a, const Lanes& b) { return {a.v >= b.v}; }
    friend LaneMask<N> operator==(const Lanes& a, const Lanes& b) { return {a.v == b.v}; }

    // a where m is set, else b.
    friend Lanes Select(const LaneMask<N>& m, const Lanes& a, const Lanes& b) {
        return Lanes(m.v ? a.v : b.v);
    }
    // std::min(a, b): b where b < a. std::max(a, b): b where a < b.
    friend Lanes Min(const Lanes& a, const Lanes& b) { return Select(b < a, b, a); }
    friend Lanes Max(const Lanes& a, const Lanes& b) { return Select(a < b, b, a); }
    // The sign bit cleared, as std::fabs does.
    friend Lanes Abs(const Lanes& a) {
        Integers allButSign;
        for (int t = 0; t < N; ++t) allButSign[t] = 0x7fffffffffffffff;
        return Lanes(reinterpret_cast<Vector>(reinterpret_cast<Integers>(a.v) & allButSign));
    }
    friend Lanes Sqrt(const Lanes& a) {
        Lanes r;
        for (int t = 0; t < N; ++t) r.v[t] = std::sqrt(a.v[t]);
        return r;
    }
    // x - x is 0 exactly for a finite x.
    friend LaneMask<N> IsFinite(const Lanes& a) { return a - a == Lanes(0.0); }
};

template <int N>
struct LaneTraits<Lanes<N>> {
    static constexpr std::int32_t kWidth = N;
    using Mask = LaneMask<N>;
    // p[0] to p[N - 1].
    static Lanes<N> Load(const double* p) {
        Lanes<N> x;
        std::memcpy(&x.v, p, sizeof x.v);
        return x;
    }
};

using TwoLanes = Lanes<2>;
using FourLanes = Lanes<4>;

}  // namespace tv::lanes
