/*
 * Implements the mast, boom or tube element: it keeps its parameters in t_pMat and, on each
 * ReInitFromParams, places itself on its reference anchorage, builds its position matrix and
 * rebuilds the bend curve. GetImagePoint maps straight-tube coordinates onto the bent tube through
 * a lazily built cumulative length table, and GetInverseImagePoint inverts that mapping by
 * bisection. The length table is cleared whenever the curve is rebuilt, so it always matches
 * f_cintre. When a deformed rig is attached, induced anchorages go through a replaceable placer
 * before being stored.
 */
#include "rig/mast_element.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/mat44.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "geometry/courbe_polyline_3d.h"
#include "geometry/courbe_two_parabola.h"
#include "rig/structural_anchorage.h"
#include "scene3d/composite_element.h"

namespace {

// Default placer, with static lifetime so the global pointer below never dangles.
StructuralModelPlacer g_structuralModelPlacer;
DeformedRigPlacer* g_deformedRigPlacer = &g_structuralModelPlacer;

constexpr int k_bendCurvePrecision = 200;  // steps of the length walk and curve precision

t_vect3 Unit(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

}  // namespace

// A null argument falls back to the default placer, so g_deformedRigPlacer is never null.
void SetDeformedRigPlacer(DeformedRigPlacer* p_placeur) {
    g_deformedRigPlacer = p_placeur != nullptr ? p_placeur : &g_structuralModelPlacer;
}

t_Mat::t_Mat(std::unique_ptr<t_pMat> p_pMat)
    : f_pMat(p_pMat ? std::move(p_pMat) : std::make_unique<t_pMat>()) {
    set_GenreElt(MAT);
    set_genre("MAT");
    // Sections are synchronised first because RebuildBendCurve, called from ReInitFromParams,
    // reads their z values.
    f_pMat->SynchroniserSectionsProperties();
    ReInitFromParams(true);
    set_centre_local(vect3_nul);
    set_rayon_Englobant(0.0f);
}

// Parameters and the bend curve are deep-copied. The deformed-rig pointers, the face and reference
// polylines and the length table are not copied: the first three start null and the table is
// rebuilt on first use.
t_Mat::t_Mat(const t_Mat& p_elt)
    : t_ElementRig(p_elt),
      f_pMat(std::make_unique<t_pMat>(*p_elt.f_pMat)),
      f_cintre(p_elt.f_cintre ? p_elt.f_cintre->get_copy() : nullptr),
      f_PLowerCon(p_elt.f_PLowerCon),
      f_PUpperCon(p_elt.f_PUpperCon),
      f_Orientation(p_elt.f_Orientation),
      f_MatMiseEnPlaceCSTRigDeforme(p_elt.f_MatMiseEnPlaceCSTRigDeforme),
      f_modelTypeRigDeforme(p_elt.f_modelTypeRigDeforme),
      f_FSI_listePolysGeneratrices3DPourIQ(p_elt.f_FSI_listePolysGeneratrices3DPourIQ),
      f_NbSecGlob(p_elt.f_NbSecGlob),
      f_NptsPerSec(p_elt.f_NptsPerSec) {}

t_Mat::~t_Mat() = default;

std::unique_ptr<t_element3D> t_Mat::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Mat(*this));
}

bool t_Mat::GetExcludedFromTrimmingPreProcess() const {
    return f_pMat->Get_ExcludedFromTrimmingPreProcess();
}

// ---- Placement and bend curve ----

void t_Mat::ReInitFromParams(bool p_recurse) {
    t_element3D::ReInitFromParams(p_recurse);
    // Positioning runs first because it rewrites posi and angles, which the position matrix below
    // is built from.
    if (scene() != nullptr) PositionnerSurReference();
    t_mat44 M;
    mat44_rotation_euler(f_pMat->angles, f_pMat->posi, true, M);
    set_position(M);
    // The curve is rebuilt last, after the base re-initialisation.
    RebuildBendCurve();
}

