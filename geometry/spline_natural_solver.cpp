#include "geometry/spline_natural_solver.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/matrice.h"
#include "foundation/single_precision.h"
#include "geometry/near_equality.h"

namespace tv {

namespace {

using tv::F;

// One coordinate of the spline: a (m + 1 values), steps h (m values) in,
// b, c, d out.
struct SplineComponent {
    std::vector<float> a, b, c, d;
};

// B and D from A and C, shared by every boundary.
void CompleteBAndD(const std::vector<float>& h, SplineComponent& k) {
    const std::size_t m = h.size();
    k.b.assign(m, 0.0f);
    k.d.assign(m, 0.0f);
    for (std::size_t i = 0; i < m; ++i) {
        const double hi = h[i];
        k.b[i] = F((static_cast<double>(k.a[i + 1]) - k.a[i]) / hi -
                   hi * (static_cast<double>(k.c[i + 1]) + 2.0 * k.c[i]) / 3.0);
        k.d[i] = F((static_cast<double>(k.c[i + 1]) - k.c[i]) / (3.0 * hi));
    }
}

// The working vectors of a fit, kept per thread so that repeated fits
// allocate nothing once they have grown to the size at hand.
struct FitWorkspace {
    std::vector<float> h;
    SplineComponent comp;
    std::vector<double> mu;
    std::vector<double> z;  // N values per point, one per coordinate
};

FitWorkspace& ThreadWorkspace() {
    thread_local FitWorkspace t;
    return t;
}

// Tridiagonal elimination of the free and clamped ends, every coordinate in
// the same two passes, written straight into the coefficients. The
// elimination factors l and mu depend on the steps only and are shared by
// the coordinates. Each value is rounded to single precision where it is
// stored, as the coefficients are kept.
template <std::size_t N>
void SolveTridiagonal(const std::vector<float>& h, bool p_encastre, NaturalSplineCoefs<N>& p_coefs) {
    const std::size_t m = h.size();
    const std::vector<std::array<float, N>>& a = p_coefs.A;
    FitWorkspace& t = ThreadWorkspace();
    std::vector<double>& mu = t.mu;
    std::vector<double>& z = t.z;
    mu.resize(m + 1);
    z.resize((m + 1) * N);

    // Forward elimination: l and mu once, alpha and z per coordinate.
    if (p_encastre) {
        // End slopes are the first and last chords themselves.
        const double l0 = F(2.0 * h[0]);
        mu[0] = 0.5;
        for (std::size_t k = 0; k < N; ++k) {
            const double alpha0 = F(3.0 * (1.0 / h[0] - 1.0) * (static_cast<double>(a[1][k]) - a[0][k]));
            z[k] = F(alpha0 / l0);
        }
    } else {
        mu[0] = 0.0;
        for (std::size_t k = 0; k < N; ++k) z[k] = 0.0;
    }
    for (std::size_t i = 1; i < m; ++i) {
        const double hp = h[i - 1], hi = h[i];
        const double h2 = static_cast<double>(F(hp + hi));
        const double l = F(2.0 * h2 - hp * mu[i - 1]);
        mu[i] = F(hi / l);
        const double product = hp * hi;
        for (std::size_t k = 0; k < N; ++k) {
            const double alpha = F(3.0 *
                                   (hp * static_cast<double>(a[i + 1][k]) - h2 * a[i][k] +
                                    hi * static_cast<double>(a[i - 1][k])) /
                                   product);
            z[i * N + k] = F((alpha - hp * z[(i - 1) * N + k]) / l);
        }
    }

    // Back substitution, then B and D of each segment as soon as its two C
    // are known.
    std::vector<std::array<float, N>>& C = p_coefs.C;
    if (p_encastre) {
        const double l = F(h[m - 1] * (2.0 - mu[m - 1]));
        for (std::size_t k = 0; k < N; ++k) {
            const double alpham =
                F(3.0 * (1.0 - 1.0 / h[m - 1]) * (static_cast<double>(a[m][k]) - a[m - 1][k]));
            C[m][k] = F(F((alpham - h[m - 1] * z[(m - 1) * N + k]) / l));
        }
    } else {
        for (std::size_t k = 0; k < N; ++k) C[m][k] = 0.0f;
    }
    for (std::size_t i = m; i-- > 0;) {
        const double hi = h[i];
        for (std::size_t k = 0; k < N; ++k) {
            const float c = F(z[i * N + k] - mu[i] * C[i + 1][k]);
            C[i][k] = c;
            p_coefs.B[i][k] = F((static_cast<double>(a[i + 1][k]) - a[i][k]) / hi -
                                hi * (static_cast<double>(C[i + 1][k]) + 2.0 * c) / 3.0);
            p_coefs.D[i][k] = F((static_cast<double>(C[i + 1][k]) - c) / (3.0 * hi));
        }
    }
}

// Periodic spline through a[0..m] with a[m] == a[0]: the cyclic system of
// the m distinct second-order coefficients (C_m = C_0), solved densely.
void SolvePeriodic(const std::vector<float>& h, SplineComponent& k) {
    const auto m = static_cast<std::int32_t>(h.size());
    k.c.assign(static_cast<std::size_t>(m) + 1, 0.0f);
    if (m >= 2) {
        const std::vector<float>& a = k.a;
        auto idx = [m](std::int32_t i) { return static_cast<std::size_t>(((i % m) + m) % m); };
        t_matrice M;
        M.remplir(m, m, 0.0f);
        std::vector<float> r(static_cast<std::size_t>(m), 0.0f);
        // With m = 2 the neighbours before and after are the same unknown:
        // their terms add up.
        auto add = [&M](std::int32_t i, std::int32_t j, double v) {
            M.SET_valeur(i, j, F(static_cast<double>(M.GET_valeur(i, j)) + v));
        };
        for (std::int32_t i = 0; i < m; ++i) {
            const double hp = h[idx(i - 1)];
            const double hi = h[static_cast<std::size_t>(i)];
            add(i, static_cast<std::int32_t>(idx(i - 1)), hp);
            add(i, i, 2.0 * (hp + hi));
            add(i, static_cast<std::int32_t>(idx(i + 1)), hi);
            const double slope_after =
                (static_cast<double>(a[static_cast<std::size_t>(i) + 1]) - a[static_cast<std::size_t>(i)]) /
                hi;
            const double slope_before =
                (static_cast<double>(a[static_cast<std::size_t>(i)]) - a[idx(i - 1)]) / hp;
            r[static_cast<std::size_t>(i)] = F(3.0 * (slope_after - slope_before));
        }
        std::int32_t error = 0;
        std::unique_ptr<t_matrice> inverse = M.InverserMatrice(error);
        if (error == 0 && inverse && inverse->nbLignes() == m) {
            const std::vector<float> c = inverse->Mul_Vecteur(r);
            for (std::int32_t i = 0; i < m; ++i)
                k.c[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)];
            k.c[static_cast<std::size_t>(m)] = k.c[0];
        }
    }
    CompleteBAndD(h, k);
}

}  // namespace

