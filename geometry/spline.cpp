/*
 * Base-class measurements of a section spline, built on the virtual point, pole and depth
 * accessors that each implementation supplies. The sampling routines read SplinePoint_a at evenly
 * spaced parameters; PolyCourbe and the DXF writer reuse FillPolyCourbe. SortirValeurPrecise scans
 * SplineCreux_a_t for the deepest point, then moves between parameter and chord fraction through
 * PositionCorde_a_t and its inverse, Parametre_a_PositionCorde, to read depths at chord fractions.
 * LDev and both section-value routines check EstOk first, so a spline must be filled before they
 * give anything but zeros or false.
 */
#include "geometry/spline.h"

#include <cmath>

#include "foundation/liste_vect2.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/section_values.h"

namespace {
using tv::F;
}  // namespace

float t_Spline::Lc() const {
    // nbPoles gives -1 when no pole list exists, so this test covers that case as well as an empty
    // list.
    if (nbPoles() < 1) return 0.0f;
    return distance_2d(ListePoints(0), ListePoints(nbPoles() - 1));
}

float t_Spline::LDev() const {
    if (!EstOk()) return 0.0f;
    // The first chord runs from pole 0 to the point at t = 1/30; with no poles it starts at the
    // origin.
    t_vect2 previous = nbPoles() < 1 ? t_vect2{0.0f, 0.0f} : ListePoints(0);
    double total = 0.0;
    // Thirty even steps, from t = 1/30 at i = 1 to t = 1 at i = 30, summed in double.
    for (std::int32_t i = 1; i <= 30; ++i) {
        const t_vect2 p = SplinePoint_a(F(i / 30.0));
        total += distance_2d(previous, p);
        previous = p;
    }
    return F(total);
}

std::unique_ptr<t_polygone_2d> t_Spline::PolyCourbe(std::int32_t p_nbPoints) const {
    auto poly = std::make_unique<t_polygone_2d>();
    FillPolyCourbe(p_nbPoints, *poly);
    return poly;
}

void t_Spline::FillPolyCourbe(std::int32_t p_nbPoints, t_liste_vect2& p_poly) const {
    p_poly.vider();
    if (p_nbPoints <= 0) return;
    // A single point is handled apart because the divisor p_nbPoints - 1 would be zero.
    if (p_nbPoints == 1) {
        p_poly.Ajouter(SplinePoint_a(0.0f));
        return;
    }
    p_poly.reserver(p_nbPoints);
    // The divisor p_nbPoints - 1 puts the last sample at t = 1: with 5 points, t is 0, 0.25, 0.5,
    // 0.75 and 1.
    for (std::int32_t i = 0; i < p_nbPoints; ++i)
        p_poly.Ajouter(SplinePoint_a(F(static_cast<double>(i) / (p_nbPoints - 1))));
}

bool t_Spline::SortirValeur(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                            float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                            std::int32_t p_precisionSpline) const {
    if (!EstOk()) {
        pv_Front = pv_Draft = pv_Camber = pv_Back = pv_EntryDeg = pv_ExitDeg = pv_camber50 = 0.0f;
        return false;
    }
    // n intervals give n + 1 samples at t = i / n, both ends included; the default 100 gives 101
    // points.
    const std::int32_t n = p_precisionSpline <= 0 ? precision_spline_defaut : p_precisionSpline;
    t_polygone_2d poly;
    poly.reserver(n + 1);
    for (std::int32_t i = 0; i <= n; ++i) poly.Ajouter(SplinePoint_a(F(static_cast<double>(i) / n)));
    // The leading :: selects the free measuring function over this class's member of the same
    // name; 0 is the method.
    return ::SortirValeurPrecise(poly, pv_Front, pv_Draft, pv_Camber, pv_Back, pv_EntryDeg, pv_ExitDeg,
                                 pv_camber50, 0);
}

float t_Spline::PositionCorde_a_t(float p_t) const {
    const std::int32_t n = nbPoles();
    if (n < 2) return 0.0f;
    const t_vect2 p0 = ListePoints(0);
    t_vect2 u = vecteur_2d(p0, ListePoints(n - 1));
    const float c = normaliser_2d(u);
    // The negated test also returns 0 when the length is NaN.
    if (!(c > 0.0f)) return 0.0f;
    return position_relative_corde(SplinePoint_a(p_t), p0, u, c);
}