void t_Mat::RebuildBendCurve() {
    const t_pMat& p = *f_pMat;
    // z0 and zN are the heights of the first and last sections, or 0 when there are no sections.
    const float z0 = p.f_sectionsTube.Count() > 0 ? p.f_sectionsTube.get_element(0)[2] : 0.0f;
    const float zN = p.f_sectionsTube.Count() > 0 ? p.f_sectionsTube.dernier()[2] : 0.0f;
    // Clearing the cached table makes LengthTable resample the new curve.
    f_pointsCintre.clear();
    f_longueursCintre.clear();
    if (p.f_typeCourbeCintre == 1 && p.f_polylineCintre3d.Count() >= 2) {
        t_polygone_3d copy(p.f_polylineCintre3d);
        const float d = copy.longueur_dev();
        const float c = distance_3d(copy.premier(), copy.dernier());
        if (d > 0.0f && std::isfinite(d)) {
            // Example: a bend line of developed length d=10 with chord c=8 and zN=5 gives P2 at
            // y=4, and scaling by zN/d=0.5 brings the developed length to 5. The same ratio is
            // applied to the chord.
            const t_vect3 P1{0, z0, 0}, P2{0, zN * c / d, 0};
            auto curve =
                std::make_unique<t_courbe_polyline3dNonPlane>(P1, P2, t_vect3{distance_3d(P1, P2), 0, 0});
            curve->SetPrecisionCourbe(k_bendCurvePrecision);
            curve->SetCourbeParametree(true);
            curve->SetIsPolyline(true);
            copy.Scale(zN / d);
            copy.rotate(std::numbers::pi_v<float> / 2, vect3_Z);
            curve->InitListePts3d(copy);
            f_cintre = std::move(curve);
            return;
        }
    }
    // The parabolic bend (also for a bend line of fewer than 2 points): its
    // developed length equals the last section height for a tube from 0.
    t_courbe_parabolik unitCurve({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    unitCurve.set_vapo(p.f_vaCintre, p.f_poCintre);
    float d = unitCurve.Polygone3d().longueur_dev();
    // A zero, negative or NaN length falls back to 1, so the chord then equals zN.
    if (!(d > 0.0f)) d = 1.0f;
    const t_vect3 P1{0, z0, 0}, P2{0, zN / d, 0};
    auto curve = std::make_unique<t_courbe_parabolik>(P1, P2, t_vect3{distance_3d(P1, P2), 0, 0});
    curve->SetPrecisionCourbe(k_bendCurvePrecision);
    curve->set_vapo(p.f_vaCintre, p.f_poCintre);
    f_cintre = std::move(curve);
}

// Samples the curve at t=k/200 for k=0..200 and stores running sums of chord lengths. S[0] is 0
// and the sums never decrease. The table is a mutable cache filled on first use.
const std::vector<double>& t_Mat::LengthTable() const {
    if (f_longueursCintre.empty()) {
        f_pointsCintre.resize(k_bendCurvePrecision + 1);
        f_longueursCintre.resize(k_bendCurvePrecision + 1);
        double sum = 0.0;
        for (int k = 0; k <= k_bendCurvePrecision; ++k) {
            f_pointsCintre[std::size_t(k)] = f_cintre->Point_a(static_cast<float>(k) / k_bendCurvePrecision);
            if (k > 0) sum += distance_3d(f_pointsCintre[std::size_t(k - 1)], f_pointsCintre[std::size_t(k)]);
            f_longueursCintre[std::size_t(k)] = sum;
        }
    }
    return f_longueursCintre;
}

float t_Mat::ParametreCintreDeLongueur(float p_L) const {
    // This also catches NaN, because every comparison with NaN is false.
    if (!(p_L > 0.0f)) return 0.0f;
    const std::vector<double>& S = LengthTable();
    // The first step whose end reaches p_L.
    const auto it = std::lower_bound(S.begin() + 1, S.end(), static_cast<double>(p_L));
    // Lengths past the total clamp to the curve's end.
    if (it == S.end()) return 1.0f;
    const std::size_t k = static_cast<std::size_t>(it - S.begin()) - 1;
    const double stepLength = S[k + 1] - S[k];
    // Example: S[3]=0.3, S[4]=0.5, p_L=0.4 gives k=3 and t=(3+0.5)/200=0.0175. A zero-length step
    // gives exactly k/200.
    const double t = (static_cast<double>(k) + (stepLength > 0.0 ? (p_L - S[k]) / stepLength : 0.0)) /
                     k_bendCurvePrecision;
    return static_cast<float>(std::min(t, 1.0));
}

float t_Mat::GetLongueurDevCintre() const {
    // Measured on the curve's polygon rather than taken from the length table.
    return f_cintre ? f_cintre->Polygone3d().longueur_dev() : 0.0f;
}

t_vect3 t_Mat::GetImagePoint(const t_vect3& p_point, bool p_peutDepasserLimites, float p_LdevCintre,
                             float p_delta, t_mat44& p_rotationLocale, t_vect3& p_dir) const {
    const t_courbe& C = *f_cintre;
    const float x = p_point[0], y = p_point[1], z = p_point[2];
    t_vect3 B, T;
    // Before the start, the tangent is taken from the first p_delta of parameter. z is negative,
    // so extending along T moves backwards past the start.
    if (z < 0.0f) {
        const t_vect3 C0 = C.Point_a(0.0f);
        T = Unit(vecteur_3d(C0, C.Point_a(p_delta)));
        B = p_peutDepasserLimites ? somme_3d(C0, multiplier_3d(T, z)) : C0;
    } else if (z > p_LdevCintre) {
        const t_vect3 C1 = C.Point_a(1.0f);
        T = Unit(vecteur_3d(C.Point_a(1.0f - p_delta), C1));
        B = p_peutDepasserLimites ? somme_3d(C1, multiplier_3d(T, z - p_LdevCintre)) : C1;
    } else {
        const float t = ParametreCintreDeLongueur(z);
        B = C.Point_a(t);
        // Uses a backward difference, or a forward one near t=0. T is not normalised here, so
        // p_dir's length in this case is one step's chord.
        T = t - p_delta < 0.0f ? vecteur_3d(B, C.Point_a(t + p_delta))
                               : vecteur_3d(C.Point_a(t - p_delta), B);
    }
    // e1 is perpendicular to the curve's vectdir and the tangent; e2 completes the frame, and e3
    // lies along the tangent.
    const t_vect3 e1 = Unit(produit_vectoriel_3d(C.vectdir(), T));
    const t_vect3 e2 = Unit(produit_vectoriel_3d(T, e1));
    const t_vect3 e3 = Unit(produit_vectoriel_3d(e1, e2));
    p_dir = T;
    p_rotationLocale = mat44_identite;
    // The columns map local x to e2, local y to e3 and local z to e1.
    for (int r = 0; r < 3; ++r) {
        p_rotationLocale[std::size_t(r)][0] = e2[std::size_t(r)];
        p_rotationLocale[std::size_t(r)][1] = e3[std::size_t(r)];
        p_rotationLocale[std::size_t(r)][2] = e1[std::size_t(r)];
    }
    // z only moves the base point B along the curve; x is offset along e2 and y along e1.
    return somme_3d(B, somme_3d(multiplier_3d(e2, x), multiplier_3d(e1, y)));
}

t_vect3 t_Mat::GetInverseImagePoint(const t_vect3& p_point3d) const {
    // h is the point in straight-element coordinates, undoing the anchor offset and the
    // orientation.
    const t_vect3 h = TransformerDepuisRepereElement(p_point3d);
    const float Ldev = GetLongueurDevCintre();
    if (!(Ldev > 0.0f) || !std::isfinite(Ldev)) return {0.0f, 0.0f, 0.0f};
    // The search range reaches one developed length beyond each end, using the tangent extensions.
    double lower = -Ldev, upper = 2.0 * Ldev;
    t_mat44 rot;
    t_vect3 I{}, T{};
    // Example: with Ldev=10 the tolerance is 0.0002, so the interval of 30 needs 18 halvings, well
    // under the 64-step cap.
    const double tolerance = Ldev / 50000.0;
    for (int iteration = 0; iteration < 64 && upper - lower >= tolerance; ++iteration) {
        const double z = 0.5 * (lower + upper);
        I = GetImagePoint({0, 0, static_cast<float>(z)}, true, Ldev, 0.001f, rot, T);
        // The sign of T·(h−I) shows whether h lies ahead of or behind the normal plane at I.
        const float s = produit_scalaire_3d(T, vecteur_3d(I, h));
        if (s < 0.0f) {
            upper = z;
        } else if (s > 0.0f) {
            lower = z;
        } else {
            // An exact hit collapses the interval and ends the loop.
            lower = upper = z;
        }
    }
    const float z = static_cast<float>(0.5 * (lower + upper));
    I = GetImagePoint({0, 0, z}, true, Ldev, 0.001f, rot, T);
    // This rebuilds the same e1 and e2 axes as GetImagePoint, so the projections invert its x and
    // y offsets.
    const t_vect3 e = Unit(produit_vectoriel_3d(f_cintre->vectdir(), T));
    const t_vect3 c = Unit(produit_vectoriel_3d(T, e));
    const t_vect3 d = vecteur_3d(I, h);
    return {produit_scalaire_3d(c, d), produit_scalaire_3d(e, d), z};
}

t_vect3 t_Mat::GetEndTubeCoord() const {
    t_mat44 rot;
    t_vect3 dir;
    const float Ldev = GetLongueurDevCintre();
    // The tube's end is the image of the axis point at the full developed length, expressed in
    // element coordinates.
    return TransformerVersRepereElement(GetImagePoint({0, 0, Ldev}, true, Ldev, 0.001f, rot, dir));
}

t_vect3 t_Mat::TransformerVersRepereElement(const t_vect3& p) const {
    // Translates, then rotates. TransformerDepuisRepereElement undoes these steps in reverse
    // order, so the two are exact inverses.
    t_vect3 v = vecteur_3d(f_PLowerCon, p);
    rotation_autour_axe_z(v, f_Orientation, v);
    return v;
}

t_vect3 t_Mat::TransformerDepuisRepereElement(const t_vect3& p) const {
    t_vect3 v = p;
    rotation_autour_axe_z(v, -f_Orientation, v);
    return somme_3d(v, f_PLowerCon);
}

t_mat44 t_Mat::TournerRotationAncrage(const t_mat44& M) const {
    t_mat44 R, result;
    // The orientation rotation is applied on the left, after M.
    mat44_rotation_axe(vect3_Z, R, f_Orientation);
    mat44_multiplier(R, M, result);
    return result;
}

bool t_Mat::PositionnerSurReference() {
    t_pMat& p = *f_pMat;
    // Without a reference name or dependent element, nothing moves and false is returned.
    if (p.f_RefPt1.empty()) return false;
    t_element3D* reference = nullptr;
    GetPremierElementDependant(reference);
    if (reference == nullptr) return false;
    reference->Recalculer3DSiNecessaire();
    t_mat44 placement = mat44_identite;
    // If the scene cannot give the reference's placement, the identity is used.
    if (scene() == nullptr || !scene()->trouve_chgt_repere_elem(reference, mat44_identite, placement))
        placement = mat44_identite;
    t_vect3 point = vect3_nul;
    t_mat44 rotation = mat44_identite;
    if (auto* rig = dynamic_cast<t_ElementRig*>(reference)) {
        const t_liste_lignes& names = rig->NomAncragesInduits();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The induced anchorage is matched by name, ignoring case. If no name matches, the
            // point stays at the origin and the rotation stays the identity, yet true is still
            // returned.
            if (tv::SameTextIgnoringCase(names[i], p.f_RefInternePt1)) {
                point = rig->AncragesInduits().get_element(std::int32_t(i));
                // The rotation list may be shorter than the name list. A missing rotation stays
                // the identity.
                if (std::int32_t(i) < rig->RotAncragesInduits().Count())
                    rotation = rig->RotAncragesInduits().get_element(std::int32_t(i));
                break;
            }
        }
    }
    t_mat44 placedRotation;
    mat44_transformer_point(placement, point, point);
    mat44_multiplier(placement, rotation, placedRotation);
    // With local positioning, the result is moved into the parent's frame. A singular parent
    // matrix leaves it in global coordinates.
    if (!positionnementGlobal()) {
        if (auto* group = dynamic_cast<t_elt3d_complexe*>(scene())) {
            if (t_elt3d_complexe* parent = group->parent_element(this)) {
                t_mat44 inverse;
                if (mat44_inverser(parent->position(), inverse)) {
                    mat44_transformer_point(inverse, point, point);
                    t_mat44 r;
                    mat44_multiplier(inverse, placedRotation, r);
                    placedRotation = r;
                }
            }
        }
    }
    p.f_pt1 = point;
    p.posi = point;
    // Euler angles are taken from the reference only when f_UseRefOrientation is set. Otherwise
    // the current angles are kept.
    if (p.f_UseRefOrientation) mat44_angles_euler(placedRotation, true, p.angles);
    return true;
}

// ---- Anchorages ----

t_vect3 t_Mat::AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                                    const t_mat44& p_rotAncrage) {
    t_vect3 point = p_ancrage;
    t_mat44 rotation = p_rotAncrage;
    if (f_ListeObjRigDeforme != nullptr) {
        // Working copies let a placer that returns false leave the caller's point and rotation
        // untouched.
        t_vect3 p = point;
        t_mat44 r = rotation;
        if (g_deformedRigPlacer->PlaceAnchorage(*this, p_nom, p, r)) {
            point = p;
            rotation = r;
        }
    }
    return t_ElementRig::AjouterAncrageInduit(p_nom, point, rotation);
}

