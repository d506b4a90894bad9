/*
 * Checks the 4 x 4 float matrix routines, indexed m[row][col] with points as columns and the
 * translation in column 3. The cases cover products and transposes, including results that alias
 * an operand, and point transforms with the homogeneous divide. They also cover Euler-angle round
 * trips and gimbal lock, and rotation about an axis. Inversion is checked on its pivoting paths
 * and on a singular matrix, along with look-at and orthographic views and frames built from cross
 * products. kAffine serves both as an operand and as a value that a routine which must do nothing
 * has to leave unchanged.
 */
#include "foundation/mat44.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Compares row by row with ObjectNear and names the first row that fails.
testing::AssertionResult MatNear(const t_mat44& a, const t_mat44& b, double eps) {
    for (int i = 0; i < 4; ++i) {
        auto r = ObjectNear(a[i], b[i], eps);
        if (!r) return r << " in row " << i;
    }
    return testing::AssertionSuccess();
}

// Affine, since its last row is 0 0 0 1, with translation (3, 4, -2) in column 3.
const t_mat44 kAffine{{{2, 1, 0, 3}, {0, 1.5f, -1, 4}, {1, 0, 3, -2}, {0, 0, 0, 1}}};

TEST(Mat44Products, MultiplyTransposeAndScale) {
    const t_mat44 b{{{1, 0, 0, 1}, {0, 0, 1, 2}, {0, 1, 0, 3}, {0, 0, 0, 1}}};
    const t_mat44 expected{{{2, 0, 1, 7}, {0, -1, 1.5f, 4}, {1, 3, 0, 8}, {0, 0, 0, 1}}};
    t_mat44 c;
    // Row times column: row 0, column 3 is 2·1 + 1·2 + 0·3 + 3·1 = 7.
    mat44_multiplier(kAffine, b, c);
    EXPECT_EQ(c, expected);
    // The result may be one of the operands.
    t_mat44 a = kAffine;
    mat44_multiplier(a, b, a);
    EXPECT_EQ(a, expected);
    a = b;
    mat44_multiplier(kAffine, a, a);
    EXPECT_EQ(a, expected);

    t_mat44 t = kAffine;
    // Transposing in place: row 3 becomes the old column 3.
    mat44_transposer(t, t);
    EXPECT_EQ(t[3], (std::array<float, 4>{3, 4, -2, 1}));
    EXPECT_EQ(t[0], (std::array<float, 4>{2, 0, 1, 0}));
    // Row 1 of kAffine, {0, 1.5, -1, 4}, times -2 gives {-0, -3, 2, -8}.
    mat44_multiplier_scalaire(kAffine, t, -2);
    EXPECT_EQ(t[1], (std::array<float, 4>{-0.0f, -3, 2, -8}));
    // The expected rows keep the 3 x 3 block and zero column 3.
    mat44_sans_translation(kAffine, t);
    EXPECT_EQ(t[0], (std::array<float, 4>{2, 1, 0, 0}));
    EXPECT_EQ(t[2], (std::array<float, 4>{1, 0, 3, 0}));
    t_mat33 r;
    // Takes the upper-left 3 x 3 block.
    mat44_vers_mat33(kAffine, r);
    EXPECT_EQ(r[1], (std::array<float, 3>{0, 1.5f, -1}));
}

TEST(Mat44Points, TransformWithHomogeneousDivide) {
    t_vect3 q;
    mat44_transformer_point(mat44_identite, {1.5f, -2, 3}, q);
    EXPECT_EQ(q, (t_vect3{1.5f, -2, 3}));
    t_mat44 m;
    mat44_translation({1, 2, 3}, m);
    t_vect3 p{1, 1, 1};
    mat44_transformer_point(m, p, p);  // in place
    EXPECT_EQ(p, (t_vect3{2, 3, 4}));

    t_mat44 persp = mat44_identite;
    persp[3] = {0, 0, 1, 0};  // w' = z
    mat44_transformer_point(persp, {2, 4, 2}, q);
    // w is z = 2, so (2, 4, 2) / 2 gives (1, 2, 1).
    EXPECT_EQ(q, (t_vect3{1, 2, 1}));

    t_mat44 m2 = kAffine;
    m2[3] = {0.5f, 0, 0, 1};  // w' = x / 2 + 1
    t_vect2 v{2, 2};
    // The 2-D point is taken with z 0 and w 1 before the divide.
    mat44_transformer_point_2d(m2, v, v);
    EXPECT_EQ(v, (t_vect2{4.5f, 3.5f}));  // (2*2 + 2 + 3, 3 + 4) / 2
}

