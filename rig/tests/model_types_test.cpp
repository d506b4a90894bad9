// Model types with their axis matrices, and the section-property list.

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "rig/model_types.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Wraps mat44_transformer_point, which fills an output argument, so a transformed point can be
// used directly inside an expectation.
t_vect3 Apply(const t_mat44& M, const t_vect3& P) {
    t_vect3 Q;
    mat44_transformer_point(M, P, Q);
    return Q;
}

// Values 0 to 3 give the four named types in order. Out-of-range input falls back to MT_RUVURIDA,
// whether negative (-1) or too large (7).
TEST(ModelTypes, FromInteger) {
    const std::pair<int, t_modelType> cases[] = {{0, MT_RUVURIDA}, {1, MT_NASTRAN},   {2, MT_EF},
                                                 {3, MT_IQ},       {-1, MT_RUVURIDA}, {7, MT_RUVURIDA}};
    for (const auto& [value, type] : cases) EXPECT_EQ(ModelTypeFromInteger(value), type) << value;
}

TEST(ModelTypes, MatrixTimesInverseIsIdentity) {
    // The loop runs to 5, past MT_IQ (3), so the unnamed type values 4 and 5 are cast and checked
    // too; each type is tried with tack off and on.
    for (int type = 0; type <= 5; ++type) {
        for (const bool tack : {false, true}) {
            const auto t = static_cast<t_modelType>(type);
            t_mat44 product;
            mat44_multiplier(MatriceMiseEnPlaceCST(t, tack), MatriceMiseEnPlaceCSTInverse(t, tack), product);
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(ObjectNear(product[std::size_t(i)], mat44_identite[std::size_t(i)]))
                    << "type " << type << " tack " << tack << " row " << i;
        }
    }
}

