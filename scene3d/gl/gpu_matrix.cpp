/*
 * Implements the column-major 4 x 4 matrix and its transforms. Scale, Translate, Rotate, Frustum,
 * Perspective, Viewport and Ortho build a local matrix or column update and fold it in on the
 * right through Multiply, so the transform called last is the first to act on a vector. LookAt and
 * the Initialize... family overwrite all sixteen entries instead; the latter write row-major data,
 * which the vector Multiply and MultiplyBis read in that sense. Degenerate ranges passed to
 * Frustum, Perspective and Ortho leave the matrix unchanged rather than dividing by zero. A free
 * helper rounds texture sizes up to powers of two.
 */
#include "scene3d/gl/gpu_matrix.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Writable element access: the public operator[] is const and returns a value, so every in-place
// update here goes through this.
float& at(t_BMatrix4x4& m, int k) {
    return m.f_data[static_cast<std::size_t>(k)];
}

// All sixteen entries zero, since f_data is value-initialised; the builders fill it before
// multiplying.
t_BMatrix4x4 zero() {
    return t_BMatrix4x4{};
}

}  // namespace

t_BMatrix4x4 t_BMatrix4x4::Create(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                                  float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                                  float m43, float m44) {
    t_BMatrix4x4 m;
    // Transposes the row-by-row arguments into column order: m12 (row 1, column 2) lands at index
    // 4, and m21 at index 1.
    m.f_data = {m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44};
    return m;
}

t_BMatrix4x4 t_BMatrix4x4::Identity() {
    t_BMatrix4x4 m;
    m.SetToIdentity();
    return m;
}

void t_BMatrix4x4::SetToIdentity() {
    f_data = {};
    // Indices 0, 5, 10 and 15 form the diagonal in both column- and row-major layouts, so the
    // identity means the same to either family.
    f_data[0] = f_data[5] = f_data[10] = f_data[15] = 1.0f;
}

// Column-major product left x right: entry (row, col) is the sum over k of left(row, k) right(k,
// col), with (r, c) stored at 4c + r. The result goes into a separate matrix, so the in-place
// overload can pass *this as an operand.
t_BMatrix4x4 t_BMatrix4x4::Multiply(const t_BMatrix4x4& p_left, const t_BMatrix4x4& p_right) {
    t_BMatrix4x4 c;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += p_left[4 * k + row] * p_right[4 * col + k];
            }
            at(c, 4 * col + row) = sum;
        }
    }
    return c;
}

void t_BMatrix4x4::Multiply(const t_BMatrix4x4& p_right) {
    *this = Multiply(*this, p_right);
}

// Same loops with i and j read as row and column of a row-major array, so in that layout the
// result is p_left x p_right.
t_BMatrix4x4 t_BMatrix4x4::MultiplyBis(const t_BMatrix4x4& p_left, const t_BMatrix4x4& p_right) {
    t_BMatrix4x4 c;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += p_left[4 * i + k] * p_right[4 * k + j];
            }
            at(c, 4 * i + j) = sum;
        }
    }
    return c;
}

t_BVector3D t_BMatrix4x4::Multiply(const t_BMatrix4x4& p_matrix, const t_BVector3D& p_vector) {
    const auto& d = p_matrix.f_data;
    const float x = p_vector.GetX();
    const float y = p_vector.GetY();
    const float z = p_vector.GetZ();
    // Takes d[0..3], d[4..7] and d[8..11] as rows, so the translation
    // InitializeTranslationTransform stores at 3, 7 and 11 is added; the fourth row is ignored and
    // w is taken as 1.
    return t_BVector3D::Create(d[0] * x + d[1] * y + d[2] * z + d[3], d[4] * x + d[5] * y + d[6] * z + d[7],
                               d[8] * x + d[9] * y + d[10] * z + d[11]);
}

void t_BMatrix4x4::Scale(const t_BVector3D& p_vector) {
    Scale(p_vector.GetX(), p_vector.GetY(), p_vector.GetZ());
}

void t_BMatrix4x4::Scale(float p_x, float p_y, float p_z) {
    // Multiplies columns 0, 1 and 2 by the factors, which is M x diag(x, y, z, 1); column 3 is not
    // touched.
    for (int k = 0; k < 4; ++k) {
        at(*this, k) *= p_x;
        at(*this, 4 + k) *= p_y;
        at(*this, 8 + k) *= p_z;
    }
}

