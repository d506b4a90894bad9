/*
 * Recovers a fixed camera's pose from its position and two reference points known both in the
 * world and as pixels. Calibrate first finds by bisection the focal distance at which the two
 * pixels, seen from an eye on the axis through the picture centre, span the same angle as the
 * world points seen from the camera. It then expresses the ray to the picture centre in a frame
 * built from the two rays, rebuilds it from the same components in the world, and reads the roll
 * from pixel A's direction. ComputeCameraModel checks its inputs, runs this, judges the solve, and
 * derives the picture-plane centre G and axes U and V that ImagePointTo3D uses to place a pixel in
 * space.
 */
#include "picking/camera_model.h"

#include <cmath>

#include "foundation/dichotomy_solver.h"
#include "foundation/vector_geometry.h"
#include "picking/boat_settings.h"

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;
// A focal solve that stopped without reaching its tolerance still gives a
// usable camera when the angle it reached is this close (single precision
// may stall the bisection just short of 1e-6 rad).
constexpr float kFocalAngleSlack = 1e-5f;

// The argument is taken by value, so the caller's vector is unchanged.
t_vect3 unit(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

bool finite3(const t_vect3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
bool finite2(const t_vect2& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]);
}

// ComputeCameraModel judges a result from solveFailed, reachedAngle and theta together.
struct Calibration {
    t_vect3 target{};
    t_vect3 up{};
    float viewAngleDeg = 0.0f;
    float focal = 0.0f;
    float theta = 0.0f;         // angle between the rays to A and B
    float reachedAngle = 0.0f;  // angle reached by the focal solve
    bool solveFailed = true;
};

