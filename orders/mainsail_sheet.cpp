/*
 * Places a mainsail's tack, head and clew in the boat's side plane, either from boat measurements
 * or from the sail's own edges, and writes them with the head settings as a DES block.
 * UpdateRigGeometry and SetAnglesTetiere store the mast and head-board values that
 * CalculateAncPoints and SaveToDES read later. CalculateAncPoints puts the tack on the mast's
 * aft-face polygon when there is one, or else on a straight raked line. It runs the luff up from
 * the tack and finds the clew from the triangle's three sides. SaveToDES calls it with the
 * sheeting angle applied, and writes nothing when it fails or when a value to be written is not
 * finite.
 */
#include "orders/mainsail_sheet.h"

#include <cmath>
#include <numbers>

#include "foundation/number_text.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "orders/anchorage_geometry.h"
#include "orders/app_projects.h"
#include "orders/sail_spec.h"
#include "orders/sheet_des.h"
#include "orders/sheet_xml.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Returns a + k·b, worked out in double and rounded to float; with the default k of 1 it is a
// plain sum, and a negative k steps backwards, as the head margin does.
t_vect2 Add(const t_vect2& a, const t_vect2& b, double k = 1.0) {
    return {static_cast<float>(a[0] + k * b[0]), static_cast<float>(a[1] + k * b[1])};
}

// Rotates v a quarter turn counter-clockwise; with x forward and y up, the straight-mast luff
// direction (−sin rake, cos rake) becomes (−cos rake, −sin rake), which points aft, the side the
// clew lies on.
t_vect2 TurnedLeft(const t_vect2& v) {
    return {-v[1], v[0]};
}

// The unit vector from a to b; false when they coincide.
bool UnitFromTo(const t_vect2& a, const t_vect2& b, t_vect2& u) {
    const double dx = static_cast<double>(b[0]) - a[0];
    const double dy = static_cast<double>(b[1]) - a[1];
    const double n = std::hypot(dx, dy);
    // The negated test also rejects a NaN length, which fails every comparison.
    if (!(n > 0.0) || !std::isfinite(n)) return false;
    u = {static_cast<float>(dx / n), static_cast<float>(dy / n)};
    return true;
}

t_vect3 To3(const t_vect2& p) {
    return {p[0], p[1], 0.0f};
}

