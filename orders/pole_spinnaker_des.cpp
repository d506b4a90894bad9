// The pole spinnaker's points (pole base, hound, pole end, clew) and its DES
// block.

#include <cmath>
#include <numbers>

#include "foundation/circles_spheres.h"
#include "foundation/number_text.h"
#include "foundation/triangles_rectangles.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "orders/pole_spinnaker_sheet.h"
#include "orders/sheet_des.h"
#include "orders/sheet_tube.h"
#include "orders/side_plane.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// The constant angle of the head-board construction, degrees.
constexpr double kKappaDeg = 50.0;

// normaliser_3d works in place on this copy and returns the length, as its use on d below shows;
// Unit drops that length and returns the unit vector.
t_vect3 Unit(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

}  // namespace

bool t_SpiQuendalOD::CalculatePolePoints(PolePoints& pv_points, std::string& pv_failure) const {
    const double rho = f_MastRakeDegre * kDegToRad;
    const t_vect2 m = tv::MastDirection(f_MastRakeDegre);
    // The pole length falls back to J, then to SF / 1.8: with no pole length, J at 0 and SF at 9,
    // PL is 5.
    float PL = f_SpiQuendal_PoleLength;
    if (PL < 0.1f) PL = f_SpiQuendal_J;
    if (PL < 0.1f) PL = f_SpiQuendal_SF / 1.8f;
    const float PH = f_SpiQuendal_PoleHeight;
    const float deck = f_WaterlineToDeckAtMastPos;
    const float roof = f_RoofHeight + deck;

    // The pole base on the mast's front face, PH above the roof.
    t_vect2 B2{static_cast<float>(-std::sin(rho) * PH), PH + roof};
    // B2 starts as the point PH along a mast raked rho back from (0, roof) and is then handed to
    // FacePointAtDistance with the front-face polygon, which is null when no rig geometry supplied
    // one.
    tv::FacePointAtDistance(f_poly3dFaceAvantMat.get(), {0.0f, roof}, PH, B2);
    // The hound, at I from the deck, or where the luff reaches from J.
    float hI = f_SpiQuendal_I;
    // Without I, the hound height is the other leg of a right triangle with hypotenuse SL / 0.95
    // and leg J (or PL): SL 19 and J 6 give 20² − 6² = 364 and hI ≈ 19.08. The negated test also
    // rejects a NaN q.
    if (hI < 0.1f) {
        const double j = f_SpiQuendal_J >= 0.1f ? f_SpiQuendal_J : PL;
        const double luff = f_SpiQuendal_SL / 0.95;
        const double q = luff * luff - j * j;
        if (!(q >= 0.0)) {
            pv_failure = "SL";
            return false;
        }
        hI = static_cast<float>(std::sqrt(q));
    }
    t_vect2 H2{m[0] * hI, deck + m[1] * hI};
    tv::FacePointAtDistance(f_poly3dFaceAvantMat.get(), {0.0f, deck}, hI, H2);
    const t_vect3 B = vect3_depuis_vect2(B2, 0.0f), H = vect3_depuis_vect2(H2, 0.0f);

    // The pole, PL long along x, is turned about the vertical y axis by the pole angle, so E
    // starts PL from B, swung out by that angle.
    t_vect3 p = rotation_autour_axe_3d(vect3_nul, {0, 1, 0}, {PL, 0, 0},
                                       static_cast<float>(f_SpiQuendal_PoleAngle * kDegToRad));
    t_vect3 E = somme_3d(B, p);
    // Without the sail triangle, c stays 0 (the clew is mirrored) and the head angle stays 90
    // degrees.
    double c = 0.0, alpha = 90.0;
    if (f_UseTriangleVoileForCalculation) {
        double a = distance_3d(f_TriangleVoile.amure, f_TriangleVoile.drisse);
        c = distance_3d(f_TriangleVoile.amure, f_TriangleVoile.ecoute);
        if (a > 0.001) {
            const double HM = f_SpiQuendal_HeadMargin, TM = f_SpiQuendal_TackMargin;
            // k = HM·sin 50°, so headOffset = HM·cos 50°: HM 0.15 gives k ≈ 0.115 and headOffset ≈
            // 0.096. a then becomes sqrt(a² − k²) + TM + headOffset, the third side of the
            // triangle solved below.
            const double k = std::sin(kKappaDeg * kDegToRad) * HM;
            if (!(a * a - k * k >= 0.0) || !(HM * HM - k * k >= 0.0)) {
                pv_failure = "Head margin";
                return false;
            }
            const double headOffset = std::sqrt(HM * HM - k * k);
            a = std::sqrt(a * a - k * k) + TM + headOffset;
            // d becomes the unit base-to-hound direction and b that distance. p is replaced by the
            // unit vector perpendicular to d in the plane of d and the swung pole, so (d, p)
            // frames that plane.
            t_vect3 d = vecteur_3d(B, H);
            const float b = normaliser_3d(d);
            const t_vect3 q = Unit(produit_vectoriel_3d(p, d));
            p = Unit(produit_vectoriel_3d(d, q));
            float h = 0.0f, f = 0.0f, rest = 0.0f;
            // From the sides b, PL and a, the triangle helper gives h and f, which place E at f
            // along d and h across it from B; p is then the actual pole, B to E.
            hauteur_et_pied_triangle_cotes(h, f, rest, b, PL, static_cast<float>(a));
            E = somme_3d(somme_3d(B, multiplier_3d(p, h)), multiplier_3d(d, f));
            p = vecteur_3d(B, E);
            const t_vect3 u = Unit(vecteur_3d(H, E));
            // O lies headOffset from the hound towards the pole end. Two circles of radius k about
            // O are cut by the plane through H with normal z and by the one with normal u×z; these
            // give P1 (larger x) and P2 (larger |z|). alpha is the angle between O→P2 and O→P1 in
            // degrees, left at 90 if either cut finds nothing.
            const t_vect3 O = somme_3d(H, multiplier_3d(u, static_cast<float>(headOffset)));
            const t_vect3 z{0, 0, 1};
            t_vect3 I1{}, I2{}, J1{}, J2{};
            if (intersection_cercle_plan_3d(O, u, static_cast<float>(k), H, z, I1, I2) &&
                intersection_cercle_plan_3d(O, u, static_cast<float>(k), H, Unit(produit_vectoriel_3d(u, z)),
                                            J1, J2)) {
                const t_vect3 P1 = I1[0] > I2[0] ? I1 : I2;
                const t_vect3 P2 = std::fabs(J1[2]) > std::fabs(J2[2]) ? J1 : J2;
                alpha = angle_vecteurs_3d(vecteur_3d(O, P2), vecteur_3d(O, P1)) / kDegToRad;
            }
        }
    }
    // The clew: the pole end moved across by the tack-to-clew distance, or mirrored.
    t_vect3 K = E;
    // With c known, the clew is c across from the pole end towards the other side: E z of 2 and c
    // of 5 give K z of −3. Otherwise K is E mirrored in z.
    if (c > 0.001)
        K[2] = static_cast<float>(E[2] > 0.0f ? E[2] - c : E[2] + c);
    else
        K[2] = -E[2];

    // The points are stored before the finiteness checks, so a caller sees them even on failure;
    // the earlier "SL" and "Head margin" returns leave pv_points untouched.
    pv_points.base = B;
    pv_points.hound = H;
    pv_points.poleEnd = E;
    pv_points.clew = K;
    pv_points.headAngleDeg = alpha;
    if (!tv::IsFinitePoint(B) || !tv::IsFinitePoint(H)) {
        pv_failure = "Pole height";
        return false;
    }
    if (!tv::IsFinitePoint(E) || !tv::IsFinitePoint(K) || !std::isfinite(alpha)) {
        pv_failure = "Pole length";
        return false;
    }
    return true;
}

