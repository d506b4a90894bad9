// The genoa sheet's construction of the forestay, the track and the sail's
// attachment points, the clew solve and the DES block.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/circles_spheres.h"
#include "foundation/dichotomy_solver.h"
#include "foundation/number_text.h"
#include "foundation/triangles_rectangles.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "orders/anchorage_geometry.h"
#include "orders/genoa_sheet.h"
#include "orders/sheet_des.h"
#include "scene3d/des_vocabulary.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// A value counts as given when it is at least -998, so the -999 defaults of the barber, inhauler,
// winch and car fields leave the computed defaults in place.
bool Given(float v) {
    return v >= -998.0f;
}

t_vect2 V2(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}
// Moves point a by k times b; b is used as it is, so k is a length only when b is a unit vector.
t_vect2 Plus(const t_vect2& a, const t_vect2& b, double k) {
    return V2(a[0] + k * b[0], a[1] + k * b[1]);
}
// Turns v a quarter turn counter-clockwise in the (x, y) plane, e.g. (1, 0) becomes (0, 1); with u
// along the forestay this gives the perpendicular used as the height direction of triangle apexes.
t_vect2 Left(const t_vect2& v) {
    return {-v[1], v[0]};
}
double Dist(const t_vect2& a, const t_vect2& b) {
    return std::hypot(static_cast<double>(b[0]) - a[0], static_cast<double>(b[1]) - a[1]);
}
// Divides by the distance, so coincident a and b give non-finite components.
t_vect2 Unit(const t_vect2& a, const t_vect2& b) {
    const double n = Dist(a, b);
    return V2((static_cast<double>(b[0]) - a[0]) / n, (static_cast<double>(b[1]) - a[1]) / n);
}
t_vect3 V3(const t_vect2& p, float z = 0.0f) {
    return {p[0], p[1], z};
}
bool Finite(const t_vect3& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

std::string Num(double v) {
    return double_vers_texte(v);
}

// Records the first measurement whose construction failed.
struct Failure {
    // Only the first name set is kept, so the message names the earliest failing measurement in
    // construction order; later Set calls change nothing.
    std::string name;
    void Set(const char* n) {
        if (name.empty()) name = n;
    }
    // sqrt(q), or 0 with the failure recorded when q < 0 or not a number.
    double Root(double q, const char* n) {
        // The !(q >= 0) form also catches NaN; e.g. q = -0.5 records n and returns 0 so the
        // construction can go on to its end.
        if (!(q >= 0.0) || !std::isfinite(q)) {
            Set(n);
            return 0.0;
        }
        return std::sqrt(q);
    }
    // Height and foot of the apex over a base (side s1 at its start, s2 at
    // its end); false with the failure recorded when the sides form no triangle.
    bool Triangle(double base, double s1, double s2, float& h, float& p, const char* n) {
        // Heron's formula: s is the half perimeter and q the squared area, e.g. base 3 with sides
        // 4 and 5 gives s = 6 and q = 6 × 3 × 2 × 1 = 36, area 6.
        const double s = (base + s1 + s2) / 2.0;
        const double q = s * (s - base) * (s - s1) * (s - s2);
        // The tolerance scales with s^4 so nearly flat triangles that come out slightly negative
        // still pass; base 10 with sides 4 and 5 gives s = 9.5 and q = 9.5 × -0.5 × 5.5 × 4.5 ≈
        // -117.6, which fails.
        if (!(base > 0.0) || !(q >= -1e-9 * std::max(1.0, s * s * s * s)) || s1 < 0.0 || s2 < 0.0) {
            Set(n);
            h = p = 0.0f;
            return false;
        }
        float rest = 0.0f;
        // The height and foot come from the library routine; rest receives a third result that is
        // not used here.
        hauteur_et_pied_triangle_cotes(h, p, rest, static_cast<float>(base), static_cast<float>(s1),
                                       static_cast<float>(s2));
        if (!std::isfinite(h)) h = 0.0f;  // flat triangle within rounding
        return true;
    }
};

std::string LancText(float lanc) {
    return formater_reel(lanc, 3, false, 4, 0.0f, 0.0f, false, false);
}

// Appends one ANCRAGE block followed by an empty line; only hidden anchors get a visible line.
void Anchor(std::vector<std::string>& out, const std::string& name, const t_vect3& p, float lanc,
            const char* colour = "255,0,0", bool visible = true) {
    out.emplace_back("[ANCRAGE");
    out.push_back("nom=" + name);
    out.push_back("longueur=(" + LancText(lanc) + ")");
    out.push_back(std::string("couleur=(") + colour + ")");
    out.push_back("position=" + tv::DesPointText(p));
    out.emplace_back("angles=(0,0,0)");
    if (!visible) out.emplace_back("visible=0");
    out.emplace_back("]");
    out.emplace_back("");
}

std::string InducedDistance(float d) {
    return formater_reel(d, 6, false, 4, 0.0f, 0.0f, false, false);
}

// The induced anchors line appears only when name2 is set, listing name2 first and then name1 when
// set, each with its distance along the cable to six decimals.
void Cable(std::vector<std::string>& out, const std::string& name, const char* colour,
           const std::string& start, const std::string& end, const std::string& internalEnd, float lanc,
           const std::string& name1 = {}, float d1 = 0.0f, const std::string& name2 = {}, float d2 = 0.0f) {
    out.emplace_back("[CABLE");
    out.push_back("nom=" + name);
    out.push_back(std::string("couleur=(") + colour + ")");
    out.emplace_back("position=(0,0,0)");
    out.emplace_back("angles=(0,0,0)");
    if (!name2.empty()) {
        std::string line = "ancragesinduits=(" + name2 + "," + InducedDistance(d2) + ",0,0,0)";
        if (!name1.empty()) line += "(" + name1 + "," + InducedDistance(d1) + ",0,0,0)";
        out.push_back(std::move(line));
    }
    out.push_back("tailleancragesinduits=" + double_vers_texte(lanc));
    // The description holds start, end, an empty field and the internal end name, such as the
    // traveller when the barber ends on the track.
    out.push_back("description=(" + start + ", " + end + ", , " + internalEnd + ")");
    out.emplace_back("]");
}

// The first point of the polyline's (x, y) at distance r from c.
bool FacePoint(const t_polygone_3d* face, bool extended, const t_vect2& c, float r, t_vect2& out) {
    // Needs at least two points; the mast face is projected onto (x, y) by dropping z.
    if (face == nullptr || face->Count() < 2) return false;
    t_polygone_2d poly;
    for (const t_vect3& p : face->points()) poly.Ajouter({p[0], p[1]});
    // When extended, the polyline is lengthened by a quarter of its end-to-end chord, e.g. 2 m for
    // a face whose ends are 8 m apart.
    if (extended) {
        const float chord = static_cast<float>(Dist(poly[0], poly[poly.Count() - 1]));
        poly.prolongerDe(chord / 4.0f, true, false);
    }
    return poly.trouvePtDistantPt(c, r, out);
}

}  // namespace

