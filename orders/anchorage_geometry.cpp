/*
 * Converts a sail's anchorage settings to and from one DES description line, and turns the sail's
 * tack, head and clew into anchorage points. GetLigneDescription writes 38 values in a fixed
 * order, and DES_InitFromLigneDescription reads them back in that same order; angles are in
 * degrees in the text and in radians in the fields. CalculerAncragesAmureDrisse places tack and
 * head from the luff margins and the forestay rotations. For sails that are not symmetrical it
 * then passes them to DecalerAncragesGuindant for the slide offset. CalculerAncrageEcoute places
 * the clew in the same way, and CalculerPolyRail builds an induced anchorage's rail as a point,
 * chord, arc or parabola.
 */
#include "orders/anchorage_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/circles_spheres.h"
#include "foundation/line_tokens.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "geometry/arc_polylines.h"
#include "geometry/courbe_two_parabola.h"
#include "geometry/polygon_3d.h"
#include "rig/element_rig.h"
#include "rig/mast_params.h"

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;

t_vect3 Unit(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

// P turned by angle about the axis through the centre.
t_vect3 Rot(const t_vect3& P, const t_vect3& axe, const t_vect3& centre, float angle) {
    return rotation_autour_axe_3d(centre, axe, P, angle);
}

// The single-precision field is widened exactly to double before it is formatted.
std::string Reel(float p_valeur) {
    return double_vers_texte(static_cast<double>(p_valeur));
}
std::string Degrees(float p_radians) {
    // The degree value of the single-precision angle, rounded to single so
    // that a value read and written again is unchanged.
    return double_vers_texte(static_cast<double>(static_cast<float>(p_radians * kRadToDeg)));
}
// Takes its own copy, so writing the line never alters the reference fields.
std::string Own(std::string p_texte) {
    NettoyerTexteDES(p_texte);
    return p_texte;
}

}  // namespace

t_ptri_ancrages::t_ptri_ancrages() {
    nom = "NewAnchorageGeometry";
}

// The defaulted copy constructor carries every field over, the name included.
std::unique_ptr<t_pElt> t_ptri_ancrages::get_copy() const {
    return std::make_unique<t_ptri_ancrages>(*this);
}

std::string t_ptri_ancrages::GetLigneDescription() const {
    const std::string values[] = {
        Own(f_RefAm),
        Own(f_RefDr),
        Own(f_RefEc),
        Reel(f_longueur_corne),
        Degrees(f_angle_corne),
        Degrees(f_twist_corne),
        Reel(f_marge_Amure),
        Reel(f_marge_Drisse),
        Reel(f_marge_Ecoute),
        Reel(f_dirEcoute),
        Degrees(f_twistEcoute),
        Own(f_RefInterneAm),
        Own(f_RefInterneDr),
        Own(f_RefInterneEc),
        Degrees(f_incidence),
        Own(f_RefSupport),
        Degrees(f_ForestayTopAngle),
        Degrees(f_ForestayTopTwist),
        Degrees(f_ForestayBottomAngle),
        Degrees(f_ForestayBottomTwist),
        Own(f_RefCo),
        Own(f_RefInterneCo),
        Reel(f_marge_Corne),
        Degrees(f_angle_marge_corne),
        Degrees(f_twist_marge_corne),
        Reel(f_LuffSlidesOffset),
        std::to_string(f_LuffSlidesOffsetMode),
        Reel(f_LuffSlidesRotationAxisPos),
        Reel(f_HeadSlidesOffset),
        std::to_string(f_HeadSlidesOffsetMode),
        Reel(f_HeadSlidesRotationAxisPos),
        Reel(f_FootSlidesOffset),
        std::to_string(f_FootSlidesOffsetMode),
        Reel(f_FootSlidesRotationAxisPos),
        Reel(f_LeechSlidesOffset),
        std::to_string(f_LeechSlidesOffsetMode),
        Reel(f_LeechSlidesRotationAxisPos),
        f_ForSymmetricalSails ? "1" : "0",
    };
    std::string line;
    const std::size_t n = std::size(values);
    // The order here is the order DES_InitFromLigneDescription reads, so a value added or moved
    // must change both places alike.
    for (std::size_t i = 0; i < n; ++i) {
        line += values[i];
        // The last value, the symmetric flag, gets no separator after it.
        if (i + 1 == n) break;
        // No blank after the clew reference and after the three gaff values.
        line += (i >= 2 && i <= 5) ? "," : ", ";
    }
    return line;
}

