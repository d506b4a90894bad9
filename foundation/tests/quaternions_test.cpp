#include "foundation/quaternions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

std::vector<t_vect4> RandomUnitQuaternions(int count, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> n(0.0, 1.0);
    std::vector<t_vect4> result;
    while (static_cast<int>(result.size()) < count) {
        const double w = n(gen), x = n(gen), y = n(gen), z = n(gen);
        const double len = std::sqrt(w * w + x * x + y * y + z * z);
        if (len < 1e-3) continue;
        result.push_back({static_cast<float>(w / len), static_cast<float>(x / len),
                          static_cast<float>(y / len), static_cast<float>(z / len)});
    }
    return result;
}

// Largest component difference between a and +-b.
double DistanceUpToSign(const t_vect4& a, const t_vect4& b) {
    double plus = 0, minus = 0;
    for (int i = 0; i < 4; ++i) {
        plus = std::fmax(plus, std::fabs(static_cast<double>(a[i]) - b[i]));
        minus = std::fmax(minus, std::fabs(static_cast<double>(a[i]) + b[i]));
    }
    return std::fmin(plus, minus);
}

t_vect4 Conjugate(const t_vect4& q) {
    return {q[0], -q[1], -q[2], -q[3]};
}

t_mat33 RotationOf(const t_vect4& q) {
    t_mat44 m;
    mat44_quaternion_vers_matrice(q, m);
    t_mat33 r;
    mat44_vers_mat33(m, r);
    return r;
}

constexpr double kExact = 1e-5;

// Methods 3, 5 and 6 recover the quaternion for every rotation; method 4
// follows the transposed convention (as method 1) and gives its conjugate.
TEST(MatrixToQuaternion, ExactMethodsRoundTrip) {
    const auto qs = RandomUnitQuaternions(1000, 42);
    for (const int method : {3, 4, 5, 6}) {
        double worst = 0;
        for (const auto& q : qs) {
            t_vect4 back;
            mat44_mat33_vers_quaternion(RotationOf(q), method, back);
            worst = std::fmax(worst, DistanceUpToSign(method == 4 ? Conjugate(q) : q, back));
        }
        EXPECT_LT(worst, kExact) << "method " << method;
    }
}

// Methods 1 and 2 divide by w and method 0 takes square roots of small
// magnitudes: exact away from their weak spots, within 1e-4 for method 0.
TEST(MatrixToQuaternion, TraceMethodsAwayFromSmallW) {
    double worst0 = 0, worst1 = 0, worst2 = 0;
    for (const auto& q : RandomUnitQuaternions(1000, 7)) {
        t_vect4 back;
        const t_mat33 r = RotationOf(q);
        mat44_mat33_vers_quaternion(r, 0, back);
        worst0 = std::fmax(worst0, DistanceUpToSign(q, back));
        if (std::fabs(q[0]) < 0.1f) continue;
        mat44_mat33_vers_quaternion(r, 1, back);
        worst1 = std::fmax(worst1, DistanceUpToSign(Conjugate(q), back));
        mat44_mat33_vers_quaternion(r, 2, back);
        worst2 = std::fmax(worst2, DistanceUpToSign(q, back));
    }
    EXPECT_LT(worst0, 1e-4);
    EXPECT_LT(worst1, kExact);
    EXPECT_LT(worst2, kExact);
}