TEST(Mat44Euler, ZeroAnglesGiveTheTranslation) {
    t_mat44 expected;
    mat44_translation({1, -2, 5}, expected);
    // Zero angles leave only the translation, whichever y flag is used.
    for (const bool y_direct : {true, false}) {
        t_mat44 m;
        mat44_rotation_euler({0, 0, 0}, {1, -2, 5}, y_direct, m);
        EXPECT_EQ(m, expected);
    }
}

TEST(Mat44Euler, AnglesRoundTrip) {
    std::mt19937 gen(11);
    // A y range within ±1.5, below π/2, keeps clear of gimbal lock, so the angles can be recovered
    // uniquely.
    std::uniform_real_distribution<float> ax(-3.1f, 3.1f), ay(-1.5f, 1.5f);
    for (int k = 0; k < 200; ++k) {
        const t_vect3 a{ax(gen), ay(gen), ax(gen)};
        for (const bool y_direct : {true, false}) {
            t_mat44 m;
            mat44_rotation_euler(a, {3, 4, 5}, y_direct, m);
            t_vect3 back;
            mat44_angles_euler(m, y_direct, back);
            // 2e-4 allows for single-precision trigonometry on the way there and back.
            EXPECT_TRUE(ObjectNear(back, a, 2e-4)) << k << " " << y_direct;
        }
    }
    // The sign of the y rotation follows the flag.
    t_mat44 m;
    mat44_rotation_euler({0, 0.5f, 0}, vect3_nul, false, m);
    EXPECT_FLOAT_EQ(m[0][2], -std::sin(0.5f));
}

TEST(Mat44Euler, GimbalLockKeepsTheRotation) {
    const float half = std::numbers::pi_v<float> / 2;
    t_mat44 m;
    // A y of π/2 makes the x and z rotations turn about the same axis, so only their combination
    // can be recovered.
    mat44_rotation_euler({0.3f, half, 0.4f}, vect3_nul, true, m);
    t_vect3 a;
    mat44_angles_euler(m, true, a);
    // The x angle comes back as 0; what matters is that rebuilding from the recovered angles gives
    // m again.
    EXPECT_EQ(a[0], 0.0f);
    EXPECT_FLOAT_EQ(a[1], half);
    t_mat44 again;
    mat44_rotation_euler(a, vect3_nul, true, again);
    EXPECT_TRUE(MatNear(again, m, 1e-5));
}

TEST(Mat44Rotations, AxisAngleMatchesEuler) {
    const t_vect3 angles[] = {{0.7f, 0, 0}, {0, 0.7f, 0}, {0, 0, 0.7f}};
    const t_vect3 axes[] = {vect3_X, vect3_Y, vect3_Z};
    // Turning 0.7 about each unit axis must match an Euler rotation that has only that angle set.
    for (int i = 0; i < 3; ++i) {
        t_mat44 e, r;
        mat44_rotation_euler(angles[i], vect3_nul, true, e);
        mat44_rotation_axe(axes[i], r, 0.7f);
        EXPECT_TRUE(MatNear(r, e, 1e-6)) << i;
    }
    t_mat44 r;
    const float s = 1 / std::sqrt(3.0f);
    // s makes (1, 1, 1) a unit axis.
    mat44_rotation_axe({s, s, s}, r, 2 * std::numbers::pi_v<float> / 3);
    t_vect3 p;
    mat44_transformer_point(r, vect3_X, p);  // a third of a turn about (1, 1, 1): x goes to y
    EXPECT_TRUE(ObjectNear(p, vect3_Y, 1e-6));
}

