/*
 * Fits a smoothing thin-plate spline of relative depth along a chord and maps it back to the
 * plane. RemplirAvec turns the filled points into poles (chord fraction, depth over chord length)
 * and clears the solved flag, and so does every setter that changes the poles, RhoSpline or the
 * auto-scale mode. The first read through CoefficientList or SplineCreux_a runs solve, which
 * builds the bordered kernel system and caches its n + 2 coefficients in mutable members, so const
 * readers can refresh that cache. SplinePoint_a then adds the evaluated depth along the chord
 * normal, and ListePoints maps a stored pole back with the same frame.
 */
#include "geometry/spline_polar.h"

#include <cmath>
#include <vector>

#include "foundation/external_inversion.h"
#include "foundation/linear_solve.h"
#include "foundation/matrice.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"

namespace {

using tv::F;

// Kernel values at or below this squared distance count as zero.
constexpr float kernel_threshold = 1e-10f;

}  // namespace

// Default-constructs the base, then copies every field through TransfererFrom, including the
// coefficient cache and the solved flag, so a copy does not solve again.
T_Spolaire::T_Spolaire(const T_Spolaire& p_source) : t_Spline() {
    TransfererFrom(p_source);
}

float T_Spolaire::Lc() const {
    return distance_2d(f_PDebut, f_PFin);
}

bool T_Spolaire::EstOk() const {
    return f_listePoles && f_listePoles->Count() >= 1;
}

std::int32_t T_Spolaire::nbPoles() const {
    // -1 marks a spline never filled or emptied by vider, which is distinct from a list holding
    // zero poles.
    return f_listePoles ? f_listePoles->Count() : -1;
}

std::unique_ptr<t_Spline> T_Spolaire::GetCopie() const {
    return std::make_unique<T_Spolaire>(*this);
}

void T_Spolaire::TransfererFrom(const t_Spline& p_source) {
    // A source of another spline type, or this object itself, leaves every field unchanged.
    const auto* source = dynamic_cast<const T_Spolaire*>(&p_source);
    if (source == nullptr || source == this) return;
    f_PDebut = source->f_PDebut;
    f_PFin = source->f_PFin;
    f_vectDir = source->f_vectDir;
    f_modeAutoScale = source->f_modeAutoScale;
    f_modeAutoScaleValue = source->f_modeAutoScaleValue;
    f_RhoSpline = source->f_RhoSpline;
    f_Fact0ffsetPoint_a = source->f_Fact0ffsetPoint_a;
    if (source->f_ListeCoefs) {
        // An existing list is reused and refilled; a source without a list resets ours, so a null
        // stays null.
        if (!f_ListeCoefs) f_ListeCoefs = std::make_unique<t_liste_reels>();
        f_ListeCoefs->transfererFrom(*source->f_ListeCoefs);
    } else {
        f_ListeCoefs.reset();
    }
    if (source->f_listePoles) {
        if (!f_listePoles) f_listePoles = std::make_unique<t_liste_vect2>();
        f_listePoles->transfererFrom(*source->f_listePoles);
    } else {
        f_listePoles.reset();
    }
    // Copied together with the coefficients, so a stale source stays stale and a solved one is
    // read as solved.
    f_equation_calcule = source->f_equation_calcule;
}

void T_Spolaire::vider() {
    // Only the poles and the flag are cleared; the ends and the last coefficients remain, and
    // SplineCreux_a then returns 0 because no poles are left.
    f_listePoles.reset();
    f_equation_calcule = false;
}