// Blocks go out in a fixed order: the frame, the pole-base and hound anchors, the pole tube tied
// to MAST_PoleAnc, the clew anchor, the sail-corner element naming pole, hound and clew, and the
// closing. Nothing is appended when the points cannot be placed.
void t_SpiQuendalOD::SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const {
    PolePoints points;
    std::string failure;
    if (!CalculatePolePoints(points, failure)) {
        tv::ShowUserMessage("The spinnaker pole and corners cannot be placed from these measurements (" +
                            failure + "); no DES block written.");
        return;
    }
    std::vector<std::string>& L = p_stringList;
    tv::AppendDesFrameOpening(L, p_ident);
    tv::AppendDesAnchorBlock(L, "MAST_PoleAnc", points.base);
    tv::AppendDesAnchorBlock(L, "MAST_Hound", points.hound);
    // The tube's last argument is the pole length over 75, so a 6 m pole gives 0.08.
    tv::DesTube pole("Pole", points.base, points.poleEnd, distance_3d(points.poleEnd, points.base) / 75.0f);
    pole.refPt1 = "MAST_PoleAnc";
    tv::AppendDesTubeBlock(L, pole);
    tv::AppendDesAnchorBlock(L, "Clew", points.clew);
    const auto num = [](double v) { return double_vers_texte(v); };
    // The element's fields are comma-separated text; the head-board constant goes in as −50 and
    // the computed head angle comes last.
    tv::AppendDesSailCornerElement(L, p_ident,
                                   "Pole, MAST_Hound, Clew,0.01," + num(f_TetiereAngle) + "," +
                                       num(f_TetiereTwist) + "," + num(f_SpiQuendal_TackMargin) + "," +
                                       num(f_SpiQuendal_HeadMargin) + ",0,0,0,Anc_1, , ,0.0, ," +
                                       num(-kKappaDeg) + "," + num(points.headAngleDeg));
    tv::AppendDesFrameClosing(L);
}
