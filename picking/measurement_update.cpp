/*
 * Recomputes every measurement before a redraw. UpdateMeasurements first updates each measurer in
 * 2D against the twist reference direction. When the settings hold a camera at the asked index, it
 * then computes one camera model, and Prepare3DGeometry places the sail's anchors and luff points
 * on the boat, moving the head anchor and head point onto what was picked on the photograph. The
 * settings object is shared state: Prepare3DGeometry writes its Final positions and Defined flags,
 * and the later profile rebuild and sag steps read them. Status lines are gathered in a fixed
 * order: camera check, preparation, unsolved tilts, then the sag reason.
 */
#include "picking/measurement_update.h"

#include <algorithm>
#include <cmath>

#include "foundation/intersections.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"
#include "picking/sags.h"
#include "picking/stripe_3d_values.h"

namespace {

// Degrees to radians, pi / 180.
constexpr float kDegToRad = 0.017453292519943295f;

t_vect3 unit(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

// The point where the ray of a picture point meets a plane, in front of the
// camera; false when the ray runs along the plane or meets it behind.
bool RayOnPlane(const tv::CameraModel& cam, const t_vect2& picturePoint, const t_vect3& O, const t_vect3& n,
                t_vect3& out) {
    // The ray runs from the camera position through Pi, the picture point placed in 3D by the
    // camera model.
    const t_vect3 Pi = cam.ImagePoint(picturePoint);
    bool parallel = false;
    t_vect3 I{};
    intersection_droite_plan_normale(cam.position, Pi, O, n, parallel, I);
    if (parallel || !std::isfinite(I[0] + I[1] + I[2]) ||
        produit_scalaire_3d(vecteur_3d(cam.position, I), vecteur_3d(cam.position, Pi)) <= 0.0f)
        return false;
    out = I;
    return true;
}

// Luff points from the final anchors: the tack point tm above the tack
// anchor, the head point hm below the head anchor. Returns the luff direction.
t_vect3 PlaceLuffPoints(t_TWPicking3DSettings& S, float tm, float hm) {
    // With anchors (0,0,0) and (0,10,0), tm 0.5 and hm 0.2, u is (0,1,0), the tack point is
    // (0,0.5,0) and the head point is (0,9.8,0).
    const t_vect3 u = unit(vecteur_3d(S.f_SailTackAncPosFinal, S.f_SailHeadAncPosFinal));
    S.f_SailTackPtPosFinal = somme_3d(S.f_SailTackAncPosFinal, multiplier_3d(u, tm));
    S.f_SailHeadPtPosFinal = somme_3d(S.f_SailHeadAncPosFinal, multiplier_3d(u, -hm));
    return u;
}

// The last profile named `name` (without case) whose height passes `test`.
const t_outilMesure* LastNamedProfile(const t_outilMesureList* profileList, const char* name,
                                      bool (*test)(float)) {
    const t_outilMesure* found = nullptr;
    if (!profileList) return found;
    // The loop does not stop at a match, so a later matching profile replaces an earlier one.
    for (std::int32_t i = 0; i < profileList->Count(); ++i) {
        const t_outilMesure* p = (*profileList)[i];
        if (test(p->f_hauteur) && tv::SameTextIgnoringCase(p->f_NomOutil, name)) found = p;
    }
    return found;
}

}  // namespace

namespace tv {

std::optional<float> HeadAnchorLuffHeight(float p_anchorDistance, float p_tackMargin, float p_headMargin) {
    const float luff = p_anchorDistance - p_tackMargin - p_headMargin;
    // The tolerance is relative to the anchor distance, with a floor of 1. Written as a negated
    // comparison, it also rejects a NaN luff. For example, L 10, tm 0.5 and hm 0.2 give a luff of
    // 9.3 and a result of 1 + 0.2 / 9.3, about 1.0215.
    if (!(std::fabs(luff) > 1e-6f * std::max(1.0f, std::fabs(p_anchorDistance)))) return std::nullopt;
    return 1.0f + p_headMargin / luff;
}

}  // namespace tv

t_vect2 GetTwistRefDirection(const t_outilMesureList* p_profiles, std::int32_t p_indexProfileTwistRef) {
    // The list returns null for an index outside it, so the default index of -1 falls back to (1,
    // 0).
    const t_outilMesure* ref = p_profiles ? (*p_profiles)[p_indexProfileTwistRef] : nullptr;
    if (!ref || ref->f_poly.Count() < 2) return {1.0f, 0.0f};
    return vecteur_2d(ref->f_poly.premier(), ref->f_poly.dernier());
}

float GetDefaultTiltRd(const std::string& p_text) {
    const std::string text = tv::TrimBlanks(p_text);
    if (text.empty()) return 0.0f;
    // For example, "90" gives about 1.5708. Text that does not parse gives the default 0.
    return texte_vers_single_def(text, true, 0.0f) * kDegToRad;
}

bool Prepare3DGeometry(t_TWPicking3DSettings* p_settings, const t_SailConfigLibrary* p_SailConfigLibrary,
                       std::int32_t p_idCamera, const std::optional<std::string>& p_cameraCaption,
                       const std::string& p_SailCategory, const std::string& p_SailID,
                       const t_outilMesureList* p_profiles, const tv::CameraModel& p_camera,
                       std::vector<std::string>& pv_status) {
    if (!p_settings) return false;
    t_TWPicking3DSettings& S = *p_settings;
    // The flags are cleared before any early return, so a failed preparation never leaves stale
    // head measurements flagged.
    S.f_SailHeadAncDefined = false;
    S.f_SailHeadPtDefined = false;
    if (p_idCamera < 0 || p_idCamera >= S.CamCount()) {
        // The message shows the camera number counted from 1.
        pv_status.push_back("No 3D values: the boat file has no camera number " +
                            std::to_string(p_idCamera + 1) + ".");
        return false;
    }
    if (S.f_listeSailCat.empty()) {
        pv_status.push_back("No 3D values: the boat file lists no sail category.");
        return false;
    }

    float tm = 0.0f, hm = 0.0f;
    GetSailMargins(p_SailConfigLibrary, p_SailID, tm, hm);

    // Mast rotation about the axis from the mast ball to the top of the axis.
    const float angle = -S.f_MastRotationRad;
    t_vect3 axis = vecteur_3d(S.f_MastBall, S.f_MastRotAxisTopPos);
    const bool axisDefined = normaliser_3d(axis) > 0.0f;
    if (!axisDefined && angle != 0.0f)
        pv_status.push_back("The mast rotation is ignored: the boat file gives no mast rotation axis.");
    const auto rotate = [&](const t_vect3& P) {
        return axisDefined ? rotation_autour_axe_3d(S.f_MastBall, axis, P, angle) : P;
    };

    S.f_SailTackAncPosIni_StraightMast = S.GetSailTackAncPos(p_SailCategory);
    S.f_SailHeadAncPosIni_StraightMast = S.GetSailHeadAncPos(p_SailCategory);
    // Only a main sail's tack follows the mast rotation; any other sail keeps its straight-mast
    // tack. Without a caption, the tack stays on the axis. With a caption lacking "port", it moves
    // +half along z.
    if (S.GetSailType(p_SailCategory) == 0) {
        // A main sail's tack sits on the mast track on the camera's side.
        if (p_cameraCaption) {
            const float half = S.f_MastTracksDistance / 2.0f;
            const bool port = tv::LowerAscii(*p_cameraCaption).find("port") != std::string::npos;
            S.f_SailTackAncPosIni_StraightMast[2] += port ? -half : half;
        }
        S.f_SailTackAncPosIni_RotatedMast = rotate(S.f_SailTackAncPosIni_StraightMast);
    } else {
        S.f_SailTackAncPosIni_RotatedMast = S.f_SailTackAncPosIni_StraightMast;
    }
    S.f_SailHeadAncPosIni_RotatedMast = rotate(S.f_SailHeadAncPosIni_StraightMast);
    // The Final positions and luff points are set here from the boat file alone. They are
    // therefore filled even when the camera is unusable and the function returns at the next
    // check.
    S.f_SailTackAncPosFinal = S.f_SailTackAncPosIni_RotatedMast;
    S.f_SailHeadAncPosFinal = S.f_SailHeadAncPosIni_RotatedMast;
    t_vect3 u = PlaceLuffPoints(S, tm, hm);

    // This still returns true, but UpdateMeasurements then reports no 3D because the camera is
    // invalid.
    if (!p_camera.valid) return true;

    const t_outilMesure* headAnc =
        LastNamedProfile(p_profiles, "HeadAnc", [](float h) { return h > 0.9999f; });
    const t_outilMesure* head =
        LastNamedProfile(p_profiles, "Head", [](float h) { return std::fabs(h - 1.0f) < 1e-4f; });

    // The head anchor keeps its height: its ray is cut by the horizontal plane (normal along y)
    // through the rotated initial head anchor.
    if (headAnc && headAnc->f_poly.Count() >= 1) {
        t_vect3 I{};
        if (RayOnPlane(p_camera, headAnc->f_poly.premier(), S.f_SailHeadAncPosIni_RotatedMast,
                       {0.0f, 1.0f, 0.0f}, I)) {
            S.f_SailHeadAncPosFinal = I;
            S.f_SailHeadAncDefined = true;
        } else {
            pv_status.push_back("The head anchor picked on the photograph is not seen by the camera.");
        }
    }
    // The luff points are placed again, because the head anchor may have moved and changed the
    // luff direction.
    u = PlaceLuffPoints(S, tm, hm);

    if (head && head->f_poly.Count() >= 1) {
        t_vect3 I{};
        // The head point is sought on the plane through the current head point that is
        // perpendicular to the luff.
        if (RayOnPlane(p_camera, head->f_poly.premier(), S.f_SailHeadPtPosFinal, u, I)) {
            S.f_SailHeadPtPosFinal = I;
            S.f_SailHeadPtDefined = true;
            // When there is no HeadAnc profile and the head margin is zero, the picked head point
            // stands for the anchor. The anchor flag takes over, and the tack point is recomputed
            // along the new luff direction.
            if (!headAnc && std::fabs(hm) < 1e-4f) {
                // Without head margin the measured head point is the head anchor.
                S.f_SailHeadAncPosFinal = S.f_SailHeadPtPosFinal;
                S.f_SailHeadAncDefined = true;
                S.f_SailHeadPtDefined = false;
                u = unit(vecteur_3d(S.f_SailTackAncPosFinal, S.f_SailHeadAncPosFinal));
                S.f_SailTackPtPosFinal = somme_3d(S.f_SailTackAncPosFinal, multiplier_3d(u, tm));
            }
        } else {
            pv_status.push_back("The head point picked on the photograph is not seen by the camera.");
        }
    }
    return true;
}

tv::MeasurementUpdateReport UpdateMeasurements(const tv::MeasurementUpdateInputs& p_inputs,
                                               t_SagMeasurements& pv_sags) {
    tv::MeasurementUpdateReport report;
    t_AnalyseOutilEntrees entries;
    entries.dirTwistRef = GetTwistRefDirection(p_inputs.profileList, p_inputs.indexProfileTwistRef);
    entries.twistRefValueDeg = p_inputs.twistRefDeg;
    entries.isStarboardTack = p_inputs.starboardTack;
    entries.isViewPointFromDeck = p_inputs.viewPointFromDeck;

    // Measurers are updated in 2D only, before any 3D preparation.
    if (p_inputs.tools)
        for (std::int32_t i = 0; i < p_inputs.tools->Count(); ++i) (*p_inputs.tools)[i]->MajOutils(entries);

    // The camera is computed once here and shared by the preparation and by
    // every profile's rebuild and tilt solve.
    t_TWPicking3DSettings* settings = p_inputs.settings;
    // A picture-size mismatch is only a warning: the camera stays valid and 3D still goes ahead.
    if (settings && p_inputs.idCamera >= 0 && p_inputs.idCamera < settings->CamCount()) {
        const t_TWPicking3DSettingsCam& cam = settings->GetCamSettings(p_inputs.idCamera);
        report.camera = tv::ComputeCameraModel(cam);
        if (!report.camera.valid)
            report.status.push_back("No 3D values: camera \"" + cam.f_comment +
                                    "\" is unusable: " + report.camera.problem + ".");
        else if (p_inputs.pictureWidth > 0 && p_inputs.pictureHeight > 0 &&
                 (p_inputs.pictureWidth != cam.f_ImageWidth || p_inputs.pictureHeight != cam.f_ImageHeight))
            report.status.push_back(
                "Warning: the photograph is " + std::to_string(p_inputs.pictureWidth) + " x " +
                std::to_string(p_inputs.pictureHeight) + " pixels but camera \"" + cam.f_comment +
                "\" was calibrated on " + std::to_string(cam.f_ImageWidth) + " x " +
                std::to_string(cam.f_ImageHeight) + " pixels: the 3D values may be wrong.");
    }
    std::vector<std::string> preparation;
    // The preparation also runs with an invalid camera, so the anchors and luff points are still
    // filled; only the photograph-based head measurements are skipped.
    const bool prepared =
        settings && Prepare3DGeometry(settings, p_inputs.library, p_inputs.idCamera, p_inputs.cameraCaption,
                                      p_inputs.sailCategory, p_inputs.sailID, p_inputs.profileList,
                                      report.camera, preparation);
    // With no boat file read (none named, or the one named not there or
    // unreadable) there is no camera to look for: the line says what is
    // missing (the preparation stopped at the camera).
    if (settings && settings->CamCount() == 0 && !settings->readFromFile)
        preparation = {"No 3D values: no boat file is loaded."};
    report.status.insert(report.status.end(), preparation.begin(), preparation.end());
    // 3D needs both a finished preparation and a valid camera.
    report.measured3D = prepared && report.camera.valid;

    // Outside 3D, entries3D stays default-constructed. Its camera pointer refers to report.camera,
    // which outlives the profile loop.
    t_Analyse3DEntrees entries3D;
    if (report.measured3D) {
        entries3D.settings = settings;
        entries3D.library = p_inputs.library;
        entries3D.idCamera = p_inputs.idCamera;
        entries3D.profilesMode = p_inputs.profilesMode;
        entries3D.sailCategory = p_inputs.sailCategory;
        entries3D.sailID = p_inputs.sailID;
        entries3D.camera = &report.camera;
    }
    if (p_inputs.profileList)
        for (std::int32_t i = 0; i < p_inputs.profileList->Count(); ++i) {
            t_outilMesure& profile = *(*p_inputs.profileList)[i];
            MajOutils(profile, entries, entries3D);
            // A stripe picked without a name is named as the list names it.
            if (report.measured3D && profile.f_autoCalcTilt && profile.f_autoCalcTiltError)
                report.status.push_back("The tilt of stripe \"" + profile.GetNomOutil(true, i) +
                                        "\" was not solved: no tilt gives it the sails file's length; it "
                                        "is measured at its previous tilt.");
        }

    // The static empty list lets the sag computation always receive a list reference, even when no
    // profile list is given.
    static const t_outilMesureList noProfiles;
    // The settings are passed only in 3D; otherwise null is passed.
    ComputeSagMeasurements(p_inputs.profileList ? *p_inputs.profileList : noProfiles,
                           report.measured3D ? settings : nullptr, p_inputs.library, p_inputs.sailCategory,
                           p_inputs.sailID, p_inputs.removeTackMarginForLuffSag, p_inputs.starboardTack,
                           pv_sags);
    if (!pv_sags.notOkReason.empty()) report.status.push_back(pv_sags.notOkReason);
    return report;
}