void T_Spolaire::RemplirAvec(const t_liste_vect2& p_listePoints) {
    const std::int32_t n = p_listePoints.Count();
    // Zero points behave as vider.
    if (n == 0) {
        vider();
        return;
    }
    f_equation_calcule = false;
    const std::vector<t_vect2>& P = p_listePoints.points();
    f_PDebut = P.front();
    f_PFin = P.back();
    const t_vect2 chord = vecteur_2d(f_PDebut, f_PFin);
    // f_vectDir is the normal of the unnormalised chord, used by SplinePoint_a, while w below is
    // the normal of the unit chord, used only for the projections.
    f_vectDir = perpendiculaire_2d(chord, true);
    t_vect2 u = chord;
    const float c = normaliser_2d(u);
    const t_vect2 w = perpendiculaire_2d(u, true);

    auto poles = std::make_unique<t_liste_vect2>();
    poles->reserver(n);
    poles->Ajouter({0.0f, 0.0f});
    // Interior points only, since the ends are fixed as (0,0) and (1,0). Example: ends (0,0) and
    // (10,0) with c = 10 and a point (5,2) give a = 0.5 and b = ±0.2, the sign set by the side
    // perpendiculaire_2d turns to.
    for (std::int32_t i = 1; i <= n - 2; ++i) {
        const t_vect2 d = vecteur_2d(f_PDebut, P[static_cast<std::size_t>(i)]);
        float a = produit_scalaire_2d(d, u);
        float b = produit_scalaire_2d(d, w);
        // With coincident ends c is 0, and the raw projections are kept rather than divided.
        if (c > 0.0f) {
            const double inv = 1.0 / c;
            a = F(a * inv);
            b = F(b * inv);
        }
        poles->Ajouter({a, b});
    }
    // One point gives the single pole (0,0); two or more close with (1,0), so n points always give
    // n poles.
    if (n >= 2) poles->Ajouter({1.0f, 0.0f});
    f_listePoles = std::move(poles);
}

void T_Spolaire::AjoutPoleTemporaire(const t_vect2& p_pole) {
    // Creates the list if it is absent, so a pole added before any fill makes EstOk true; the pole
    // goes after (1,0), and solve does not depend on pole order.
    if (!f_listePoles) f_listePoles = std::make_unique<t_liste_vect2>();
    f_listePoles->Ajouter(p_pole);
    f_equation_calcule = false;
}

void T_Spolaire::SetRhoSpline(float p_valeur) {
    f_RhoSpline = p_valeur;
    f_equation_calcule = false;
}

void T_Spolaire::SetModeAutoScale(bool p_valeur) {
    f_modeAutoScale = p_valeur;
    f_equation_calcule = false;
}

const t_liste_reels* T_Spolaire::CoefficientList() const {
    if (!f_equation_calcule) solve();
    return f_ListeCoefs.get();
}

void T_Spolaire::solve() const {
    // Set before any early return or failure, so a system that cannot be solved is not retried
    // until a fill or setter clears the flag.
    f_equation_calcule = true;
    if (!f_listePoles) return;
    const std::vector<t_vect2>& poles = f_listePoles->points();
    const auto n = static_cast<std::int32_t>(poles.size());
    // The two extra right-hand entries stay 0. Rows n and n+1 of M make the kernel weights sum to
    // zero and their moment about the chord fractions vanish, and remplir leaves the bottom-right
    // 2x2 block at 0.
    std::vector<float> Y(static_cast<std::size_t>(n) + 2, 0.0f);
    for (std::int32_t i = 0; i < n; ++i)
        Y[static_cast<std::size_t>(i)] = poles[static_cast<std::size_t>(i)][1];
    f_ListeCoefs.reset();

    t_matrice M;
    M.remplir(n + 2, n + 2, 0.0f);
    for (std::int32_t i = 0; i < n; ++i) {
        const float xi = poles[static_cast<std::size_t>(i)][0];
        // The diagonal holds RhoSpline because a pole's kernel with itself is 0 (s = 0); with
        // RhoSpline 0, two poles at the same chord fraction give equal rows and a singular system.
        M.SET_valeur(i, i, f_RhoSpline);
        // The kernel is symmetric ((xi - xj)^2 and (xj - xi)^2 are the same
        // float): one logarithm per pair.
        for (std::int32_t j = i + 1; j < n; ++j) {
            const float dx = xi - poles[static_cast<std::size_t>(j)][0];
            const float s = dx * dx;
            // Example: fractions 0 and 0.5 give s = 0.25 and k = 0.25 ln 0.25 ≈ -0.347; fractions
            // closer than about 1e-5 give 0.
            const float k =
                s >= kernel_threshold ? F(static_cast<double>(s) * std::log(static_cast<double>(s))) : 0.0f;
            M.SET_valeur(i, j, k);
            M.SET_valeur(j, i, k);
        }
        M.SET_valeur(i, n, 1.0f);
        M.SET_valeur(n, i, 1.0f);
        M.SET_valeur(i, n + 1, xi);
        M.SET_valeur(n + 1, i, xi);
    }
    std::int32_t error = 0;
    std::vector<float> solution;
    const auto library = tv::CurrentOutsideInversionLibrary();
    if (library && library->loaded()) {
        // An installed inversion library gets the system as before and its
        // inverse is applied to the depths.
        const std::unique_ptr<t_matrice> inverse = M.InverserMatrice(error);
        // An error, a null inverse or a wrong size leaves solution empty, which the size check
        // below turns into zero coefficients.
        if (error == 0 && inverse && inverse->nbLignes() == n + 2) solution = inverse->Mul_Vecteur(Y);
    } else {
        // In process the system is solved directly: the elimination of the
        // inversion without forming the inverse.
        solution = tv::SolveByElimination(M, Y, error);
    }
    auto coefs = std::make_unique<t_liste_reels>();
    // This one check covers both paths, which must each yield exactly n + 2 values.
    if (error != 0 || solution.size() != static_cast<std::size_t>(n) + 2) {
        // No solution: every coefficient 0, the curve is the chord.
        for (std::int32_t i = 0; i < n + 2; ++i) coefs->Ajouter(0.0f);
    } else {
        for (float v : solution) coefs->Ajouter(v);
    }
    f_ListeCoefs = std::move(coefs);
}

