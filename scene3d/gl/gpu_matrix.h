#pragma once
// The renderer's 4 x 4 matrix: sixteen singles stored column after column
// (row r, column c at k = 4c + r, the order OpenGL reads without
// transposition). The transform operations multiply on the right
// (M := M x T), as the fixed pipeline's matrix calls do. The Initialize...
// family writes its results in the transposed (row-major) layout; each
// operation says exactly what it stores.

#include <array>

#include "scene3d/gl/gpu_vectors.h"

// A rectangle of the orthographic form of Ortho.
struct t_BRect {
    float f_left = 0.0f;
    float f_top = 0.0f;
    float f_right = 0.0f;
    float f_bottom = 0.0f;
};

struct t_BMatrix4x4 {
    std::array<float, 16> f_data{};

    // The sixteen values row by row: mRC is row R, column C (from 1).
    static t_BMatrix4x4 Create(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                               float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                               float m43, float m44);
    static t_BMatrix4x4 Identity();

    void SetToIdentity();

    // M := M x p_right.
    void Multiply(const t_BMatrix4x4& p_right);
    static t_BMatrix4x4 Multiply(const t_BMatrix4x4& p_left, const t_BMatrix4x4& p_right);
    // C[4i + j] = sum p_left[4i + k] p_right[4k + j], which is p_right x p_left.
    static t_BMatrix4x4 MultiplyBis(const t_BMatrix4x4& p_left, const t_BMatrix4x4& p_right);
    // Reads the matrix in the row-major layout of the Initialize... family;
    // no division by w.
    static t_BVector3D Multiply(const t_BMatrix4x4& p_matrix, const t_BVector3D& p_vector);

    void Scale(const t_BVector3D& p_vector);
    void Scale(float p_x, float p_y, float p_z);
    void Scale(float p_x, float p_y);
    // Entries 0..11 scaled, the last row kept.
    void Scale(float p_factor);
    void Translate(float p_x, float p_y, float p_z);
    void Translate(const t_BVector3D& p_vector);
    void Translate(float p_x, float p_y);
    // Rotation by p_angle degrees about an axis; exact at multiples of 90.
    void Rotate(float p_angle, float p_x, float p_y, float p_z);
    void Rotate(float p_angle, const t_BVector3D& p_vector);
    void Frustum(float p_left, float p_right, float p_bottom, float p_top, float p_nearPlane,
                 float p_farPlane);
    void Perspective(float p_verticalAngle, float p_aspectRatio, float p_nearPlane, float p_farPlane);
    // Overwrites the matrix with the view from p_eye towards p_center.
    void LookAt(const t_BVector3D& p_eye, const t_BVector3D& p_center, const t_BVector3D& p_up);
    void Viewport(float p_left, float p_bottom, float p_width, float p_height, float p_nearPlane,
                  float p_farPlane);
    // The standard orthographic projection (glOrtho); nothing for a flat box.
    void Ortho(float p_left, float p_right, float p_bottom, float p_top, float p_nearPlane, float p_farPlane);
    // The rectangle's sides with near -1 and far 1.
    void Ortho(const t_BRect& p_rect);

    // The entries row by row: p_values[4i + j] = entry (4j + i).
    void CopyDataTo(std::array<float, 16>& p_values) const;

    void InitializeScaleTransform(float p_x, float p_y, float p_z);
    void InitializeTranslationTransform(float p_x, float p_y, float p_z);
    // Radians.
    void InitializeRotationX(float p_x);
    void InitializeRotationY(float p_y);
    void InitializeRotationZ(float p_z);
    // Degrees: RX x (RY x RZ).
    void InitializeRotateTransform(float p_x, float p_y, float p_z);
    void InitializeCameraTransform(const t_BVector3D& p_target, const t_BVector3D& p_up);
    void InitializeCameraTransform(const t_BVector3D& p_position, const t_BVector3D& p_target,
                                   const t_BVector3D& p_up);
    // Horizontal field of view in degrees.
    void InitializePerspectiveProjectionTransform(float p_fov, float p_zNear, float p_zFar,
                                                  float p_clientWidth, float p_clientHeight);

    float operator[](int k) const { return f_data[static_cast<std::size_t>(k)]; }
    const float* DataPtr() const { return f_data.data(); }
};

static_assert(sizeof(t_BMatrix4x4) == 64);

// Each output is the smallest power of two at or above its input (inputs
// below 1 count as 1): 640 gives 1024.
void NextPowerOfTwoSize(int p_width, int p_height, int& p_potWidth, int& p_potHeight);