// The target follows the clew mode, as in get_adjustForTargetParameter: the LP in mode 2, the foot
// in mode 3, and 0 otherwise.
float t_GeQuendalOD::GetTargetParameterValue() const {
    if (f_B_ClewDefMode == 2) return f_B_ClewDefLP;
    if (f_B_ClewDefMode == 3) return f_B_ClewDefFoot;
    return 0.0f;
}

// The target type is the clew mode number itself for modes 2 and 3, and 0 for every other mode.
std::int32_t t_GeQuendalOD::GetTargetType() const {
    if (f_B_ClewDefMode == 2) return 2;
    if (f_B_ClewDefMode == 3) return 3;
    return 0;
}

t_vect3 t_GeQuendalOD::TrackPoint(float p_pos) const {
    // Developed distance along the straight track from its front end: before
    // the front end when negative, the aft end beyond it.
    const t_vect3 d = vecteur_3d(f_AncRailAv, f_AncRailArr);
    const float len = norme_3d(d);
    // A zero-length track, as with attachment type 3 where the aft point equals the front one,
    // returns the front end for any position.
    if (!(len > 0.0f)) return f_AncRailAv;
    if (p_pos >= len) return f_AncRailArr;
    return somme_3d(f_AncRailAv, multiplier_3d(d, p_pos / len));
}

t_vect3 t_GeQuendalOD::RingFromCar(float p_carPos, float p_L, float p_V, float p_S) const {
    // With attachment type 3 there is no track, so the ring hangs from the front point whatever
    // p_carPos is.
    const t_vect3 car = f_B_ClewAttachmentType == 3 ? f_AncRailAv : TrackPoint(p_carPos);
    // The ring starts p_L straight up from the car, is turned by p_V radians about z in the
    // fore-and-aft plane, then by p_S about y to swing it sideways; the ring-method defaults in
    // BuildBoatDES give p_V = pi/4, a 45° lean.
    t_vect3 hang{0.0f, p_L, 0.0f};
    hang = rotation_autour_axe_3d({0, 0, 0}, {0, 0, 1}, hang, p_V);
    hang = rotation_autour_axe_3d({0, 0, 0}, {0, 1, 0}, hang, p_S);
    return somme_3d(car, hang);
}

t_vect3 t_GeQuendalOD::PlacerPointEcoute(float x, float& pv_sheetMargin) const {
    const t_vect3& M = f_AncRailAv;
    const t_vect3& P = f_AncRailArr;
    // The car stands x beyond the measured car position, the same shift the
    // written traveller and ring use.
    const float car = x + f_B_ClewDefDistanceRollerToRollerFwd;
    // Q is the point the clew is hung from: the car on the track, the front point for type 3, or
    // the barber ring when there is one.
    t_vect3 Q = f_B_ClewAttachmentType == 3 ? M : TrackPoint(car);
    if (f_B_BarberAndInHauler) {
        if (f_B_BarberRingMeasurementMethod != 0 && f_B_ClewAttachmentType != 3) {
            Q = RingFromCar(car, f_B_BarberLength_PourDicho, f_B_BarberBlockPosV_PourDicho,
                            f_B_BarberBlockPosS_PourDicho);
        } else {
            // Without the ring method the ring is offset from the aft track end, along x by the
            // car position and in y and z by the stored offsets; when S counts from the centreline
            // it replaces z outright.
            Q = {P[0] + car, P[1] + f_B_BarberBlockPosV_PourDicho, P[2] + f_B_BarberBlockPosS_PourDicho};
            if (f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline) Q[2] = f_B_BarberBlockPosS_PourDicho;
        }
    }

    t_ptri_ancrages param;
    param.f_longueur_corne = 0.01f;
    param.f_marge_Amure = f_B_TACKMARGIN;
    param.f_marge_Drisse = f_B_HEADMARGIN;
    // 0.1 is only a first margin, used to find the direction from Q to the clew; it is replaced
    // below by the margin that meets the clew height.
    param.f_marge_Ecoute = 0.1f;
    param.f_dirEcoute = f_B_ClewDefSheetDir;
    // The lateral sheet angle is stored in degrees and passed in radians.
    param.f_twistEcoute = static_cast<float>(f_B_ClewDefSheetDirLatDeg * kDegToRad);
    param.f_LuffSlidesOffsetMode = 0;

    // Both sheet points passed to the anchorage routines are Q, and the tack and head anchors come
    // from f_AncAmure and f_AncDrisse, so BuildBoatDES must set those before any call here.
    const auto clewFor = [&](const t_ptri_ancrages& p) {
        t_vect3 am{}, dr{}, dir{}, amAv{}, drAv{}, dr2{};
        CalculerAncragesAmureDrisse(f_AncAmure, f_AncDrisse, Q, Q, p, am, dr, dir, amAv, drAv, dr2);
        return CalculerAncrageEcoute(f_AncAmure, f_AncDrisse, Q, am, dr, dir, p);
    };
    t_vect3 clew = clewFor(param);

    // The margin that puts the clew at the clew height above the track.
    const t_vect3 track = vecteur_3d(P, M);
    const t_vect3 toClew = vecteur_3d(Q, clew);
    // sinAlpha is the sine of the angle between the track and the line from Q to the clew, |track
    // × toClew| / (|track| |toClew|); a margin of height / sinAlpha along that line lifts the clew
    // by height off the track, e.g. 0.3 m at 30° gives 0.6 m.
    double sinAlpha = 1.0;
    const float nt = norme_3d(track), nc = norme_3d(toClew);
    if (nt > 0.0f && nc > 0.0f) {
        sinAlpha = norme_3d(produit_vectoriel_3d(track, toClew)) / (static_cast<double>(nt) * nc);
    }
    // The floor keeps the division finite when the clew lies on the track line; when either vector
    // has zero length sinAlpha stays 1 and the margin equals the height.
    if (sinAlpha < 1e-6) sinAlpha = 1e-6;
    double height = f_B_ClewDefClewHeight;
    if (f_B_BarberAndInHauler) {
        // Distance between the lateral line through the ring and the track line.
        double gap = 0.0;
        const t_vect3 lateral{0.0f, 0.0f, 1.0f};
        t_vect3 n = produit_vectoriel_3d(nt > 0.0f ? track : t_vect3{1.0f, 0.0f, 0.0f}, lateral);
        const float nn = norme_3d(n);
        // n is perpendicular to both the track and z, so |(Q - M)·n| / |n| is the ring's distance
        // from the track line across that plane; with a zero track the x axis is used instead.
        if (nn > 0.0f) gap = std::fabs(produit_scalaire_3d(vecteur_3d(M, Q), n)) / nn;
        // The ring already stands gap off the track, so only the rest of the clew height is asked
        // of the margin, e.g. 0.5 with a 0.2 gap leaves 0.3.
        height -= gap;
    }
    // Second pass with the derived margin; the margin goes back to the caller, which writes it
    // into the geometry element.
    param.f_marge_Ecoute = static_cast<float>(height / sinAlpha);
    clew = clewFor(param);
    pv_sheetMargin = param.f_marge_Ecoute;
    return clew;
}