void t_ptri_ancrages::DES_InitFromLigneDescription(std::string& p_ligne) {
    aller_a_parenthese_ligne(p_ligne);
    // References are trimmed and upper-cased, while internal references are only upper-cased and
    // keep their outer blanks; the gaff's internal reference is read with reference(), so it is
    // trimmed too.
    const auto reference = [&] {
        return tv::TrimBlanks(tv::UpperAscii(lire_valeur_parenthesee_ligne(p_ligne)));
    };
    const auto internalReference = [&] { return tv::UpperAscii(lire_valeur_parenthesee_ligne(p_ligne)); };
    const auto reel = [&] { return lire_single_ligne(p_ligne, true, true, 0.0f); };
    const auto angle = [&] {
        // Text degrees become radians, rounded to single: 90 gives about 1.5708.
        return static_cast<float>(lire_single_ligne(p_ligne, true, true, 0.0f) * kDegToRad);
    };
    const auto mode = [&] { return lire_entier_ligne(p_ligne, true, 1, true); };

    // Each reader takes its value from the front of p_ligne, so swapping two assignments would
    // shift every later field.
    f_RefAm = reference();
    f_RefDr = reference();
    f_RefEc = reference();
    f_longueur_corne = reel();
    f_angle_corne = angle();
    f_twist_corne = angle();
    f_marge_Amure = reel();
    f_marge_Drisse = reel();
    f_marge_Ecoute = reel();
    // Read as a plain real, although the symmetric clew uses it as an angle.
    f_dirEcoute = reel();
    f_twistEcoute = angle();
    f_RefInterneAm = internalReference();
    f_RefInterneDr = internalReference();
    f_RefInterneEc = internalReference();
    f_incidence = angle();
    f_RefSupport = internalReference();
    f_ForestayTopAngle = angle();
    f_ForestayTopTwist = angle();
    f_ForestayBottomAngle = angle();
    f_ForestayBottomTwist = angle();
    f_RefCo = reference();
    f_RefInterneCo = reference();
    f_marge_Corne = reel();
    f_angle_marge_corne = angle();
    f_twist_marge_corne = angle();
    f_LuffSlidesOffset = reel();
    f_LuffSlidesOffsetMode = mode();
    f_LuffSlidesRotationAxisPos = reel();
    f_HeadSlidesOffset = reel();
    f_HeadSlidesOffsetMode = mode();
    f_HeadSlidesRotationAxisPos = reel();
    f_FootSlidesOffset = reel();
    f_FootSlidesOffsetMode = mode();
    f_FootSlidesRotationAxisPos = reel();
    f_LeechSlidesOffset = reel();
    f_LeechSlidesOffsetMode = mode();
    f_LeechSlidesRotationAxisPos = reel();
    // Only the value 1 sets the flag; a missing value reads as 0 and leaves it false.
    f_ForSymmetricalSails = lire_entier_ligne(p_ligne, true, 0, true) == 1;
}

void DecalerAncragesGuindant(const t_vect3& p_T, const t_vect3& p_D, const t_vect3& p_E, const t_vect3& p_X,
                             const t_ptri_ancrages& p_param, t_vect3& pv_T, t_vect3& pv_D) {
    const float offset = p_param.f_LuffSlidesOffset;
    const bool mode1 = p_param.f_LuffSlidesOffsetMode == 1;
    const t_vect3 a = Unit(vecteur_3d(p_T, p_D));
    // (a × e) × a with unit a is the part of the tack-to-clew direction square to the luff, so c
    // lies in the sail's plane and points toward the clew.
    t_vect3 c = Unit(produit_vectoriel_3d(Unit(produit_vectoriel_3d(a, Unit(vecteur_3d(p_T, p_E)))), a));
    // The tack always uses this clew-side direction, computed before c may be replaced for the
    // head.
    const t_vect3 T = somme_3d(p_T, multiplier_3d(c, offset));
    t_vect3 D;
    if (!p_param.f_RefCo.empty()) {
        // With a gaff, mode 1 moves the head along the part of D→X square to the luff instead; in
        // other modes it moves parallel to the tack.
        if (mode1)
            c = Unit(produit_vectoriel_3d(Unit(produit_vectoriel_3d(a, Unit(vecteur_3d(p_D, p_X)))), a));
        D = somme_3d(p_D, multiplier_3d(c, offset));
    } else {
        D = somme_3d(p_D, multiplier_3d(c, offset));
        // Without a gaff, mode 1 turns the moved head about the luff line through p_D by the gaff
        // twist, so it stays the offset away from p_D.
        if (mode1) D = Rot(D, a, p_D, p_param.f_twist_corne);
    }
    // Outputs are written only after every input is read, because callers pass the same points as
    // input and output, as CalculerAncragesAmureDrisse does.
    pv_T = T;
    pv_D = D;
}

