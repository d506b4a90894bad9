#pragma once
// Small single-precision vectors laid out for the GPU: the renderer uploads
// arrays of records built from them byte for byte, so their sizes are part of
// the contract (checked below). Angles are in degrees.

#include <cstddef>

#include "foundation/value_types.h"

// Two singles equal within max(min(|a|, |b|) x 1e-4, 1e-4); against zero
// |x| <= 1e-4.
bool BFuzzyEqual(float a, float b);
bool BFuzzyIsZero(float x);

struct t_BVector2D {
    t_vect2 f_data{};

    t_BVector2D() = default;
    t_BVector2D(const t_vect2& p_value) : f_data(p_value) {}  // NOLINT: implicit on purpose
    const float* DataPtr() const { return f_data.data(); }
    float* DataPtr() { return f_data.data(); }
};

struct t_BVector3D {
    t_vect3 f_data{};

    t_BVector3D() = default;
    t_BVector3D(float p_value) : f_data{p_value, p_value, p_value} {}  // NOLINT: implicit on purpose
    t_BVector3D(const t_vect3& p_value) : f_data(p_value) {}           // NOLINT: implicit on purpose
    operator t_vect3() const { return f_data; }                        // NOLINT: implicit on purpose

    static t_BVector3D Create(float x, float y, float z);
    void SetPosition(float p_x, float p_y, float p_z) { f_data = {p_x, p_y, p_z}; }
    void SetDirection(float p_x, float p_y, float p_z) { f_data = {p_x, p_y, p_z}; }
    void SetColor(float red, float green, float blue) { f_data = {red, green, blue}; }
    void SetX(float v) { f_data[0] = v; }
    void SetY(float v) { f_data[1] = v; }
    void SetZ(float v) { f_data[2] = v; }
    float GetX() const { return f_data[0]; }
    float GetY() const { return f_data[1]; }
    float GetZ() const { return f_data[2]; }

    t_BVector3D operator-() const;
    friend t_BVector3D operator+(const t_BVector3D& a, const t_BVector3D& b);
    friend t_BVector3D operator-(const t_BVector3D& a, const t_BVector3D& b);
    // Component-wise product, not a dot product.
    friend t_BVector3D operator*(const t_BVector3D& a, const t_BVector3D& b);
    friend t_BVector3D operator*(const t_BVector3D& a, float p_factor);

    float Length() const;
    // Unchanged when the length is zero within tolerance.
    void Normalize();
    t_BVector3D Normalized() const;
    t_BVector3D Cross(const t_BVector3D& p_other) const;
    void CrossProduct(const t_BVector3D& p_left, const t_BVector3D& p_right);
    // Rotation by p_angle degrees about p_v through the quaternion q v q*;
    // the axis is not normalised (a unit axis gives a pure rotation).
    void Rotate(float p_angle, const t_BVector3D& p_v);

    const float* DataPtr() const { return f_data.data(); }
    float* DataPtr() { return f_data.data(); }
};

struct t_BVector4D {
    t_vect4 f_data{};

    static t_BVector4D Create(float p_x, float p_y, float p_z, float p_w);
    void SetColor(float red, float green, float blue, float alpha) { f_data = {red, green, blue, alpha}; }
    const float* DataPtr() const { return f_data.data(); }
};

struct t_BTextureCoordinates {
    t_BVector2D f_st;

    void SetTexture(float s, float t) { f_st.f_data = {s, t}; }
    void SetTexture(const t_vect2& p_value) { f_st.f_data = p_value; }
    void SetTexture(const t_BVector2D& p_value) { f_st = p_value; }
};

static_assert(sizeof(t_BVector2D) == 8);
static_assert(sizeof(t_BVector3D) == 12);
static_assert(sizeof(t_BVector4D) == 16);
static_assert(sizeof(t_BTextureCoordinates) == 8);

using ptr_BVector2D = t_BVector2D*;
using ptr_BVector4D = t_BVector4D*;
using ptr_BTextureCoordinates = t_BTextureCoordinates*;