// Function for the foot solve: the clew's distance from f_dichoP1, which BuildBoatDES sets to the
// reference point before solving.
float t_GeQuendalOD::DistanceEcouteAuPoint(float x) const {
    float margin = 0.0f;
    return distance_3d(PlacerPointEcoute(x, margin), f_dichoP1);
}

// Function for the LP solve: the clew's perpendicular distance from the line through f_dichoP1
// along f_dichoNorm1, computed as |v × n| / |n|.
float t_GeQuendalOD::DistanceEcouteAuGuidant(float x) const {
    float margin = 0.0f;
    const t_vect3 v = vecteur_3d(f_dichoP1, PlacerPointEcoute(x, margin));
    // The 1e-30 floor keeps a zero direction from dividing by zero.
    return norme_3d(produit_vectoriel_3d(v, f_dichoNorm1)) / std::max(norme_3d(f_dichoNorm1), 1e-30f);
}

void t_GeQuendalOD::SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const {
    std::vector<std::string> lines;
    std::string failure;
    // Reset first so a failure from an earlier call is not reported again.
    f_ClewSolveFailed = false;
    // Lines are built into a local list and appended only on success, so a failed build leaves
    // p_stringList as it was.
    if (!BuildDES(p_ident, lines, failure)) {
        if (!failure.empty())
            tv::ShowUserMessage("The genoa attachments cannot be placed from these measurements (" + failure +
                                "); no DES block written.");
        return;
    }
    // An unsolved clew does not stop the output: the solve's last car shift is still used.
    if (f_ClewSolveFailed)
        tv::ShowUserMessage("The genoa clew could not be solved from the " +
                            std::string(f_B_ClewDefMode == 2 ? "LP" : "foot") +
                            "; its last estimate is written.");
    p_stringList.insert(p_stringList.end(), lines.begin(), lines.end());
}

bool t_GeQuendalOD::BuildDES(std::string_view p_ident, std::vector<std::string>& p_lines,
                             std::string& p_failure) const {
    // Values written as they are must be numbers.
    const bool boat = f_ISBOATMEASUREMENT == 1;
    // Each value here is copied as it is into the geometry element, and the first non-finite one
    // is named; the tack margin is checked as the sum that is written, and the boat-side fields
    // are checked for sail measurements as well.
    for (const auto& [value, name] :
         {std::pair{boat ? f_B_TopToTackPtLuffMax : f_S_LUFF, boat ? "Max hoist to tack" : "Luff"},
          std::pair{boat ? f_B_HEAD : f_S_HEAD, "Head"}, std::pair{f_TetiereAngle, "Head angle"},
          std::pair{f_TetiereTwist, "Head twist"}, std::pair{f_S_TACKSET, "Tack set"},
          std::pair{f_B_TACKMARGIN + f_B_TackPtToForestayDeckInter, "Tack margin"},
          std::pair{f_B_HEADMARGIN, "Head margin"}, std::pair{f_B_ClewDefClewMargin, "Clew margin"},
          std::pair{f_B_ClewDefSheetDir, "Sheet direction"},
          std::pair{f_B_ClewDefSheetDirLatDeg, "Lateral sheet angle"},
          std::pair{f_B_ClewDefDistanceRollerToRollerFwd, "Car position"}}) {
        if (!std::isfinite(value)) {
            p_failure = name;
            return false;
        }
    }
    if (f_ISBOATMEASUREMENT == 1) return BuildBoatDES(p_ident, p_lines, p_failure);
    return BuildSailDES(p_ident, p_lines, p_failure);
}

