// Model types with their axis matrices, and the section-property list.

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "rig/model_types.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

t_vect3 Appliquer(const t_mat44& M, const t_vect3& P) {
    t_vect3 Q;
    mat44_transformer_point(M, P, Q);
    return Q;
}

TEST(ModelTypes, FromInteger) {
    const std::pair<int, t_modelType> cas[] = {{0, MT_RUVURIDA}, {1, MT_NASTRAN},   {2, MT_EF},
                                               {3, MT_IQ},       {-1, MT_RUVURIDA}, {7, MT_RUVURIDA}};
    for (const auto& [valeur, type] : cas) EXPECT_EQ(ModelTypeFromInteger(valeur), type) << valeur;
}

TEST(ModelTypes, MatrixTimesInverseIsIdentity) {
    for (int type = 0; type <= 5; ++type) {
        for (const bool tack : {false, true}) {
            const auto t = static_cast<t_modelType>(type);
            t_mat44 produit;
            mat44_multiplier(MatriceMiseEnPlaceCST(t, tack), MatriceMiseEnPlaceCSTInverse(t, tack), produit);
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(ObjectNear(produit[std::size_t(i)], mat44_identite[std::size_t(i)]))
                    << "type " << type << " tack " << tack << " row " << i;
        }
    }
}

TEST(ModelTypes, AxisConventions) {
    struct Cas {
        t_modelType type;
        bool tack;
        t_vect3 attendu;
    };
    const Cas cas[] = {
        {MT_RUVURIDA, false, {1, -3, 2}}, {MT_EF, true, {1, -3, 2}},
        {MT_NASTRAN, false, {-1, 3, 2}},  {MT_IQ, false, {-1, 2, 3}},
        {MT_IQ, true, {-1, 2, -3}},       {static_cast<t_modelType>(4), true, {1, 2, 3}},
    };
    for (const Cas& c : cas) {
        const t_vect3 Q = Appliquer(MatriceMiseEnPlaceCST(c.type, c.tack), {1, 2, 3});
        EXPECT_TRUE(ObjectNear(Q, c.attendu)) << int(c.type) << " " << c.tack;
        EXPECT_TRUE(ObjectNear(Appliquer(MatriceMiseEnPlaceCSTInverse(c.type, c.tack), Q), t_vect3{1, 2, 3}));
    }
}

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
    t_listeSectionProperties liste;
    // Out of order on purpose: nothing sorts the list.
    liste.ajouter(Station(10));
    liste.ajouter(Station(0));
    liste.ajouter(Station(5));
    const struct {
        float h, base, tete;
    } cas[] = {{5, 5, 10}, {12, 10, 10}, {-1, 0, 0}, {0, 0, 5}, {7.5f, 5, 10}, {10, 10, 10}};
    for (const auto& c : cas) {
        t_sectionProperties base, tete;
        ASSERT_TRUE(liste.FindPropAvEtAp(c.h, base, tete)) << c.h;
        EXPECT_EQ(base.Sec_Height, c.base) << c.h;
        EXPECT_EQ(tete.Sec_Height, c.tete) << c.h;
    }
    t_listeSectionProperties vide;
    t_sectionProperties base = Station(42), tete = Station(43);
    EXPECT_FALSE(vide.FindPropAvEtAp(5, base, tete));
    EXPECT_EQ(base.Sec_Height, 42);
    EXPECT_EQ(tete.Sec_Height, 43);
}

TEST(SectionProperties, MinimumMaximumAndChecks) {
    t_listeSectionProperties liste;
    EXPECT_EQ(liste.FindPropHMin(), k_sectionPropertiesDefaut);
    EXPECT_EQ(liste.GetESMax(), 0.0f);
    EXPECT_TRUE(liste.SectionPropertiesOk(true));

    liste.ajouter(Station(3, -300));
    liste.ajouter(Station(1, 200));
    t_sectionProperties second = Station(1, 7);
    liste.ajouter(second);
    EXPECT_EQ(liste.GetESMax(), 300.0f);
    EXPECT_EQ(liste.FindPropHMin().Sec_ES, 200.0);  // the first of the two lowest

    t_listeSectionProperties rigidites;
    t_sectionProperties p = Station(0, 0);
    p.Sec_EIy = p.Sec_EIz = p.Sec_GJ = 1;
    rigidites.ajouter(p);
    EXPECT_TRUE(rigidites.SectionPropertiesOk(false));
    EXPECT_FALSE(rigidites.SectionPropertiesOk(true));
    std::string msg = "x";
    EXPECT_TRUE(rigidites.SectionPropertiesCoherentes(msg));
    EXPECT_TRUE(msg.empty());
}

TEST(SectionProperties, ListOperations) {
    t_listeSectionProperties liste;
    for (int i = 0; i < 3; ++i) liste.ajouter(Station(float(i)));
    liste.set_element(10, Station(9));
    ASSERT_EQ(liste.Count(), 4);
    EXPECT_EQ(liste.get_element(3).Sec_Height, 9);
    liste.set_element(1, Station(8));
    EXPECT_EQ(liste.get_element(1).Sec_Height, 8);
    liste.inserer(Station(-1), 0);
    EXPECT_EQ(liste.get_element(0).Sec_Height, -1);
    EXPECT_THROW(liste.get_element(5), EListError);
    EXPECT_THROW(liste.supprimer(5), EListError);
    EXPECT_THROW(liste.inserer(Station(0), 7), EListError);
    t_listeSectionProperties copie(liste);
    liste.supprimer(0);
    EXPECT_EQ(copie.Count(), 5);
    EXPECT_EQ(liste.Count(), 4);
    copie.transfererFrom(liste);
    EXPECT_EQ(copie.items(), liste.items());
}

}  // namespace
