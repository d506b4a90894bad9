/*
 * Tests square-matrix inversion on t_matrice in two ways. The older elimination,
 * InverserMatriceOld, reports 1 for an empty matrix and 2 for a singular or non-square one.
 * InverserMatrice is run once in process and once through an outside shared library chosen with
 * UseOutsideInversionLibrary, with 0 meaning success. Direct calls to ExchangeInversion show that
 * the library works in double and that a failing or missing library answers 1. They also show that
 * a missing library leaves the result untouched and that a library without InvMatDbl is not
 * counted as loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "foundation/external_inversion.h"
#include "foundation/matrice.h"

namespace {

t_matrice FromRows(const std::vector<std::vector<float>>& rows) {
    t_matrice m;
    for (const auto& r : rows) m.AjoutLigne(r);
    return m;
}

// Diagonally dominant, hence well conditioned.
t_matrice RandomWellConditioned(int n, unsigned seed) {
    // A fixed seed for each size makes every run use the same matrices.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    t_matrice m;
    m.remplir(n, n, 0.0f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m.SET_valeur(i, j, u(gen) + (i == j ? static_cast<float>(n) : 0.0f));
    return m;
}

// max |A x inv - I| in double from the stored values.
double Residual(const t_matrice& a, const t_matrice& inv) {
    const int n = a.nbLignes();
    // Read as row-major n·n storage.
    const auto av = a.valeurs();
    const auto iv = inv.valeurs();
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k)
                s += av[static_cast<std::size_t>(i * n + k)] * iv[static_cast<std::size_t>(k * n + j)];
            worst = std::fmax(worst, std::fabs(s - (i == j ? 1.0 : 0.0)));
        }
    return worst;
}

void ExpectRows(const t_matrice& m, const std::vector<std::vector<float>>& rows) {
    // ASSERT stops before a row count mismatch could index out of range.
    ASSERT_EQ(m.nbLignes(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            EXPECT_EQ(m.GET_valeur(static_cast<int>(i), static_cast<int>(j)), rows[i][j]) << i << "," << j;
}

TEST(InverserMatriceOld, SmallCases) {
    struct Case {
        std::vector<std::vector<float>> a;
        int error;
        std::vector<std::vector<float>> inverse;  // checked when error is 0
    };
    // The 1e-11 entry counts as singular (error 2), and a zero column does too.
    const Case cases[] = {
        {{{4}}, 0, {{0.25f}}},
        {{{1e-11f}}, 2, {}},
        {{{0, 1}, {1, 0}}, 0, {{0, 1}, {1, 0}}},  // row exchange
        {{{1, 2}, {2, 4}}, 2, {}},
        {{{2, 0}, {0, 0.5f}}, 0, {{0.5f, 0}, {0, 2}}},
        {{{0, 0}, {0, 1}}, 2, {}},
    };
    for (const auto& c : cases) {
        std::int32_t error = -1;
        const auto inv = FromRows(c.a).InverserMatriceOld(error);
        // The first entry is streamed to tell the failing case apart.
        EXPECT_EQ(error, c.error) << c.a[0][0];
        if (c.error == 0) ExpectRows(*inv, c.inverse);
    }
}

TEST(InverserMatriceOld, EmptyAndNonSquare) {
    std::int32_t error = -1;
    auto inv = t_matrice().InverserMatriceOld(error);
    EXPECT_EQ(error, 1);
    // Even on error a matrix comes back, empty.
    EXPECT_EQ(inv->nbLignes(), 0);
    // A non-square matrix is refused, not inverted on its left block.
    inv = FromRows({{1, 0, 5}, {0, 1, 7}}).InverserMatriceOld(error);
    EXPECT_EQ(error, 2);
    EXPECT_EQ(inv->nbLignes(), 0);
    EXPECT_EQ(inv->nbColonnes(), 0);
    // A single column is refused as well.
    inv = FromRows({{1}, {2}}).InverserMatriceOld(error);
    EXPECT_EQ(error, 2);
    EXPECT_EQ(inv->nbLignes(), 0);
}

// Runs each test with the given outside library (or none) and restores the
// installed one afterwards.
class InvertMatrixTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // true loads the test library, requires it to load and installs it; false installs none,
        // which forces the in-process path.
        if (GetParam()) {
            auto library = std::make_shared<const tv::OutsideInversionLibrary>(TV_TEST_INVERSION_LIBRARY);
            ASSERT_TRUE(library->loaded());
            tv::UseOutsideInversionLibrary(std::move(library));
        } else {
            tv::UseOutsideInversionLibrary(nullptr);
        }
    }
    // Runs even if an ASSERT in SetUp fails, so no test leaves its own choice installed.
    void TearDown() override { tv::UseInstalledOutsideInversionLibrary(); }
};

TEST_P(InvertMatrixTest, RandomWellConditionedMatrices) {
    for (const int n : {1, 5, 50, 200}) {
        const t_matrice a = RandomWellConditioned(n, 1234u + static_cast<unsigned>(n));
        std::int32_t error = -1;
        const auto inv = a.InverserMatrice(error);
        EXPECT_EQ(error, 0) << n;
        ASSERT_EQ(inv->nbLignes(), n);
        ASSERT_EQ(inv->nbColonnes(), n);
        // Bounds the largest entry of A x inv - I.
        EXPECT_LT(Residual(a, *inv), 1e-4) << n;
    }
}

TEST_P(InvertMatrixTest, SingularEmptyAndNonSquare) {
    std::int32_t error = -1;
    (void)FromRows({{1, 2, 3}, {2, 4, 6}, {0, 1, 1}}).InverserMatrice(error);
    EXPECT_EQ(error, 2);
    (void)FromRows({{1, 2}, {2, 4}}).InverserMatrice(error);
    EXPECT_EQ(error, 2);

    auto inv = t_matrice().InverserMatrice(error);
    // An empty matrix gives error 0 here, where InverserMatriceOld reports 1.
    EXPECT_EQ(error, 0);
    EXPECT_EQ(inv->nbLignes(), 0);
    EXPECT_EQ(inv->nbColonnes(), 0);

    inv = FromRows({{1, 0, 5}, {0, 1, 7}}).InverserMatrice(error);
    EXPECT_EQ(error, 2);
    EXPECT_EQ(inv->nbLignes(), 0);
    EXPECT_EQ(inv->nbColonnes(), 0);
}

TEST_P(InvertMatrixTest, SmallExactCases) {
    std::int32_t error = -1;
    ExpectRows(*FromRows({{4}}).InverserMatrice(error), {{0.25f}});
    EXPECT_EQ(error, 0);
    ExpectRows(*FromRows({{0, 1}, {1, 0}}).InverserMatrice(error), {{0, 1}, {1, 0}});
    EXPECT_EQ(error, 0);
}

INSTANTIATE_TEST_SUITE_P(InProcessAndOutside, InvertMatrixTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Names the two instances after the path they take.
                             return info.param ? "ThroughTestLibrary" : "InProcess";
                         });

TEST(OutsideInversion, TheLibraryIsReallyUsed) {
    const tv::OutsideInversionLibrary library(TV_TEST_INVERSION_LIBRARY);
    ASSERT_TRUE(library.loaded());
    // The library works in double: element (0, 0) of the inverse of
    // [[3, 1], [0, 3]] is the double 1/3, where the elimination in process
    // rounds it to single on its last row operation.
    const t_matrice a = FromRows({{3, 1}, {0, 3}});
    t_matrice result;
    result.remplir(2, 2, 0.0f);
    // Returns 0 on success and writes into result, which is sized 2 x 2 beforehand.
    EXPECT_EQ(tv::ExchangeInversion(a, result, library), 0);
    // The inverse is [[1/3, -1/9], [0, 1/3]], and exact equality with the double quotients shows
    // that double precision is kept.
    EXPECT_EQ(result.valeurs()[0], 1.0 / 3.0);
    EXPECT_EQ(result.valeurs()[1], -1.0 / 9.0);

    // Installing the library makes InverserMatrice use it.
    tv::UseOutsideInversionLibrary(
        std::make_shared<const tv::OutsideInversionLibrary>(TV_TEST_INVERSION_LIBRARY));
    std::int32_t error = -1;
    EXPECT_EQ(a.InverserMatrice(error)->valeurs()[0], 1.0 / 3.0);
    EXPECT_EQ(error, 0);
    tv::UseOutsideInversionLibrary(nullptr);
    // Without it, entry (0, 0) is the single-precision 1/3 widened to double.
    EXPECT_EQ(a.InverserMatrice(error)->valeurs()[0], static_cast<double>(1.0f / 3.0f));
    EXPECT_EQ(error, 0);
    // Puts back whatever library is installed on this system.
    tv::UseInstalledOutsideInversionLibrary();
}

TEST(OutsideInversion, AFailedAnswerDiscardsTheBlock) {
    const tv::OutsideInversionLibrary library(TV_TEST_INVERSION_LIBRARY);
    t_matrice result;
    result.remplir(2, 2, 0.0f);
    // A singular matrix is answered with 1.
    EXPECT_EQ(tv::ExchangeInversion(FromRows({{1, 2}, {2, 4}}), result, library), 1);
    // Non-square matrices reach the library as they are; it refuses them.
    t_matrice wide;
    wide.remplir(1, 2, 0.0f);
    // The 1 x 2 block is passed on unchanged, and the library answers 1.
    EXPECT_EQ(tv::ExchangeInversion(FromRows({{1, 2}}), wide, library), 1);
}

TEST(OutsideInversion, AMissingLibraryAnswersFailure) {
    const tv::OutsideInversionLibrary missing("/nonexistent/libNumvikDLL.so");
    EXPECT_FALSE(missing.loaded());
    // An unloaded library answers 1 without calling anything.
    EXPECT_EQ(missing.InvMatDbl("SM_NUMVIK_1", 1, 1), 1);
    t_matrice result;
    result.remplir(1, 1, 7.0f);
    EXPECT_EQ(tv::ExchangeInversion(FromRows({{2}}), result, missing), 1);
    // The failed exchange leaves the preset 7 in place.
    EXPECT_EQ(result.GET_valeur(0, 0), 7.0f);
    // A library without InvMatDbl is not loaded either.
    EXPECT_FALSE(tv::OutsideInversionLibrary("libc.so.6").loaded());
    // Nothing named libNumvikDLL.so is installed here: in-process inversion.
    EXPECT_FALSE(tv::OutsideInversionLibrary::FindInstalled()->loaded());
}

}  // namespace
