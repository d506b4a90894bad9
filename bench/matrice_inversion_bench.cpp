// Inversion of dense matrices: in process (single-precision row operations),
// through the outside library over shared memory, and Eigen's LU inverse as
// the peer. Each run reports max |A x inv - I| as the "residual" counter.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <cmath>
#include <memory>
#include <random>

#include "foundation/external_inversion.h"
#include "foundation/matrice.h"

namespace {

// Seeding with 77 + n gives every size its own reproducible matrix. Adding n to each diagonal
// entry makes it diagonally dominant: for n = 10 the diagonal lies in [9, 11), while the other
// nine entries of a row each have magnitude at most 1.
t_matrice WellConditioned(int n) {
    std::mt19937 gen(77u + static_cast<unsigned>(n));
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    t_matrice m;
    m.remplir(n, n, 0.0f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m.SET_valeur(i, j, u(gen) + (i == j ? static_cast<float>(n) : 0.0f));
    return m;
}

// Reads valeurs() as a row-major buffer and widens each float to double. In a 10-column matrix,
// entry (2, 3) is at index 2 * 10 + 3 = 23.
Eigen::MatrixXd ToEigen(const t_matrice& m) {
    Eigen::MatrixXd e(m.nbLignes(), m.nbColonnes());
    for (int i = 0; i < m.nbLignes(); ++i)
        for (int j = 0; j < m.nbColonnes(); ++j)
            e(i, j) = m.valeurs()[static_cast<std::size_t>(i * m.nbColonnes() + j)];
    return e;
}

// Returns the largest absolute entry of A * inv - I, computed in double. An exact inverse gives 0,
// so the counter measures the inverse's own rounding error.
double Residual(const t_matrice& a, const Eigen::MatrixXd& inv) {
    const Eigen::MatrixXd r = ToEigen(a) * inv - Eigen::MatrixXd::Identity(a.nbLignes(), a.nbLignes());
    return r.cwiseAbs().maxCoeff();
}

void BM_InverserMatriceOld(benchmark::State& state) {
    const t_matrice a = WellConditioned(static_cast<int>(state.range(0)));
    std::unique_ptr<t_matrice> inv;
    for (auto _ : state) {
        std::int32_t error = 0;
        // The error code is not checked. inv keeps only the last iteration's result, which is what
        // the residual below is computed from.
        inv = a.InverserMatriceOld(error);
        benchmark::DoNotOptimize(inv.get());
    }
    state.counters["residual"] = Residual(a, ToEigen(*inv));
}
BENCHMARK(BM_InverserMatriceOld)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

#ifdef TV_TEST_INVERSION_LIBRARY
void BM_InvertMatrixThroughLibrary(benchmark::State& state) {
    tv::UseOutsideInversionLibrary(
        std::make_shared<const tv::OutsideInversionLibrary>(TV_TEST_INVERSION_LIBRARY));
    if (!tv::CurrentOutsideInversionLibrary()->loaded()) {
        state.SkipWithError("test inversion library not loaded");
        return;
    }
    const t_matrice a = WellConditioned(static_cast<int>(state.range(0)));
    std::unique_ptr<t_matrice> inv;
    for (auto _ : state) {
        std::int32_t error = 0;
        inv = a.InverserMatrice(error);
        benchmark::DoNotOptimize(inv.get());
    }
    state.counters["residual"] = Residual(a, ToEigen(*inv));
    // The restore lets benchmarks that run later in the same process use the installed library
    // again.
    tv::UseInstalledOutsideInversionLibrary();
}
BENCHMARK(BM_InvertMatrixThroughLibrary)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
#endif

void BM_EigenLuInverse(benchmark::State& state) {
    const t_matrice a = WellConditioned(static_cast<int>(state.range(0)));
    // The conversion to Eigen happens once, outside the timed loop, so only the LU inverse is
    // measured.
    const Eigen::MatrixXd e = ToEigen(a);
    Eigen::MatrixXd inv;
    for (auto _ : state) {
        // Partial-pivot LU in double precision is the peer for the single-precision in-process
        // inversion.
        inv = e.partialPivLu().inverse();
        benchmark::DoNotOptimize(inv.data());
    }
    state.counters["residual"] = Residual(a, inv);
}
BENCHMARK(BM_EigenLuInverse)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