// Identity and half turns (w = 0) reach the fallback branches of every
// method. Methods 0 to 2 decide w = 0 from 1 + trace, which single-precision
// rounding leaves a little off zero for a half turn about a slanted axis:
// only the robust methods are held to those.
TEST(MatrixToQuaternion, IdentityAndHalfTurns) {
    const float h = std::sqrt(0.5f);
    struct Case {
        t_vect4 q;
        int firstMethod;
    };
    const Case cases[] = {{{1, 0, 0, 0}, 0}, {{0, 1, 0, 0}, 0}, {{0, 0, 1, 0}, 0},
                          {{0, 0, 0, 1}, 0}, {{0, h, h, 0}, 3}, {{0, 0, h, h}, 3}};
    for (const auto& c : cases)
        for (int method = c.firstMethod; method <= 6; ++method) {
            t_vect4 back;
            mat44_mat33_vers_quaternion(RotationOf(c.q), method, back);
            // For a half turn the conjugate is the opposite quaternion.
            EXPECT_LT(DistanceUpToSign(c.q, back), kExact)
                << "method " << method << " q " << c.q[0] << " " << c.q[1] << " " << c.q[2] << " " << c.q[3];
        }
    t_vect4 back;
    for (const int method : {0, 1, 2, 3, 5, 6}) {
        mat44_mat33_vers_quaternion(RotationOf({1, 0, 0, 0}), method, back);
        EXPECT_EQ(back, (t_vect4{1, 0, 0, 0})) << method;
    }
    for (const int method : {-1, 7}) {
        mat44_mat33_vers_quaternion(RotationOf({1, 0, 0, 0}), method, back);
        EXPECT_EQ(back, vect4_nul);
    }
}

TEST(QuaternionToMatrix, QuarterTurnAboutZ) {
    const float h = std::sqrt(0.5f);
    t_mat44 m;
    mat44_quaternion_vers_matrice({h, 0, 0, h}, m);
    t_vect3 p;
    mat44_transformer_point(m, {1, 0, 0}, p);
    EXPECT_NEAR(p[0], 0, 1e-6);
    EXPECT_NEAR(p[1], 1, 1e-6);
    EXPECT_NEAR(p[2], 0, 1e-6);
    EXPECT_EQ(m[3], (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(m[0][3], 0.0f);

    t_vect4 q;
    mat44_axes_vers_quaternion({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, q, 5);
    EXPECT_LT(DistanceUpToSign(q, {h, 0, 0, h}), kExact);
    mat44_quaternion_depuis_vecteur({0.6f, 0, 0}, q);
    EXPECT_NEAR(q[0], 0.8f, 1e-6);
    EXPECT_EQ(q[1], 0.6f);
}

TEST(LargestEigenvector, ChoosesByRealPart) {
    t_vect5 r;
    t_mat44 d = mat44_nulle;
    d[0][0] = 1, d[1][1] = 5, d[2][2] = 3, d[3][3] = 2;
    mat44_vecteur_propre_max(d, false, r);
    EXPECT_FLOAT_EQ(r[0], 5);
    EXPECT_FLOAT_EQ(std::fabs(r[2]), 1);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[3], 0);
    EXPECT_EQ(r[4], 0);

    // By absolute value the most negative eigenvalue can win.
    d[1][1] = -7;
    mat44_vecteur_propre_max(d, true, r);
    EXPECT_FLOAT_EQ(r[0], -7);
    EXPECT_FLOAT_EQ(std::fabs(r[2]), 1);
    mat44_vecteur_propre_max(d, false, r);
    EXPECT_FLOAT_EQ(r[0], 3);
    EXPECT_FLOAT_EQ(std::fabs(r[3]), 1);
}

TEST(LargestEigenvector, DegenerateInputsGiveFiveZeros) {
    t_vect5 r{9, 9, 9, 9, 9};
    mat44_vecteur_propre_max(mat44_nulle, false, r);
    EXPECT_EQ(r, (t_vect5{0, 0, 0, 0, 0}));
    t_mat44 tiny = mat44_nulle;
    tiny[1][2] = 1e-9f;
    r = {9, 9, 9, 9, 9};
    mat44_vecteur_propre_max(tiny, true, r);
    EXPECT_EQ(r, (t_vect5{0, 0, 0, 0, 0}));
    // The solver gives up on an infinite entry.
    t_mat44 bad = mat44_identite;
    bad[0][1] = std::numeric_limits<float>::infinity();
    r = {9, 9, 9, 9, 9};
    mat44_vecteur_propre_max(bad, false, r);
    EXPECT_EQ(r, (t_vect5{0, 0, 0, 0, 0}));
}

}  // namespace
