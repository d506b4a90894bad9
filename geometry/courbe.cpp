/*
 * Builds a 3D curve over a chord and caches samples of it for drawing, intersection and meshing.
 * t_courbe's virtual contract is left to subclasses, and each unimplemented operation raises
 * EAbstractError. The const getters fill mutable caches on their first call, and every setter of
 * geometry goes through invalider_courbe, which empties all of them. The chord length and
 * direction use a separate flag that is reset in the same place. The symmetry helpers work only
 * through the non-dimensional control points, whose ids are 10 k, so they need a subclass that
 * implements get_point_controle_adim and set_point_controle_adim.
 */
#include "geometry/courbe.h"

#include <cmath>

#include "foundation/errors.h"
#include "foundation/integer_lists.h"
#include "foundation/offsets_and_laws.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/intersection_3d.h"

namespace {
using tv::F;
}  // namespace

// ---- t_liste_segments ----

t_Segment t_liste_segments::get_element(std::int32_t p_indice) const {
    // Negative indices are rejected before the size_t cast, so they cannot wrap to a huge index.
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    return f_segments[static_cast<std::size_t>(p_indice)];
}

void t_liste_segments::set_element(std::int32_t p_indice, const t_Segment& p_segment) {
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    // Any index at or past Count appends at Count rather than at p_indice: with 3 segments, index
    // 7 becomes segment 3.
    if (p_indice >= Count())
        f_segments.push_back(p_segment);
    else
        f_segments[static_cast<std::size_t>(p_indice)] = p_segment;
}

// ---- t_courbe ----

t_courbe::t_courbe(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir)
    : f_point1(p_pt1), f_point2(p_pt2), f_vectdir(p_vecDir) {}

// The caches, f_temps_actif, f_equation_calcule and f_type_courbe are not copied. They start at
// their defaults, so the copy rebuilds its samples on first read and a subclass constructor must
// set its own type.
t_courbe::t_courbe(const t_courbe& p_source)
    : f_point1(p_source.f_point1),
      f_point2(p_source.f_point2),
      f_vectdir(p_source.f_vectdir),
      f_precisionCourbe(p_source.f_precisionCourbe),
      f_CourbeParametree(p_source.f_CourbeParametree) {}

// This and the other stubs down to GetNbPtsControlGlobal only throw. A caller that may hold a bare
// t_courbe must be ready to catch EAbstractError.
t_type_courbe t_courbe::Type_courbe() const {
    throw EAbstractError();
}
void t_courbe::set_point_controle(std::int32_t, const t_vect2&) {
    throw EAbstractError();
}
t_vect2 t_courbe::get_point_controle_valide(std::int32_t, bool&) const {
    throw EAbstractError();
}
void t_courbe::set_point_controle_adim(std::int32_t, const t_vect2&) {
    throw EAbstractError();
}
t_vect2 t_courbe::get_point_controle_adim(std::int32_t) const {
    throw EAbstractError();
}
std::unique_ptr<t_courbe> t_courbe::get_copy() const {
    throw EAbstractError();
}
float t_courbe::Creux_a(float) const {
    throw EAbstractError();
}
bool t_courbe::suppression_point(std::int32_t) {
    throw EAbstractError();
}
std::int32_t t_courbe::diviser(float) {
    throw EAbstractError();
}
void t_courbe::etirer(const t_vect3&, const t_vect3&) {
    throw EAbstractError();
}
void t_courbe::inverser() {
    throw EAbstractError();
}
void t_courbe::ConvertIdPointDeControle_idGlobal_To_idCourbe(std::int32_t, std::int32_t&, bool) const {
    throw EAbstractError();
}
void t_courbe::ConvertIdPointDeControle_idCourbe_To_idGlobal(std::int32_t, std::int32_t&) const {
    throw EAbstractError();
}
void t_courbe::FillListIdPointDeControleGlobalFromIdPoleCourbe(std::int32_t, t_liste_indice&) const {
    throw EAbstractError();
}
std::int32_t t_courbe::GetNbPtsControlGlobal() const {
    throw EAbstractError();
}

// Called by every setter of end points, direction, precision or parametrisation. All five sample
// caches and the chord flag are cleared, and f_equation_calcule is reset.
void t_courbe::invalider_courbe() {
    f_Polygone3d.reset();
    f_Polygone2d.reset();
    f_Polygone2d_adim.reset();
    f_Polygone3dHD.reset();
    f_Maillage_Gauss.reset();
    f_lc_ok = false;
    f_equation_calcule = false;
}