float T_Spolaire::SplineCreux_a(float p_t) const {
    if (!f_equation_calcule) solve();
    if (!f_listePoles || !f_ListeCoefs) return 0.0f;
    const std::vector<t_vect2>& poles = f_listePoles->points();
    const auto n = static_cast<std::int32_t>(poles.size());
    const t_liste_reels& c = *f_ListeCoefs;
    // Linear term c[n+1]·t plus constant c[n], then the kernel weights c[0..n-1], summed in
    // double; at a pole's own fraction its term is skipped because its kernel is 0.
    double somme = static_cast<double>(c.GET_valeur(n + 1)) * p_t + c.GET_valeur(n);
    for (std::int32_t i = 0; i < n; ++i) {
        const float dx = poles[static_cast<std::size_t>(i)][0] - p_t;
        const float s = dx * dx;
        if (s > kernel_threshold)
            somme += static_cast<double>(c.GET_valeur(i)) * s * std::log(static_cast<double>(s));
    }
    return F(somme);
}

float T_Spolaire::SplineCreux_a_t(float p_t) const {
    return SplineCreux_a(p_t);
}

t_vect2 T_Spolaire::SplinePoint_a(float p_t) const {
    // The depth is in chord-length units and scales f_vectDir, so t = 0 gives PDebut + d·f_vectDir
    // and t = 1 gives PFin + d·f_vectDir.
    const double d = SplineCreux_a(p_t);
    t_vect2 p{};
    for (std::size_t k = 0; k < 2; ++k)
        p[k] = F(f_PDebut[k] + static_cast<double>(p_t) * (static_cast<double>(f_PFin[k]) - f_PDebut[k]) +
                 d * f_vectDir[k]);
    // Only y gets (factor, offset), applied after the chord geometry; the default (1, 0) leaves it
    // unchanged.
    p[1] = F(static_cast<double>(p[1]) * f_Fact0ffsetPoint_a[0] + f_Fact0ffsetPoint_a[1]);
    return p;
}

t_vect2 T_Spolaire::ListePoints(std::int32_t idPoint) const {
    if (!f_listePoles) return {0.0f, 0.0f};
    // The inverse of RemplirAvec's mapping: the fraction times the unnormalised chord plus the
    // depth times its normal, so pole (0.5, 0.2) on chord (0,0)-(10,0) lands 5 along and 0.2
    // normal lengths off.
    const t_vect2 pole = f_listePoles->get_element(idPoint);
    const t_vect2 chord = vecteur_2d(f_PDebut, f_PFin);
    const t_vect2 normal = perpendiculaire_2d(chord, true);
    t_vect2 p{};
    for (std::size_t k = 0; k < 2; ++k)
        p[k] = F(f_PDebut[k] + static_cast<double>(pole[0]) * chord[k] +
                 static_cast<double>(pole[1]) * normal[k]);
    return p;
}

void T_Spolaire::Get_PDebutPFin(t_vect2& p_PDebut, t_vect2& p_PFin) const {
    p_PDebut = f_PDebut;
    p_PFin = f_PFin;
}