float t_Spline::Parametre_a_PositionCorde(float p_pos) const {
    const std::int32_t n = precision_spline_precise;
    double t_prec = 0.0;
    double pos_prec = PositionCorde_a_t(0.0f);
    if (p_pos <= pos_prec) return 0.0f;
    // Finds the first sample t = i / 1000 whose chord fraction reaches p_pos. A target at or
    // before the start gives 0, one beyond every sample gives 1.
    for (std::int32_t i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double pos = PositionCorde_a_t(F(t));
        if (pos >= p_pos) {
            if (pos == pos_prec) return F(t);
            // Linear interpolation between the two samples: fractions 0.40 at t = 0.399 and 0.41
            // at t = 0.400 give t = 0.3995 for a target of 0.405.
            return F(t_prec + (t - t_prec) * (p_pos - pos_prec) / (pos - pos_prec));
        }
        t_prec = t;
        pos_prec = pos;
    }
    return 1.0f;
}

bool t_Spline::SortirValeurPrecise(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                                   float& pv_Entry, float& pv_Exit, float& pv_camber50) const {
    if (!EstOk()) return false;
    float camber = 0.0f;
    float t_camber = 0.0f;
    // With best starting at 0, a curve whose sampled depths are all 0 leaves camber and t_camber
    // at 0.
    float best = 0.0f;
    for (std::int32_t i = 0; i <= precision_spline_precise; ++i) {
        const float t = F(static_cast<double>(i) / precision_spline_precise);
        const float d = SplineCreux_a_t(t);
        // The strict comparison keeps the first of several equal extremes.
        if (std::fabs(d) > best) {
            best = std::fabs(d);
            camber = d;
            t_camber = t;
        }
    }
    // The draft is a chord fraction like every other draft; depths ahead of
    // and behind it are taken at chord fractions too.
    const float draft = PositionCorde_a_t(t_camber);
    pv_Camber = camber;
    pv_Draft = draft;
    // A near-zero camber would make the depth ratios divide by almost nothing, so front and back
    // are reported as 0.
    if (std::fabs(camber) < 1e-8f) {
        pv_Front = 0.0f;
        pv_Back = 0.0f;
    } else {
        // Front depth is read halfway between the start and the draft, as a fraction of the
        // camber; a draft of 0.4 reads at 0.2.
        pv_Front =
            F(static_cast<double>(SplineCreux_a_t(Parametre_a_PositionCorde(F(draft / 2.0)))) / camber);
        // Back depth is read halfway from the draft to the end; a draft of 0.4 reads at 0.7.
        pv_Back = F(
            static_cast<double>(SplineCreux_a_t(Parametre_a_PositionCorde(F(draft + (1.0 - draft) / 2.0)))) /
            camber);
    }
    // Both angles are divided by s, which ties their sign to the side the camber lies on.
    const double s = signe_non_nul(camber);
    const t_vect2 p0 = SplinePoint_a(0.0f);
    const t_vect2 p1 = SplinePoint_a(1.0f);
    // Entry: the signed angle from the chord to the short chord out to t = 0.001, which stands in
    // for the start tangent, converted to degrees.
    pv_Entry = F(angle_signe_2d(vecteur_2d(p0, p1), vecteur_2d(p0, SplinePoint_a(0.001f))) *
                 deg_par_rad_sections / s);
    // Exit: the signed angle from the short chord back to t = 0.999 to the chord back to the
    // start, both seen from the last point.
    pv_Exit = F(angle_signe_2d(vecteur_2d(p1, SplinePoint_a(0.999f)), vecteur_2d(p1, p0)) *
                deg_par_rad_sections / s);
    // Raw depth at mid-chord, not divided by the camber.
    pv_camber50 = SplineCreux_a_t(Parametre_a_PositionCorde(0.5f));
    return true;
}

void t_Spline::EcrireDansFichierDXF(const std::string& p_nomFichier) const {
    // 100 samples at t = i / 99; the temporary polygon is freed once the file is written.
    PolyCourbe(100)->EcrireDansFichierDXF(p_nomFichier, false);
}
