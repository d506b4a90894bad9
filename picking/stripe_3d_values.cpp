/*
 * Rebuilds a picked stripe profile in the boat's 3D frame and replaces its 2D values with 3D ones.
 * MajOutils runs the 2D analysis first. For a profile with settings and a valid camera, it may
 * then solve the tilt by dichotomy: each trial goes through
 * t_CalcTiltDicho::CalcTilt_EvalProfileLength, which writes f_tiltRd, calls RebuildStripe3D and
 * returns the developed length, to match the target from GetTargetLength. RebuildStripe3D casts a
 * camera ray through every point of f_polySpline onto the stripe plane and stores the hits in
 * f_Profile3D, the state that the rebuild, the solve and the value functions share. The rebuild's
 * outcome and point count then choose what the tool holds: the thirteen 3D values, the thirteen
 * marked invalid, the luff point followed by the 2D values, or the 2D values alone.
 */
#include "picking/stripe_3d_values.h"

#include <cmath>
#include <memory>

#include "foundation/dichotomy_solver.h"
#include "foundation/intersections.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_lists.h"
#include "geometry/polygon_plane_projection.h"
#include "picking/boat_settings.h"
#include "picking/sails_file.h"
#include "picking/stripe_height_text.h"

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
// A stripe plane turned further than this from its reference is no stripe
// plane: near such tilts the rays graze the plane and any length can be
// reached, so a solve that lands there has failed.
constexpr float kMaxSolvedTiltRad = 0.7853982f;
const std::string kDegree = "\xC2\xB0";

