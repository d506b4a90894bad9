/*
 * Tests tv::SolveByElimination. Random systems up to 120 unknowns are compared with
 * t_matrice::InverserMatriceOld applied to b and checked by residual. Small cases fix the error
 * codes seen here: 0 on success, 1 for an empty matrix, 2 for singular or non-square input, which
 * also gives an all-zero x of length n. A right-hand side longer than the matrix throws
 * EIndexMatriceInvalid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/linear_solve.h"
#include "foundation/matrice.h"

namespace {

// Builds the matrix one row at a time with AjoutLigne, in the given order.
t_matrice FromRows(const std::vector<std::vector<float>>& rows) {
    t_matrice m;
    for (const auto& r : rows) m.AjoutLigne(r);
    return m;
}

TEST(SolveByElimination, AgreesWithTheInverseOnRandomSystems) {
    // A fixed seed keeps the random systems the same on every run.
    std::mt19937 gen(77u);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (const int n : {1, 2, 5, 20, 52, 120}) {
        // Diagonally dominant, with zero diagonal entries in the first rows so
        // that the row exchanges are exercised too.
        t_matrice a;
        a.remplir(n, n, 0.0f);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) a.SET_valeur(i, j, u(gen) + (i == j ? static_cast<float>(n) : 0.0f));
        // Zeroing a(0, 0) forces a row exchange at the first step, and a(1, 0) = n offers a good
        // pivot in its place.
        if (n >= 2) {
            a.SET_valeur(0, 0, 0.0f);
            a.SET_valeur(1, 0, static_cast<float>(n));
        }
        std::vector<float> b(static_cast<std::size_t>(n));
        for (float& v : b) v = u(gen);

        std::int32_t errorInverse = -1, errorSolve = -1;
        const std::vector<float> expected = a.InverserMatriceOld(errorInverse)->Mul_Vecteur(b);
        const std::vector<float> x = tv::SolveByElimination(a, b, errorSolve);
        ASSERT_EQ(errorInverse, 0) << n;
        ASSERT_EQ(errorSolve, 0) << n;
        ASSERT_EQ(x.size(), expected.size());
        for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], expected[i], 1e-5) << n << " " << i;
        // And it is a solution: residual from the stored values.
        const auto av = a.valeurs();
        for (int i = 0; i < n; ++i) {
            double s = -b[static_cast<std::size_t>(i)];
            for (int j = 0; j < n; ++j)
                s += av[static_cast<std::size_t>(i * n + j)] * x[static_cast<std::size_t>(j)];
            EXPECT_LT(std::fabs(s), 1e-6 * n) << n << " " << i;
        }
    }
}

TEST(SolveByElimination, SmallExactAndSingularSystems) {
    struct Case {
        std::vector<std::vector<float>> a;
        std::vector<float> b;
        int error;
        std::vector<float> x;
    };
    // 1e-11 on the diagonal already counts as singular. A short b is padded with zeros, so {1}
    // against diag(2, 0.5) gives (0.5, 0).
    const Case cases[] = {
        {{{4}}, {1}, 0, {0.25f}},
        {{{1e-11f}}, {1}, 2, {0}},
        {{{0, 1}, {1, 0}}, {2, 3}, 0, {3, 2}},     // row exchange
        {{{2, 0}, {0, 0.5f}}, {1}, 0, {0.5f, 0}},  // short right-hand side padded with 0
        {{{1, 2}, {2, 4}}, {1, 1}, 2, {0, 0}},
        {{{0, 0}, {0, 1}}, {1, 1}, 2, {0, 0}},
        // Singular only once the first column is eliminated.
        {{{1, 2, 3}, {2, 4, 6}, {0, 1, 1}}, {1, 2, 3}, 2, {0, 0, 0}},
        {{{1, 0, 5}, {0, 1, 7}}, {1, 1}, 2, {0, 0}},  // not square
    };
    for (const Case& c : cases) {
        const t_matrice a = FromRows(c.a);
        std::int32_t error = -1;
        EXPECT_EQ(tv::SolveByElimination(a, c.b, error), c.x) << c.a[0][0];
        EXPECT_EQ(error, c.error) << c.a[0][0];
        // The inversion only accepts square matrices, so the verdict is compared only for those.
        if (a.nbLignes() == a.nbColonnes()) {
            std::int32_t inverseError = -1;
            (void)a.InverserMatriceOld(inverseError);
            EXPECT_EQ(inverseError, c.error) << "same singularity verdict as the inversion";
        }
    }
}

TEST(SolveByElimination, EmptyMatrixAndTooLongRightHandSide) {
    std::int32_t error = -1;
    // An empty matrix gives an empty result and error 1.
    EXPECT_TRUE(tv::SolveByElimination(t_matrice(), {}, error).empty());
    EXPECT_EQ(error, 1);
    const std::vector<float> b{1, 2, 3};
    // Three right-hand values for a 2 by 2 matrix throw instead of being ignored.
    EXPECT_THROW((void)tv::SolveByElimination(FromRows({{1, 0}, {0, 1}}), b, error), EIndexMatriceInvalid);
}

}  // namespace