bool t_GeQuendalOD::BuildSailDES(std::string_view p_ident, std::vector<std::string>& p_lines,
                                 std::string& p_failure) const {
    if (!(f_I > 0.001f && f_J > 0.001f)) {
        p_failure = "I and J";
        return false;
    }
    // The anchor size is 0.2% of the luff rounded to centimetres, e.g. a 12 m luff gives 0.024,
    // written as 0.02; anything smaller is raised to 0.01.
    float lanc = static_cast<float>(std::nearbyint(100.0 * f_S_LUFF * 0.04 / 20.0) / 100.0);
    if (lanc < 0.01f) lanc = 0.01f;
    const double rake = f_MastRakeDegre * kDegToRad;
    // Unit mast direction: a rake of 0 gives (0, 1), and a positive rake tips it toward negative
    // x, aft.
    const t_vect2 q = V2(-std::sin(rake), std::cos(rake));
    const t_vect2 base{0.0f, f_WaterlineToDeckAtMastPos};
    t_vect2 hound = Plus(base, q, f_I);
    t_vect2 onFace{};
    if (FacePoint(f_poly3dFaceAvantMat.get(), false, base, f_I, onFace)) hound = onFace;
    // The tack lies J forward on the centreline; the clew sits at the mast, J × tan(foot angle) to
    // the side, e.g. about 1.07 m for J = 4 at the default 15°.
    const t_vect3 tack{f_J, f_WaterlineToDeckAtTackAttachment, 0.0f};
    const t_vect3 clew{0.0f, f_WaterlineToDeckAtMastPos,
                       static_cast<float>(f_J * std::tan(f_S_FOOTANGLE * kDegToRad))};
    // A non-finite tangent stops the block with the foot angle named.
    if (!Finite(clew)) {
        p_failure = "Foot angle";
        return false;
    }
    tv::AppendDesFrameOpening(p_lines, p_ident);
    Anchor(p_lines, "GenoaTackAnc", tack, lanc);
    Anchor(p_lines, "MAST_Hound", V3(hound), lanc);
    Cable(p_lines, "GenoaForestay", "255,0,255", "GenoaTackAnc", "MAST_Hound", "", lanc);
    // The clew anchor is written hidden.
    Anchor(p_lines, "GenoaClewAnc", clew, lanc, "255,0,0", false);
    // The corner element lists the tack anchor, the hound and the clew, then head, head angle,
    // head twist and tack set; the fields after them are fixed.
    tv::AppendDesSailCornerElement(p_lines, p_ident,
                                   "GenoaTackAnc, MAST_Hound, GenoaClewAnc," + Num(f_S_HEAD) + "," +
                                       Num(f_TetiereAngle) + "," + Num(f_TetiereTwist) + "," +
                                       Num(f_S_TACKSET) + ",0,0,0,15, , , ");
    tv::AppendDesFrameClosing(p_lines);
    return true;
}