// This goes through the virtual Creux_a, so a subclass with no depth law must override Point_a or
// it throws here and in every sampler.
t_vect3 t_courbe::Point_a(float t) const {
    return Creux_to_point(t, Creux_a(t));
}

void t_courbe::recopierValeurs(const t_courbe& p_courbe) {
    SetCourbeParametree(p_courbe.CourbeParametree());
}

// Mirrors the left half onto the right with x -> 1 - x. The end points (ids 0 and 10 (n - 1)) are
// never touched. For n = 5, h = 2: point 1 is copied to point 3, and the odd middle point 2 gets x
// = 0.5. For n = 4, point 1 is copied to point 2 and there is no middle.
void t_courbe::SetSymmetrical() {
    const std::int32_t n = NbPointsControle();
    const std::int32_t h = n / 2;
    for (std::int32_t k = 1; k <= h - 1; ++k) {
        const t_vect2 p = get_point_controle_adim(10 * k);
        set_point_controle_adim(10 * (n - k - 1), {F(1.0 - p[0]), p[1]});
    }
    if (n % 2 == 1) {
        const t_vect2 p = get_point_controle_adim(10 * h);
        set_point_controle_adim(10 * h, {0.5f, p[1]});
    }
}

// Exchanges each pair (k, n - k - 1) with reflected x. Both points are read before either is
// written, so the second write does not see the first. For n = 6 the pairs are (1, 4) and (2, 3).
void t_courbe::SymPerpAxis() {
    const std::int32_t n = NbPointsControle();
    const std::int32_t h = n / 2;
    for (std::int32_t k = 1; k <= h - 1; ++k) {
        const t_vect2 a = get_point_controle_adim(10 * k);
        const t_vect2 b = get_point_controle_adim(10 * (n - k - 1));
        set_point_controle_adim(10 * k, {F(1.0 - b[0]), b[1]});
        set_point_controle_adim(10 * (n - k - 1), {F(1.0 - a[0]), a[1]});
    }
    if (n % 2 == 1) {
        const t_vect2 p = get_point_controle_adim(10 * h);
        set_point_controle_adim(10 * h, {F(1.0 - p[0]), p[1]});
    }
}

// Negates the depth of inner points 1 .. n - 2 and keeps both ends. With fewer than 3 points there
// is no inner point and nothing changes.
void t_courbe::SymAxis() {
    const std::int32_t n = NbPointsControle();
    if (n < 3) return;
    for (std::int32_t k = 1; k <= n - 2; ++k) {
        const t_vect2 p = get_point_controle_adim(10 * k);
        set_point_controle_adim(10 * k, {p[0], -p[1]});
    }
}

// Runs once per invalidation and is const through the mutable members. Both Lc and VectCordeAdim
// call it before they read.
void t_courbe::calculer_corde() const {
    if (f_lc_ok) return;
    f_VectCordeAdim = vecteur_3d(f_point1, f_point2);
    f_lc = normaliser_3d(f_VectCordeAdim);
    f_lc_ok = true;
}

float t_courbe::Lc() const {
    calculer_corde();
    return f_lc;
}

t_vect3 t_courbe::VectCordeAdim() const {
    calculer_corde();
    return f_VectCordeAdim;
}

void t_courbe::SetPoint1(const t_vect3& p_v) {
    f_point1 = p_v;
    invalider_courbe();
}
void t_courbe::SetPoint2(const t_vect3& p_v) {
    f_point2 = p_v;
    invalider_courbe();
}
void t_courbe::SetVectdir(const t_vect3& p_v) {
    f_vectdir = p_v;
    invalider_courbe();
}
// Any value is stored. A precision below 1 is clamped only when the samples are built.
void t_courbe::SetPrecisionCourbe(std::int32_t p_precision) {
    f_precisionCourbe = p_precision;
    invalider_courbe();
}
// An unchanged flag returns early and keeps the caches.
void t_courbe::SetCourbeParametree(bool p_valeur) {
    if (p_valeur == f_CourbeParametree) return;
    f_CourbeParametree = p_valeur;
    invalider_courbe();
}

// Samples Point_a at t = i / n for i = 0 .. n, so a subclass that overrides Point_a is sampled in
// its own way. With precision 50, that gives 51 points at t = 0, 0.02, ..., 1.
const t_polygone_3d& t_courbe::Polygone3d() const {
    if (!f_Polygone3d) {
        const std::int32_t n = intervalles(f_precisionCourbe);
        auto poly = std::make_unique<t_polygone_3d>();
        poly->reserver(n + 1);
        for (std::int32_t i = 0; i <= n; ++i) poly->ajouter(Point_a(F(static_cast<double>(i) / n)));
        f_Polygone3d = std::move(poly);
    }
    return *f_Polygone3d;
}