TEST(Mat44Inverse, DirectAndFallbackPaths) {
    t_mat44 inv;
    ASSERT_TRUE(mat44_inverser(kAffine, inv));
    t_mat44 product;
    mat44_multiplier(kAffine, inv, product);
    EXPECT_TRUE(MatNear(product, mat44_identite, 1e-6));

    // Zero diagonal, valid inverse: the permutation's transpose, exactly.
    const t_mat44 perm{{{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}};
    t_mat44 expected;
    mat44_transposer(perm, expected);
    ASSERT_TRUE(mat44_inverser(perm, inv));
    // Exact equality holds because every entry is 0 or 1.
    EXPECT_EQ(inv, expected);

    // Non-zero diagonal but a vanishing pivot: [[1, 1], [1, 1 + tiny]]-like.
    const t_mat44 weak{{{1, 1, 0, 0}, {1, 1, 0, 1}, {0, 1, 1, 0}, {0, 0, 1, 1}}};
    ASSERT_TRUE(mat44_inverser(weak, inv));
    mat44_multiplier(weak, inv, product);
    EXPECT_TRUE(MatNear(product, mat44_identite, 1e-6));

    // A singular matrix is reported and R left as it was.
    t_mat44 singular = mat44_identite;
    // Two equal rows make the determinant zero.
    singular[1] = singular[0];
    // Preset to kAffine so that any write made on failure would show.
    inv = kAffine;
    EXPECT_FALSE(mat44_inverser(singular, inv));
    EXPECT_EQ(inv, kAffine);
}

TEST(Mat44View, LookAt) {
    t_mat44 m = kAffine;
    // Eye and target are 5e-5 apart, which counts as the same point, so m is untouched.
    mat44_regarder_vers({1, 2, 3}, {1, 2, 3.00005f}, vect3_Y, m);
    EXPECT_EQ(m, kAffine);  // eye on the target: untouched

    // Looking from (0, 0, 5) at the origin with Y up needs no rotation, only a shift of -5 on z.
    mat44_regarder_vers({0, 0, 5}, vect3_nul, vect3_Y, m);
    t_mat44 expected;
    mat44_translation({0, 0, -5}, expected);
    EXPECT_TRUE(MatNear(m, expected, 1e-6));
    t_vect3 p;
    mat44_transformer_point(m, {0, 0, 0}, p);
    EXPECT_TRUE(ObjectNear(p, t_vect3{0, 0, -5}, 1e-6));  // the target lies ahead, on -z
    // Looking from +x at the origin with Z up, world z must map to view y.
    mat44_regarder_vers({5, 0, 0}, vect3_nul, vect3_Z, m);
    mat44_transformer_point(m, {0, 0, 1}, p);
    EXPECT_TRUE(ObjectNear(p, t_vect3{0, 1, -5}, 1e-6));  // up stays up
}

TEST(Mat44View, Ortho) {
    t_mat44 r = kAffine;
    // Bounds of -1..1 give the identity except for the flipped z.
    mat44_ortho(mat44_identite, r, -1, 1, -1, 1, -1, 1);
    t_mat44 expected = mat44_identite;
    expected[2][2] = -1;
    EXPECT_EQ(r, expected);
    // x 0..4: scale 2/4 = 0.5, offset -(4+0)/4 = -1. y 0..2: scale 1, offset -1. z near 1, far 3:
    // scale -2/2 = -1, offset -(3+1)/2 = -2.
    mat44_ortho(mat44_identite, r, 0, 4, 0, 2, 1, 3);
    EXPECT_EQ(r[0], (std::array<float, 4>{0.5f, 0, 0, -1}));
    EXPECT_EQ(r[1], (std::array<float, 4>{0, 1, 0, -1}));
    EXPECT_EQ(r[2], (std::array<float, 4>{0, 0, -1, -2}));
    // R may be M.
    t_mat44 m;
    mat44_translation({1, 0, 0}, m);
    // The result is the ortho matrix times m: row 0, column 3 is 0.5·1 - 1·1 = -0.5.
    mat44_ortho(m, m, 0, 4, 0, 2, 1, 3);
    EXPECT_EQ(m[0], (std::array<float, 4>{0.5f, 0, 0, -0.5f}));
    // Equal bounds (within max(1e-4, 1e-4 x the smaller magnitude)) do nothing.
    struct Bounds {
        float l, r, b, t, n, f;
    };
    for (const Bounds b :
         {Bounds{1, 1.00009f, 0, 1, 0, 1}, Bounds{0, 1, 1000, 1000.09f, 0, 1}, Bounds{0, 1, 0, 1, -3, -3}}) {
        r = kAffine;
        // Differences of 9e-5 at 1, 0.09 at 1000 (the limit there is 0.1) and 0 count as equal.
        mat44_ortho(mat44_identite, r, b.l, b.r, b.b, b.t, b.n, b.f);
        EXPECT_EQ(r, kAffine);
    }
}

TEST(Mat44Frames, CrossProductFrameAndSignTransfer) {
    t_mat44 m;
    // Columns 0 to 2 take the three axes given (Y, Z, X here) and column 3 the origin.
    mat44_repere_produits_vectoriels({1, 2, 3}, vect3_Y, vect3_Z, vect3_X, m);
    const t_mat44 expected{{{0, 0, 1, 1}, {1, 0, 0, 2}, {0, 1, 0, 3}, {0, 0, 0, 1}}};
    EXPECT_EQ(m, expected);
    // A skewed frame is made right-handed from the cross products.
    mat44_repere_produits_vectoriels(vect3_nul, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}, m);
    EXPECT_EQ(m[0][0], 1.0f);
    // The expected 1 and 2 match the cross products y × z = (1, 0, 0) and z × x = (0, 2, 0), so
    // lengths are not normalized.
    EXPECT_EQ(m[1][1], 2.0f);

    struct Case {
        float x, s, expected;
    };
    for (const Case c :
         {Case{-3, 1, 3}, Case{3, -0.5f, -3}, Case{-3, 0, 3}, Case{-3, -0.0f, 3}, Case{0, -1, -0.0f}})
        EXPECT_EQ(mat44_transferer_signe(c.x, c.s), c.expected) << c.x << " " << c.s;
}

}  // namespace
