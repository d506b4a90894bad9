#include "foundation/linear_solve.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "foundation/matrice.h"
#include "foundation/value_types.h"

namespace tv {

namespace {

// The row update of t_matrice::Add_ligne_multipliee for one element: the
// result rounded to single. Worked in double rather than extended precision
// (a vectorised loop instead of x87 code); the two roundings to single differ
// only when the exact result lies within 2^-29 of a single-precision tie.
inline double RoundedUpdate(double p_target, float p_multiplier, double p_source) {
    return static_cast<float>(p_target + static_cast<double>(p_multiplier) * p_source);
}

}  // namespace

std::vector<float> SolveByElimination(const t_matrice& p_matrix, std::span<const float> p_secondMember,
                                      std::int32_t& pv_error) {
    pv_error = 0;
    const std::int32_t n = p_matrix.nbLignes();
    if (p_secondMember.size() > static_cast<std::size_t>(p_matrix.nbColonnes()))
        throw EIndexMatriceInvalid::Access(0, p_matrix.nbColonnes(), n, p_matrix.nbColonnes());
    if (n <= 0) {
        pv_error = 1;
        return {};
    }
    const auto N = static_cast<std::size_t>(n);
    std::vector<float> x(N, 0.0f);
    if (p_matrix.nbColonnes() != n) {
        pv_error = 2;
        return x;
    }

    const std::span<const double> source = p_matrix.valeurs();
    std::vector<double> a(source.begin(), source.end());
    std::vector<double> b(N, 0.0);
    for (std::size_t i = 0; i < p_secondMember.size(); ++i) b[i] = p_secondMember[i];
    const auto row = [&a, N](std::size_t i) { return a.data() + i * N; };

    // Forward elimination. Columns left of the pivot are never read again, so
    // only the columns from the pivot on are updated; below the pivot they
    // hold what the full reduction to the identity holds there.
    for (std::size_t i = 0; i < N; ++i) {
        if (std::fabs(static_cast<float>(row(i)[i])) < tolerance_pivot) {
            std::size_t swap = N;
            for (std::size_t r = i + 1; r < N; ++r)
                if (std::fabs(static_cast<float>(row(r)[i])) > tolerance_pivot) {
                    swap = r;
                    break;
                }
            if (swap == N) {
                pv_error = 2;
                return std::vector<float>(N, 0.0f);
            }
            std::swap_ranges(row(i) + i, row(i) + N, row(swap) + i);
            std::swap(b[i], b[swap]);
        }
        double* pivotRow = row(i);
        const double d = static_cast<float>(pivotRow[i]);
        for (std::size_t j = i; j < N; ++j) pivotRow[j] = pivotRow[j] / d;
        b[i] = b[i] / d;
        const auto pivot = static_cast<float>(pivotRow[i]);
        for (std::size_t r = i + 1; r < N; ++r) {
            double* target = row(r);
            const auto ari = static_cast<float>(target[i]);
            if (!(std::fabs(ari) > tolerance_pivot)) continue;
            const auto m = static_cast<float>(-static_cast<long double>(ari) / pivot);
            for (std::size_t j = i + 1; j < N; ++j) target[j] = RoundedUpdate(target[j], m, pivotRow[j]);
            b[r] = RoundedUpdate(b[r], m, b[i]);
        }
    }

    // Back substitution on the normalised rows (unit diagonal).
    std::vector<double> solution(N, 0.0);
    for (std::size_t i = N; i-- > 0;) {
        const double* r = row(i);
        double s = b[i];
        for (std::size_t j = i + 1; j < N; ++j) s -= r[j] * solution[j];
        solution[i] = s / r[i];
    }
    for (std::size_t i = 0; i < N; ++i) x[i] = static_cast<float>(solution[i]);
    return x;
}

}  // namespace tv