Calibration Calibrate(const t_vect3& C, const t_vect3& A, const t_vect3& B, const t_vect2& a,
                      const t_vect2& b, float W, float H) {
    Calibration out;
    const t_vect3 vA = vecteur_3d(C, A);
    const t_vect3 vB = vecteur_3d(C, B);
    out.theta = angle_vecteurs_3d(vA, vB);

    t_CalcCamParamsDicho dicho;
    // Pixels are taken relative to the picture centre: in a 640 x 480 picture, pixel (400, 300)
    // becomes (80, 60).
    dicho.f_DichoCalcCamParamsPt1 = {a[0] - W / 2.0f, a[1] - H / 2.0f};
    dicho.f_DichoCalcCamParamsPt2 = {b[0] - W / 2.0f, b[1] - H / 2.0f};
    const t_vect2 Pt1 = dicho.f_DichoCalcCamParamsPt1;
    const t_vect2 Pt2 = dicho.f_DichoCalcCamParamsPt2;

    const tv::DichotomySettings& s = tv::kCameraFocalSolve;
    std::int32_t iterations = 0;
    // Seeks the focal distance whose pixel angle equals theta, starting from H times
    // kCameraFocalStartPerPictureHeight with the shared kCameraFocalSolve settings.
    const float f = resoudre_par_dichotomie_valeur(
        [&dicho](float p) { return dicho.CalcCamParams_EvalDistanceFocale(p); }, out.theta, s.tolerance,
        H * tv::kCameraFocalStartPerPictureHeight, s.pas, s.nb_iter_max, false, s.fausse_position,
        out.solveFailed, iterations, out.reachedAngle, nullptr, false, false);
    out.focal = f;

    // Camera-side frame: eye behind the image plane z = 0, rows downwards.
    const t_vect3 E{0.0f, 0.0f, -f};
    const t_vect3 ap = vecteur_3d(E, {Pt1[0], Pt1[1], 0.0f});
    const t_vect3 bp = vecteur_3d(E, {Pt2[0], Pt2[1], 0.0f});
    // n is the normal of the plane of the two rays, au the unit ray to a, and w completes the
    // frame in that plane. c1 to c3 are the components of the eye-to-centre ray in that frame.
    const t_vect3 n = unit(produit_vectoriel_3d(ap, bp));
    const t_vect3 au = unit(ap);
    const t_vect3 w = unit(produit_vectoriel_3d(n, au));
    const t_vect3 z{0.0f, 0.0f, f};
    const float c1 = produit_scalaire_3d(au, z);
    const float c2 = produit_scalaire_3d(w, z);
    const float c3 = produit_scalaire_3d(n, z);

    // The same frame on the world side, built from the rays to A and B.
    const t_vect3 N = unit(produit_vectoriel_3d(vA, vB));
    const t_vect3 Au = unit(vA);
    const t_vect3 Wd = unit(produit_vectoriel_3d(N, Au));
    // The same components in the world frame built from the rays to A and B give the direction D
    // through the picture centre. This holds only because the solved focal makes both pairs of
    // rays span the same angle. Since D is unit, target lies one unit from C.
    const t_vect3 D =
        unit(somme_3d(somme_3d(multiplier_3d(Au, c1), multiplier_3d(Wd, c2)), multiplier_3d(N, c3)));
    out.target = somme_3d(C, D);

    // The vertical view angle at the eye, H/2 each way from the centre: with f = H/2 it is 90
    // degrees.
    out.viewAngleDeg =
        angle_vecteurs_3d(vecteur_3d(E, {0.0f, H / 2.0f, 0.0f}), vecteur_3d(E, {0.0f, -H / 2.0f, 0.0f})) *
        kRadToDeg;

    // Roll: the turn that brings a's direction from the centre onto the
    // picture's upward direction (decreasing row), applied in the world to
    // A's offset from the optical axis.
    const float phi = angle_signe_3d({Pt1[0], Pt1[1], 0.0f}, {0.0f, -H / 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    const t_vect3 P = projete_point_sur_droite_3d(A, C, D);
    const t_vect3 R = vecteur_3d(P, A);
    // Rotating about the origin is enough, because R is used as a direction.
    out.up = unit(rotation_autour_axe_3d({0.0f, 0.0f, 0.0f}, D, R, phi));
    return out;
}

}  // namespace

// Calibrate puts the eye at -f while this evaluation puts it at +p. Mirroring across the picture
// plane keeps the angle, so the solved value carries over.
float t_CalcCamParamsDicho::CalcCamParams_EvalDistanceFocale(float p_param) const {
    const t_vect3 eye{0.0f, 0.0f, p_param};
    const t_vect3 v1 = vecteur_3d(eye, {f_DichoCalcCamParamsPt1[0], f_DichoCalcCamParamsPt1[1], 0.0f});
    const t_vect3 v2 = vecteur_3d(eye, {f_DichoCalcCamParamsPt2[0], f_DichoCalcCamParamsPt2[1], 0.0f});
    return angle_vecteurs_3d(v1, v2);
}

// Exposes only Calibrate's target, up and view angle; the checks and the solve judgement of
// ComputeCameraModel are not applied here.
void ComputeCameraFromRefPoints(const t_vect3& p_C, const t_vect3& p_A, const t_vect3& p_B,
                                const t_vect2& p_a, const t_vect2& p_b, float p_W, float p_H,
                                t_vect3& pv_target, t_vect3& pv_up, float& pv_viewAngleDeg) {
    const Calibration c = Calibrate(p_C, p_A, p_B, p_a, p_b, p_W, p_H);
    pv_target = c.target;
    pv_up = c.up;
    pv_viewAngleDeg = c.viewAngleDeg;
}

void ComputeCameraAxesFromViewAngle(const t_vect3& p_C, const t_vect3& p_T, const t_vect3& p_up,
                                    float /*p_W*/, float p_H, float p_viewAngleDeg, t_vect3& pv_G,
                                    t_vect3& pv_U, t_vect3& pv_V) {
    // Inverts Calibrate's view angle: with H = 480 and 90 degrees, f = 240 / tan 45° = 240.
    const float f = (p_H / 2.0f) / std::tan(p_viewAngleDeg / 2.0f * kDegToRad);
    const t_vect3 d = unit(vecteur_3d(p_C, p_T));
    // Placing G at distance f keeps world units equal to pixels on the picture plane, so rays from
    // C through ImagePointTo3D's points match a pinhole camera of focal f.
    pv_G = point_sur_droite_3d(p_C, d, f);
    const t_vect3 U0 = unit(produit_vectoriel_3d(p_up, d));
    pv_V = unit(produit_vectoriel_3d(d, U0));
    pv_U = multiplier_3d(U0, -1.0f);
}

// The centre pixel (W/2, H/2) gives G itself, and each pixel of offset adds one unit along U or V.
t_vect3 ImagePointTo3D(const t_vect3& p_G, const t_vect3& p_U, const t_vect3& p_V, const t_vect2& p_p,
                       float p_W, float p_H) {
    return somme_3d(somme_3d(p_G, multiplier_3d(p_U, p_p[0] - p_W / 2.0f)),
                    multiplier_3d(p_V, p_p[1] - p_H / 2.0f));
}

namespace tv {

CameraModel ComputeCameraModel(const t_TWPicking3DSettingsCam& p_cam) {
    CameraModel m;
    m.position = p_cam.f_CamPos;
    m.width = static_cast<float>(p_cam.f_ImageWidth);
    m.height = static_cast<float>(p_cam.f_ImageHeight);
    // Each failure still returns the position and size filled in above.
    const auto fail = [&m](std::string why) {
        m.valid = false;
        m.problem = std::move(why);
        return m;
    };
    if (p_cam.f_ImageWidth <= 0 || p_cam.f_ImageHeight <= 0)
        return fail("the calibration picture size is not set");
    if (!finite3(p_cam.f_CamPos) || !finite3(p_cam.f_RefPtA) || !finite3(p_cam.f_RefPtB) ||
        !finite2(p_cam.f_RefPtA_Image) || !finite2(p_cam.f_RefPtB_Image))
        return fail("the calibration holds a value that is not a number");

    const t_vect3 vA = vecteur_3d(p_cam.f_CamPos, p_cam.f_RefPtA);
    const t_vect3 vB = vecteur_3d(p_cam.f_CamPos, p_cam.f_RefPtB);
    const float lA = norme_3d(vA), lB = norme_3d(vB);
    // Reference points on (or in line with) the camera span no angle.
    if (!(lA > 1e-6f && lB > 1e-6f) || norme_3d(produit_vectoriel_3d(vA, vB)) <= 1e-6f * lA * lB)
        return fail("the camera and its two reference points are in line");
    // Pixels less than a thousandth of a pixel apart are taken as the same position.
    if (distance_2d(p_cam.f_RefPtA_Image, p_cam.f_RefPtB_Image) < 1e-3f)
        return fail("the two reference points have the same pixel position");

    // The roll is read from the direction of pixel a from the picture centre:
    // at the centre that direction does not exist.
    if (distance_2d(p_cam.f_RefPtA_Image, {m.width / 2.0f, m.height / 2.0f}) < 1.0f)
        return fail("reference point A is at the picture centre, so the camera roll is unknown");

    const Calibration c = Calibrate(p_cam.f_CamPos, p_cam.f_RefPtA, p_cam.f_RefPtB, p_cam.f_RefPtA_Image,
                                    p_cam.f_RefPtB_Image, m.width, m.height);
    // A solve that reported failure still passes when its last angle lies within kFocalAngleSlack
    // of theta: theta 0.5 rad reached as 0.500008 passes.
    const bool reached = !c.solveFailed || std::fabs(c.reachedAngle - c.theta) <= kFocalAngleSlack;
    if (!reached || !(c.focal > 0.0f) || !std::isfinite(c.focal))
        return fail("no focal distance matches the angle between the reference points");

    m.target = c.target;
    m.up = c.up;
    m.viewAngleDeg = c.viewAngleDeg;
    m.focal = c.focal;
    ComputeCameraAxesFromViewAngle(m.position, m.target, m.up, m.width, m.height, m.viewAngleDeg, m.G, m.U,
                                   m.V);
    if (!finite3(m.target) || !finite3(m.up) || !finite3(m.G) || !finite3(m.U) || !finite3(m.V) ||
        !(m.viewAngleDeg > 0.0f && m.viewAngleDeg < 180.0f))
        return fail("the calibration gives no usable camera axes");
    // A degenerate cross product, such as up lying along the viewing direction, shows up as
    // non-finite values or as axes far from unit length.
    if (!(norme_3d(m.U) > 0.5f && norme_3d(m.V) > 0.5f))
        return fail("the calibration gives no usable camera axes");
    m.valid = true;
    m.problem.clear();
    return m;
}

}  // namespace tv
