/*
 * Computes a sail's forestay, luff, head point and head anchor sags from its measured stripes and
 * the boat's 3D settings. ComputeSagMeasurements sorts the stripes that count by height and builds
 * point lists running from the tack anchor through each stripe's first 3D point to the head. It
 * fits natural splines through these lists, and MeasurePlanes then gives each curve's camber and
 * draft in a longitudinal and a lateral plane. The head point is placed in the forestay's planes
 * and measured from their chords. Every result, the used stripes, the point lists and any reason
 * the sags are not valid are written into the t_SagMeasurements, which is cleared first.
 */
#include "picking/sags.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_plane_projection.h"
#include "geometry/section_values.h"
#include "geometry/spline_natural_3d.h"
#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"
#include "picking/sails_file.h"

namespace {

// Takes the vector by value and returns it normalised, leaving the caller's vector unchanged.
t_vect3 unit(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

// Camber and draft of a curve in its two sag planes, and the frame of each.
struct SagPlanes {
    t_vect3 origin{};
    t_vect3 chord{};       // c
    t_vect3 longAxis{};    // X', in-plane axis of the longitudinal section
    t_vect3 longNormal{};  // Y'
    float longCamber = 0, longDraft = 0, latCamber = 0, latDraft = 0;
    // Both sections are kept so the head point can later be measured against their chords.
    std::unique_ptr<t_polygone_2d> longSection, latSection;
};

// Of SortirValeurPrecise's results, only draft and camber are kept; the others are read into
// locals and dropped.
void MeasureSection(const t_polygone_2d& section, float& camber, float& draft) {
    float front = 0, back = 0, entry = 0, exit = 0, camber50 = 0;
    SortirValeurPrecise(section, front, draft, camber, back, entry, exit, camber50, 0);
}

// The longitudinal normal is the chord crossed with the X axis, and the in-plane axis is that
// normal crossed with the chord, which makes the three vectors mutually perpendicular. The lateral
// plane keeps the chord, takes the reversed normal as its axis and the long axis as its normal.
// Both sections start at the curve's first point.
SagPlanes MeasurePlanes(const t_polygone_3d& K) {
    SagPlanes s;
    s.origin = K.premier();
    s.chord = unit(vecteur_3d(K.premier(), K.dernier()));
    s.longNormal = unit(produit_vectoriel_3d(s.chord, {1.0f, 0.0f, 0.0f}));
    s.longAxis = unit(produit_vectoriel_3d(s.longNormal, s.chord));
    s.longSection = ProjetePoly_Ortho_Sur_Repere_Retourne2D(K, s.origin, s.chord, s.longAxis, s.longNormal);
    s.latSection = ProjetePoly_Ortho_Sur_Repere_Retourne2D(K, s.origin, s.chord,
                                                           multiplier_3d(s.longNormal, -1.0f), s.longAxis);
    MeasureSection(*s.longSection, s.longCamber, s.longDraft);
    MeasureSection(*s.latSection, s.latCamber, s.latDraft);
    return s;
}

// Signed distance of a point from a section's chord, in metres.
float OffsetFromChord(const t_polygone_2d& section, const t_vect2& hp) {
    const t_vect2 a = section.premier();
    t_vect2 d = vecteur_2d(a, section.dernier());
    // A chord of zero length gives no direction, so the offset is taken as 0.
    if (normaliser_2d(d) <= 0.0f) return 0.0f;
    // With the direction normalised, the 2D cross product gives the distance from the chord line,
    // and its sign tells which side the point is on.
    return produit_vectoriel_2d(d, vecteur_2d(a, hp));
}

float ChordLength(const t_polygone_2d& section) {
    return distance_2d(section.premier(), section.dernier());
}

// A natural spline with free ends through the points, sampled at 51 points.
void FitCurve(const t_polygone_3d& points, t_polygone_3d& out) {
    T_NaturalSpline3d spline(BT_FREE);
    spline.RemplirAvec(points);
    // The spline's polygon is moved into out.
    out.transfererFrom(spline.Polygone3d());
}

// A stripe as the user knows it: its name as the measurements list shows it
// (a stripe picked without a name is named by its height) and its height.
std::string StripeName(const t_outilMesureList& p_profiles, std::int32_t p_index) {
    const t_outilMesure& p = *p_profiles[p_index];
    // The height is a fraction shown as a rounded percentage. Example: a stripe named Mid at
    // height 0.75 gives "\"Mid\" (height 75 %)".
    return "\"" + p.GetNomOutil(true, p_index) + "\" (height " +
           std::to_string(std::lround(100.0f * p.f_hauteur)) + " %)";
}

// The reason sags computed without some stripes are not ok, naming them.
std::string MissingStripesReason(const t_outilMesureList& p_profiles,
                                 const std::vector<std::int32_t>& p_missing) {
    // No missing stripe gives an empty reason, and ComputeSagMeasurements reads that as valid
    // sags.
    if (p_missing.empty()) return {};
    std::string names;
    for (const std::int32_t i : p_missing) {
        if (!names.empty()) names += ", ";
        names += StripeName(p_profiles, i);
    }
    return "Sags not valid: no 3D stripe for " + names + ".";
}

}  // namespace

// A profile counts only when its height is not negative and its polygon has at least one point.
bool CountsForSags(const t_outilMesure& p_profile) {
    return p_profile.f_hauteur >= 0.0f && p_profile.f_poly.Count() > 0;
}

void GetSailMargins(const t_SailConfigLibrary* p_SailConfigLibrary, const std::string& p_SailID,
                    float& pv_tackMargin, float& pv_headMargin) {
    // Both margins stay 0 when there is no library or the sail ID is not found in it.
    pv_tackMargin = 0.0f;
    pv_headMargin = 0.0f;
    if (!p_SailConfigLibrary) return;
    const std::int32_t i = p_SailConfigLibrary->GetIndiceSail(p_SailID);
    if (i < 0) return;
    pv_tackMargin = (*p_SailConfigLibrary)[i].f_Measurements_TackMargin;
    pv_headMargin = (*p_SailConfigLibrary)[i].f_Measurements_HeadMargin;
}

void ComputeSagMeasurements(const t_outilMesureList& p_profiles, const t_TWPicking3DSettings* p_settings,
                            const t_SailConfigLibrary* p_SailConfigLibrary,
                            const std::string& /*p_SailCategory*/, const std::string& p_SailID,
                            bool p_removeTackMarginForLuffSag, bool p_starboardTack,
                            t_SagMeasurements& pv_sags) {
    t_SagMeasurements& r = pv_sags;
    // Every output is cleared and the result marked invalid first, so each early return leaves an
    // empty, invalid result.
    r.f_AssociatedProfilMeasurements_ok = false;
    r.f_AssociatedProfilMeasurements_LuffPoly.vider();
    r.f_AssociatedProfilMeasurements_ForestayPoly.vider();
    r.f_AssociatedProfilMeasurements_ForestayPolyPts.vider();
    r.f_AssociatedProfilMeasurements_LeechPolyPts.vider();
    r.usedProfiles.clear();
    r.notOkReason.clear();
    r.previousTiltNotes.clear();
    if (!p_settings) return;
    const t_TWPicking3DSettings& S = *p_settings;
    float tm = 0.0f, hm = 0.0f;
    GetSailMargins(p_SailConfigLibrary, p_SailID, tm, hm);

    // The stripes from the lowest up (equal heights keep their order); the
    // profiles themselves are only read. The profiles the sags do not count
    // are left out before anything is counted or taken: the sags are then
    // those of the stripes alone, whatever such a profile's height.
    std::vector<std::int32_t> order;
    for (std::int32_t i = 0; i < p_profiles.Count(); ++i)
        if (CountsForSags(*p_profiles[i])) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&p_profiles](std::int32_t a, std::int32_t b) {
        return p_profiles[a]->f_hauteur < p_profiles[b]->f_hauteur;
    });
    std::vector<const t_outilMesure*> L2;
    for (const std::int32_t i : order) L2.push_back(p_profiles[i]);
    // At least three counted stripes are needed, and the highest must be above 0.9999. Otherwise
    // the result stays empty and invalid.
    if (L2.size() <= 2 || !(L2.back()->f_hauteur > 0.9999f)) return;

    // Stripes that should have counted but have no 3D stripe, by their
    // places in the list.
    std::vector<std::int32_t> missing;
    // A second-highest stripe at height 1 (within 1e-4) is the head point stripe. When it has a 3D
    // stripe, its first point is the head point HP.
    const t_outilMesure& second = *L2[L2.size() - 2];
    const bool headPointProfile = std::fabs(second.f_hauteur - 1.0f) < 1e-4f;
    const bool headPointMeasured = headPointProfile && second.f_Profile3D.Count() > 0;
    const t_vect3 HP = headPointMeasured ? second.f_Profile3D.premier() : t_vect3{};

    // Each of the head anchor and head point that is defined takes one stripe off the top of the
    // list. Example: 5 counted stripes with both defined gives n = 3, so the two highest stay out
    // of the lists.
    std::size_t n = L2.size();
    if (S.f_SailHeadAncDefined) --n;
    if (S.f_SailHeadPtDefined) --n;

    t_polygone_3d FP, FS, LS;
    // All three lists start at the tack anchor's final position.
    for (t_polygone_3d* list : {&FP, &FS, &LS}) list->ajouter(S.f_SailTackAncPosFinal);
    for (std::size_t i = 0; i < n; ++i) {
        const t_polygone_3d& stripe = L2[i]->f_Profile3D;
        if (stripe.Count() == 0) {
            // A stripe with no 3D points is recorded as missing by its place in the list and
            // skipped, so it adds nothing to the curves.
            missing.push_back(order[i]);
            continue;
        }
        for (t_polygone_3d* list : {&FP, &FS, &LS}) list->ajouter(stripe.premier());
        r.usedProfiles.push_back(order[i]);
    }
    // A head point stripe left off by n and not measured is still reported missing. Example: 5
    // stripes with only the head point defined gives n = 4, which is below 4 only if both are
    // defined, so in that case the stripe at place 3 is added.
    if (headPointProfile && !headPointMeasured && n < L2.size() - 1) missing.push_back(order[L2.size() - 2]);
    if (S.f_SailHeadAncDefined || S.f_SailHeadPtDefined) {
        // The forestay points take the head point only when the head margin is above 1e-4; FS and
        // LS always end at it.
        if (hm > 1e-4f) FP.ajouter(S.f_SailHeadPtPosFinal);
        FS.ajouter(S.f_SailHeadPtPosFinal);
        LS.ajouter(S.f_SailHeadPtPosFinal);
        FP.ajouter(S.f_SailHeadAncPosFinal);
    }

    t_polygone_3d leech;
    for (const t_outilMesure* p : L2)
        if (p->f_Profile3D.Count() > 0 && p->f_hauteur < 1.0001f) leech.ajouter(p->f_Profile3D.dernier());

    t_polygone_3d F, L;
    FitCurve(FS, F);
    // The forestay curve is extended to the head anchor only after fitting, and only when there is
    // a head margin.
    if (hm > 1e-4f) F.ajouter(S.f_SailHeadAncPosFinal);
    FitCurve(LS, L);
    // With the option set, the luff curve goes through Racourcir with the tack margin before its
    // sags are measured.
    if (p_removeTackMarginForLuffSag) L.Racourcir(tm, 0.0f);

    const SagPlanes forestay = MeasurePlanes(F);
    const SagPlanes luff = MeasurePlanes(L);
    r.f_AssociatedProfilMeasurements_ForestaySagLong_Camber = forestay.longCamber;
    r.f_AssociatedProfilMeasurements_ForestaySagLong_Draft = forestay.longDraft;
    r.f_AssociatedProfilMeasurements_ForestaySagLat_Camber = forestay.latCamber;
    r.f_AssociatedProfilMeasurements_ForestaySagLat_Draft = forestay.latDraft;
    r.f_AssociatedProfilMeasurements_LuffSagLong_Camber = luff.longCamber;
    r.f_AssociatedProfilMeasurements_LuffSagLong_Draft = luff.longDraft;
    r.f_AssociatedProfilMeasurements_LuffSagLat_Camber = luff.latCamber;
    r.f_AssociatedProfilMeasurements_LuffSagLat_Draft = luff.latDraft;

    float longAbs = 0, longRel = 0, latAbs = 0, latRel = 0;
    // HP is placed in both forestay planes using the same frames as the sections, so its offsets
    // are measured from the same chords. Relative values divide by the chord length, and a zero
    // chord gives 0. Example: 0.3 m from a 12 m chord gives 0.025.
    if (headPointMeasured) {
        const t_vect2 hpLong = coordonnees_dans_plan_3d(HP, forestay.origin, forestay.chord,
                                                        forestay.longAxis, forestay.longNormal);
        const t_vect2 hpLat =
            coordonnees_dans_plan_3d(HP, forestay.origin, forestay.chord,
                                     multiplier_3d(forestay.longNormal, -1.0f), forestay.longAxis);
        longAbs = OffsetFromChord(*forestay.longSection, hpLong);
        latAbs = OffsetFromChord(*forestay.latSection, hpLat);
        const float longChord = ChordLength(*forestay.longSection),
                    latChord = ChordLength(*forestay.latSection);
        longRel = longChord > 0.0f ? longAbs / longChord : 0.0f;
        latRel = latChord > 0.0f ? latAbs / latChord : 0.0f;
    }
    r.f_AssociatedProfilMeasurements_HeadPtSagLong_Abs = longAbs;
    r.f_AssociatedProfilMeasurements_HeadPtSagLong_Rel = longRel;
    r.f_AssociatedProfilMeasurements_HeadPtSagLat_Abs = latAbs;
    r.f_AssociatedProfilMeasurements_HeadPtSagLat_Rel = latRel;

    t_vect3 d1{}, d2{};
    // The head anchor's sags are its final position minus its straight-mast and rotated-mast
    // initial positions. Component 0 is longitudinal and component 2 is lateral; all are 0 when
    // the anchor is undefined.
    if (S.f_SailHeadAncDefined) {
        d1 = vecteur_3d(S.f_SailHeadAncPosIni_StraightMast, S.f_SailHeadAncPosFinal);
        d2 = vecteur_3d(S.f_SailHeadAncPosIni_RotatedMast, S.f_SailHeadAncPosFinal);
    }
    r.f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refStraightMast = d1[0];
    r.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refStraightMast = d1[2];
    r.f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refRotatedMast = d2[0];
    r.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refRotatedMast = d2[2];

    // On starboard tack only the lateral values change sign; the draft and longitudinal values are
    // kept.
    if (p_starboardTack) {
        for (float* v : {&r.f_AssociatedProfilMeasurements_ForestaySagLat_Camber,
                         &r.f_AssociatedProfilMeasurements_LuffSagLat_Camber,
                         &r.f_AssociatedProfilMeasurements_HeadPtSagLat_Rel,
                         &r.f_AssociatedProfilMeasurements_HeadPtSagLat_Abs,
                         &r.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refStraightMast,
                         &r.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refRotatedMast})
            *v = 0.0f - *v;  // no negative zero
    }

    // The curves and point lists are moved into the result, which leaves the locals empty.
    r.f_AssociatedProfilMeasurements_ForestayPoly.transfererFrom(F);
    r.f_AssociatedProfilMeasurements_LuffPoly.transfererFrom(L);
    r.f_AssociatedProfilMeasurements_ForestayPolyPts.transfererFrom(FP);
    r.f_AssociatedProfilMeasurements_LeechPolyPts.transfererFrom(leech);
    r.notOkReason = MissingStripesReason(p_profiles, missing);
    // The sags are valid only when no stripe was reported missing.
    r.f_AssociatedProfilMeasurements_ok = r.notOkReason.empty();
    // Notes are added, from the lowest stripe up, for counted stripes whose automatic tilt failed.
    // They do not change whether the sags are valid.
    for (const std::int32_t i : order)
        if (p_profiles[i]->f_autoCalcTilt && p_profiles[i]->f_autoCalcTiltError)
            r.previousTiltNotes.push_back("Stripe " + StripeName(p_profiles, i) +
                                          " is measured at its previous tilt: its tilt was not solved.");
}
