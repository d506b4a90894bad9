// The renderer's matrix and vector records against glm, an independent
// implementation of the same graphics transforms.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

#include "scene3d/gl/gpu_matrix.h"
#include "testsupport/approx.h"

namespace {

// Absolute tolerance for the comparisons with glm below; exact equality is used only where the
// expected values are exact.
constexpr double kGlmEps = 1e-6;

// glm stores column after column, as the record does.
std::array<float, 16> glmData(const glm::mat4& m) {
    std::array<float, 16> out{};
    // value_ptr points at glm's 16 contiguous floats; sizeof(out) is 64 bytes, so the whole array
    // is overwritten and keeps glm's column-after-column order.
    std::memcpy(out.data(), glm::value_ptr(m), sizeof(out));
    return out;
}

// The arguments are read row after row, as the next test checks: first row 1, 2, 3, 4; second row
// 0.5, -1, 2, 0; third row 3, 1, -2, 5; last row 0, 0.25, 0, 1.
t_BMatrix4x4 sampleMatrix() {
    return t_BMatrix4x4::Create(1, 2, 3, 4, 0.5f, -1, 2, 0, 3, 1, -2, 5, 0, 0.25f, 0, 1);
}

// make_mat4 reads the 16 floats in storage order, so the glm matrix holds the same entries as the
// record.
glm::mat4 glmOf(const t_BMatrix4x4& m) {
    return glm::make_mat4(m.DataPtr());
}

TEST(GpuMatrix, CreateStoresColumnAfterColumn) {
    const t_BMatrix4x4 m = sampleMatrix();
    // Row 1, column 2 (m12 = 2) sits at k = 4.
    EXPECT_EQ(m[4], 2.0f);
    // Row 2, column 1 sits at k = 1 and row 1, column 4 at k = 12, following k = 4 × (column − 1)
    // + (row − 1).
    EXPECT_EQ(m[1], 0.5f);
    EXPECT_EQ(m[12], 4.0f);
    // CopyDataTo hands the entries back row after row, the transpose of the storage: rows[1] is
    // m12 = 2 and rows[3] is m14 = 4.
    std::array<float, 16> rows{};
    m.CopyDataTo(rows);
    EXPECT_EQ(rows[1], 2.0f);
    EXPECT_EQ(rows[3], 4.0f);
}

TEST(GpuMatrix, TransformsMatchGlm) {
    // Each case pairs an in-place call on the record with the glm expression it must match. glm
    // receives the sample matrix and multiplies it on the right, so the record's transforms
    // multiply the current matrix as current × transform.
    struct Case {
        const char* name;
        void (*ours)(t_BMatrix4x4&);
        glm::mat4 (*theirs)(const glm::mat4&);
    };
    // Perspective and Rotate take degrees, converted with glm::radians on the glm side. The x-axis
    // case gives the record an axis of length 2 but gives glm the unit axis, so the record must
    // normalise the axis itself.
    const Case cases[] = {
        {"perspective", [](t_BMatrix4x4& m) { m.Perspective(45.0f, 1.5f, 0.1f, 100.0f); },
         [](const glm::mat4& g) { return g * glm::perspective(glm::radians(45.0f), 1.5f, 0.1f, 100.0f); }},
        {"frustum", [](t_BMatrix4x4& m) { m.Frustum(-1.0f, 2.0f, -0.5f, 1.5f, 0.5f, 20.0f); },
         [](const glm::mat4& g) { return g * glm::frustum(-1.0f, 2.0f, -0.5f, 1.5f, 0.5f, 20.0f); }},
        {"ortho", [](t_BMatrix4x4& m) { m.Ortho(-2.0f, 3.0f, -1.0f, 4.0f, 0.5f, 10.0f); },
         [](const glm::mat4& g) { return g * glm::ortho(-2.0f, 3.0f, -1.0f, 4.0f, 0.5f, 10.0f); }},
        {"rotate general axis", [](t_BMatrix4x4& m) { m.Rotate(37.0f, 1.0f, 2.0f, -0.5f); },
         [](const glm::mat4& g) {
             return glm::rotate(g, glm::radians(37.0f), glm::vec3(1.0f, 2.0f, -0.5f));
         }},
        {"rotate about -y", [](t_BMatrix4x4& m) { m.Rotate(25.0f, 0.0f, -1.0f, 0.0f); },
         [](const glm::mat4& g) {
             return glm::rotate(g, glm::radians(25.0f), glm::vec3(0.0f, -1.0f, 0.0f));
         }},
        {"rotate about x", [](t_BMatrix4x4& m) { m.Rotate(-63.0f, 2.0f, 0.0f, 0.0f); },
         [](const glm::mat4& g) {
             return glm::rotate(g, glm::radians(-63.0f), glm::vec3(1.0f, 0.0f, 0.0f));
         }},
        {"translate", [](t_BMatrix4x4& m) { m.Translate(1.0f, -2.0f, 3.5f); },
         [](const glm::mat4& g) { return glm::translate(g, glm::vec3(1.0f, -2.0f, 3.5f)); }},
        {"scale", [](t_BMatrix4x4& m) { m.Scale(2.0f, -0.5f, 3.0f); },
         [](const glm::mat4& g) { return glm::scale(g, glm::vec3(2.0f, -0.5f, 3.0f)); }},
        {"look at",
         [](t_BMatrix4x4& m) {
             m.LookAt(t_BVector3D::Create(3, 4, 5), t_BVector3D::Create(0, 1, 0),
                      t_BVector3D::Create(0, 1, 0));
         },
         [](const glm::mat4&) {
             // The glm side ignores the sample matrix, so LookAt must replace the record's
             // contents rather than multiply them.
             return glm::lookAt(glm::vec3(3, 4, 5), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sample for each case, so no case builds on the result of another.
        t_BMatrix4x4 m = sampleMatrix();
        c.ours(m);
        EXPECT_TRUE(tv::test::ObjectNear(m.f_data, glmData(c.theirs(glmOf(sampleMatrix()))), kGlmEps));
    }
}

// Quarter and half turns are checked with EXPECT_EQ, so the sines and cosines must come out as
// exactly 0 and ±1, not as values a few ulps away.
TEST(GpuMatrix, QuarterTurnsAreExact) {
    t_BMatrix4x4 m = t_BMatrix4x4::Identity();
    // A 90° turn about +z puts the cosine at k = 0 and k = 5, the sine at k = 1 and −sine at k =
    // 4, giving 0, 1, −1, 0.
    m.Rotate(90.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_EQ(m[1], 1.0f);
    EXPECT_EQ(m[4], -1.0f);
    EXPECT_EQ(m[5], 0.0f);
    EXPECT_EQ(m[10], 1.0f);

    t_BMatrix4x4 half = t_BMatrix4x4::Identity();
    // A 180° turn about x puts the cosine −1 at k = 5 and k = 10 and the sine 0 at k = 6.
    half.Rotate(180.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(half[5], -1.0f);
    EXPECT_EQ(half[6], 0.0f);
    EXPECT_EQ(half[10], -1.0f);

    // Negating the axis must give, bit for bit, the same matrix as negating the angle.
    t_BMatrix4x4 negative = t_BMatrix4x4::Identity();
    negative.Rotate(30.0f, 0.0f, 0.0f, -1.0f);
    t_BMatrix4x4 positive = t_BMatrix4x4::Identity();
    positive.Rotate(-30.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(negative.f_data, positive.f_data);

    // A zero angle leaves every entry unchanged, even with the non-unit axis (1, 1, 0).
    t_BMatrix4x4 unchanged = sampleMatrix();
    unchanged.Rotate(0.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(unchanged.f_data, sampleMatrix().f_data);
}

TEST(GpuMatrix, DegenerateProjectionsLeaveTheMatrix) {
    t_BMatrix4x4 m = sampleMatrix();
    // Each call has one degenerate input: left equal to right, aspect 0, field of view 0, bottom
    // equal to top, eye equal to centre. Every call must return without touching the matrix, so
    // the single check at the end covers all five.
    m.Frustum(1.0f, 1.0f, 0.0f, 1.0f, 0.1f, 10.0f);
    m.Perspective(45.0f, 0.0f, 0.1f, 10.0f);
    m.Perspective(0.0f, 1.0f, 0.1f, 10.0f);
    m.Ortho(0.0f, 1.0f, 2.0f, 2.0f, -1.0f, 1.0f);
    m.LookAt(t_BVector3D::Create(1, 1, 1), t_BVector3D::Create(1, 1, 1), t_BVector3D::Create(0, 1, 0));
    EXPECT_EQ(m.f_data, sampleMatrix().f_data);
}

TEST(GpuMatrix, ProductsAndRowMajorFamily) {
    const t_BMatrix4x4 a = sampleMatrix();
    t_BMatrix4x4 b;
    b.InitializeRotateTransform(10.0f, 20.0f, 30.0f);
    // MultiplyBis(a, b) is exactly Multiply(b, a), while Multiply(a, b) follows glm's a × b.
    EXPECT_EQ(t_BMatrix4x4::MultiplyBis(a, b).f_data, t_BMatrix4x4::Multiply(b, a).f_data);
    EXPECT_TRUE(
        tv::test::ObjectNear(t_BMatrix4x4::Multiply(a, b).f_data, glmData(glmOf(a) * glmOf(b)), kGlmEps));

    t_BMatrix4x4 t;
    t.InitializeTranslationTransform(1.0f, 2.0f, 3.0f);
    // The translation sends the vector built from 0 to (1, 2, 3), so Multiply applies the fourth
    // column to a 3D vector and treats it as a point.
    const t_BVector3D moved = t_BMatrix4x4::Multiply(t, t_BVector3D(0.0f));
    EXPECT_EQ(moved.f_data, (t_vect3{1.0f, 2.0f, 3.0f}));

    t_BMatrix4x4 scaled = t_BMatrix4x4::Identity();
    // Uniform Scale changes only the diagonal entries k = 0, 5 and 10; k = 15 stays 1.
    scaled.Scale(2.0f);
    EXPECT_EQ(scaled[0], 2.0f);
    EXPECT_EQ(scaled[10], 2.0f);
    EXPECT_EQ(scaled[15], 1.0f);

    // The single-axis rotations store sin at k1 (z), k6 (x), k8 (y).
    t_BMatrix4x4 rz;
    // This angle is in radians, since glm::rotate gets 0.3 directly. Rotate, by contrast, takes
    // degrees.
    rz.InitializeRotationZ(0.3f);
    const glm::mat4 g = glm::rotate(glm::mat4(1.0f), 0.3f, glm::vec3(0, 0, 1));
    EXPECT_TRUE(tv::test::ObjectNear(rz.f_data, glmData(g), kGlmEps));
}

// In storage, k = 8, 9 and 10 form the third column, which holds the z components of the three
// rows. Reading (0, 0, 1) there means only the third row reaches along z.
TEST(GpuMatrix, CameraTransformIsAnOrthonormalBasisOnRows) {
    t_BMatrix4x4 m;
    m.InitializeCameraTransform(t_BVector3D::Create(1, 2, 3), t_BVector3D::Create(0, 0, 2),
                                t_BVector3D::Create(0, 1, 0));
    // The camera position goes to the origin.
    const t_BVector3D origin = t_BMatrix4x4::Multiply(m, t_BVector3D::Create(1, 2, 3));
    EXPECT_TRUE(tv::test::ObjectNear(origin.f_data, t_vect3{0, 0, 0}, 1e-6));
    // The target direction is the third axis.
    EXPECT_TRUE(tv::test::ObjectNear(std::array<float, 3>{m[8], m[9], m[10]}, t_vect3{0, 0, 1}, 1e-6));
}

TEST(GpuMatrix, NextPowerOfTwoSize) {
    // Each input maps to the smallest power of two not below it, so 640 gives 1024 and 1025 gives
    // 2048. Zero and negative sizes give 1, and the second size, 1, passes through unchanged.
    const struct {
        int in;
        int out;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {640, 1024}, {1024, 1024}, {1025, 2048}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        // w and h start at 0, so a result of 1 cannot be a leftover.
        int w = 0;
        int h = 0;
        NextPowerOfTwoSize(c.in, 1, w, h);
        EXPECT_EQ(w, c.out) << c.in;
        EXPECT_EQ(h, 1);
    }
}

TEST(GpuVectors, NormalizeRotateAndOperators) {
    t_BVector3D v = t_BVector3D::Create(3, 0, 4);
    // (3, 0, 4) has length 5, which gives (0.6, 0, 0.8).
    v.Normalize();
    EXPECT_TRUE(tv::test::ObjectNear(v.f_data, t_vect3{0.6f, 0.0f, 0.8f}));
    // A zero vector and a vector of length 5e-5 are both left as they are rather than divided by
    // their length.
    for (float length : {0.0f, 5e-5f}) {
        t_BVector3D tiny = t_BVector3D::Create(length, 0, 0);
        tiny.Normalize();
        EXPECT_EQ(tiny.GetX(), length);
    }
    t_BVector3D x = t_BVector3D::Create(1, 0, 0);
    // Rotate takes degrees and turns counter-clockwise about the axis, so x turned 90° about +z
    // becomes y.
    x.Rotate(90.0f, t_BVector3D::Create(0, 0, 1));
    EXPECT_TRUE(tv::test::ObjectNear(x.f_data, t_vect3{0, 1, 0}, 1e-6));
    const glm::vec3 g =
        glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(50.0f), glm::normalize(glm::vec3(1, 1, 2)))) *
        glm::vec3(0.5f, -1.0f, 2.0f);
    t_BVector3D r = t_BVector3D::Create(0.5f, -1.0f, 2.0f);
    // The axis is normalised before the call because glm::normalize is applied on the glm side.
    // The results are compared within 1e-5.
    r.Rotate(50.0f, t_BVector3D::Create(1, 1, 2).Normalized());
    EXPECT_TRUE(tv::test::ObjectNear(r.f_data, t_vect3{g.x, g.y, g.z}, 1e-5));
    // '*' between vectors is component-wise.
    EXPECT_EQ((t_BVector3D::Create(1, 2, 3) * t_BVector3D::Create(2, 3, 4)).f_data, (t_vect3{2, 6, 12}));
    // Cross follows the right-hand rule: x × y = z.
    EXPECT_EQ(t_BVector3D::Create(1, 0, 0).Cross(t_BVector3D::Create(0, 1, 0)).f_data, (t_vect3{0, 0, 1}));
}

}  // namespace
