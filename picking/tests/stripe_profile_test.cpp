#include <gtest/gtest.h>

#include <cmath>

#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"

namespace {

// Points of a parabola of 10 % camber (draft 50 %) over a 1000-pixel chord
// from (100, 200) to (1100, 200), luff first.
void remplir_parabole(t_polygone_2d& p_poly) {
    for (int i = 0; i <= 10; ++i) {
        const float x = static_cast<float>(i) / 10.0f;
        p_poly.Ajouter({100.0f + 1000.0f * x, 200.0f + 400.0f * x * (1.0f - x)});
    }
}

float valeur(const t_outilMesure& o, const char* nom, bool attenduOk = true) {
    bool ok = false;
    const float v = o.GetValeur(nom, false, ok);
    EXPECT_EQ(ok, attenduOk) << nom;
    return v;
}

TEST(StripeProfile, ParabolaGivesCamberAndDraftInBothSplineModes) {
    for (int mode : {0, 1}) {
        t_outilMesure o;
        o.f_typeOutil = t_outilMesure::type_profil;
        o.SetSplineMode(mode);
        o.f_hauteur = 0.5f;
        remplir_parabole(o.f_poly);
        o.MajOutils({});
        SCOPED_TRACE(mode);
        ASSERT_EQ(o.f_listeNomValeurs.size(), 8u);
        EXPECT_NEAR(valeur(o, "Camber"), 10.0f, 0.2f);
        EXPECT_NEAR(valeur(o, "Draft"), 50.0f, 1.0f);
        EXPECT_NEAR(valeur(o, "Height"), 50.0f, 1e-4);
        EXPECT_NEAR(valeur(o, "Twist"), 0.0f, 0.01f);
        EXPECT_GT(valeur(o, "Entry"), 10.0f);
        EXPECT_GT(valeur(o, "Exit"), 10.0f);
        EXPECT_EQ(o.f_polySpline.Count(), 50);
        ASSERT_NE(o.f_spline, nullptr);
    }
}

TEST(StripeProfile, SideRuleFlipsCamberAndTwist) {
    struct Case {
        bool starboard, fromDeck;
        float sign;
    };
    const Case cases[] = {{true, true, 1}, {false, false, 1}, {false, true, -1}, {true, false, -1}};
    for (const auto& c : cases) {
        t_outilMesure o;
        o.f_typeOutil = t_outilMesure::type_profil;
        remplir_parabole(o.f_poly);
        t_AnalyseOutilEntrees e;
        e.dirTwistRef = {1.0f, -0.1f};
        e.twistRefValueDeg = 2.0f;
        e.isStarboardTack = c.starboard;
        e.isViewPointFromDeck = c.fromDeck;
        o.MajOutils(e);
        const float twist0 = std::atan2(0.1f, 1.0f) * 180.0f / 3.14159265f;
        EXPECT_NEAR(valeur(o, "Camber"), c.sign * 10.0f, 0.2f);
        EXPECT_NEAR(valeur(o, "Twist"), c.sign * twist0 + 2.0f, 0.01f);
    }
}

TEST(StripeProfile, FlatStripeDefaultsAndTooFewPoints) {
    t_outilMesure plat;
    plat.f_typeOutil = t_outilMesure::type_profil;
    plat.f_poly.Ajouter({0, 0});
    plat.f_poly.Ajouter({500, 0});
    plat.f_poly.Ajouter({1000, 0});
    plat.MajOutils({});
    EXPECT_EQ(valeur(plat, "Draft"), 50.0f);
    EXPECT_EQ(valeur(plat, "Front"), 75.0f);
    EXPECT_EQ(valeur(plat, "Back"), 75.0f);
    EXPECT_EQ(valeur(plat, "Entry"), 0.0f);
    EXPECT_EQ(valeur(plat, "Exit"), 0.0f);
    valeur(plat, "Height", false);  // -50 %: no height

    t_outilMesure seul;
    seul.f_typeOutil = t_outilMesure::type_profil;
    seul.f_hauteur = 0.3f;
    seul.f_poly.Ajouter({7, 8});
    seul.MajOutils({});
    ASSERT_EQ(seul.f_polySpline.Count(), 1);
    EXPECT_EQ(seul.f_polySpline.premier(), (t_vect2{7, 8}));
    ASSERT_EQ(seul.f_listeValeurs.Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(seul.f_listeValeursOk[i]);
        if (i != 2) {
            EXPECT_EQ(seul.f_listeValeurs[i], 0.0f);
        }
    }
}

TEST(StripeProfile, SplineModeChangeDropsSplineAndCopyIsDeep) {
    t_outilMesure o;
    o.f_typeOutil = t_outilMesure::type_profil;
    remplir_parabole(o.f_poly);
    o.MajOutils({});
    t_outilMesure copie;
    copie.TransfererFrom(o);
    EXPECT_TRUE(copie.IsSimilar(o, true));
    ASSERT_NE(copie.f_spline, nullptr);
    EXPECT_NE(copie.f_spline.get(), o.f_spline.get());
    o.SetSplineMode(1);
    EXPECT_EQ(o.f_spline, nullptr);
    EXPECT_FALSE(copie.IsSimilar(o, false));
    copie.SetSplineMode(1);
    EXPECT_TRUE(copie.IsSimilar(o, false));
    copie.f_listeNomExport.push_back("");  // a missing position counts as empty
    EXPECT_TRUE(copie.IsSimilar(o, false));
    copie.f_listeNomExport.back() = "x";
    EXPECT_FALSE(copie.IsSimilar(o, false));
}

TEST(MeasurementToolList, OwnershipOrderAndCopies) {
    t_outilMesureList liste;
    for (float h : {0.7f, 0.2f, 0.5f}) {
        auto o = std::make_unique<t_outilMesure>();
        o->f_typeOutil = t_outilMesure::type_profil;
        o->f_hauteur = h;
        liste.ajouter(std::move(o));
    }
    EXPECT_EQ(liste.get_outilMesure(3), nullptr);
    EXPECT_EQ(liste.get_outilMesure(-1), nullptr);
    liste.trierProfilesBottomToTop();
    EXPECT_EQ(liste[0]->f_hauteur, 0.2f);
    EXPECT_EQ(liste[2]->f_hauteur, 0.7f);
    EXPECT_EQ(liste.MoveOutilInList(true, 0), 0);
    EXPECT_EQ(liste.MoveOutilInList(false, 2), 2);
    EXPECT_EQ(liste.MoveOutilInList(false, 0), 1);
    EXPECT_EQ(liste[1]->f_hauteur, 0.2f);

    t_outilMesureList copie;
    copie.f_couleurOutilMesure = CreerCoulRGB(1, 2, 3);
    copie.TransfererFrom(liste);
    EXPECT_TRUE(copie.IsSimilar(liste, true));
    EXPECT_EQ(copie.f_couleurOutilMesure, CreerCoulRGB(0, 0, 0));
    EXPECT_EQ(copie.f_couleurProfileSelectionneStd, CreerCoulRGB(0, 194, 240));
    copie.supprimer(5);
    EXPECT_EQ(copie.Count(), 3);
    copie.supprimer(0);
    EXPECT_FALSE(copie.IsSimilar(liste, true));
    copie.vider();
    EXPECT_EQ(copie.Count(), 0);
}

}  // namespace
