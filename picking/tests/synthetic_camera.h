#pragma once
// A known pinhole camera for tests: it projects boat-frame points to picture
// and calibration pixels and gives the true ray of a pixel, so the camera
// model and the 3D stripe rebuilding can be checked against the truth.

#include <cmath>
#include <memory>
#include <random>

#include "foundation/value_types.h"
#include "picking/boat_settings.h"

namespace tv::test {

struct Vec {
    double x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norm(Vec a) {
    return std::sqrt(Dot(a, a));
}
inline Vec Unit(Vec a) {
    return a * (1.0 / Norm(a));
}
inline Vec FromF(const t_vect3& v) {
    return {v[0], v[1], v[2]};
}
inline t_vect3 ToF(Vec v) {
    return {float(v.x), float(v.y), float(v.z)};
}
inline double AngleBetween(Vec a, Vec b) {
    return std::atan2(Norm(Cross(a, b)), Dot(a, b));
}

// Looking along `forward`, with `up` the picture's upward direction and
// right = forward x up; focal in pixels.
struct SyntheticCamera {
    Vec position;
    Vec forward, up, right;
    double focal = 3000;
    double width = 4000, height = 3000;

    // Direction angles in radians: heading about y, pitch above the
    // horizontal, roll about the viewing axis.
    static SyntheticCamera Make(Vec position, double heading, double pitch, double roll, double focal,
                                double width = 4000, double height = 3000) {
        SyntheticCamera c;
        c.position = position;
        c.focal = focal;
        c.width = width;
        c.height = height;
        c.forward = {std::cos(pitch) * std::cos(heading), std::sin(pitch),
                     std::cos(pitch) * std::sin(heading)};
        const Vec horizontalRight = Unit(Cross(c.forward, Vec{0, 1, 0}));
        const Vec up0 = Cross(horizontalRight, c.forward);
        c.up = Unit(up0 * std::cos(roll) + horizontalRight * std::sin(roll));
        c.right = Cross(c.forward, c.up);
        return c;
    }

    // Picture coordinates (y up) of a boat-frame point.
    t_vect2 Picture(Vec X) const {
        const Vec d = X - position;
        const double z = Dot(d, forward);
        return {float(width / 2 + focal * Dot(d, right) / z), float(height / 2 + focal * Dot(d, up) / z)};
    }
    // Calibration pixel (row from the top) of a boat-frame point.
    t_vect2 Calibration(Vec X) const {
        const t_vect2 p = Picture(X);
        return {p[0], float(height - p[1])};
    }
    // True direction of the ray through a picture point.
    Vec Ray(const t_vect2& p) const {
        return Unit(forward * focal + right * (p[0] - width / 2) + up * (p[1] - height / 2));
    }
    // The point at `depth` along the viewing axis that shows at picture point p.
    Vec PointAt(const t_vect2& p, double depth) const {
        const Vec r = Ray(p);
        return position + r * (depth / Dot(r, forward));
    }

    // A boat-file camera calibrated on the two points.
    std::unique_ptr<t_TWPicking3DSettingsCam> Calibrated(Vec A, Vec B, int type = 0) const {
        auto cam = std::make_unique<t_TWPicking3DSettingsCam>();
        cam->f_comment = "Synthetic";
        cam->f_CamType = type;
        cam->f_CamPos = ToF(position);
        cam->f_RefPtA = ToF(A);
        cam->f_RefPtB = ToF(B);
        cam->f_RefPtA_Image = Calibration(A);
        cam->f_RefPtB_Image = Calibration(B);
        cam->f_ImageWidth = int(width);
        cam->f_ImageHeight = int(height);
        return cam;
    }
};

}  // namespace tv::test