void t_Mat::SpecificConnection(bool p_bottom) {
    t_pMat& p = *f_pMat;
    // References alias the chosen end's fields, so the writes below update the parameters
    // directly.
    std::string& reference = p_bottom ? p.f_SpecificLowerConnectionRef : p.f_SpecificUpperConnectionRef;
    t_vect3& connection = p_bottom ? p.f_LowerConnection : p.f_UpperConnection;
    const auto nameIndex = [&](const std::string& nom) {
        for (std::size_t i = 0; i < p.listeNoms.size(); ++i)
            if (tv::SameTextIgnoringCase(p.listeNoms[i], nom)) return std::int32_t(i);
        return std::int32_t(-1);
    };
    if (!reference.empty()) {
        const std::int32_t i = nameIndex(reference);
        // An unknown name or an out-of-range index leaves the connection unchanged.
        if (i >= 0 && i < p.listePoints.Count()) connection = p.listePoints.get_element(i);
        return;
    }
    // A new anchorage, created once: its name is kept as the reference so
    // that later builds find it instead of adding another.
    std::string nom = p_bottom ? "LOWERCON" : "UPPERCON";
    while (nameIndex(nom) >= 0) nom += "_";
    reference = nom;
    // The point, name, colour and default-colour lists grow together and stay index-aligned.
    p.listePoints.ajouter(connection);
    p.listeNoms.push_back(nom);
    p.listeCouleurs.ajouter({0, 0, 0, 0});
    p.listeCouleursDefault.ajouter(true);
}
