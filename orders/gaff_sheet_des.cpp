// The gaff sail's corners in 3D and its DES block.

#include <cmath>
#include <numbers>

#include "foundation/circles_spheres.h"
#include "foundation/number_text.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "orders/gaff_sheet.h"
#include "orders/sheet_des.h"
#include "orders/sheet_tube.h"
#include "orders/side_plane.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Converts degrees to radians as a float; 90 gives about 1.5708.
float Rad(double deg) {
    return static_cast<float>(deg * kDegToRad);
}

// Returns p + k·u, so k counts lengths of u. It is a distance only when u is a unit vector, which
// is why the throat fallback divides L by the length of u.
t_vect2 Along(const t_vect2& p, const t_vect2& u, double k) {
    return {static_cast<float>(p[0] + k * u[0]), static_cast<float>(p[1] + k * u[1])};
}

// The peak where the spheres (A, ra) and (Th, hd) meet the gaff plane
// through Th; the cut point with the smaller x.
bool PeakFromSpheres(const t_vect3& A, float ra, const t_vect3& Th, float hd, const t_vect3& g, t_vect3& P) {
    // The two spheres meet in a circle (centre, normal, radius), and cutting that circle with the
    // plane through Th set by g leaves two points. If either step fails, or the chosen point is
    // not finite, the result is false and the caller tries its next construction.
    t_vect3 centre{}, normal{};
    float radius = 0.0f;
    if (!intersection_spheres(A, Th, ra, hd, centre, normal, radius)) return false;
    t_vect3 I1{}, I2{};
    if (!intersection_cercle_plan_3d(centre, normal, radius, Th, g, I1, I2)) return false;
    // x points forward, so the smaller x is the aft solution.
    P = I1[0] <= I2[0] ? I1 : I2;
    return tv::IsFinitePoint(P);
}

}  // namespace

bool t_GaffGenOD::CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                                     t_vect3& pv_AncPeak, bool) const {
    const bool boat = f_ISBOATMEASUREMENT == 1;
    const double rake = f_MastRakeDegre * kDegToRad;
    // Unit direction of the mast in the x–y plane: rake 0 gives (0, 1), and rake 5° gives about
    // (−0.087, 0.996), leaning aft.
    const t_vect2 m{static_cast<float>(-std::sin(rake)), static_cast<float>(std::cos(rake))};
    // A face with fewer than two points counts as absent, so every later step uses the straight
    // raked mast.
    const t_polygone_3d* face = f_poly3dFaceArriereMat && f_poly3dFaceArriereMat->Count() >= 2
                                    ? f_poly3dFaceArriereMat.get()
                                    : nullptr;

    // The tack: on the aft face at BAS from the roof, or on the straight raked mast.
    t_vect2 T{};
    // Foot of the aft face: x = −f_MastWidth, y = roof height plus deck height at the mast.
    const t_vect2 roof{-f_MastWidth, f_RoofHeight + f_WaterlineToDeckAtMastPos};
    if (!tv::FacePointAtDistance(face, roof, f_BASRoof, T)) {
        // In this fallback x moves aft by sin(rake)·BAS while y rises by the whole BAS.
        T = {static_cast<float>(-f_MastWidth - std::sin(rake) * f_BASRoof),
             f_WaterlineToDeckAtMastPos + f_RoofHeight + f_BASRoof};
    }
    // The throat: up the face, or up the mast line.
    const float L = boat ? f_B_LuffStraightLength : f_S_LUFF;
    t_vect2 Th = Along(T, m, L);
    // When the face exists but does not reach L from T, Th is put L from T on the line toward the
    // face's last point. With that point 6 straight above T and L = 8: u = (0, 6), n = 6, Th = T +
    // 8/6·(0, 6) = T + (0, 8). A last point equal to T (n = 0) falls back to the mast line.
    if (face != nullptr && !tv::FacePointAtDistance(face, T, L, Th)) {
        const t_vect3& last = face->dernier();
        t_vect2 u{last[0] - T[0], last[1] - T[1]};
        const double n = std::hypot(static_cast<double>(u[0]), static_cast<double>(u[1]));
        Th = n > 0.0 ? Along(T, u, L / n) : Along(T, m, L);
    }
    // The clew: from the clew-to-throat distance, else the boom angle.
    const float r = boat ? f_B_ClewThroatStraightLength : f_S_CLEWTHROAT;
    const float f = boat ? f_B_FootStraightLength : f_S_FOOT;
    const double beta = boat ? f_B_BoomAngleVsVertDeg * kDegToRad : std::numbers::pi / 2.0;
    t_vect2 C{}, I1{}, I2{};
    // Given a clew-to-throat distance, the clew is where the circle of radius f about the tack
    // meets the circle of radius r about the throat, taking the aft cut. Otherwise the boom angle
    // from vertical places it: sail mode uses 90°, so f = 3 gives T + (−3, 0), and 100° gives
    // about T + (−2.95, −0.52).
    if (r > 1e-6f && intersection_cercles_2d(T, Th, f, r, I1, I2)) {
        C = I1[0] <= I2[0] ? I1 : I2;
    } else {
        C = {static_cast<float>(T[0] - f * std::sin(beta)), static_cast<float>(T[1] + f * std::cos(beta))};
    }
    // The tack, throat and clew all lie in the z = 0 plane.
    const t_vect3 T3 = vect3_depuis_vect2(T, 0.0f), Th3 = vect3_depuis_vect2(Th, 0.0f),
                  C3 = vect3_depuis_vect2(C, 0.0f);

    // The peak, in the gaff's plane turned by the twist about the vertical.
    const float tau = Rad(boat ? f_B_HeadTwistDeg : f_S_HEADTWIST);
    const float tp = boat ? f_B_TackToPeakStraightLength : 0.0f;
    const float hd = boat ? f_B_HeadStraightLength : f_S_HEAD;
    const float lc = boat ? f_B_LeechStraightLength : f_S_LEECH;
    const double gamma = boat ? f_B_HeadAngleVsVertDeg * kDegToRad : std::numbers::pi / 2.0;
    // w is the aft horizontal −x turned about the vertical by the twist, and g = y × w is normal
    // to the plane holding the vertical and w. Zero twist gives g = (0, 0, 1), so the gaff plane
    // is then z = 0.
    const t_vect3 w = rotation_autour_axe_3d(vect3_nul, {0, 1, 0}, {-1, 0, 0}, tau);
    const t_vect3 g = produit_vectoriel_3d({0, 1, 0}, w);
    t_vect3 P{};
    // The peak is tried in this order: tack-to-peak with the head (boat mode only, since tp is 0
    // otherwise), then leech from the clew with the head, then the gaff angle. Each sphere
    // construction runs only when its distance exceeds 1e-6.
    if (!(tp > 1e-6f && PeakFromSpheres(T3, tp, Th3, hd, g, P)) &&
        !(lc > 1e-6f && PeakFromSpheres(C3, lc, Th3, hd, g, P))) {
        // As a last resort w is turned about g by gamma − 90° and hd is laid along it from the
        // throat. Sail mode uses 90°, so the gaff then runs horizontally along w.
        const t_vect3 gaff =
            rotation_autour_axe_3d(vect3_nul, g, w, static_cast<float>(gamma - std::numbers::pi / 2.0));
        P = somme_3d(Th3, multiplier_3d(gaff, hd));
    }
    // The outputs are written even when the result is false.
    pv_AncAmure = T3;
    pv_AncDrisse = Th3;
    pv_AncEcoute = C3;
    pv_AncPeak = P;
    return tv::IsFinitePoint(T3) && tv::IsFinitePoint(Th3) && tv::IsFinitePoint(C3) && tv::IsFinitePoint(P);
}