template <std::size_t N>
bool coincident_spline_points(const std::array<float, N>& a, const std::array<float, N>& b) {
    return tv::geom::AreNear(a, b);
}

template <std::size_t N>
void fit_natural_spline(const std::vector<std::array<float, N>>& p_points, NaturalSplineBoundary p_type,
                        NaturalSplineCoefs<N>& p_coefs) {
    if (p_points.empty()) {
        p_coefs.clear();
        return;
    }
    // Every vector is sized and then written whole: nothing is cleared or
    // filled first, and a repeated fit of the same size allocates nothing.
    p_coefs.A = p_points;
    if (p_type == NaturalSplineBoundary::Closed && p_points.size() >= 2 &&
        !coincident_spline_points<N>(p_points.front(), p_points.back()))
        p_coefs.A.push_back(p_points.front());
    const std::size_t n = p_coefs.A.size();
    if (n == 1) {
        // One point: parameter 0, no segment.
        p_coefs.B.clear();
        p_coefs.D.clear();
        p_coefs.T.assign(1, 0.0f);
        p_coefs.C.assign(1, std::array<float, N>{});
        return;
    }
    const std::size_t m = n - 1;
    FitWorkspace& t = ThreadWorkspace();
    std::vector<float>& h = t.h;
    h.resize(m);
    p_coefs.T.resize(n);
    p_coefs.T[0] = 0.0f;
    for (std::size_t i = 1; i < n; ++i) {
        p_coefs.T[i] = F(static_cast<double>(i) / static_cast<double>(m));
        h[i - 1] = p_coefs.T[i] - p_coefs.T[i - 1];
    }

    p_coefs.B.resize(m);
    p_coefs.C.resize(n);
    p_coefs.D.resize(m);
    if (p_type != NaturalSplineBoundary::Closed) {
        SolveTridiagonal<N>(h, p_type == NaturalSplineBoundary::Clamped, p_coefs);
        return;
    }
    for (std::size_t k = 0; k < N; ++k) {
        SplineComponent& comp = t.comp;
        comp.a.resize(n);
        for (std::size_t i = 0; i < n; ++i) comp.a[i] = p_coefs.A[i][k];
        SolvePeriodic(h, comp);
        for (std::size_t i = 0; i < m; ++i) {
            p_coefs.B[i][k] = comp.b[i];
            p_coefs.D[i][k] = comp.d[i];
        }
        for (std::size_t i = 0; i < n; ++i) p_coefs.C[i][k] = comp.c[i];
    }
}

