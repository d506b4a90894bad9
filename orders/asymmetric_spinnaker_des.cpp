// The asymmetric spinnaker's corners in the boat's side plane and its DES
// block.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/circles_spheres.h"
#include "foundation/number_text.h"
#include "foundation/triangles_rectangles.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "orders/asymmetric_spinnaker_sheet.h"
#include "orders/sheet_des.h"
#include "orders/sheet_tube.h"
#include "orders/side_plane.h"

namespace {

// Formats one DES field value through double_vers_texte.
std::string Num(double v) {
    return double_vers_texte(v);
}

// Returns p moved by k along u, computed in double and narrowed to float. Callers pass unit
// vectors, so k is a distance.
t_vect2 Along(const t_vect2& p, const t_vect2& u, double k) {
    return {static_cast<float>(p[0] + k * u[0]), static_cast<float>(p[1] + k * u[1])};
}

}  // namespace

// Places tack, head and clew from the measurements. On false, pv_failure names the measurements at
// fault, and pv_corners may already hold some points.
bool t_AsyQuendalOD::CalculateCorners(Corners& pv_corners, std::string& pv_failure) const {
    const float WLm = f_WaterlineToDeckAtMastPos;
    const float WLt = f_WaterlineToDeckAtTackAttachment;
    // M is the mast base on the roof: deck height at the mast plus the roof height.
    const t_vect2 M{0.0f, WLm + f_RoofHeight};
    // The tack: at J2, or where the tack reference distance to the mast base puts it.
    double h = f_J2;
    // The tack reference distance is the hypotenuse from M to the tack, and l is the vertical drop
    // between them. For example, a distance of 5 with l = 3 gives h = 4. A distance shorter than l
    // makes q negative, and NaN also fails the !(q >= 0) test.
    if (f_tackRefToMastBase > 0.001f) {
        const double l = static_cast<double>(WLm) + f_RoofHeight - WLt;
        const double q = static_cast<double>(f_tackRefToMastBase) * f_tackRefToMastBase - l * l;
        if (!(q >= 0.0)) {
            pv_failure = "Tack ref to mast base";
            return false;
        }
        h = std::sqrt(q);
    }
    const t_vect2 T{static_cast<float>(h), WLt};

    // The clew block's distances projected on the side plane.
    double a = f_distpoulieamure, b = f_distpouliedrisse;
    // With a block off the centreline by at least 1e-6, both distances go through
    // cote_triangle_rectangle with that offset. Otherwise they are used as measured.
    if (f_distpoulieBoatCenterLine >= 1e-6f) {
        a = cote_triangle_rectangle(f_distpoulieBoatCenterLine, f_distpoulieamure);
        b = cote_triangle_rectangle(f_distpoulieBoatCenterLine, f_distpouliedrisse);
    }
    const double t = f_distamuredrisse;
    // This is Heron's formula on sides t (tack–head), a and b. Sides 5, 4, 3 give s = 6, q =
    // 6·1·2·3 = 36 and area A = 6. A negative q means the three lengths cannot form a triangle.
    const double s = (t + a + b) / 2.0;
    const double q = s * (s - t) * (s - a) * (s - b);
    const double A = q > 0.0 ? std::sqrt(q) : 0.0;
    if (!(q >= 0.0) || !(a > 0.0) || !(t > 0.0)) {
        pv_failure = "Tack to head, clew to head and clew to tack distances";
        return false;
    }
    // The first head estimate sits height above the tack and sqrt(t² − height²) behind it. With 5,
    // 4, 3 this gives height = 3 and H = T + (−4, 3).
    const double height = 2.0 * A / a;
    // The height never exceeds t in a real triangle; rounding may say otherwise.
    t_vect2 H{static_cast<float>(T[0] - std::sqrt(std::max(0.0, t * t - height * height))),
              static_cast<float>(T[1] + height)};

    // Only with the tack ahead of the mast line is the head moved. The first choice is where a
    // circle of radius headRefToMastBase about M meets a circle of radius t about T.
    if (h > 0.001) {
        const t_vect2 m = tv::MastDirection(f_MastRakeDegre);
        t_vect2 I1{}, I2{};
        if (f_headRefToMastBase > 0.001f &&
            intersection_cercles_2d(M, T, f_headRefToMastBase, static_cast<float>(t), I1, I2)) {
            H = I1;  // left of the mast base to tack direction: above
        } else {
            // With I2 set, the head is placed at distance I2 from the deck point at the mast;
            // otherwise it is placed at distance t from the tack. The higher mast-line
            // intersection wins, and a point on the mast's front face at that distance overrides
            // it. If nothing is found, the triangle estimate stays.
            const bool atI2 = f_I2 > 0.001f;
            const t_vect2 centre = atI2 ? t_vect2{0.0f, WLm} : T;
            const float radius = atI2 ? f_I2 : static_cast<float>(t);
            if (intersection_droite_cercle_2d(centre, M, m, radius, I1, I2)) H = I1[1] > I2[1] ? I1 : I2;
            t_vect2 onFace{};
            if (tv::FacePointAtDistance(f_poly3dFaceAvantMat.get(), centre, radius, onFace)) H = onFace;
        }
    }

    // The luff is measured from the final head, which can differ from t once the head has been
    // moved.
    const double luff = std::hypot(static_cast<double>(H[0]) - T[0], static_cast<double>(H[1]) - T[1]);
    if (!(luff > 0.0) || !std::isfinite(luff)) {
        pv_failure = "Tack to head distance";
        return false;
    }
    // u is the unit luff direction, and n is u turned a quarter turn counterclockwise.
    const t_vect2 u{static_cast<float>((H[0] - T[0]) / luff), static_cast<float>((H[1] - T[1]) / luff)};
    const t_vect2 n{-u[1], u[0]};
    // k is the clew's distance from the luff and p is its foot along the luff, both taken from the
    // original triangle. With t = 5 and a = 4: k = 2.4 and p = 3.2, so C = T + 3.2u + 2.4n.
    const double k = 2.0 * A / t;
    const double p = std::sqrt(std::max(0.0, a * a - k * k));
    const t_vect2 C = Along(Along(T, u, p), n, k);

    pv_corners.tack = T;
    pv_corners.head = H;
    pv_corners.luff = u;
    // Both references and headEstimated are measured from the tack along u. headEstimated sits at
    // distance t, so it differs from head whenever the head was moved.
    pv_corners.tackRef = Along(T, u, f_TackRefOffset);
    pv_corners.headRef = Along(T, u, t - f_HeadRefOffset);
    pv_corners.headEstimated = Along(T, u, t);
    // The clew is taken out of the plane by the block's centreline offset.
    pv_corners.clew = vect3_depuis_vect2(C, f_distpoulieBoatCenterLine);
    for (const t_vect2* point : {&pv_corners.tack, &pv_corners.head, &pv_corners.tackRef, &pv_corners.headRef,
                                 &pv_corners.headEstimated}) {
        if (!tv::IsFinitePoint(*point)) {
            pv_failure = "Tack to head distance";
            return false;
        }
    }
    if (!tv::IsFinitePoint(pv_corners.clew)) {
        pv_failure = "Clew to tack distance";
        return false;
    }
    return true;
}