void t_BMatrix4x4::Scale(float p_x, float p_y) {
    for (int k = 0; k < 4; ++k) {
        at(*this, k) *= p_x;
        at(*this, 4 + k) *= p_y;
    }
}

void t_BMatrix4x4::Scale(float p_factor) {
    // Indices 0..11 are columns 0..2, so this equals Scale(f, f, f).
    for (int k = 0; k < 12; ++k) {
        at(*this, k) *= p_factor;
    }
}

void t_BMatrix4x4::Translate(float p_x, float p_y, float p_z) {
    for (int k = 0; k < 4; ++k) {
        // Column 3 gains x col0 + y col1 + z col2, which is M x T(x, y, z). The three source
        // columns are never written here, so the loop order does not matter.
        at(*this, 12 + k) += p_x * f_data[k] + p_y * f_data[4 + k] + p_z * f_data[8 + k];
    }
}

void t_BMatrix4x4::Translate(const t_BVector3D& p_vector) {
    Translate(p_vector.GetX(), p_vector.GetY(), p_vector.GetZ());
}

void t_BMatrix4x4::Translate(float p_x, float p_y) {
    for (int k = 0; k < 4; ++k) {
        at(*this, 12 + k) += p_x * f_data[k] + p_y * f_data[4 + k];
    }
}

void t_BMatrix4x4::Rotate(float p_angle, const t_BVector3D& p_vector) {
    Rotate(p_angle, p_vector.GetX(), p_vector.GetY(), p_vector.GetZ());
}

void t_BMatrix4x4::Rotate(float p_angle, float p_x, float p_y, float p_z) {
    // Angles within 1e-4 degrees of zero leave the matrix as it is.
    if (BFuzzyIsZero(p_angle)) {
        return;
    }
    float s = 0.0f;
    float c = 0.0f;
    // Exact values at the quarter turns, so that axis-aligned views carry no
    // rounding noise.
    if (p_angle == 90.0f || p_angle == -270.0f) {
        s = 1.0f;
        c = 0.0f;
    } else if (p_angle == -90.0f || p_angle == 270.0f) {
        s = -1.0f;
        c = 0.0f;
    } else if (p_angle == 180.0f || p_angle == -180.0f) {
        // A half turn has sine 0 and cosine -1 exactly; every other angle, 360 included, goes
        // through sin and cos.
        s = 0.0f;
        c = -1.0f;
    } else {
        const float radians = p_angle * kDegToRad;
        s = std::sin(radians);
        c = std::cos(radians);
    }
    // Rotation in the plane of two columns: (i, j) := (i c + j s, j c - i s).
    auto planeRotation = [this, c](int first, int second, float sine) {
        // Both old values are read before either column is written, so each update uses the
        // original columns.
        for (int k = 0; k < 4; ++k) {
            const float a = f_data[first + k];
            const float b = f_data[second + k];
            at(*this, first + k) = a * c + b * sine;
            at(*this, second + k) = b * c - a * sine;
        }
    };
    // Axis along z alone: columns 0 and 1 rotate, which is M x Rz. Only the sign of the component
    // matters here, not its length. Example: Rotate(90, 0, 0, 1) on the identity has s = 1 and c =
    // 0, so column 0 becomes (0, 1, 0, 0) and column 1 becomes (-1, 0, 0, 0): x maps to y.
    if (p_x == 0.0f && p_y == 0.0f && p_z != 0.0f) {
        planeRotation(0, 4, p_z < 0.0f ? -s : s);
        return;
    }
    if (p_x == 0.0f && p_y != 0.0f && p_z == 0.0f) {
        // Columns 2 and 0 in that order, so column 0 gets cos col0 - sin col2, the sign a y
        // rotation needs.
        planeRotation(8, 0, p_y < 0.0f ? -s : s);
        return;
    }
    if (p_x != 0.0f && p_y == 0.0f && p_z == 0.0f) {
        planeRotation(4, 8, p_x < 0.0f ? -s : s);
        return;
    }
    // Any axis with two or three non-zero parts takes the general axis-angle form below.
    float x = p_x;
    float y = p_y;
    float z = p_z;
    const float lengthSquared = x * x + y * y + z * z;
    // Normalises only when the squared length is neither about 1 nor about 0, so near-unit axes
    // skip the square root and a zero length is never divided by.
    if (!BFuzzyEqual(lengthSquared, 1.0f) && !BFuzzyIsZero(lengthSquared)) {
        const float length = std::sqrt(lengthSquared);
        x /= length;
        y /= length;
        z /= length;
    }
    // Builds r column by column (index 4c + r) with i = 1 - cos; the fourth row and column stay 0
    // except the corner.
    const float i = 1.0f - c;
    t_BMatrix4x4 r = zero();
    at(r, 0) = x * x * i + c;
    at(r, 4) = x * y * i - z * s;
    at(r, 8) = x * z * i + y * s;
    at(r, 1) = y * x * i + z * s;
    at(r, 5) = y * y * i + c;
    at(r, 9) = y * z * i - x * s;
    at(r, 2) = x * z * i - y * s;
    at(r, 6) = y * z * i + x * s;
    at(r, 10) = z * z * i + c;
    at(r, 15) = 1.0f;
    Multiply(r);
}