// Returns a normalised copy and leaves the argument untouched.
t_vect3 unit(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

// A missing export name reads as an empty string. The static keeps the returned reference valid
// after the call.
const std::string& ExportName(const std::vector<std::string>& names, std::size_t index) {
    static const std::string none;
    return index < names.size() ? names[index] : none;
}

// The construction elements of a rebuild, drawn by the 3D DXF export.
void AppendElements(const t_TWPicking3DSettings& s, const tv::CameraModel& cam, t_liste_polygone_3d& elems,
                    std::vector<std::string>* idents) {
    // Each call appends one polygon and, when a name list is given, one name, so element k and
    // name k stay paired.
    const auto add = [&](const char* name, std::initializer_list<t_vect3> points) {
        auto poly = std::make_unique<t_polygone_3d>();
        for (const t_vect3& p : points) poly->ajouter(p);
        elems.Ajouter(std::move(poly));
        if (idents) idents->push_back(name);
    };
    const t_vect3& C = cam.position;
    const t_vect3& T = cam.target;
    const t_vect3 c = vecteur_3d(C, T);
    // The image plane is drawn at 0.005 of its distance from the camera.
    const float s_ = 0.005f;
    // Q lies 0.005 of the way from the camera position to cam.G, so the whole image frame is drawn
    // as a small copy close to the camera.
    const t_vect3 Q = somme_3d(C, multiplier_3d(vecteur_3d(C, cam.G), s_));
    const t_vect3 gU = multiplier_3d(cam.U, cam.width * s_);
    const t_vect3 gV = multiplier_3d(cam.V, cam.height * s_);
    // Returns Q + a*ka + b*kb, a point on the scaled image plane.
    const auto at = [&Q](const t_vect3& a, float ka, const t_vect3& b, float kb) {
        return somme_3d(Q, somme_3d(multiplier_3d(a, ka), multiplier_3d(b, kb)));
    };
    add("SailTackAncPosIni_StraightMast", {s.f_SailTackAncPosIni_StraightMast});
    add("SailTackAncPosIni_RotatedMast", {s.f_SailTackAncPosIni_RotatedMast});
    add("SailHeadAncPosIni_StraightMast", {s.f_SailHeadAncPosIni_StraightMast});
    add("SailHeadAncPosIni_RotatedMast", {s.f_SailHeadAncPosIni_RotatedMast});
    add("SailTackAncPosFinal", {s.f_SailTackAncPosFinal});
    add("SailHeadAncPosFinal", {s.f_SailHeadAncPosFinal});
    add("MastRotAxisTopPos", {s.f_MastRotAxisTopPos});
    add("CamPos", {C});
    add("CamTarget", {T});
    // The axis goes from the camera through the target and on to T + 0.1c and T + 10c, so it is
    // drawn well beyond the target.
    add("CamAxis", {C, T, somme_3d(T, multiplier_3d(c, 0.1f)), somme_3d(T, multiplier_3d(c, 10.0f))});
    add("Image_U", {Q, somme_3d(Q, cam.U)});
    add("Image_V", {Q, somme_3d(Q, cam.V)});
    // The four corners at plus or minus half the scaled width and height, which centres the frame
    // on Q.
    add("Image_Frame",
        {at(gU, 0.5f, gV, 0.5f), at(gU, -0.5f, gV, 0.5f), at(gU, -0.5f, gV, -0.5f), at(gU, 0.5f, gV, -0.5f)});
    add("Image_UTemp", {Q, at(gU, 0.5f, gV, 0.0f)});
    add("Image_VTemp", {Q, at(gU, 0.0f, gV, 0.5f)});
}

// The thirteen 3D values of a rebuilt stripe of two or more points.
void AppendValues3D(t_outilMesure& o, const t_vect3& n, bool starboard, float target, bool hasTarget,
                    const std::vector<std::string>& E) {
    const t_polygone_3d& P = o.f_Profile3D;
    // Yp and Xp form an orthonormal frame in the stripe plane, both perpendicular to n, with Xp =
    // Yp x n.
    const t_vect3 Yp = unit(produit_vectoriel_3d(n, {1.0f, 0.0f, 0.0f}));
    const t_vect3 Xp = unit(produit_vectoriel_3d(Yp, n));
    // The 3D stripe is projected flat onto that plane, so the spline values are taken on the true
    // section rather than on the picture.
    const std::unique_ptr<t_polygone_2d> section =
        ProjetePoly_Ortho_Sur_Repere_Retourne2D(P, {0.0f, 0.0f, 0.0f}, Xp, Yp, n);
    float front = 0, draft = 0, camber = 0, back = 0, entry = 0, exit = 0, camber50 = 0;
    const std::unique_ptr<t_Spline> spline = CreateSplineForMode(o.f_splineMode);
    RefillSplineFromPoly(*section, *spline);
    spline->SortirValeur(front, draft, camber, back, entry, exit, camber50, -1);

    // Twist in the horizontal plane from the direction (-1, 0, 0) to the chord.
    const t_vect3 chord = vecteur_3d(P.premier(), P.dernier());
    float twist = angle_signe_dans_plan_3d({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f},
                                           {-1.0f, 0.0f, 0.0f}, chord) *
                  kRadToDeg;
    // The developed length is the same measure the tilt solve drives towards the target.
    const float length = P.longueur_dev();
    // In 3D only the tack decides the side; the viewpoint plays no part.
    if (starboard) {
        camber = 0.0f - camber;  // no negative zero
        twist = 0.0f - twist;
    }
    // The percent is taken on the fraction's shortest decimal, so a height of 0.6 shows exactly
    // 60.
    const float height = tv::StripeHeightPercent(o.f_hauteur);
    const t_vect3 luff = P.premier();
    // The order 0..12 matches the table in AppendInvalidValues3D, so each export name keeps its
    // position whether the values are valid or not.
    o.AjouterValeur("3D-Camber", "%", camber * 100.0f, true, ExportName(E, 0), 0.0f, false);
    o.AjouterValeur("3D-Draft", "%", draft * 100.0f, true, ExportName(E, 1), 0.0f, false);
    o.AjouterValeur("3D-Height", "%", height, height >= -0.1f, ExportName(E, 2), 0.0f, false);
    o.AjouterValeur("3D-Twist", kDegree, twist, true, ExportName(E, 3), 0.0f, false);
    o.AjouterValeur("3D-Front", "%", front * 100.0f, true, ExportName(E, 4), 0.0f, false);
    o.AjouterValeur("3D-Back", "%", back * 100.0f, true, ExportName(E, 5), 0.0f, false);
    o.AjouterValeur("3D-Entry", kDegree, entry, true, ExportName(E, 6), 0.0f, false);
    o.AjouterValeur("3D-Exit", kDegree, exit, true, ExportName(E, 7), 0.0f, false);
    // The target is attached to the length only when one was found and it exceeds 0.001 m.
    // Otherwise it is stored as not set.
    o.AjouterValeur("3D-Dev-Length", "m", length, true, ExportName(E, 8), target,
                    hasTarget && target > 0.001f);
    o.AjouterValeur("3D-Luff-X", "m", luff[0], true, ExportName(E, 9), 0.0f, false);
    o.AjouterValeur("3D-Luff-Y", "m", luff[1], true, ExportName(E, 10), 0.0f, false);
    o.AjouterValeur("3D-Luff-Z", "m", luff[2], true, ExportName(E, 11), 0.0f, false);
    o.AjouterValeur("3D-Tilt", kDegree, o.f_tiltRd * kRadToDeg, true, ExportName(E, 12), 0.0f, false);
}

// The thirteen 3D values, all invalid: the stripe's rays missed its plane.
void AppendInvalidValues3D(t_outilMesure& o, float target, bool hasTarget,
                           const std::vector<std::string>& E) {
    // The same names, units and order as AppendValues3D, so the exported columns line up in both
    // cases.
    const struct {
        const char* name;
        const char* unit;
    } names[] = {{"3D-Camber", "%"},       {"3D-Draft", "%"},       {"3D-Height", "%"},
                 {"3D-Twist", "\xC2\xB0"}, {"3D-Front", "%"},       {"3D-Back", "%"},
                 {"3D-Entry", "\xC2\xB0"}, {"3D-Exit", "\xC2\xB0"}, {"3D-Dev-Length", "m"},
                 {"3D-Luff-X", "m"},       {"3D-Luff-Y", "m"},      {"3D-Luff-Z", "m"},
                 {"3D-Tilt", "\xC2\xB0"}};
    // Every value is marked invalid. Only the height (index 2) and the tilt (index 12) carry real
    // numbers, since neither depends on the rays. Index 8, the length, still carries the target.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        float value = 0.0f;
        if (i == 2) value = tv::StripeHeightPercent(o.f_hauteur);
        if (i == 12) value = o.f_tiltRd * kRadToDeg;
        o.AjouterValeur(names[i].name, names[i].unit, value, false, ExportName(E, i), i == 8 ? target : 0.0f,
                        i == 8 && hasTarget && target > 0.001f);
    }
}

}  // namespace

