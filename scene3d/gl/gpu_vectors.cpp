/*
 * Supplies the fuzzy float tests that the matrix code uses as guards, plus vector arithmetic:
 * element-wise operators, length, normalisation, cross product and rotation about an axis through
 * quaternions. The operators build t_vect3 lists and return them as t_BVector3D.
 */
#include "scene3d/gl/gpu_vectors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

bool BFuzzyEqual(float a, float b) {
    // Tolerance is 1e-4 of the smaller magnitude but never below 1e-4: 1000 and 1000.05 compare
    // equal (tolerance 0.1), and so do 0 and 0.00005.
    const float tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-4f, 1e-4f);
    return std::fabs(a - b) <= tolerance;
}

bool BFuzzyIsZero(float x) {
    return std::fabs(x) <= 1e-4f;
}

t_BVector3D t_BVector3D::Create(float x, float y, float z) {
    return t_BVector3D(t_vect3{x, y, z});
}

t_BVector3D t_BVector3D::operator-() const {
    return t_vect3{-f_data[0], -f_data[1], -f_data[2]};
}

t_BVector3D operator+(const t_BVector3D& a, const t_BVector3D& b) {
    return t_vect3{a.f_data[0] + b.f_data[0], a.f_data[1] + b.f_data[1], a.f_data[2] + b.f_data[2]};
}

t_BVector3D operator-(const t_BVector3D& a, const t_BVector3D& b) {
    return t_vect3{a.f_data[0] - b.f_data[0], a.f_data[1] - b.f_data[1], a.f_data[2] - b.f_data[2]};
}

// Multiplies component by component; this is not a dot product.
t_BVector3D operator*(const t_BVector3D& a, const t_BVector3D& b) {
    return t_vect3{a.f_data[0] * b.f_data[0], a.f_data[1] * b.f_data[1], a.f_data[2] * b.f_data[2]};
}

t_BVector3D operator*(const t_BVector3D& a, float p_factor) {
    return t_vect3{a.f_data[0] * p_factor, a.f_data[1] * p_factor, a.f_data[2] * p_factor};
}

float t_BVector3D::Length() const {
    return std::sqrt(f_data[0] * f_data[0] + f_data[1] * f_data[1] + f_data[2] * f_data[2]);
}

void t_BVector3D::Normalize() {
    const float length = Length();
    // Vectors shorter than 1e-4 stay as they are instead of being divided by almost zero.
    if (BFuzzyIsZero(length)) {
        return;
    }
    for (float& v : f_data) {
        v /= length;
    }
}

t_BVector3D t_BVector3D::Normalized() const {
    t_BVector3D copy = *this;
    copy.Normalize();
    return copy;
}

t_BVector3D t_BVector3D::Cross(const t_BVector3D& p_other) const {
    const t_vect3& a = f_data;
    const t_vect3& b = p_other.f_data;
    return t_vect3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

void t_BVector3D::CrossProduct(const t_BVector3D& p_left, const t_BVector3D& p_right) {
    *this = p_left.Cross(p_right);
}

namespace {

struct Quaternion {
    float w;
    t_BVector3D v;
};

float dot(const t_BVector3D& a, const t_BVector3D& b) {
    return a.f_data[0] * b.f_data[0] + a.f_data[1] * b.f_data[1] + a.f_data[2] * b.f_data[2];
}

// Hamilton product (a, u)(b, p) = (ab - u.p, a p + b u + u x p).
Quaternion hamilton(const Quaternion& l, const Quaternion& r) {
    return {l.w * r.w - dot(l.v, r.v), r.v * l.w + l.v * r.w + l.v.Cross(r.v)};
}

}  // namespace

void t_BVector3D::Rotate(float p_angle, const t_BVector3D& p_v) {
    // Half the angle in radians, from degrees (pi/360 is half of pi/180). The axis is used as
    // given, so it must have unit length for q v q* to be a pure rotation. Example: 90 degrees
    // about (0, 0, 1) turns (1, 0, 0) into (0, 1, 0).
    const float half = p_angle * std::numbers::pi_v<float> / 360.0f;
    const float s = std::sin(half);
    const Quaternion q{std::cos(half), p_v * s};
    const Quaternion conjugate{q.w, -q.v};
    const Quaternion result = hamilton(hamilton(q, Quaternion{0.0f, *this}), conjugate);
    // Only the vector part is kept; for a unit axis the scalar part is zero up to rounding.
    f_data = result.v.f_data;
}

t_BVector4D t_BVector4D::Create(float p_x, float p_y, float p_z, float p_w) {
    t_BVector4D v;
    v.f_data = {p_x, p_y, p_z, p_w};
    return v;
}