void t_BMatrix4x4::Frustum(float p_left, float p_right, float p_bottom, float p_top, float p_nearPlane,
                           float p_farPlane) {
    // A flat box in any dimension would divide by zero.
    if (BFuzzyEqual(p_left, p_right) || BFuzzyEqual(p_bottom, p_top) ||
        BFuzzyEqual(p_nearPlane, p_farPlane)) {
        return;
    }
    const float width = p_right - p_left;
    const float height = p_top - p_bottom;
    const float depth = p_farPlane - p_nearPlane;
    t_BMatrix4x4 t = zero();
    // The glFrustum matrix in column order: indices 8 and 9 are the x and y offsets in column 2,
    // and index 11 = -1 copies -z into w for the perspective divide.
    at(t, 0) = 2.0f * p_nearPlane / width;
    at(t, 8) = (p_right + p_left) / width;
    at(t, 5) = 2.0f * p_nearPlane / height;
    at(t, 9) = (p_top + p_bottom) / height;
    at(t, 10) = -(p_farPlane + p_nearPlane) / depth;
    at(t, 14) = -2.0f * p_farPlane * p_nearPlane / depth;
    at(t, 11) = -1.0f;
    Multiply(t);
}

void t_BMatrix4x4::Perspective(float p_verticalAngle, float p_aspectRatio, float p_nearPlane,
                               float p_farPlane) {
    if (BFuzzyEqual(p_nearPlane, p_farPlane) || BFuzzyIsZero(p_aspectRatio)) {
        return;
    }
    // Half the vertical angle in radians; its cotangent scales y. Example: 90 degrees and aspect 2
    // give cotangent 1, so entry 0 is 0.5 and entry 5 is 1.
    const float half = p_verticalAngle / 2.0f * kDegToRad;
    const float sine = std::sin(half);
    // A vertical angle near 0 or 360 has no finite cotangent.
    if (BFuzzyIsZero(sine)) {
        return;
    }
    const float cotangent = std::cos(half) / sine;
    const float depth = p_farPlane - p_nearPlane;
    t_BMatrix4x4 t = zero();
    at(t, 0) = cotangent / p_aspectRatio;
    at(t, 5) = cotangent;
    at(t, 10) = -(p_nearPlane + p_farPlane) / depth;
    at(t, 14) = -2.0f * p_nearPlane * p_farPlane / depth;
    at(t, 11) = -1.0f;
    Multiply(t);
}

void t_BMatrix4x4::LookAt(const t_BVector3D& p_eye, const t_BVector3D& p_center, const t_BVector3D& p_up) {
    t_BVector3D forward = p_center - p_eye;
    // Eye and center at the same place give no direction; the matrix is left untouched.
    if (BFuzzyIsZero(forward.GetX()) && BFuzzyIsZero(forward.GetY()) && BFuzzyIsZero(forward.GetZ())) {
        return;
    }
    forward.Normalize();
    const t_BVector3D side = forward.Cross(p_up).Normalized();
    const t_BVector3D up = side.Cross(forward);
    // Cleared first, so the old value is discarded, not multiplied. Rows 0, 1 and 2 then become
    // side, up and -forward, the transpose of the camera basis.
    f_data = {};
    at(*this, 0) = side.GetX();
    at(*this, 4) = side.GetY();
    at(*this, 8) = side.GetZ();
    at(*this, 1) = up.GetX();
    at(*this, 5) = up.GetY();
    at(*this, 9) = up.GetZ();
    at(*this, 2) = -forward.GetX();
    at(*this, 6) = -forward.GetY();
    at(*this, 10) = -forward.GetZ();
    at(*this, 15) = 1.0f;
    // M x T(-eye): the eye is moved to the origin before the rotation acts.
    Translate(-p_eye.GetX(), -p_eye.GetY(), -p_eye.GetZ());
}

