#pragma once
// The camera model: an ideal pinhole camera fixed on the boat, derived from
// its calibration alone (position C, two reference points A and B in the
// boat frame, their pixels a and b on a calibration picture of W x H pixels).
//
// Conventions, which anything that produces pictures for this model must
// follow exactly:
// - Boat frame: metres, y up, x fore and aft, z athwartships.
// - Calibration pixels (a, b in the boat file): x is the column from the left
//   edge, y the row from the TOP edge.
// - Picture coordinates (where stripes are picked): x from the left edge, y
//   UPWARDS from the bottom edge; calibration row y is picture y = H - y.
// - The optical axis passes through the picture centre (W/2, H/2); pixels are
//   square; there is no lens distortion. A point X of the boat frame shows at
//   the picture point p = (W/2, H/2) + f (x', y') / z', where (x', y', z') are
//   the coordinates of X - C on the camera's right, up and viewing axes
//   (unit vectors, right = viewing x up) and f is the focal distance in
//   pixels. The calibration pixel of X is (p.x, H - p.y).
// - The image plane of the rays lies f length units in front of C (one unit
//   per pixel); only directions from C matter.

#include <cstdint>
#include <string>

#include "foundation/value_types.h"

struct t_TWPicking3DSettingsCam;

// Context of the focal-distance solve: the calibration pixels of A and B
// relative to the picture centre (rows still counted downwards).
class t_CalcCamParamsDicho {
public:
    t_vect2 f_DichoCalcCamParamsPt1{};
    t_vect2 f_DichoCalcCamParamsPt2{};

    // The angle (radians) under which an eye at (0, 0, p_param) sees the two
    // points laid in the plane z = 0.
    float CalcCamParams_EvalDistanceFocale(float p_param) const;
};

// Target point (C plus the unit optical axis), world direction of the
// picture's upward axis and vertical view angle in degrees. Degenerate data
// give non-finite results; tv::ComputeCameraModel says whether they are usable.
void ComputeCameraFromRefPoints(const t_vect3& p_C, const t_vect3& p_A, const t_vect3& p_B,
                                const t_vect2& p_a, const t_vect2& p_b, float p_W, float p_H,
                                t_vect3& pv_target, t_vect3& pv_up, float& pv_viewAngleDeg);

// G: where the optical axis meets the image plane (f from the view angle);
// U, V: unit world directions of increasing picture x and picture y (up).
// p_W is not used.
void ComputeCameraAxesFromViewAngle(const t_vect3& p_C, const t_vect3& p_T, const t_vect3& p_up, float p_W,
                                    float p_H, float p_viewAngleDeg, t_vect3& pv_G, t_vect3& pv_U,
                                    t_vect3& pv_V);

// The point of the image plane that shows picture point p (y up):
// G + U (p.x - W/2) + V (p.y - H/2). The ray from C through it is p's ray.
t_vect3 ImagePointTo3D(const t_vect3& p_G, const t_vect3& p_U, const t_vect3& p_V, const t_vect2& p_p,
                       float p_W, float p_H);

namespace tv {

// One camera computed from its calibration, ready to cast rays. Compute it
// once per measurement update and share it between every stripe.
struct CameraModel {
    bool valid = false;
    std::string problem;  // why the camera is not usable, empty when valid

    t_vect3 position{};  // C
    t_vect3 target{};    // C + unit optical axis
    t_vect3 up{};        // world direction of the picture's upward axis
    float viewAngleDeg = 0.0f;
    float focal = 0.0f;  // pixels, as solved from the reference angle
    t_vect3 G{};         // centre of the image plane
    t_vect3 U{};         // picture x direction
    t_vect3 V{};         // picture y direction (up)
    float width = 0.0f;  // calibration picture size in pixels
    float height = 0.0f;

    // Point of the image plane on the ray of picture point p (y up).
    t_vect3 ImagePoint(const t_vect2& p) const { return ImagePointTo3D(G, U, V, p, width, height); }
};

// The camera of one boat-file entry. Invalid (with the reason) when the
// picture size is not positive, a value is not finite, C, A and B are in
// line, a and b coincide, or no focal distance gives the reference angle.
CameraModel ComputeCameraModel(const t_TWPicking3DSettingsCam& p_cam);

}  // namespace tv