void t_AsyQuendalOD::SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const {
    // Only the value 1 uses the computed corners; every other value writes the simpler
    // sail-measurement block instead.
    if (f_ISBOATMEASUREMENT != 1) {
        WriteSailMeasurement(p_ident, p_stringList);
        return;
    }
    Corners c;
    std::string failure;
    // On failure the user is told why, and p_stringList gets no lines at all.
    if (!CalculateCorners(c, failure)) {
        tv::ShowUserMessage("The asymmetric spinnaker corners cannot be placed from these measurements (" +
                            failure + "); no DES block written.");
        return;
    }
    std::vector<std::string>& L = p_stringList;
    tv::AppendDesFrameOpening(L, p_ident);
    tv::AppendDesAnchorBlock(L, "AsyTackAnc", vect3_depuis_vect2(c.tack, 0.0f));
    tv::AppendDesAnchorBlock(L, "MAST_Hound", vect3_depuis_vect2(c.head, 0.0f));
    tv::AppendDesAnchorBlock(L, "MAST_HoundEstimated", vect3_depuis_vect2(c.headEstimated, 0.0f));
    tv::AppendDesAnchorBlock(L, "AsyClewAnc", c.clew);
    // A bowsprit tube is written only when the tack lies beyond J. It runs from the forestay point
    // to the tack, with a radius of one eighth of the mast width but at least 0.01.
    if (c.tack[0] > f_J) {
        tv::AppendDesTubeBlock(
            L, tv::DesTube("BowSprit", {f_J, f_WaterlineToDeckAtForestayPos, 0.0f},
                           vect3_depuis_vect2(c.tack, 0.0f), std::max(f_MastWidth / 8.0f, 0.01f)));
    }
    if (f_TackRefOffset > 0.001f) {
        tv::AppendDesTubeBlock(L, tv::DesTube("TackRefOffset", vect3_depuis_vect2(c.tack, 0.0f),
                                              vect3_depuis_vect2(c.tackRef, 0.0f), 0.01f));
    }
    if (f_HeadRefOffset > 0.001f) {
        tv::AppendDesTubeBlock(L, tv::DesTube("HeadRefOffset", vect3_depuis_vect2(c.headEstimated, 0.0f),
                                              vect3_depuis_vect2(c.headRef, 0.0f), 0.01f));
    }
    // Because H lies on the luff, headMargin equals luff − (t − HeadRefOffset) + MargeDrisse. For
    // example, luff 10.1, t 10 and offset 0.2 give 0.3 plus MargeDrisse.
    const double tackMargin = distance_2d(c.tackRef, c.tack) + static_cast<double>(f_MargeAmure);
    const double headMargin = (static_cast<double>(c.head[0]) - c.headRef[0]) * c.luff[0] +
                              (static_cast<double>(c.head[1]) - c.headRef[1]) * c.luff[1] + f_MargeDrisse;
    // The sheeting angle is written in degrees, after three anchor names and the head, margin and
    // sheet fields.
    tv::AppendDesSailCornerElement(
        L, p_ident,
        "AsyTackAnc, MAST_Hound, AsyClewAnc, " + Num(f_TetiereLongueur) + "," + Num(f_TetiereAngle) + "," +
            Num(f_TetiereTwist) + "," + Num(tackMargin) + "," + Num(headMargin) + "," + Num(f_MargeEcoute) +
            "," + Num(f_directionEcoute) + "," + Num(f_angleEcouteRad * 180.0 / std::numbers::pi) + ", , , ");
    tv::AppendDesFrameClosing(L);
}

