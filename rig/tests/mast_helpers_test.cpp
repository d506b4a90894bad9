// Mass and centre of a polyline of varying linear mass, interpolation of 2D
// points and the reference-frame search.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/polygon_3d.h"
#include "rig/mast_helpers.h"
#include "rig/model_types.h"
#include "scene3d/mesh_element.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Builds one section-property record per linear mass given; all other fields come from
// k_sectionPropertiesDefaut.
t_listeSectionProperties MassRecords(std::initializer_list<float> p_ml) {
    t_listeSectionProperties l;
    for (const float ml : p_ml) {
        t_sectionProperties p = k_sectionPropertiesDefaut;
        p.Sec_ML = ml;
        l.ajouter(p);
    }
    return l;
}

t_polygone_3d Poly(std::initializer_list<t_vect3> p_points) {
    t_polygone_3d p;
    for (const t_vect3& v : p_points) p.ajouter(v);
    return p;
}

TEST(PolylineMass, VaryingLinearMass) {
    const t_listeSectionProperties props = MassRecords({1, 3});
    float mass = 0;
    t_vect3 centre{};
    // The 0 is the uniform linear mass, which the records override. Here the mass grows from 1 to
    // 3, so the total is the mean 2 times the length 10.
    CalculerMasseEtCentrePolyligne(Poly({{0, 0, 0}, {0, 0, 10}}), &props, 0, mass, centre);
    // Ten slices of length 1 weighted at z = 0.5 … 9.5 give Σ z·ml = 50 + 0.2·332.5 = 116.5, and
    // 116.5 / 20 = 5.825.
    EXPECT_NEAR(mass, 20.0f, 1e-4);
    // The ten-part sums, not the exact integral's 5.833.
    EXPECT_TRUE(ObjectNear(centre, t_vect3{0, 0, 5.825f}, 1e-5));
}

TEST(PolylineMass, UniformRepeatedAndMasslessPoints) {
    float mass = 0;
    t_vect3 centre{};
    // With no records, the uniform linear mass 2 over length 4 gives mass 8, with the centre at
    // the midpoint.
    CalculerMasseEtCentrePolyligne(Poly({{0, 0, 0}, {4, 0, 0}}), nullptr, 2, mass, centre);
    EXPECT_NEAR(mass, 8.0f, 1e-5);
    EXPECT_TRUE(ObjectNear(centre, t_vect3{2, 0, 0}));

    // A repeated point adds nothing and leaves the centre finite.
    CalculerMasseEtCentrePolyligne(Poly({{0, 0, 0}, {0, 0, 0}, {4, 0, 0}}), nullptr, 2, mass, centre);
    EXPECT_NEAR(mass, 8.0f, 1e-5);
    EXPECT_TRUE(std::isfinite(centre[0]) && std::isfinite(centre[1]) && std::isfinite(centre[2]));
    EXPECT_TRUE(ObjectNear(centre, t_vect3{2, 0, 0}));

    const t_listeSectionProperties zero = MassRecords({0, 0});
    // The zero records win over the uniform 5: the total is 0 and the centre falls back to the
    // first point.
    CalculerMasseEtCentrePolyligne(Poly({{1, 2, 3}, {4, 0, 0}}), &zero, 5, mass, centre);
    EXPECT_EQ(mass, 0.0f);
    EXPECT_EQ(centre, (t_vect3{1, 2, 3}));
    // An empty polyline gives zero mass and the null vector.
    CalculerMasseEtCentrePolyligne(Poly({}), nullptr, 5, mass, centre);
    EXPECT_EQ(mass, 0.0f);
    EXPECT_EQ(centre, vect3_nul);
}

TEST(PolylineMass, ShortPropertyListUsesTheLastRecord) {
    const t_listeSectionProperties props = MassRecords({2});
    float mass = 0;
    t_vect3 centre{};
    // There is one record for three points, so the later segments reuse its mass 2. Length 3 gives
    // 6, and the centre is the midpoint 1.5.
    CalculerMasseEtCentrePolyligne(Poly({{0, 0, 0}, {0, 0, 1}, {0, 0, 3}}), &props, 0, mass, centre);
    EXPECT_NEAR(mass, 6.0f, 1e-5);
    EXPECT_TRUE(ObjectNear(centre, t_vect3{0, 0, 1.5f}));
}

TEST(MastHelpers, InterpolationAndFrameSearch) {
    // x is interpolated linearly between x0 and x1: 5 is halfway from 0 to 10, and 2 is halfway
    // from 1 to 3.
    EXPECT_TRUE(ObjectNear(InterpolerVect2({0, 0}, {10, 20}, 5, 0, 10), t_vect2{5, 10}));
    EXPECT_TRUE(ObjectNear(InterpolerVect2({1, 1}, {3, 5}, 2, 1, 3), t_vect2{2, 3}));
    t_3dFilaire element;
    // A lone wire element has no parent frame, and a null element also gives null.
    EXPECT_EQ(TrouverRepereComplexeParent(&element), nullptr);
    EXPECT_EQ(TrouverRepereComplexeParent(nullptr), nullptr);
}

}  // namespace