void t_BMatrix4x4::Viewport(float p_left, float p_bottom, float p_width, float p_height, float p_nearPlane,
                            float p_farPlane) {
    // Maps [-1, 1] to the window: x' = w/2 x + left + w/2, so with left 0 and width 800, -1 gives
    // 0 and 1 gives 800. Depth -1 and 1 map to near and far. The sizes are not checked.
    t_BMatrix4x4 t = zero();
    at(t, 0) = p_width / 2.0f;
    at(t, 12) = p_left + p_width / 2.0f;
    at(t, 5) = p_height / 2.0f;
    at(t, 13) = p_bottom + p_height / 2.0f;
    at(t, 10) = (p_farPlane - p_nearPlane) / 2.0f;
    at(t, 14) = (p_farPlane + p_nearPlane) / 2.0f;
    at(t, 15) = 1.0f;
    Multiply(t);
}

void t_BMatrix4x4::Ortho(float p_left, float p_right, float p_bottom, float p_top, float p_nearPlane,
                         float p_farPlane) {
    if (BFuzzyEqual(p_left, p_right) || BFuzzyEqual(p_bottom, p_top) ||
        BFuzzyEqual(p_nearPlane, p_farPlane)) {
        return;
    }
    const float width = p_right - p_left;
    const float height = p_top - p_bottom;
    const float depth = p_farPlane - p_nearPlane;
    t_BMatrix4x4 t = zero();
    // Each range is scaled to width 2 and centred on 0: with left 0 and right 800, x = 0 maps to
    // -1 and x = 800 maps to 1. The z axis is negated.
    at(t, 0) = 2.0f / width;
    at(t, 5) = 2.0f / height;
    at(t, 10) = -2.0f / depth;
    at(t, 12) = -(p_right + p_left) / width;
    at(t, 13) = -(p_top + p_bottom) / height;
    at(t, 14) = -(p_farPlane + p_nearPlane) / depth;
    at(t, 15) = 1.0f;
    Multiply(t);
}

void t_BMatrix4x4::Ortho(const t_BRect& p_rect) {
    Ortho(p_rect.f_left, p_rect.f_right, p_rect.f_bottom, p_rect.f_top, -1.0f, 1.0f);
}

void t_BMatrix4x4::CopyDataTo(std::array<float, 16>& p_values) const {
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            // Index 4j + i of the column-major data is row i, column j, so the output is
            // row-major.
            p_values[4 * i + j] = f_data[4 * j + i];
        }
    }
}

void t_BMatrix4x4::InitializeScaleTransform(float p_x, float p_y, float p_z) {
    // Only the diagonal is set, so the result reads the same in either layout.
    f_data = {};
    f_data[0] = p_x;
    f_data[5] = p_y;
    f_data[10] = p_z;
    f_data[15] = 1.0f;
}

void t_BMatrix4x4::InitializeTranslationTransform(float p_x, float p_y, float p_z) {
    SetToIdentity();
    f_data[3] = p_x;
    f_data[7] = p_y;
    f_data[11] = p_z;
}

void t_BMatrix4x4::InitializeRotationX(float p_x) {
    // Row-major reading: row 1 = (0, cos, sin) and row 2 = (0, -sin, cos).
    f_data = {};
    f_data[0] = 1.0f;
    f_data[5] = std::cos(p_x);
    f_data[6] = std::sin(p_x);
    f_data[9] = -std::sin(p_x);
    f_data[10] = std::cos(p_x);
    f_data[15] = 1.0f;
}