namespace tv {

bool IsHeadAnchorStripe(const t_outilMesure& p_outil) {
    // Both conditions are needed: the height alone does not make a head anchor stripe, and neither
    // does the name alone.
    return p_outil.f_hauteur > 0.9999f && tv::SameTextIgnoringCase(p_outil.f_NomOutil, "HeadAnc");
}

Stripe3DOutcome RebuildStripe3D(t_outilMesure& p_outil, const t_TWPicking3DSettings& p_settings,
                                const CameraModel& p_camera, std::int32_t p_camType,
                                std::int32_t p_profilesMode, t_liste_polygone_3d* p_listeElems,
                                std::vector<std::string>* p_listeElemIdents, t_vect3& pv_normal) {
    t_polygone_3d& stripe = p_outil.f_Profile3D;
    // Emptied first, so every outcome other than Rebuilt leaves f_Profile3D empty.
    stripe.vider();
    if (p_outil.f_typeOutil != t_outilMesure::type_profil || !p_camera.valid)
        return Stripe3DOutcome::NotAttempted;
    // The construction elements are appended before the plane is checked, so they appear even when
    // no ray meets the plane.
    if (p_listeElems) AppendElements(p_settings, p_camera, *p_listeElems, p_listeElemIdents);

    t_vect3 O{};
    t_vect3 n{0.0f, 1.0f, 0.0f};
    if (IsHeadAnchorStripe(p_outil)) {
        // The head anchor stripe uses a plane through the final head anchor position with the
        // horizontal normal and no tilt.
        O = p_settings.f_SailHeadAncPosFinal;
    } else {
        const t_vect3& tack = p_settings.f_SailTackPtPosFinal;
        const t_vect3 luff = vecteur_3d(tack, p_settings.f_SailHeadPtPosFinal);
        // O is the point at the stripe's height along the luff. For example, f_hauteur 0.5 puts O
        // halfway from the tack point to the head point.
        O = somme_3d(tack, multiplier_3d(luff, p_outil.f_hauteur));
        // Every camera type but the main sail camera in "Perp. to luff" mode
        // (foresail and unknown types alike) starts from a horizontal plane.
        if (p_camType == 0 && p_profilesMode == 1) n = luff;
        // The normal is turned about the z axis by the tilt. Tilts within 1e-6 rad are skipped so
        // the normal stays exact.
        if (std::fabs(p_outil.f_tiltRd) > 1e-6f)
            n = rotation_autour_axe_3d({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, n, p_outil.f_tiltRd);
    }
    // A normal that cannot be normalised gives NoRay, for example a zero luff in luff mode, as
    // does a non-finite one.
    if (normaliser_3d(n) <= 0.0f || !std::isfinite(n[0] + n[1] + n[2])) return Stripe3DOutcome::NoRay;

    const t_vect3& C = p_camera.position;
    const t_polygone_2d& picture = p_outil.f_polySpline;
    stripe.reserver(picture.Count());
    for (std::int32_t i = 0; i < picture.Count(); ++i) {
        const t_vect3 Pi = p_camera.ImagePoint(picture.get_element(i));
        bool parallel = false;
        t_vect3 I{};
        // Intersects the line from the camera through the image point with the plane through O of
        // normal n.
        intersection_droite_plan_normale(C, Pi, O, n, parallel, I);
        // A ray along the plane, or one whose line meets the plane behind the
        // camera, shows no point of the stripe.
        if (parallel || !std::isfinite(I[0] + I[1] + I[2]) ||
            produit_scalaire_3d(vecteur_3d(C, I), vecteur_3d(C, Pi)) <= 0.0f) {
            // A single bad ray discards the whole stripe, so Rebuilt always means one 3D point for
            // each picture point.
            stripe.vider();
            return Stripe3DOutcome::NoRay;
        }
        stripe.ajouter(I);
    }
    // pv_normal is written only when the stripe was rebuilt.
    pv_normal = n;
    return Stripe3DOutcome::Rebuilt;
}

}  // namespace tv

bool GetTargetLength(const t_outilMesure& p_outil, const t_SailConfigLibrary* p_SailConfigLibrary,
                     const std::string& /*p_SailCategory*/, const std::string& p_SailID,
                     float& pv_targetLength) {
    // Zeroed first, so every false return leaves the target at 0.
    pv_targetLength = 0.0f;
    if (!p_SailConfigLibrary) return false;
    const std::int32_t sail = p_SailConfigLibrary->GetIndiceSail(p_SailID);
    if (sail < 0) return false;
    const t_SailStripeConfigDataList& stripes = (*p_SailConfigLibrary)[sail].f_SailStripeConfigDataList;
    // The sail's stripe whose height is nearest to the tool's supplies the length.
    const std::int32_t nearest = stripes.GetIndexStripePlusProche(p_outil.f_hauteur);
    if (nearest < 0) return false;
    pv_targetLength = stripes[nearest].f_Length;
    return true;
}

tv::Stripe3DOutcome Get3DData(t_outilMesure& p_outil, const t_TWPicking3DSettings* p_TWPicking3DSettings,
                              const t_SailConfigLibrary* /*p_SailConfigLibrary*/, std::int32_t p_idCamera,
                              std::int32_t p_ProfilesMode, const std::string& /*p_SailCategory*/,
                              const std::string& /*p_SailID*/, t_liste_polygone_3d* p_listeElems,
                              std::vector<std::string>* p_listeElemIdents,
                              t_liste_polygone_3d* p_listeProfiles, t_vect3& pv_vectPlanProfile) {
    // The profile is emptied even when no rebuild is attempted, so a stale 3D profile never
    // survives.
    p_outil.f_Profile3D.vider();
    if (p_outil.f_typeOutil != t_outilMesure::type_profil || !p_TWPicking3DSettings || p_idCamera < 0 ||
        p_idCamera >= p_TWPicking3DSettings->CamCount())
        return tv::Stripe3DOutcome::NotAttempted;
    const t_TWPicking3DSettingsCam& cam = p_TWPicking3DSettings->GetCamSettings(p_idCamera);
    const tv::CameraModel camera = tv::ComputeCameraModel(cam);
    t_vect3 normal{};
    const tv::Stripe3DOutcome outcome =
        tv::RebuildStripe3D(p_outil, *p_TWPicking3DSettings, camera, cam.f_CamType, p_ProfilesMode,
                            p_listeElems, p_listeElemIdents, normal);
    if (outcome == tv::Stripe3DOutcome::Rebuilt) {
        // The list receives a copy, and the tool keeps its own profile.
        if (p_listeProfiles) p_listeProfiles->Ajouter(std::make_unique<t_polygone_3d>(p_outil.f_Profile3D));
        pv_vectPlanProfile = normal;
    }
    return outcome;
}

float t_CalcTiltDicho::CalcTilt_EvalProfileLength(float p_param) {
    // The tilt is written before the checks, so the tool holds the trial value even when 0 is
    // returned.
    f_outil->f_tiltRd = p_param;
    t_vect3 normal{};
    if (!f_TWPicking3DSettings || !f_camera || f_idCamera < 0 ||
        f_idCamera >= f_TWPicking3DSettings->CamCount())
        return 0.0f;
    const std::int32_t camType = f_TWPicking3DSettings->GetCamSettings(f_idCamera).f_CamType;
    // No element lists are passed, so the solve's many trial rebuilds add no construction
    // elements.
    const tv::Stripe3DOutcome outcome = tv::RebuildStripe3D(
        *f_outil, *f_TWPicking3DSettings, *f_camera, camType, f_ProfilesMode, nullptr, nullptr, normal);
    // A failed trial reads as length 0, which the solver sees as being far below any target.
    return outcome == tv::Stripe3DOutcome::Rebuilt ? f_outil->f_Profile3D.longueur_dev() : 0.0f;
}

void MajOutils(t_outilMesure& p_outil, const t_AnalyseOutilEntrees& p_entries,
               const t_Analyse3DEntrees& p_entries3D) {
    // The user's export names survive the recomputation by position.
    const std::vector<std::string> E = p_outil.f_listeNomExport;
    // The 2D analysis runs first. A profile that stops at any later return keeps these 2D values.
    p_outil.MajOutils(p_entries);
    const t_TWPicking3DSettings* settings = p_entries3D.settings;
    if (p_outil.f_typeOutil != t_outilMesure::type_profil || !settings) return;
    p_outil.f_Profile3D.vider();
    // No usable camera: no solve (it could only fail and lose the tilt) and
    // the 2D values stay.
    if (p_entries3D.idCamera < 0 || p_entries3D.idCamera >= settings->CamCount()) return;
    const t_TWPicking3DSettingsCam& camSettings = settings->GetCamSettings(p_entries3D.idCamera);
    // The local camera is computed only when none was supplied. The pointer to it stays valid
    // until this function returns.
    tv::CameraModel ownCamera;
    const tv::CameraModel* camera = p_entries3D.camera;
    if (!camera) {
        ownCamera = tv::ComputeCameraModel(camSettings);
        camera = &ownCamera;
    }
    if (!camera->valid) return;

    float target = 0.0f;
    const bool hasTarget =
        GetTargetLength(p_outil, p_entries3D.library, p_entries3D.sailCategory, p_entries3D.sailID, target);
    // The solve runs only when automatic tilt is asked for and a target length exists.
    if (p_outil.f_autoCalcTilt && hasTarget) {
        const float storedTilt = p_outil.f_tiltRd;
        // Every solve starts from the same tilt, whatever the stripe held before.
        p_outil.f_tiltRd = tv::kStripeTiltStart;
        t_CalcTiltDicho context;
        context.f_TWPicking3DSettings = settings;
        context.f_SailConfigLibrary = p_entries3D.library;
        context.f_idCamera = p_entries3D.idCamera;
        context.f_ProfilesMode = p_entries3D.profilesMode;
        context.f_SailCategory = p_entries3D.sailCategory;
        context.f_SailID = p_entries3D.sailID;
        context.f_outil = &p_outil;
        context.f_camera = camera;
        const tv::DichotomySettings& s = tv::kStripeTiltSolve;
        bool failed = false;
        std::int32_t iterations = 0;
        // Searches for the tilt at which the developed length equals the target. Each trial
        // rebuilds f_Profile3D through the context.
        const float tilt =
            resoudre_par_dichotomie([&context](float p) { return context.CalcTilt_EvalProfileLength(p); },
                                    target, s.tolerance, tv::kStripeTiltStart, s.pas, s.nb_iter_max, false,
                                    s.fausse_position, failed, iterations, nullptr, false, false);
        // A failed solve ends on whatever tilt it last tried, and one beyond
        // 45 degrees only meets the length where the rays graze the plane:
        // either way the stripe is rebuilt at the tilt it had before, and
        // the error flag says the tilt is not solved.
        const bool solved = !failed && std::fabs(tilt) <= kMaxSolvedTiltRad;
        p_outil.f_tiltRd = solved ? tilt : storedTilt;
        p_outil.f_autoCalcTiltError = !solved;
    }

    // Rebuilds once more at the final tilt, because the solve's last trial may have been at
    // another tilt.
    t_vect3 normal{};
    const tv::Stripe3DOutcome outcome =
        tv::RebuildStripe3D(p_outil, *settings, *camera, camSettings.f_CamType, p_entries3D.profilesMode,
                            nullptr, nullptr, normal);
    const std::int32_t points = p_outil.f_Profile3D.Count();
    // NotAttempted leaves the 2D values in place.
    if (outcome == tv::Stripe3DOutcome::NotAttempted) return;
    if (outcome == tv::Stripe3DOutcome::NoRay) {
        p_outil.ViderValeurs();
        AppendInvalidValues3D(p_outil, target, hasTarget, E);
        return;
    }
    // With zero points the outcome is still Rebuilt and the 2D values stay.
    if (points >= 2) {
        p_outil.ViderValeurs();
        AppendValues3D(p_outil, normal, p_entries.isStarboardTack, target, hasTarget, E);
    } else if (points == 1) {
        // The luff point alone, followed by the 2D values already computed.
        t_outilMesure values2D;
        values2D.f_listeNomValeurs = p_outil.f_listeNomValeurs;
        values2D.f_listeUnitValeurs = p_outil.f_listeUnitValeurs;
        values2D.f_listeNomExport = p_outil.f_listeNomExport;
        values2D.f_listeValeurs.transfererFrom(p_outil.f_listeValeurs);
        values2D.f_listeTargets.transfererFrom(p_outil.f_listeTargets);
        values2D.f_listeValeursOk = p_outil.f_listeValeursOk;
        values2D.f_listeTargetsOk = p_outil.f_listeTargetsOk;
        p_outil.ViderValeurs();
        const t_vect3 luff = p_outil.f_Profile3D.premier();
        // The luff coordinates take export names 0 to 2. The 2D values that follow keep their own
        // export names.
        p_outil.AjouterValeur("3D-Luff-X", "m", luff[0], true, ExportName(E, 0), 0.0f, false);
        p_outil.AjouterValeur("3D-Luff-Y", "m", luff[1], true, ExportName(E, 1), 0.0f, false);
        p_outil.AjouterValeur("3D-Luff-Z", "m", luff[2], true, ExportName(E, 2), 0.0f, false);
        // The 2D values are re-added in their original order after the three luff values, so eight
        // 2D values give eleven in all.
        for (std::size_t i = 0; i < values2D.f_listeNomValeurs.size(); ++i) {
            const auto k = static_cast<std::int32_t>(i);
            p_outil.AjouterValeur(values2D.f_listeNomValeurs[i], values2D.f_listeUnitValeurs[i],
                                  values2D.f_listeValeurs.GET_valeur(k),
                                  values2D.f_listeValeursOk.GET_valeur(k), values2D.f_listeNomExport[i],
                                  values2D.f_listeTargets.GET_valeur(k),
                                  values2D.f_listeTargetsOk.GET_valeur(k));
        }
    }
}