bool Finite(const t_vect3& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Height h of the apex over the luff L (the clew's distance from the luff
// line) and the distance d from the head, along the luff, to the foot of that
// perpendicular, for the triangle of sides luff, foot and leech. False when
// the sides form no triangle.
bool ClewOffsets(double luff, double foot, double leech, double& h, double& d) {
    // Heron's formula gives q as the squared area, and area = h·luff/2 gives h; for luff 5, foot 3
    // and leech 4, s = 6, q = 6·1·3·2 = 36, h = 2·6/5 = 2.4 and d = sqrt(16 − 5.76) = 3.2.
    const double s = (luff + foot + leech) / 2.0;
    const double q = s * (s - luff) * (s - foot) * (s - leech);
    // q goes negative when one side exceeds the sum of the other two; q of zero, a flat triangle,
    // is accepted and gives h = 0.
    if (!(luff > 0.0) || !(q >= 0.0) || !std::isfinite(q)) return false;
    h = 2.0 * std::sqrt(q) / luff;
    // h never exceeds the leech in a real triangle; rounding may say otherwise.
    d = std::sqrt(std::max(0.0, leech * leech - h * h));
    return true;
}

// Crossing of the line from a through b with the horizontal y = height; b
// itself when the line is horizontal.
t_vect2 CrossingWithHeight(const t_vect2& a, const t_vect2& b, float height) {
    const double dy = static_cast<double>(b[1]) - a[1];
    if (std::fabs(dy) < 1e-12) return b;
    // t is the fraction of the way from a to b and may fall outside 0..1, which extends the line
    // beyond either point.
    const double t = (static_cast<double>(height) - a[1]) / dy;
    return {static_cast<float>(a[0] + t * (static_cast<double>(b[0]) - a[0])), height};
}

}  // namespace

t_GvQuendalOD::t_GvQuendalOD() : SailSheet("Mainsail") {
    raz();
}

void t_GvQuendalOD::InitWithListeSailSpec(const t_ListeSailSpec& p_ListeSailSpec, bool p_newPC) {
    t_PriseCotesOD::InitWithListeSailSpec(p_ListeSailSpec, p_newPC);
    // Only a new sheet takes the spec list's default measurement method, and a negative default
    // keeps the current one.
    if (p_newPC && p_ListeSailSpec.f_DefautMeasurementMethod >= 0)
        f_B_MeasurementMethod = p_ListeSailSpec.f_DefautMeasurementMethod;
}

void t_GvQuendalOD::UpdateRigGeometry(const t_RigGeometry& p_geometry) {
    f_BASRoof = p_geometry.BASRoof;
    f_RoofHeight = p_geometry.RoofHeight;
    f_MastRakeDegre = p_geometry.MastRakeDegre;
    f_MastWidth = p_geometry.MastWidth;
    f_WaterlineToDeckAtMastPos = p_geometry.WaterlineToDeckAtMastPos;
    f_WaterlineToDeckAtStern = p_geometry.WaterlineToDeckAtStern;
    f_MastBend = p_geometry.MastBend;
    f_MastBendPos = p_geometry.MastBendPos;
    // Replaces any earlier face with a new polygon that the sheet owns, built from the one passed
    // in.
    f_poly3dFaceArriereMat = std::make_unique<t_polygone_3d>(p_geometry.poly3dFaceArriereMat);
}

void t_GvQuendalOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
    f_TetiereAngle = p_angleDeg;
    f_TetiereTwist = p_twistDeg;
}