template <std::size_t N>
std::array<float, N> evaluate_natural_spline(const NaturalSplineCoefs<N>& p_coefs, float p_t) {
    if (p_coefs.A.empty()) return {};
    if (p_coefs.A.size() == 1) return p_coefs.A.front();
    const std::size_t m = p_coefs.A.size() - 1;
    std::size_t seg = 0;
    double dt = 0.0;
    if (p_t <= p_coefs.T.front()) {
        seg = 0;
        dt = 0.0;
    } else if (p_t >= p_coefs.T[m]) {
        seg = m - 1;
        dt = static_cast<double>(p_coefs.T[m]) - p_coefs.T[m - 1];
    } else {
        // The parameters are even (t_i = i / m in single precision): the
        // segment is found from t * m, then set right against the stored
        // parameters, the last segment whose start is not above t.
        if (std::isnan(p_t)) {
            seg = m - 1;
        } else {
            seg = static_cast<std::size_t>(
                std::clamp(std::floor(static_cast<double>(p_t) * static_cast<double>(m)), 0.0,
                           static_cast<double>(m - 1)));
            while (seg > 0 && p_t < p_coefs.T[seg]) --seg;
            while (seg + 1 < m && !(p_t < p_coefs.T[seg + 1])) ++seg;
        }
        dt = static_cast<double>(p_t) - p_coefs.T[seg];
    }
    std::array<float, N> p{};
    for (std::size_t k = 0; k < N; ++k)
        p[k] =
            F(((static_cast<double>(p_coefs.D[seg][k]) * dt + p_coefs.C[seg][k]) * dt + p_coefs.B[seg][k]) *
                  dt +
              p_coefs.A[seg][k]);
    return p;
}

template void fit_natural_spline<2>(const std::vector<std::array<float, 2>>&, NaturalSplineBoundary,
                                    NaturalSplineCoefs<2>&);
template void fit_natural_spline<3>(const std::vector<std::array<float, 3>>&, NaturalSplineBoundary,
                                    NaturalSplineCoefs<3>&);
template std::array<float, 2> evaluate_natural_spline<2>(const NaturalSplineCoefs<2>&, float);
template std::array<float, 3> evaluate_natural_spline<3>(const NaturalSplineCoefs<3>&, float);
template bool coincident_spline_points<2>(const std::array<float, 2>&, const std::array<float, 2>&);
template bool coincident_spline_points<3>(const std::array<float, 3>&, const std::array<float, 3>&);

}  // namespace tv