void t_AsyQuendalOD::WriteSailMeasurement(std::string_view p_ident, std::vector<std::string>& p_lines) const {
    // Returns without a message unless both I2 and J2 exceed 0.001.
    if (!(f_I2 > 0.001f) || !(f_J2 > 0.001f)) return;
    const t_vect2 T{f_J2, f_WaterlineToDeckAtTackAttachment};
    const t_vect2 D{0.0f, f_WaterlineToDeckAtMastPos};
    t_vect2 H = Along(D, tv::MastDirection(f_MastRakeDegre), f_I2);
    t_vect2 onFace{};
    if (tv::FacePointAtDistance(f_poly3dFaceAvantMat.get(), D, f_I2, onFace)) H = onFace;
    // The clew is at the mast's x and deck height, offset sideways by tan(sheeting angle)·J2. For
    // example, 0.1 rad and J2 = 6 give about 0.60.
    const t_vect3 C{0.0f, f_WaterlineToDeckAtMastPos,
                    static_cast<float>(std::tan(static_cast<double>(f_S_SheetingAngleRad)) * f_J2)};
    if (!tv::IsFinitePoint(H) || !tv::IsFinitePoint(T) || !tv::IsFinitePoint(C)) {
        tv::ShowUserMessage(
            "The asymmetric spinnaker corners cannot be placed from these measurements; no DES "
            "block written.");
        return;
    }
    tv::AppendDesFrameOpening(p_lines, p_ident);
    tv::AppendDesAnchorBlock(p_lines, "AsyTackAnc", vect3_depuis_vect2(T, 0.0f));
    tv::AppendDesAnchorBlock(p_lines, "MAST_Head", vect3_depuis_vect2(H, 0.0f));
    tv::AppendDesAnchorBlock(p_lines, "AsyClewAnc", C);
    // The bowsprit test here uses J2 directly, because the tack is always at J2 on this path.
    if (f_J2 > f_J) {
        tv::AppendDesTubeBlock(p_lines,
                               tv::DesTube("BowSprit", {f_J, f_WaterlineToDeckAtForestayPos, 0.0f},
                                           vect3_depuis_vect2(T, 0.0f), std::max(f_MastWidth / 8.0f, 0.01f)));
    }
    // Unlike SaveToDES, this path writes a head length of 0.01 and zero margins as constants
    // instead of measured values.
    tv::AppendDesSailCornerElement(p_lines, p_ident,
                                   "AsyTackAnc, MAST_Head, AsyClewAnc, 0.01," + Num(f_TetiereAngle) + "," +
                                       Num(f_TetiereTwist) + ",0,0,0,0,20, , , ");
    tv::AppendDesFrameClosing(p_lines);
}