bool t_GvQuendalOD::CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                                       t_vect3& pv_BasePotence, t_vect3& pv_Extpotence,
                                       t_vect3& pv_BasePataras, bool p_WithSheetingAngle,
                                       std::string* p_failure) const {
    const double rake = f_MastRakeDegre * kDegToRad;
    // D0 is the luff direction on a straight mast raked aft by the rake angle, so x decreases as
    // the mast leans back; N0 is D0 turned toward the clew side.
    const t_vect2 D0{static_cast<float>(-std::sin(rake)), static_cast<float>(std::cos(rake))};
    const t_vect2 N0 = TurnedLeft(D0);

    // The tack: on the aft face at BAS from the roof, or on the straight raked mast.
    t_polygone_2d face;
    bool usePoly = false;
    t_vect2 T{};
    if (f_poly3dFaceArriereMat && f_poly3dFaceArriereMat->Count() > 0) {
        for (const t_vect3& p : f_poly3dFaceArriereMat->points()) face.Ajouter({p[0], p[1]});
        // R0 sits at roof-plus-deck height, one mast width aft; the tack is asked for on the face
        // at f_BASRoof from it, and usePoly stays false when the face gives no such point.
        const t_vect2 R0{-f_MastWidth, f_RoofHeight + f_WaterlineToDeckAtMastPos};
        usePoly = face.trouvePtDistantPt(R0, f_BASRoof, T);
    }
    if (!usePoly) {
        T = {static_cast<float>(-f_BASRoof * std::sin(rake) - f_MastWidth),
             f_BASRoof + f_RoofHeight + f_WaterlineToDeckAtMastPos};
    }

    t_vect2 H{}, B{}, K{}, M{}, D = D0, N = N0, C{}, Q{};
    double luff = 0.0, foot = 0.0, leech = 0.0;
    // Any value other than 1 takes the sail-edge branch.
    const bool boat = f_ISBOATMEASUREMENT == 1;
    if (boat) {
        const float P = f_B_MAXLUFF;
        foot = f_B_MAXFOOT;
        if (usePoly) {
            // These are arc-length positions along the face: the head is P beyond the tack, the
            // mast top a further f_B_MAXLUFFTOTOPMAST, and M lies f_B_HEADMARGIN below the head.
            const float s0 = face.PositionLongueurDevPoint(T);
            std::int32_t index = 0;
            H = face.PointaAbs(s0 + P, index);
            B = face.PointaAbs(s0 + P + f_B_MAXLUFFTOTOPMAST, index);
            // index is the one left by the lookup of B, so the crane end K is f_B_CRANE off the
            // face's local direction near the mast top.
            const t_vect2 n = TurnedLeft(face.GetTangenteLocale(index, false, false));
            K = Add(B, n, f_B_CRANE);
            M = face.PointaAbs(s0 + P - f_B_HEADMARGIN, index);
            // On a curved face the luff is the straight chord from tack to head, not P, and the
            // luff direction is taken again from that chord.
            luff = std::hypot(static_cast<double>(H[0]) - T[0], static_cast<double>(H[1]) - T[1]);
            if (!UnitFromTo(T, H, D)) {
                if (p_failure) *p_failure = "P";
                return false;
            }
            N = TurnedLeft(D);
        } else {
            H = Add(T, D0, P);
            B = Add(T, D0, static_cast<double>(P) + f_B_MAXLUFFTOTOPMAST);
            K = Add(B, N0, f_B_CRANE);
            M = Add(H, D0, -static_cast<double>(f_B_HEADMARGIN));
            luff = P;
        }
        leech = f_B_MAXLEECH;
        if (leech < 0.0) {
            // The law of cosines with the boom angle between luff and foot: luff 10, foot 4 and
            // 90° give leech sqrt(116) ≈ 10.77.
            const double q =
                luff * luff + foot * foot - 2.0 * luff * foot * std::cos(f_B_BOOMANGLE * kDegToRad);
            leech = q > 0.0 ? std::sqrt(q) : 0.0;
        }
        // Q is f_B_TACKBACKSTAY aft of the tack, at the tack's height.
        Q = {T[0] - f_B_TACKBACKSTAY, T[1]};
    } else {
        luff = f_S_LUFF;
        foot = f_S_FOOT;
        leech = f_S_LEECH;
        H = Add(T, D0, f_S_LUFF);
        if (usePoly) {
            t_vect2 onFace{};
            if (face.trouvePtDistantPt(T, f_S_LUFF, onFace)) H = onFace;
            if (!UnitFromTo(T, H, D)) {
                if (p_failure) *p_failure = "Luff";
                return false;
            }
            N = TurnedLeft(D);
        }
        // The sail edges carry no mast-top, crane or margin values, so all of these points sit at
        // the head.
        B = K = M = H;
        // The line from the head along the luff: its crossing with the stern
        // deck height stands for the backstay base, which no sail needs.
        Q = Add(T, D, 1.3 * f_S_FOOT);
    }

    double h = 0.0, d = 0.0;
    if (!ClewOffsets(luff, foot, leech, h, d)) {
        if (p_failure) *p_failure = boat && f_B_MAXLEECH < 0.0f ? "Boom angle" : "Leech";
        return false;
    }
    // The clew lies d back down the luff from the head and h off it on the N side; with sides 5, 3
    // and 4 that is 3.2 below the head and 2.4 off, so it is 1.8 up the luff from the tack, a foot
    // of 3.
    C = Add(Add(H, D, -d), N, h);

    pv_AncAmure = To3(T);
    pv_AncDrisse = To3(H);
    pv_AncEcoute = To3(C);
    pv_BasePotence = To3(B);
    pv_Extpotence = To3(K);
    // The backstay base is where the line from the crane end through Q reaches the stern deck
    // height.
    pv_BasePataras = To3(CrossingWithHeight(K, Q, f_WaterlineToDeckAtStern));

    // The clew is swung about the axis from the tack to the margin point M, and only for boat
    // measurements.
    if (boat && p_WithSheetingAngle) {
        t_vect3 axis = vecteur_3d(pv_AncAmure, To3(M));
        // When normaliser_3d reports no length, the clew stays where it is.
        if (normaliser_3d(axis) > 0.0f) {
            pv_AncEcoute = rotation_autour_axe_3d(pv_AncAmure, axis, pv_AncEcoute,
                                                  static_cast<float>(f_B_SHEETINGANGLE * kDegToRad));
        }
    }

    // The check comes after the rotation so that the turned clew is tested too; any non-finite
    // point is reported against the luff measurement.
    for (const t_vect3* p :
         {&pv_AncAmure, &pv_AncDrisse, &pv_AncEcoute, &pv_BasePotence, &pv_Extpotence, &pv_BasePataras}) {
        if (!Finite(*p)) {
            if (p_failure) *p_failure = boat ? "P" : "Luff";
            return false;
        }
    }
    return true;
}