TEST(ModelTypes, AxisConventions) {
    struct Case {
        t_modelType type;
        bool tack;
        t_vect3 expected;
    };
    // Each case maps (1,2,3). MT_RUVURIDA without tack gives (1,-3,2): output y is minus input z
    // and output z is input y, and MT_EF with tack gives the same. MT_NASTRAN also negates x.
    // MT_IQ negates only x, and with tack also z. Type 4 with tack leaves the point unchanged.
    const Case cases[] = {
        {MT_RUVURIDA, false, {1, -3, 2}}, {MT_EF, true, {1, -3, 2}},
        {MT_NASTRAN, false, {-1, 3, 2}},  {MT_IQ, false, {-1, 2, 3}},
        {MT_IQ, true, {-1, 2, -3}},       {static_cast<t_modelType>(4), true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const t_vect3 Q = Apply(MatriceMiseEnPlaceCST(c.type, c.tack), {1, 2, 3});
        EXPECT_TRUE(ObjectNear(Q, c.expected)) << int(c.type) << " " << c.tack;
        // Feeding Q to the inverse must give back (1,2,3), so each inverse is checked against its
        // own matrix.
        EXPECT_TRUE(ObjectNear(Apply(MatriceMiseEnPlaceCSTInverse(c.type, c.tack), Q), t_vect3{1, 2, 3}));
    }
}

// Copies the default record and sets only height and ES, so the records in a list can be told
// apart by Sec_Height and Sec_ES.
t_sectionProperties Station(float h, double es = 0.0) {
    t_sectionProperties p = k_sectionPropertiesDefaut;
    p.Sec_Height = h;
    p.Sec_ES = es;
    return p;
}

TEST(SectionProperties, DefaultRecord) {
    EXPECT_EQ(k_sectionPropertiesDefaut.Sec_kCisy, 0.5f);
    EXPECT_EQ(k_sectionPropertiesDefaut.Sec_kCisz, 0.5f);
    EXPECT_EQ(k_sectionPropertiesDefaut.Sec_BarySection, (t_vect2{1e10f, 1e10f}));
    EXPECT_EQ(k_sectionPropertiesDefaut.Sec_Thickness, -1.0f);
    EXPECT_EQ(k_sectionPropertiesDefaut.Sec_Area, 0.0f);
}

TEST(SectionProperties, FindPropAvEtAp) {
    t_listeSectionProperties list;
    // Out of order on purpose: nothing sorts the list.
    list.ajouter(Station(10));
    list.ajouter(Station(0));
    list.ajouter(Station(5));
    const struct {
        float h, base, head;
    } cases[] = {{5, 5, 10}, {12, 10, 10}, {-1, 0, 0}, {0, 0, 5}, {7.5f, 5, 10}, {10, 10, 10}};
    for (const auto& c : cases) {
        t_sectionProperties base, head;
        ASSERT_TRUE(list.FindPropAvEtAp(c.h, base, head)) << c.h;
        EXPECT_EQ(base.Sec_Height, c.base) << c.h;
        EXPECT_EQ(head.Sec_Height, c.head) << c.h;
    }
    // On an empty list the lookup returns false and leaves both outputs as they were, 42 and 43.
    t_listeSectionProperties empty;
    t_sectionProperties base = Station(42), head = Station(43);
    EXPECT_FALSE(empty.FindPropAvEtAp(5, base, head));
    EXPECT_EQ(base.Sec_Height, 42);
    EXPECT_EQ(head.Sec_Height, 43);
}

TEST(SectionProperties, MinimumMaximumAndChecks) {
    t_listeSectionProperties list;
    // An empty list yields the default record as its lowest station and 0 as its largest ES, and
    // it passes SectionPropertiesOk(true).
    EXPECT_EQ(list.FindPropHMin(), k_sectionPropertiesDefaut);
    EXPECT_EQ(list.GetESMax(), 0.0f);
    EXPECT_TRUE(list.SectionPropertiesOk(true));

    list.ajouter(Station(3, -300));
    list.ajouter(Station(1, 200));
    t_sectionProperties second = Station(1, 7);
    list.ajouter(second);
    // GetESMax compares magnitudes, so the -300 station makes it 300, above the 200 one.
    EXPECT_EQ(list.GetESMax(), 300.0f);
    EXPECT_EQ(list.FindPropHMin().Sec_ES, 200.0);  // the first of the two lowest

    t_listeSectionProperties stiffnesses;
    // A station with unit EIy, EIz and GJ but ES 0 passes SectionPropertiesOk(false) and fails
    // SectionPropertiesOk(true).
    t_sectionProperties p = Station(0, 0);
    p.Sec_EIy = p.Sec_EIz = p.Sec_GJ = 1;
    stiffnesses.ajouter(p);
    EXPECT_TRUE(stiffnesses.SectionPropertiesOk(false));
    EXPECT_FALSE(stiffnesses.SectionPropertiesOk(true));
    // msg starts non-empty so that the test can see SectionPropertiesCoherentes clear it on
    // success.
    std::string msg = "x";
    EXPECT_TRUE(stiffnesses.SectionPropertiesCoherentes(msg));
    EXPECT_TRUE(msg.empty());
}

TEST(SectionProperties, ListOperations) {
    t_listeSectionProperties list;
    for (int i = 0; i < 3; ++i) list.ajouter(Station(float(i)));
    // Setting index 10 on a three-item list appends at index 3 instead of throwing, which gives 4
    // items.
    list.set_element(10, Station(9));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.get_element(3).Sec_Height, 9);
    list.set_element(1, Station(8));
    EXPECT_EQ(list.get_element(1).Sec_Height, 8);
    // Inserting at 0 shifts the others up, and the list then holds 5 items. Index 5 is one past
    // the end, so get_element and supprimer throw EListError there, and so does inserer at 7.
    list.inserer(Station(-1), 0);
    EXPECT_EQ(list.get_element(0).Sec_Height, -1);
    EXPECT_THROW(list.get_element(5), EListError);
    EXPECT_THROW(list.supprimer(5), EListError);
    EXPECT_THROW(list.inserer(Station(0), 7), EListError);
    // The copy is independent: removing from list leaves copy at 5 while list drops to 4. After
    // transfererFrom, the copy's items equal list's.
    t_listeSectionProperties copy(list);
    list.supprimer(0);
    EXPECT_EQ(copy.Count(), 5);
    EXPECT_EQ(list.Count(), 4);
    copy.transfererFrom(list);
    EXPECT_EQ(copy.items(), list.items());
}

}  // namespace