bool t_GeQuendalOD::BuildBoatDES(std::string_view p_ident, std::vector<std::string>& p_lines,
                                 std::string& p_failure) const {
    Failure fail;
    // Same anchor size rule as the sail block, taken from the max hoist to tack distance.
    float lanc = static_cast<float>(std::nearbyint(100.0 * f_B_TopToTackPtLuffMax * 0.04 / 20.0) / 100.0);
    if (lanc < 0.01f) lanc = 0.01f;
    // In tack reference mode 1 the distances are taken from the forestay deck point F instead of
    // the tack point, which changes the triangle bases and origins (baseLen and D).
    const bool mode1 = f_B_TACKREFMODE == 1;
    const double tpf = f_B_TackPtToForestayDeckInter;
    const double topToTack = f_B_TopToTackPtLuffMax;
    // Forestay length from F to the top: the tack point lies tpf up from F and the top topToTack
    // beyond it, e.g. 0.3 + 14 = 14.3.
    const double luffTotal = tpf + topToTack;
    // The chain plates are taken as symmetric, each halfD to the side of the centreline.
    const double halfD = f_ChainPlatesDistance / 2.0;
    const double deckMast = f_WaterlineToDeckAtMastPos;
    const double deckTack = f_WaterlineToDeckAtTackAttachment;
    // Absolute roof height at the mast, the level from which the tack-to-mast distances are taken.
    const double roofY = f_RoofHeight + deckMast;

    t_vect2 F{}, hound{}, u{};
    bool chainPlateBuilt = false;
    t_vect3 chainPlateCheck{};
    bool haveTackRefCheck = false, haveChainCheck = false, haveMastStep = false;
    t_vect3 tackRefCheck{}, chainCheck{}, mastStep{};

    // 1. From the chain plates.
    if (f_ChainPlatesDistance > 0.001f && f_B_TOPCHAINPLATES > 0.001f && f_B_TACKCHAINPLATES > 0.001f &&
        !f_UseBoatMeasurementsForSailAttachmentsPosition) {
        // Chain-plate construction, tried only when all three chain-plate distances exceed 1 mm
        // and the boat-measurements flag is off; its failures are recorded locally, so step 2
        // takes over without a message.
        Failure local;
        // a and b reduce the top and tack distances to the centre plane as sqrt(d² − halfD²), e.g.
        // 5 m to plates 1 m apart gives sqrt(24.75) ≈ 4.97.
        const double a = local.Root(double(f_B_TOPCHAINPLATES) * f_B_TOPCHAINPLATES - halfD * halfD, "");
        const double b = local.Root(double(f_B_TACKCHAINPLATES) * f_B_TACKCHAINPLATES - halfD * halfD, "");
        // In mode 1 the tack distance already starts at F; otherwise the plate's height h and foot
        // p along the luff come from the tack point, and c is its distance from F, which lies tpf
        // further down.
        double c = b;
        if (!mode1) {
            float h = 0.0f, p = 0.0f;
            local.Triangle(topToTack, b, a, h, p, "");
            c = std::sqrt(double(h) * h + (p + tpf) * (p + tpf));
        }
        // Frame with the plate at the origin and the mast deck at height 0: F0 stands delta above
        // it at distance c, so sqrt(c² − delta²) ahead.
        const double delta = deckTack - deckMast;
        const t_vect2 F0 = V2(local.Root(c * c - delta * delta, ""), delta);
        t_vect2 top{}, other{};
        // The top is where the circle of radius a about the plate meets the circle of radius
        // luffTotal about F0; the intersection returned in top is used.
        if (local.name.empty() && intersection_cercles_2d({0.0f, 0.0f}, F0, static_cast<float>(a),
                                                          static_cast<float>(luffTotal), top, other)) {
            const t_vect2 uu = Unit(F0, top);
            // uu runs from F toward the top; the hound lies f_B_HOUNDTOPDISTANCE beyond the top.
            t_vect2 F1 = F0, H1 = Plus(F0, uu, luffTotal + f_B_HOUNDTOPDISTANCE);
            // Raising both points by the mast deck height makes y count from the waterline.
            F1[1] += static_cast<float>(deckMast);
            H1[1] += static_cast<float>(deckMast);
            // The fore-and-aft fix uses the tack-to-mast distance, or J when that distance is not
            // measured.
            double t = f_B_TACKTOMASTFWD;
            if (t < 1e-6) t = f_J;
            double dist = t;
            // Outside mode 1 that distance starts at the tack point: roofPt is the point at roof
            // height t aft of it, and dist becomes its distance from F.
            if (!mode1) {
                const t_vect2 tp = Plus(F1, uu, tpf);
                const t_vect2 roofPt =
                    V2(tp[0] - local.Root(t * t - (tp[1] - roofY) * (tp[1] - roofY), ""), roofY);
                dist = Dist(roofPt, F1);
            }
            // ox is the roof point's x in the frame; subtracting it from every x puts that point,
            // the mast, at x = 0.
            const double ox = F1[0] - local.Root(dist * dist - (F1[1] - roofY) * (F1[1] - roofY), "");
            if (local.name.empty() && std::isfinite(ox)) {
                F = V2(F1[0] - ox, F1[1]);
                hound = V2(H1[0] - ox, H1[1]);
                u = uu;
                chainPlateBuilt = true;
                // The plate moves by the same shift from the frame origin and stands halfD to the
                // side at deck height.
                chainPlateCheck = {static_cast<float>(-ox), static_cast<float>(deckMast),
                                   static_cast<float>(halfD)};
            }
        }
    }

    // Base of every luff triangle from here on: from F in mode 1, from the tack point otherwise,
    // matching D; it ends at the top in both cases.
    const double baseLen = mode1 ? luffTotal : topToTack;
    // 2. From the track and tack measurements.
    if (!chainPlateBuilt) {
        // Fallback: F lies J forward of the mast at tack-deck height, and u is a first direction
        // built from the front track triangle, straight up when that triangle is empty.
        F = V2(f_J, deckTack);
        float h = 0.0f, p = 0.0f;
        fail.Triangle(f_B_TACKROLLERFWD, mode1 ? luffTotal : topToTack, f_B_TOPROLLERFWD, h, p,
                      "Tack to front track");
        const double n = std::hypot(double(p), double(h));
        u = n > 0.0 ? V2(-p / n, h / n) : V2(0.0, 1.0);
        const double houndDist = luffTotal + f_B_HOUNDTOPDISTANCE;
        hound = Plus(F, u, houndDist);
        if (f_J > 0.001f) {
            const double rake = f_MastRakeDegre * kDegToRad;
            const t_vect2 q = V2(-std::sin(rake), std::cos(rake));
            const t_vect2 roofPt = V2(0.0, roofY);
            const t_vect2 centre = f_I > 0.001f ? V2(0.0, deckMast) : F;
            const float radius = f_I > 0.001f ? f_I : static_cast<float>(houndDist);
            t_vect2 i1{}, i2{};
            if (intersection_droite_cercle_2d(centre, roofPt, q, radius, i1, i2))
                hound = i1[1] > i2[1] ? i1 : i2;
            t_vect2 onFace{};
            if (FacePoint(f_poly3dFaceAvantMat.get(), false, centre, radius, onFace)) hound = onFace;
            u = Unit(F, hound);
        }
    }

    // 3. Tack reference, tack point, top and margins.
    const t_vect2 tackPt = Plus(F, u, tpf);
    const t_vect2 D = mode1 ? F : tackPt;
    const t_vect2 top = Plus(F, u, luffTotal);
    // Stored for PlacerPointEcoute, which reads them during the clew solve.
    f_AncAmure = V3(tackPt);
    f_AncDrisse = V3(top);
    const t_vect2 m = Left(u);
    // Places an apex from its distances s1 from D and s2 from the top: foot p along u from D, then
    // h along m; failures are recorded under name.
    const auto trianglePoint = [&](double s1, double s2, const char* name) {
        float h = 0.0f, p = 0.0f;
        fail.Triangle(baseLen, s1, s2, h, p, name);
        return Plus(Plus(D, u, p), m, h);
    };

    // 4. Check points.
    const t_vect2 roofPt = V2(0.0, roofY);
    // The tack-to-mast check point is at tack-deck height, raised outside mode 1 by the tack
    // point's rise above F, with x the horizontal part of that distance measured from roof level.
    if (!chainPlateBuilt) {
        if (f_B_TACKTOMASTFWD > 1e-6f) {
            double y = deckTack;
            if (!mode1) y += tackPt[1] - F[1];
            const double x = fail.Root(
                double(f_B_TACKTOMASTFWD) * f_B_TACKTOMASTFWD - (y - roofY) * (y - roofY), "Tack to mast");
            tackRefCheck = {static_cast<float>(x), static_cast<float>(y), 0.0f};
            haveTackRefCheck = true;
        }
        // Chain-plate check by the luff triangle, with both distances reduced to the centre plane
        // as in step 1.
        if (f_B_TACKCHAINPLATES > 1e-6f && f_B_TOPCHAINPLATES > 1e-6f) {
            const double s1 = fail.Root(double(f_B_TACKCHAINPLATES) * f_B_TACKCHAINPLATES - halfD * halfD,
                                        "Tack to chain plates");
            const double s2 = fail.Root(double(f_B_TOPCHAINPLATES) * f_B_TOPCHAINPLATES - halfD * halfD,
                                        "Top to chain plates");
            chainCheck = V3(trianglePoint(s1, s2, "Chain plates"), static_cast<float>(halfD));
            haveChainCheck = true;
        }
    } else {
        chainCheck = chainPlateCheck;
        haveChainCheck = true;
    }
    // Mast step check: by the luff triangle when the tack-to-mast distance is given, otherwise on
    // the extended mast face at that distance from the top, or else at the lower crossing of the
    // line from the roof point toward the hound.
    if (f_B_TOPMASTSTEPROOF >= 1e-6f) {
        if (f_B_TACKTOMASTFWD >= 1e-6f) {
            mastStep = V3(trianglePoint(f_B_TACKTOMASTFWD, f_B_TOPMASTSTEPROOF, "Top to mast step"));
            haveMastStep = true;
        } else {
            t_vect2 i1{}, i2{}, onFace{};
            if (FacePoint(f_poly3dFaceAvantMat.get(), true, top, f_B_TOPMASTSTEPROOF, onFace)) {
                mastStep = V3(onFace);
                haveMastStep = true;
            } else if (intersection_droite_cercle_2d(top, roofPt, vecteur_2d(roofPt, hound),
                                                     f_B_TOPMASTSTEPROOF, i1, i2)) {
                mastStep = V3(i1[1] < i2[1] ? i1 : i2);
                haveMastStep = true;
            }
        }
    }

    // 5. Track.
    const double cf = f_B_CENTERLINEROLLERFWD, ca = f_B_CENTERLINEROLLERAFT;
    const t_vect3 M =
        V3(trianglePoint(
               fail.Root(double(f_B_TACKROLLERFWD) * f_B_TACKROLLERFWD - cf * cf, "Tack to front track"),
               fail.Root(double(f_B_TOPROLLERFWD) * f_B_TOPROLLERFWD - cf * cf, "Top to front track"),
               "Front track"),
           static_cast<float>(cf));
    t_vect3 P = M;
    // Type 3 has a single point: P stays equal to M and the track has zero length.
    if (f_B_ClewAttachmentType != 3) {
        P = V3(trianglePoint(
                   fail.Root(double(f_B_TACKROLLERAFT) * f_B_TACKROLLERAFT - ca * ca, "Tack to aft track"),
                   fail.Root(double(f_B_TOPROLLERAFT) * f_B_TOPROLLERAFT - ca * ca, "Top to aft track"),
                   "Aft track"),
               static_cast<float>(ca));
    }
    f_AncRailAv = M;
    f_AncRailArr = P;
    const t_vect3 F3 = V3(F);

    // 6. Barber, inhauler and winch defaults.
    const bool fromCL = f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline;
    const bool ring1 = f_B_BarberRingMeasurementMethod != 0;
    const int type = f_B_ClewAttachmentType;
    const float PF = distance_3d(P, F3);
    float bl = 0.0f, bv = 0.0f, bs = 0.0f;
    if (ring1) {
        bl = f_B_TACKROLLERFWD / 10.0f;
        bv = std::numbers::pi_v<float> / 4.0f;
        bs = 0.0f;
    } else {
        bl = type == 0 ? distance_3d(M, P) / 2.0f : (type >= 1 && type <= 3 ? -PF / 20.0f : 0.0f);
        bv = PF / 20.0f;
        if (type == 1)
            bs = fromCL ? (P[2] + M[2]) / 2.0f : (M[2] - P[2]) / 2.0f;
        else if (type == 2)
            bs = fromCL ? M[2] / 2.0f : (M[2] - P[2]) * 3.0f / 4.0f;
        else
            bs = fromCL ? P[2] * 19.0f / 20.0f : -P[2] / 20.0f;
    }
    // Winch default: PF/3 aft of the aft end, e.g. 1.33 for PF = 4, at its height, and for types 0
    // to 2 the larger of the two track side offsets.
    float wl = -PF / 3.0f, wv = 0.0f, ws = ring1 ? 0.0f : bs;
    if (type >= 0 && type <= 2)
        ws = std::max(f_B_CENTERLINEROLLERFWD, f_B_CENTERLINEROLLERAFT);
    else if (type == 3)
        ws = f_B_CENTERLINEROLLERFWD;
    if (Given(f_B_BarberBlockPosL)) bl = f_B_BarberBlockPosL;
    if (Given(f_B_BarberBlockPosV)) bv = f_B_BarberBlockPosV;
    if (Given(f_B_BarberBlockPosS)) bs = f_B_BarberBlockPosS;
    if (Given(f_B_WinchPosL)) wl = f_B_WinchPosL;
    if (Given(f_B_WinchPosV)) wv = f_B_WinchPosV;
    if (Given(f_B_WinchPosS)) ws = f_B_WinchPosS;
    t_vect3 winch{P[0] + wl, P[1] + wv, P[2] + ws};
    // When S counts from the centreline it is an absolute z rather than an offset from the aft
    // end.
    if (fromCL) winch[2] = ws;

    // A failure recorded in steps 2 to 6 stops the build here, before the clew solve, naming the
    // first failing measurement.
    if (!fail.name.empty()) {
        p_failure = fail.name;
        return false;
    }

    // 7. Clew.
    const int mode = f_B_ClewDefMode;
    float x = 0.0f;
    float clewMargin = f_B_ClewDefClewMargin;
    t_vect3 clew{};
    // The barber offsets go to mutable fields because the solve's evaluation functions read them
    // from the object.
    f_B_BarberBlockPosV_PourDicho = bv;
    f_B_BarberBlockPosS_PourDicho = bs;
    f_B_BarberLength_PourDicho = bl;
    // Modes 1 to 3 solve for the car shift x: mode 2 brings the LP to f_B_ClewDefLP, modes 1 and 3
    // bring the distance to f_dichoP1 to f_B_ClewDefFoot.
    if (mode >= 1 && mode <= 3) {
        // Mode 3 measures the foot from the tack point, mode 1 from D, which is F in tack
        // reference mode 1.
        f_dichoP1 = mode == 3 ? V3(tackPt) : V3(D);
        f_dichoNorm1 = V3(u);
        bool echec = false;
        std::int32_t iterCount = 0;
        if (mode == 2) {
            x = resoudre_par_dichotomie([this](float v) { return DistanceEcouteAuGuidant(v); }, f_B_ClewDefLP,
                                        0.0001f, 0.0f, 0.5f, 200, false, true, echec, iterCount, nullptr,
                                        false, false);
        } else {
            x = resoudre_par_dichotomie([this](float v) { return DistanceEcouteAuPoint(v); }, f_B_ClewDefFoot,
                                        0.0001f, 0.0f, 0.5f, 200, false, true, echec, iterCount, nullptr,
                                        false, false);
        }
        // echec comes back true when the solve found no x; the x returned is still used for the
        // clew.
        f_ClewSolveFailed = echec;
        // Rebuilding the clew at x also replaces clewMargin with the margin derived from the clew
        // height.
        clew = PlacerPointEcoute(x, clewMargin);
    }
    // Car position including the solved shift; in mode 0 x stays 0, so it is the measured
    // position.
    const float carShift = x + f_B_ClewDefDistanceRollerToRollerFwd;

    // 8. Barber ring and inhauler.
    t_vect3 ring{}, inhauler{};
    // Without the ring method the ring sits off the aft end, along x by the car shift when solved,
    // otherwise by the barber length.
    if (f_B_BarberAndInHauler) {
        if (!ring1) {
            ring = {P[0] + (mode >= 1 && mode <= 3 ? carShift : bl), P[1] + bv, P[2] + bs};
            if (fromCL) ring[2] = bs;
        } else {
            float carPos = Given(f_B_BarberCarPos) ? f_B_BarberCarPos : 0.0f;
            if (mode >= 1 && mode <= 3) carPos = carShift;
            ring = RingFromCar(carPos, bl, bv, bs);
        }
        // Mode 0 solves nothing: the clew lies the clew margin from the ring toward the point at
        // the sheet-direction fraction between tack and head margins, e.g. 0.4 is 40% of the way
        // up.
        if (mode == 0) {
            const t_vect2 tackMargin = Plus(tackPt, u, f_B_TACKMARGIN);
            const t_vect2 headMargin = Plus(top, u, -static_cast<double>(f_B_HEADMARGIN));
            const t_vect2 aim = Plus(tackMargin, Unit(tackMargin, headMargin),
                                     Dist(tackMargin, headMargin) * f_B_ClewDefSheetDir);
            t_vect3 dir = vecteur_3d(ring, V3(aim));
            normaliser_3d(dir);
            clew = somme_3d(ring, multiplier_3d(dir, f_B_ClewDefClewMargin));
        }
        // Inhauler defaults: the ring's x and y offsets from the aft end, and half the aft end's
        // side offset, negated unless S counts from the centreline.
        float il = ring[0] - P[0], iv = ring[1] - P[1], is = fromCL ? P[2] / 2.0f : -P[2] / 2.0f;
        if (Given(f_B_InhaulerAncPosL)) il = f_B_InhaulerAncPosL;
        if (Given(f_B_InhaulerAncPosV)) iv = f_B_InhaulerAncPosV;
        if (Given(f_B_InhaulerAncPosS)) is = f_B_InhaulerAncPosS;
        inhauler = {P[0] + il, P[1] + iv, P[2] + is};
        if (fromCL) inhauler[2] = is;
    }
    // Kept for LastClew.
    f_LastClew = clew;

    // 9. Car position on the track.
    float carPos = 0.0f;
    if (f_B_BarberAndInHauler) {
        // A given car position is used as it is; otherwise the car goes where the track line meets
        // a plane through the ring.
        if (Given(f_B_BarberCarPos)) {
            carPos = f_B_BarberCarPos;
        } else {
            t_vect3 track = vecteur_3d(M, P);
            const float len = normaliser_3d(track);
            t_vect3 normal{};
            bool ok = len * len > 1e-6f;
            // For type 0 the plane's normal sums the unit directions from the ring to the winch
            // and to the clew, side components dropped; for other types it is z, giving the ring's
            // side offset.
            if (type == 0) {
                t_vect3 a = vecteur_3d(ring, winch), b = vecteur_3d(ring, clew);
                a[2] = b[2] = 0.0f;
                ok = ok && norme_carre_3d(a) > 1e-6f && norme_carre_3d(b) > 1e-6f;
                normaliser_3d(a);
                normaliser_3d(b);
                normal = somme_3d(a, b);
                ok = ok && norme_carre_3d(normal) > 1e-12f;
            } else {
                normal = {0.0f, 0.0f, 1.0f};
            }
            // t = (ring − M)·n / (track·n) puts M + t × track on the plane, a length since track
            // was normalised; degenerate cases leave 0.
            const float denom = produit_scalaire_3d(track, normal);
            if (ok && std::fabs(denom) > 1e-9f)
                carPos = produit_scalaire_3d(vecteur_3d(M, ring), normal) / denom;
        }
        // With the ring method and a solved clew, the solved car position overrides both.
        if (ring1 && mode >= 1 && mode <= 3) carPos = carShift;
    } else {
        // Without a barber the rail gets the measured car position in mode 0 and the solved one
        // otherwise.
        carPos = mode == 0 ? f_B_ClewDefDistanceRollerToRollerFwd : carShift;
    }

    // Each built point, including those left at zero, must be finite; a non-finite point is
    // reported against the max hoist to tack measurement.
    for (const t_vect3& p :
         {F3, V3(hound), M, P, clew, ring, inhauler, winch, mastStep, chainCheck, tackRefCheck}) {
        if (!Finite(p)) {
            p_failure = "Max hoist to tack";
            return false;
        }
    }

    // 10. Output.
    std::vector<std::string>& out = p_lines;
    tv::AppendDesFrameOpening(out, p_ident);
    Anchor(out, "ForestayAnc", F3, lanc);
    if (haveChainCheck) Anchor(out, "MesuredChainPlatesForCheck", chainCheck, lanc, "220,40,220");
    Anchor(out, "MAST_Hound", V3(hound), lanc);
    // The forestay carries GenoaTopRef at luffTotal and GenoaHound-Estimated at luffTotal plus the
    // hound distance, the names the geometry element refers to.
    Cable(out, "Forestay", "255,0,255", "ForestayAnc", "MAST_Hound", "", lanc, "GenoaHound-Estimated",
          static_cast<float>(luffTotal + f_B_HOUNDTOPDISTANCE), "GenoaTopRef", static_cast<float>(luffTotal));
    if (f_B_BarberAndInHauler) {
        Anchor(out, "GenoaBarberRing", ring, lanc, "146,0,255");
        Anchor(out, "GenoaInhaulerAnc", inhauler, lanc);
        Anchor(out, "GenoaSheetWinch", winch, lanc, "50,50,50");
    }
    // Type 3 writes a fixed clew anchor at the front point; the other types write a rail between M
    // and P carrying the car position.
    if (type == 3) {
        Anchor(out, "GenoaClewAnc", M, lanc, "50,50,50");
    } else {
        out.emplace_back("[RAIL");
        out.emplace_back("nom=GenoaClewTrack");
        out.emplace_back("couleur=(50,60,70)");
        out.emplace_back("position=(0,0,0)");
        out.emplace_back("angles=(0,0,0)");
        out.emplace_back("longueur=(0.005)");
        // Type 2 lists M, its mirror at −z and P on the centreline; the other types list the two
        // ends M and P.
        if (type == 2)
            out.push_back("ancragesinduits=(,3,20, " + Num(M[0]) + ", " + Num(M[1]) + ", " + Num(M[2]) +
                          ", " + Num(M[0]) + ", " + Num(M[1]) + ", " + Num(-M[2]) + ", " + Num(P[0]) + ", " +
                          Num(P[1]) + ", " + Num(0.0) + ", " + Num(carPos) + " )");
        else
            out.push_back("ancragesinduits=(,1,10, " + Num(M[0]) + ", " + Num(M[1]) + ", " + Num(M[2]) +
                          ", " + Num(P[0]) + ", " + Num(P[1]) + ", " + Num(P[2]) + ", 0,0,0," + Num(carPos) +
                          " )");
        out.emplace_back("]");
    }
    if (f_B_BarberAndInHauler) {
        // The barber ends on the fixed clew anchor for type 3, otherwise on the track with its
        // traveller as internal end; the inhauler and the sheet end both start at the ring.
        if (type == 3)
            Cable(out, "GenoaBarber", "50,50,50", "GenoaBarberRing", "GenoaClewAnc", "", lanc);
        else
            Cable(out, "GenoaBarber", "50,50,50", "GenoaBarberRing", "GenoaClewTrack",
                  "GenoaClewTrack_Traveler", lanc);
        Cable(out, "GenoaInhauler", "50,50,50", "GenoaBarberRing", "GenoaInhaulerAnc", "", lanc);
        Cable(out, "GenoaSheetEnd", "50,50,50", "GenoaBarberRing", "GenoaSheetWinch", "", lanc);
    }
    if (haveTackRefCheck) Anchor(out, "MeasuredTackRefForCheck", tackRefCheck, lanc, "220,40,220");
    if (haveMastStep) Anchor(out, "MeasuredMastStepFwdForCheck", mastStep, lanc, "220,40,220");

    // 11. Geometry element.
    std::string clewRef = "GenoaClewTrack", internalClewRef = "GenoaClewTrack_Traveler";
    // The clew is taken from the barber ring when present, else the fixed anchor for type 3, else
    // the track with its traveller.
    if (f_B_BarberAndInHauler) {
        clewRef = "GenoaBarberRing";
        internalClewRef.clear();
    } else if (type == 3) {
        clewRef = "GenoaClewAnc";
        internalClewRef.clear();
    }
    // Fields: tack anchor, forestay cable, clew reference, head, head angle and twist, tack margin
    // plus tack-to-deck distance, head margin, clew margin (derived in modes 1 to 3), sheet
    // direction and lateral angle, an empty field, the top reference and the internal clew
    // reference.
    tv::AppendDesSailCornerElement(
        out, p_ident,
        "ForestayAnc, Forestay, " + clewRef + "," + Num(f_B_HEAD) + "," + Num(f_TetiereAngle) + "," +
            Num(f_TetiereTwist) + "," + Num(f_B_TACKMARGIN + f_B_TackPtToForestayDeckInter) + "," +
            Num(f_B_HEADMARGIN) + "," + Num(clewMargin) + "," + Num(f_B_ClewDefSheetDir) + "," +
            Num(f_B_ClewDefSheetDirLatDeg) + ", ,GenoaTopRef," + internalClewRef);
    tv::AppendDesFrameClosing(out);
    return true;
}