// Everything is checked before anything is appended, so p_stringList gets either a whole frame or
// nothing.
void t_GvQuendalOD::SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const {
    t_vect3 tack{}, head{}, clew{}, craneBase{}, craneEnd{}, backstay{};
    std::string failure;
    if (!CalculateAncPoints(tack, head, clew, craneBase, craneEnd, backstay, true, &failure)) {
        tv::ShowUserMessage("The mainsail corners cannot be placed from these measurements (" + failure +
                            "); no DES block written.");
        return;
    }
    const bool boatValues = f_ISBOATMEASUREMENT == 1;
    // Checks every value the line below writes, each named for the user message, before the frame
    // is opened.
    for (const auto& [value, name] :
         {std::pair{boatValues ? f_B_HEAD : f_S_HEAD, "Head"}, std::pair{f_TetiereAngle, "Head angle"},
          std::pair{f_TetiereTwist, "Head twist"}, std::pair{f_B_HEADMARGIN, "Head margin"},
          std::pair{f_B_CLEWMARGIN, "Clew margin"}, std::pair{f_B_SLIDESOFFSET, "Slides offset"}}) {
        if (!std::isfinite(value)) {
            tv::ShowUserMessage(std::string("The mainsail cannot be written: its ") + name +
                                " is not a number; no DES block written.");
            return;
        }
    }
    // The order is fixed: frame opening, the three anchor blocks, the corner element, then the
    // closing.
    tv::AppendDesFrameOpening(p_stringList, p_ident);
    tv::AppendDesAnchorBlock(p_stringList, "MAST_TackAnc", tack);
    tv::AppendDesAnchorBlock(p_stringList, "MAST_HeadAnc", head);
    tv::AppendDesAnchorBlock(p_stringList, "BOOM_ClewAnc", clew);

    const bool boat = f_ISBOATMEASUREMENT == 1;
    const auto num = [](float v) { return double_vers_texte(v); };
    // The line names the three anchors, then gives head length, head angle, twist, a 0, the two
    // margins, fixed fields, the slides offset and a final 1; for sail measurements the margins
    // and offset are written as 0.
    std::string line = "MAST_TackAnc, MAST_HeadAnc, BOOM_ClewAnc,";
    line += num(boat ? f_B_HEAD : f_S_HEAD) + ",";
    line += num(f_TetiereAngle) + "," + num(f_TetiereTwist) + ",0,";
    line += num(boat ? f_B_HEADMARGIN : 0.0f) + "," + num(boat ? f_B_CLEWMARGIN : 0.0f) + ",";
    // These fixed fields keep the slides offset and the final 1 in their positions.
    line += "0,0, , , ,0, ,0,0,0,0, , ,0,0,0,";
    line += num(boat ? f_B_SLIDESOFFSET : 0.0f) + ",1";

    tv::AppendDesSailCornerElement(p_stringList, p_ident, line);
    tv::AppendDesFrameClosing(p_stringList);
}