const t_polygone_3d& t_courbe::Polygone3dHD() const {
    if (!f_Polygone3dHD) {
        // Ten times as many intervals: precision 50 gives 501 points.
        const std::int32_t n = 10 * intervalles(f_precisionCourbe);
        auto poly = std::make_unique<t_polygone_3d>();
        poly->reserver(n + 1);
        for (std::int32_t i = 0; i <= n; ++i) poly->ajouter(Point_a(F(static_cast<double>(i) / n)));
        f_Polygone3dHD = std::move(poly);
    }
    return *f_Polygone3dHD;
}

const t_polygone_2d& t_courbe::Polygone2d() const {
    if (!f_Polygone2d) {
        auto poly = std::make_unique<t_polygone_2d>();
        // Builds the 3D polygon first if needed, then keeps only x and y of each point.
        const t_polygone_3d& p3 = Polygone3d();
        poly->reserver(p3.Count());
        for (const t_vect3& p : p3.points()) poly->Ajouter({p[0], p[1]});
        f_Polygone2d = std::move(poly);
    }
    return *f_Polygone2d;
}

const t_polygone_2d& t_courbe::Polygone2d_adim() const {
    if (!f_Polygone2d_adim) {
        auto poly = std::make_unique<t_polygone_2d>();
        calculer_polygone2d_adim(*poly, f_precisionCourbe);
        f_Polygone2d_adim = std::move(poly);
    }
    return *f_Polygone2d_adim;
}

// pas_maillage_gauss gives each step from the current x. Values are collected while x <= 1, and
// then the first x past 1 is added too. That makes at least two parameters, so at least one
// segment exists and last is set.
const t_liste_segments& t_courbe::Maillage_Gauss() const {
    if (!f_Maillage_Gauss) {
        std::vector<double> params;
        double x = 0.0;
        while (x <= 1.0) {
            params.push_back(x);
            x = F(x + pas_maillage_gauss(F(x)));
        }
        params.push_back(x);
        const double end = x;
        // Dividing by that last value makes the final parameter 1. Steps reaching 0, 0.4, 0.8, 1.2
        // become 0, 1/3, 2/3, 1.
        for (double& p : params) p = F(p / end);
        auto mesh = std::make_unique<t_liste_segments>();
        t_Segment last{};
        t_vect2 v_last{};
        for (std::size_t i = 0; i + 1 < params.size(); ++i) {
            t_Segment s;
            const float t0 = F(params[i]), t1 = F(params[i + 1]);
            // Each segment joins (t, depth) points in the non-dimensional plane, with its length
            // and a unit normal.
            s.Pt1 = {t0, Creux_a(t0)};
            s.Pt2 = {t1, Creux_a(t1)};
            s.milieu = milieu_2d(s.Pt1, s.Pt2);
            const t_vect2 v = vecteur_2d(s.Pt1, s.Pt2);
            s.Longueur = norme_2d(v);
            s.Normale = perpendiculaire_2d(v, true);
            normaliser_2d(s.Normale);
            mesh->ajouter(s);
            last = s;
            v_last = v;
        }
        // A tail segment continues past t = 1 along the last segment's direction, at a tenth of
        // its length, and reuses its normal.
        t_Segment s;
        s.Pt1 = last.Pt2;
        s.Pt2 = {F(s.Pt1[0] + 0.1 * v_last[0]), F(s.Pt1[1] + 0.1 * v_last[1])};
        s.milieu = milieu_2d(s.Pt1, s.Pt2);
        s.Longueur = F(0.1 * norme_2d(v_last));
        s.Normale = last.Normale;
        mesh->ajouter(s);
        f_Maillage_Gauss = std::move(mesh);
    }
    return *f_Maillage_Gauss;
}

// Sets all three before a single invalidation, instead of three separate ones.
void t_courbe::set_p1p2vectDir(const t_vect3& p_p1, const t_vect3& p_p2, const t_vect3& p_vectDir) {
    f_point1 = p_p1;
    f_point2 = p_p2;
    f_vectdir = p_vectDir;
    invalider_courbe();
}

void t_courbe::Translate(const t_vect3& p_vect) {
    set_p1p2vectDir(somme_3d(f_point1, p_vect), somme_3d(f_point2, p_vect), f_vectdir);
}