void CalculerAncragesAmureDrisse(const t_vect3& p_A, const t_vect3& p_H, const t_vect3& p_E,
                                 const t_vect3& p_X, const t_ptri_ancrages& p_param,
                                 t_vect3& pv_tackAnchorage, t_vect3& pv_halyardAnchorage,
                                 t_vect3& pv_dirGuindant, t_vect3& pv_tackBeforeOffset,
                                 t_vect3& pv_halyardBeforeOffset, t_vect3& pv_halyard2) {
    if (!p_param.f_ForSymmetricalSails) {
        const t_vect3 u = Unit(vecteur_3d(p_A, p_H));
        t_vect3 T = somme_3d(p_A, multiplier_3d(u, p_param.f_marge_Amure));
        // The head margin is taken back from H toward A along u.
        t_vect3 D = vecteur_3d(multiplier_3d(u, p_param.f_marge_Drisse), p_H);
        const t_vect3 n = Unit(produit_vectoriel_3d(u, Unit(vecteur_3d(p_A, p_E))));
        // The bottom angle turns the tack in the sail's plane about its normal n, then the bottom
        // twist turns it about the unturned luff u; both pivot on A.
        T = Rot(T, n, p_A, p_param.f_ForestayBottomAngle);
        T = Rot(T, u, p_A, p_param.f_ForestayBottomTwist);
        // The head has its own frame: w from head to tack and normal m, pivoting on H.
        const t_vect3 w = Unit(vecteur_3d(p_H, p_A));
        const t_vect3 m = Unit(produit_vectoriel_3d(w, Unit(vecteur_3d(p_H, p_E))));
        D = Rot(D, m, p_H, p_param.f_ForestayTopAngle);
        D = Rot(D, w, p_H, p_param.f_ForestayTopTwist);
        // Kept before DecalerAncragesGuindant overwrites T and D in place.
        pv_tackBeforeOffset = T;
        pv_halyardBeforeOffset = D;
        DecalerAncragesGuindant(T, D, p_E, p_X, p_param, T, D);
        pv_tackAnchorage = T;
        pv_halyardAnchorage = D;
        pv_halyard2 = D;
        pv_dirGuindant = u;
        return;
    }
    // The luff runs from the foot's midpoint to the head; this branch has no slide offset, so the
    // before-offset outputs equal the final ones.
    const t_vect3 M = milieu_3d(p_A, p_E);
    const t_vect3 v = Unit(vecteur_3d(M, p_H));
    t_vect3 T = somme_3d(p_A, multiplier_3d(v, p_param.f_marge_Amure));
    t_vect3 D = vecteur_3d(multiplier_3d(v, p_param.f_marge_Drisse), p_H);
    // D2 keeps the head before any gaff shift.
    t_vect3 D2 = D;
    // Without a gaff the head moves toward the tack by half the gaff length: with the default
    // 0.01, by 0.005 along M→A.
    if (p_param.f_RefCo.empty())
        D = somme_3d(D, multiplier_3d(Unit(vecteur_3d(M, p_A)), p_param.f_longueur_corne / 2));
    const t_vect3 f = Unit(vecteur_3d(p_A, p_E));
    const t_vect3 n = Unit(produit_vectoriel_3d(v, f));
    // The axes are swapped from the other branch: the angle turns about the foot f, the twist
    // about the normal n.
    T = Rot(T, f, p_A, p_param.f_ForestayBottomAngle);
    T = Rot(T, n, p_A, p_param.f_ForestayBottomTwist);
    const t_vect3 k = Unit(produit_vectoriel_3d(Unit(vecteur_3d(p_H, M)), f));
    // Both head points get the same two turns about H.
    for (t_vect3* P : {&D, &D2}) {
        *P = Rot(*P, f, p_H, p_param.f_ForestayTopAngle);
        *P = Rot(*P, k, p_H, p_param.f_ForestayTopTwist);
    }
    pv_tackAnchorage = T;
    pv_halyardAnchorage = D;
    pv_dirGuindant = v;
    pv_tackBeforeOffset = T;
    pv_halyardBeforeOffset = D;
    pv_halyard2 = D2;
}