void t_BMatrix4x4::InitializeRotationY(float p_y) {
    f_data = {};
    // Row 0 = (cos, 0, -sin) and row 2 = (sin, 0, cos).
    f_data[0] = std::cos(p_y);
    f_data[2] = -std::sin(p_y);
    f_data[5] = 1.0f;
    f_data[8] = std::sin(p_y);
    f_data[10] = std::cos(p_y);
    f_data[15] = 1.0f;
}

void t_BMatrix4x4::InitializeRotationZ(float p_z) {
    f_data = {};
    // Row 0 = (cos, sin) and row 1 = (-sin, cos).
    f_data[0] = std::cos(p_z);
    f_data[1] = std::sin(p_z);
    f_data[4] = -std::sin(p_z);
    f_data[5] = std::cos(p_z);
    f_data[10] = 1.0f;
    f_data[15] = 1.0f;
}

void t_BMatrix4x4::InitializeRotateTransform(float p_x, float p_y, float p_z) {
    t_BMatrix4x4 rx;
    t_BMatrix4x4 ry;
    t_BMatrix4x4 rz;
    // Multiply is the column-major product, so read row-major, as these matrices are written, the
    // stored result is RZ x RY x RX.
    rx.InitializeRotationX(p_x * kDegToRad);
    ry.InitializeRotationY(p_y * kDegToRad);
    rz.InitializeRotationZ(p_z * kDegToRad);
    *this = Multiply(rx, Multiply(ry, rz));
}

void t_BMatrix4x4::InitializeCameraTransform(const t_BVector3D& p_target, const t_BVector3D& p_up) {
    // n is the normalised target; u = up x n and v = n x u complete an orthonormal basis, written
    // as rows 0, 1 and 2 with no translation.
    const t_BVector3D n = p_target.Normalized();
    const t_BVector3D u = p_up.Normalized().Cross(n).Normalized();
    const t_BVector3D v = n.Cross(u);
    f_data = {u.GetX(), u.GetY(), u.GetZ(), 0.0f, v.GetX(), v.GetY(), v.GetZ(), 0.0f,
              n.GetX(), n.GetY(), n.GetZ(), 0.0f, 0.0f,     0.0f,     0.0f,     1.0f};
}

void t_BMatrix4x4::InitializeCameraTransform(const t_BVector3D& p_position, const t_BVector3D& p_target,
                                             const t_BVector3D& p_up) {
    // Combines the basis and the translation by -position with Multiply, then assigns the result;
    // *this is never read.
    t_BMatrix4x4 camera;
    camera.InitializeCameraTransform(p_target, p_up);
    t_BMatrix4x4 translation;
    translation.InitializeTranslationTransform(-p_position.GetX(), -p_position.GetY(), -p_position.GetZ());
    camera.Multiply(translation);
    *this = camera;
}

void t_BMatrix4x4::InitializePerspectiveProjectionTransform(float p_fov, float p_zNear, float p_zFar,
                                                            float p_clientWidth, float p_clientHeight) {
    // t = tan(fov / 2), entry 0 = 1/t, entry 5 = width/(t height). Example: fov 90 at 800 x 600
    // gives t = 1, entry 0 = 1, entry 5 = 1.333. Row 3 = (0, 0, 1, 0), so w takes z. No input is
    // checked.
    const float t = std::tan(p_fov / 2.0f * kDegToRad);
    const float range = p_zNear - p_zFar;
    f_data = {};
    f_data[0] = 1.0f / t;
    f_data[5] = 1.0f / (t * p_clientHeight / p_clientWidth);
    f_data[10] = (-p_zNear - p_zFar) / range;
    f_data[11] = 2.0f * p_zFar * p_zNear / range;
    f_data[14] = 1.0f;
}

void NextPowerOfTwoSize(int p_width, int p_height, int& p_potWidth, int& p_potHeight) {
    // A value already a power of two stays as it is (1024 gives 1024); 0 and negative inputs give
    // 1.
    auto next = [](int value) {
        int power = 1;
        // Stops at 2^30: no texture side comes near it.
        while (power < value && power < (1 << 30)) {
            // Doubling past 2^30 would reach 2^31, out of range for a 32-bit int, so an input
            // above 2^30 returns 2^30.
            power <<= 1;
        }
        return power;
    };
    p_potWidth = next(p_width);
    p_potHeight = next(p_height);
}
