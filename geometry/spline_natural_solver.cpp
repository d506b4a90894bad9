#include "geometry/spline_natural_solver.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/matrice.h"
#include "foundation/single_precision.h"

namespace tv {

namespace {

using tv::F;

// One coordinate of the spline: a (m + 1 values), steps h (m values) in,
// b, c, d out.
struct Composante {
    std::vector<float> a, b, c, d;
};

// B and D from A and C, shared by every boundary.
void completer_b_d(const std::vector<float>& h, Composante& k) {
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
struct Travail {
    std::vector<float> h;
    Composante comp;
    std::vector<double> alpha, l, mu, z;
};

Travail& travail() {
    thread_local Travail t;
    return t;
}

// Tridiagonal elimination of the free and clamped ends.
void resoudre_tridiagonal(const std::vector<float>& h, bool p_encastre, Composante& k) {
    const std::size_t m = h.size();
    const std::vector<float>& a = k.a;
    Travail& t = travail();
    std::vector<double>&alpha = t.alpha, &l = t.l, &mu = t.mu, &z = t.z;
    alpha.assign(m + 1, 0.0);
    l.assign(m + 1, 0.0);
    mu.assign(m + 1, 0.0);
    z.assign(m + 1, 0.0);
    for (std::size_t i = 1; i < m; ++i) {
        const double h2 = static_cast<double>(F(static_cast<double>(h[i - 1]) + h[i]));
        alpha[i] =
            F(3.0 *
              (h[i - 1] * static_cast<double>(a[i + 1]) - h2 * a[i] + h[i] * static_cast<double>(a[i - 1])) /
              (static_cast<double>(h[i - 1]) * h[i]));
    }
    if (p_encastre) {
        // End slopes are the first and last chords themselves.
        alpha[0] = F(3.0 * (1.0 / h[0] - 1.0) * (static_cast<double>(a[1]) - a[0]));
        alpha[m] = F(3.0 * (1.0 - 1.0 / h[m - 1]) * (static_cast<double>(a[m]) - a[m - 1]));
        l[0] = F(2.0 * h[0]);
        mu[0] = 0.5;
        z[0] = F(alpha[0] / l[0]);
    } else {
        l[0] = 1.0;
        mu[0] = 0.0;
        z[0] = 0.0;
    }
    for (std::size_t i = 1; i < m; ++i) {
        const double h2 = static_cast<double>(F(static_cast<double>(h[i - 1]) + h[i]));
        l[i] = F(2.0 * h2 - h[i - 1] * mu[i - 1]);
        mu[i] = F(h[i] / l[i]);
        z[i] = F((alpha[i] - h[i - 1] * z[i - 1]) / l[i]);
    }
    k.c.assign(m + 1, 0.0f);
    if (p_encastre) {
        l[m] = F(h[m - 1] * (2.0 - mu[m - 1]));
        z[m] = F((alpha[m] - h[m - 1] * z[m - 1]) / l[m]);
        k.c[m] = F(z[m]);
    }
    for (std::size_t i = m; i-- > 0;) k.c[i] = F(z[i] - mu[i] * k.c[i + 1]);
    completer_b_d(h, k);
}

// Periodic spline through a[0..m] with a[m] == a[0]: the cyclic system of
// the m distinct second-order coefficients (C_m = C_0), solved densely.
void resoudre_periodique(const std::vector<float>& h, Composante& k) {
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
        auto ajouter = [&M](std::int32_t i, std::int32_t j, double v) {
            M.SET_valeur(i, j, F(static_cast<double>(M.GET_valeur(i, j)) + v));
        };
        for (std::int32_t i = 0; i < m; ++i) {
            const double hp = h[idx(i - 1)];
            const double hi = h[static_cast<std::size_t>(i)];
            ajouter(i, static_cast<std::int32_t>(idx(i - 1)), hp);
            ajouter(i, i, 2.0 * (hp + hi));
            ajouter(i, static_cast<std::int32_t>(idx(i + 1)), hi);
            const double pente_apres =
                (static_cast<double>(a[static_cast<std::size_t>(i) + 1]) - a[static_cast<std::size_t>(i)]) /
                hi;
            const double pente_avant =
                (static_cast<double>(a[static_cast<std::size_t>(i)]) - a[idx(i - 1)]) / hp;
            r[static_cast<std::size_t>(i)] = F(3.0 * (pente_apres - pente_avant));
        }
        std::int32_t erreur = 0;
        std::unique_ptr<t_matrice> inverse = M.InverserMatrice(erreur);
        if (erreur == 0 && inverse && inverse->nbLignes() == m) {
            const std::vector<float> c = inverse->Mul_Vecteur(r);
            for (std::int32_t i = 0; i < m; ++i)
                k.c[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)];
            k.c[static_cast<std::size_t>(m)] = k.c[0];
        }
    }
    completer_b_d(h, k);
}

}  // namespace