// Computed in double, then rounded to float. With p1 = (0,0,0), p2 = (2,0,0), vectdir = (0,1,0), t
// = 0.5 and c = 0.3, the result is (1, 0.3, 0).
t_vect3 t_courbe::Creux_to_point(float p_t, float p_c) const {
    t_vect3 p{};
    for (std::size_t k = 0; k < 3; ++k)
        p[k] = F(f_point1[k] + static_cast<double>(p_t) * (static_cast<double>(f_point2[k]) - f_point1[k]) +
                 static_cast<double>(p_c) * f_vectdir[k]);
    return p;
}

t_vect3 t_courbe::Position3DPointControle(std::int32_t p_idPointControle) const {
    // A non-dimensional control point is (t, depth), so it maps to 3D like any point of the curve.
    const t_vect2 tc = get_point_controle_adim(p_idPointControle);
    return Creux_to_point(tc[0], tc[1]);
}

t_vect2 t_courbe::get_point_controle(std::int32_t p_indice) const {
    bool valide = false;
    // The validity flag is dropped: an unknown id returns whatever the subclass gives, with
    // nothing to tell it apart.
    return get_point_controle_valide(p_indice, valide);
}

void t_courbe::calculer_polygone2d_adim(t_polygone_2d& p_dest, std::int32_t p_precision) const {
    // The destination is emptied first, so earlier points do not survive.
    p_dest.vider();
    const std::int32_t n = intervalles(p_precision);
    p_dest.reserver(n + 1);
    for (std::int32_t i = 0; i <= n; ++i) {
        const float t = F(static_cast<double>(i) / n);
        p_dest.Ajouter({t, Creux_a(t)});
    }
}

t_vect3 t_courbe::Point_a_pos(float p_pos) const {
    // Without parametrisation, p_pos is simply the curve parameter.
    if (!f_CourbeParametree) return Point_a(p_pos);
    const t_vect3 origine = Creux_to_point(p_pos, 0.0f);
    t_intersection_poly_3d result;
    // Otherwise, the sampled 3D polygon is cut by the plane that passes through the chord point at
    // p_pos, with the chord direction as its normal. The accuracy therefore follows
    // precisionCourbe.
    Polygone3d().IntersectionAvecPlan(origine, VectCordeAdim(), 2, result);
    if (result.nb >= 1) return result.Pt1;
    // With no crossing, the nearer end is returned. Only p_pos above 0.99999 counts as the far
    // end.
    return p_pos > 0.99999f ? f_point2 : f_point1;
}

t_vect2 t_courbe::Creux_max(std::int32_t p_precision) const {
    const std::int32_t n = intervalles(p_precision);
    float best = 0.0f;
    float t_best = 0.0f;
    for (std::int32_t i = 0; i <= n; ++i) {
        const float t = F(static_cast<double>(i) / n);
        const float c = std::fabs(Creux_a(t));
        // Strict comparison keeps the first of equal extremes. best starts at 0, so an all-zero
        // law leaves t_best at 0 and falls into the (0.5, 0) case below.
        if (c > best) {
            best = c;
            t_best = t;
        }
    }
    // The winner is compared by absolute value, but its signed depth is read again here. Depths 0,
    // 0.1, -0.3, 0.2, 0 at n = 4 give (0.5, -0.3).
    const float c = Creux_a(t_best);
    if (c == 0.0f || t_best == 0.0f || t_best == 1.0f) return {0.5f, 0.0f};
    return {t_best, c};
}

float t_courbe::AngleTgAv() const {
    // Slope from the start to t = 0.1 in non-dimensional units, as an angle in radians.
    return F(std::atan(static_cast<double>(Creux_a(0.1f)) / 0.1));
}

float t_courbe::AngleTgArr() const {
    // The depth at 0.9 over the remaining 0.1 of the chord, negated so the rear angle has the
    // opposite sign for the same depth.
    return F(-std::atan(static_cast<double>(Creux_a(0.9f)) / 0.1));
}

void t_courbe::FillPolyPtsControles(t_polygone_2d& p_poly) const {
    p_poly.vider();
    const std::int32_t n = NbPointsControle();
    for (std::int32_t i = 0; i < n; ++i) {
        bool valide = false;
        // The last point uses id 2, and the others use 10 i. For n = 3 the ids are 0, 10, 2.
        const t_vect2 p = get_point_controle_valide(i == n - 1 ? 2 : 10 * i, valide);
        // An id the curve does not know contributes no point.
        if (valide) p_poly.Ajouter(p);
    }
}

void t_courbe::EcrireDansFichierDXF(const std::string& p_nomFichier, std::int32_t p_mode) const {
    // Writes the cached 3D samples, so the file follows precisionCourbe.
    Polygone3d().EcrireDansFichierDXF(p_nomFichier, p_mode, false);
}