t_vect3 CalculerAncrageEcoute(const t_vect3& p_A, const t_vect3& p_H, const t_vect3& p_C, const t_vect3& p_S,
                              const t_vect3& p_F, const t_vect3& p_u, const t_ptri_ancrages& p_param) {
    if (!p_param.f_ForSymmetricalSails) {
        // Q lies the fraction f_dirEcoute of |SF| along u from S: 0.5 with |SF| = 4 gives 2 along
        // u.
        const t_vect3 Q = somme_3d(p_S, multiplier_3d(p_u, distance_3d(p_S, p_F) * p_param.f_dirEcoute));
        const t_vect3 K = somme_3d(p_C, multiplier_3d(Unit(vecteur_3d(p_C, Q)), p_param.f_marge_Ecoute));
        // The clew point, moved toward Q by the margin, is turned about u through C by minus the
        // twist.
        return Rot(K, p_u, p_C, -p_param.f_twistEcoute);
    }
    // The margin runs from the clew along the foot-midpoint-to-head direction; f_dirEcoute then
    // turns it about the foot as an angle, and the twist, with a positive sign here, turns it
    // about the normal.
    const t_vect3 M = milieu_3d(p_A, p_C);
    const t_vect3 h = Unit(vecteur_3d(M, p_H));
    t_vect3 K = somme_3d(p_C, multiplier_3d(h, p_param.f_marge_Ecoute));
    const t_vect3 f = Unit(vecteur_3d(p_A, p_C));
    const t_vect3 n = Unit(produit_vectoriel_3d(h, f));
    K = Rot(K, f, p_C, p_param.f_dirEcoute);
    return Rot(K, n, p_C, p_param.f_twistEcoute);
}

namespace {

// Appends both points without clearing the polygon.
void Segment(t_polygone_3d& p_poly, const t_vect3& P1, const t_vect3& P2) {
    p_poly.ajouter(P1);
    p_poly.ajouter(P2);
}

bool Finite(const t_vect3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

}  // namespace

void CalculerPolyRail(t_polygone_3d& p_poly, const t_param_ancrage_induit& p_param) {
    const t_vect3& P1 = p_param.PtRail1;
    const t_vect3& P2 = p_param.PtRail2;
    const t_vect3& Pi = p_param.PtRailInter;
    p_poly.vider();
    // Modes 0, 1 and 3 are handled by name; every other value, 2 included, gives the parabola.
    switch (p_param.modeAncrageInduit) {
        case 0:
            p_poly.ajouter(P1);
            return;
        case 1:
            Segment(p_poly, P1, P2);
            return;
        case 3: {
            const t_vect3 a = vecteur_3d(P1, Pi), b = vecteur_3d(P1, P2);
            // |a × b| ≤ 1e-6·|a|·|b| means the sine of the angle at P1 between Pi and P2 is at
            // most 1e-6.
            const double la = norme_3d(a), lb = norme_3d(b);
            // Coincident or aligned points have no circle: the chord instead.
            if (distance_3d(Pi, P1) <= 1e-10 || distance_3d(Pi, P2) <= 1e-10 || lb <= 1e-10 ||
                norme_3d(produit_vectoriel_3d(a, b)) <= 1e-6 * la * lb) {
                Segment(p_poly, P1, P2);
                return;
            }
            t_vect3 centre{}, normal{};
            float ray = 0.0f;
            bool fail = false;
            cercle_3_points_3d(P1, Pi, P2, centre, ray, normal, fail);
            if (fail || !Finite(centre) || !Finite(normal)) {
                Segment(p_poly, P1, P2);
                return;
            }
            const std::unique_ptr<t_polygone_3d> arc = CalcPolyArc3D(centre, P1, P2, normal);
            // The arc runs from P1 to P2 about the circle's centre, oriented by its normal.
            p_poly.transfererFrom(*arc);
            return;
        }
        default: {
            const t_vect3 chord = vecteur_3d(P1, P2);
            const float L = norme_3d(chord);
            const t_vect3 d = vecteur_3d(P1, Pi);
            // u is the part of d square to the chord, scaled by L²: for P1 = (0,0,0), P2 =
            // (10,0,0) and Pi = (3,2,0), the cross products give (0,0,20) and then (0,200,0), so u
            // = (0,1,0) once normalised.
            t_vect3 u = produit_vectoriel_3d(produit_vectoriel_3d(chord, d), chord);
            // The negated tests also send NaN lengths to the chord.
            if (!(norme_3d(u) > 1e-10f) || !(L > 1e-10f)) {
                Segment(p_poly, P1, P2);
                return;
            }
            normaliser_3d(u);
            const t_vect3 c = multiplier_3d(chord, 1.0f / L);
            t_courbe_parabolik curve(P1, P2, multiplier_3d(u, L));
            // Continuing the example: the projection 3 over L = 10 puts the control point at 0.3
            // along the chord, and the height 2/10 at 0.2; a projection before P1 is clamped to 0.
            const float position = std::clamp(produit_scalaire_3d(c, d) / L, 0.0f, 1.0f);
            curve.set_point_controle_adim(1, {position, produit_scalaire_3d(u, d) / L});
            p_poly.transfererFrom(curve.Polygone3d());
            return;
        }
    }
}