void t_GaffGenOD::SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const {
    const bool boat = f_ISBOATMEASUREMENT == 1;
    const float hl = boat ? f_B_HeadStraightLength : f_S_HEAD;
    t_vect3 T{}, Th{}, C{}, P{};
    // CalculateAncPoints ignores the sheeting-angle flag.
    const bool placed = CalculateAncPoints(T, Th, C, P, true);
    // The gaff length is measured before the check; a corner that is not finite makes it
    // non-finite too, and the check below catches it.
    const float gaffLength = distance_3d(P, Th);
    if (!placed || !std::isfinite(hl) || !std::isfinite(gaffLength)) {
        tv::ShowUserMessage(
            "The gaff sail corners cannot be placed from these measurements; no DES block written.");
        return;
    }
    std::vector<std::string>& L = p_stringList;
    // The block runs: frame opening, three anchorages, the gaff tube, the sail-corner element,
    // frame closing. The element names the anchorages and PeakAnc, so those strings must stay in
    // step.
    tv::AppendDesFrameOpening(L, p_ident);
    tv::AppendDesAnchorBlock(L, "MAST_TackAnc", T);
    tv::AppendDesAnchorBlock(L, "MAST_GaffAnc", Th);
    tv::AppendDesAnchorBlock(L, "BOOM_ClewAnc", C);
    // The tube diameter follows from the gaff length: a 4.5 gaff gives 0.06.
    const float d = gaffLength / 75.0f;
    tv::DesTube gaff("Gaff", Th, P, d);
    gaff.refPt1 = "MAST_GaffAnc";
    gaff.sectionOffsetX = -d;
    // PeakAnc is placed at offset (0, 0, gaffLength) in the tube's frame, at the peak end.
    gaff.inducedAnchorages = {{"PeakAnc", {0.0f, 0.0f, gaffLength}}};
    tv::AppendDesTubeBlock(L, gaff);
    // The head length hl goes in as text after the three anchorage names.
    tv::AppendDesSailCornerElement(L, p_ident,
                                   "MAST_TackAnc, MAST_GaffAnc, BOOM_ClewAnc," + double_vers_texte(hl) +
                                       ",0,0,0,0,0,0,0, , , ,0, ,0,0,0,0, Gaff, PeakAnc,0,0,0,0,1");
    tv::AppendDesFrameClosing(L);
}