template <std::size_t N>
bool points_confondus_spline(const std::array<float, N>& a, const std::array<float, N>& b) {
    for (std::size_t k = 0; k < N; ++k)
        if (!(std::fabs(static_cast<double>(a[k]) - b[k]) < 1e-5)) return false;
    return true;
}

template <std::size_t N>
void ajuster_spline_naturelle(const std::vector<std::array<float, N>>& p_points, NaturalSplineBoundary p_type,
                              NaturalSplineCoefs<N>& p_coefs) {
    p_coefs.clear();
    if (p_points.empty()) return;
    p_coefs.A = p_points;
    if (p_type == NaturalSplineBoundary::Closed && p_points.size() >= 2 &&
        !points_confondus_spline<N>(p_points.front(), p_points.back()))
        p_coefs.A.push_back(p_points.front());
    const std::size_t n = p_coefs.A.size();
    if (n == 1) {
        // One point: parameter 0, no segment.
        p_coefs.T.assign(1, 0.0f);
        p_coefs.C.assign(1, std::array<float, N>{});
        return;
    }
    const std::size_t m = n - 1;
    p_coefs.T.resize(n);
    for (std::size_t i = 0; i < n; ++i) p_coefs.T[i] = F(static_cast<double>(i) / static_cast<double>(m));
    Travail& t = travail();
    std::vector<float>& h = t.h;
    h.resize(m);
    for (std::size_t i = 0; i < m; ++i) h[i] = p_coefs.T[i + 1] - p_coefs.T[i];

    p_coefs.B.assign(m, std::array<float, N>{});
    p_coefs.C.assign(n, std::array<float, N>{});
    p_coefs.D.assign(m, std::array<float, N>{});
    for (std::size_t k = 0; k < N; ++k) {
        Composante& comp = t.comp;
        comp.a.resize(n);
        for (std::size_t i = 0; i < n; ++i) comp.a[i] = p_coefs.A[i][k];
        switch (p_type) {
            case NaturalSplineBoundary::Clamped:
                resoudre_tridiagonal(h, true, comp);
                break;
            case NaturalSplineBoundary::Closed:
                resoudre_periodique(h, comp);
                break;
            case NaturalSplineBoundary::Free:
            default:
                resoudre_tridiagonal(h, false, comp);
                break;
        }
        for (std::size_t i = 0; i < m; ++i) {
            p_coefs.B[i][k] = comp.b[i];
            p_coefs.D[i][k] = comp.d[i];
        }
        for (std::size_t i = 0; i < n; ++i) p_coefs.C[i][k] = comp.c[i];
    }
}

template <std::size_t N>
std::array<float, N> evaluer_spline_naturelle(const NaturalSplineCoefs<N>& p_coefs, float p_t) {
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

template void ajuster_spline_naturelle<2>(const std::vector<std::array<float, 2>>&, NaturalSplineBoundary,
                                          NaturalSplineCoefs<2>&);
template void ajuster_spline_naturelle<3>(const std::vector<std::array<float, 3>>&, NaturalSplineBoundary,
                                          NaturalSplineCoefs<3>&);
template std::array<float, 2> evaluer_spline_naturelle<2>(const NaturalSplineCoefs<2>&, float);
template std::array<float, 3> evaluer_spline_naturelle<3>(const NaturalSplineCoefs<3>&, float);
template bool points_confondus_spline<2>(const std::array<float, 2>&, const std::array<float, 2>&);
template bool points_confondus_spline<3>(const std::array<float, 3>&, const std::array<float, 3>&);

}  // namespace tv
