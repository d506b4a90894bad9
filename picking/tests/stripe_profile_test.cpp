/*
 * Checks profile tools (t_outilMesure) and their list, t_outilMesureList. Each stripe test fills
 * f_poly with picked 2D points, calls MajOutils with analysis inputs, and reads the eight 2D
 * values back by name through GetValeur along with their validity flags. Other tests pin down how
 * a spline-mode change drops the spline, the deep copy TransfererFrom makes as judged by
 * IsSimilar, and the list's ownership, bounds, sorting and moves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"

namespace {

// Points of a parabola of 10 % camber (draft 50 %) over a 1000-pixel chord
// from (100, 200) to (1100, 200), luff first.
void fill_parabola(t_polygone_2d& p_poly) {
    // Eleven points at x = 0, 0.1, …, 1 of the chord. y = 200 + 400x(1 − x) peaks at x = 0.5 with
    // 300, a 100-pixel sag over 1000 pixels: 10 % camber at 50 % draft.
    for (int i = 0; i <= 10; ++i) {
        const float x = static_cast<float>(i) / 10.0f;
        p_poly.Ajouter({100.0f + 1000.0f * x, 200.0f + 400.0f * x * (1.0f - x)});
    }
}

// Returns the named value and fails the test when its validity flag differs from expectedOk, so
// every read also checks validity.
float valeur(const t_outilMesure& o, const char* nom, bool expectedOk = true) {
    bool ok = false;
    const float v = o.GetValeur(nom, false, ok);
    EXPECT_EQ(ok, expectedOk) << nom;
    return v;
}

TEST(StripeProfile, ParabolaGivesCamberAndDraftInBothSplineModes) {
    // Both spline modes must give the same values within the tolerances. Height is f_hauteur 0.5
    // expressed in percent.
    for (int mode : {0, 1}) {
        t_outilMesure o;
        o.f_typeOutil = t_outilMesure::type_profil;
        o.SetSplineMode(mode);
        o.f_hauteur = 0.5f;
        fill_parabola(o.f_poly);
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
    // Camber keeps its sign for starboard seen from the deck and for port seen from elsewhere. The
    // other two combinations flip it.
    const Case cases[] = {{true, true, 1}, {false, false, 1}, {false, true, -1}, {true, false, -1}};
    for (const auto& c : cases) {
        t_outilMesure o;
        o.f_typeOutil = t_outilMesure::type_profil;
        fill_parabola(o.f_poly);
        t_AnalyseOutilEntrees e;
        e.dirTwistRef = {1.0f, -0.1f};
        e.twistRefValueDeg = 2.0f;
        e.isStarboardTack = c.starboard;
        e.isViewPointFromDeck = c.fromDeck;
        o.MajOutils(e);
        // The reference direction (1, −0.1) is about 5.71 degrees off the horizontal chord. The
        // expected twist flips that angle by side but adds the 2-degree reference value unflipped.
        const float twist0 = std::atan2(0.1f, 1.0f) * 180.0f / 3.14159265f;
        EXPECT_NEAR(valeur(o, "Camber"), c.sign * 10.0f, 0.2f);
        EXPECT_NEAR(valeur(o, "Twist"), c.sign * twist0 + 2.0f, 0.01f);
    }
}

TEST(StripeProfile, FlatStripeDefaultsAndTooFewPoints) {
    t_outilMesure flat;
    flat.f_typeOutil = t_outilMesure::type_profil;
    flat.f_poly.Ajouter({0, 0});
    flat.f_poly.Ajouter({500, 0});
    flat.f_poly.Ajouter({1000, 0});
    // With all three points on y = 0 there is no camber, and the values below are the fixed
    // results for that case.
    flat.MajOutils({});
    EXPECT_EQ(valeur(flat, "Draft"), 50.0f);
    EXPECT_EQ(valeur(flat, "Front"), 75.0f);
    EXPECT_EQ(valeur(flat, "Back"), 75.0f);
    EXPECT_EQ(valeur(flat, "Entry"), 0.0f);
    EXPECT_EQ(valeur(flat, "Exit"), 0.0f);
    valeur(flat, "Height", false);  // -50 %: no height

    t_outilMesure single;
    single.f_typeOutil = t_outilMesure::type_profil;
    single.f_hauteur = 0.3f;
    single.f_poly.Ajouter({7, 8});
    single.MajOutils({});
    // With one picked point the spline is that point alone and all eight values are invalid. All
    // but index 2, the Height taken from f_hauteur, are zero.
    ASSERT_EQ(single.f_polySpline.Count(), 1);
    EXPECT_EQ(single.f_polySpline.premier(), (t_vect2{7, 8}));
    ASSERT_EQ(single.f_listeValeurs.Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(single.f_listeValeursOk[i]);
        if (i != 2) {
            EXPECT_EQ(single.f_listeValeurs[i], 0.0f);
        }
    }
}

TEST(StripeProfile, SplineModeChangeDropsSplineAndCopyIsDeep) {
    t_outilMesure o;
    o.f_typeOutil = t_outilMesure::type_profil;
    fill_parabola(o.f_poly);
    o.MajOutils({});
    t_outilMesure copy;
    copy.TransfererFrom(o);
    EXPECT_TRUE(copy.IsSimilar(o, true));
    ASSERT_NE(copy.f_spline, nullptr);
    // The copy owns a spline object of its own, not the source's pointer.
    EXPECT_NE(copy.f_spline.get(), o.f_spline.get());
    o.SetSplineMode(1);
    // Changing the spline mode drops the computed spline, and the two tools stop being similar
    // until the copy gets the same mode.
    EXPECT_EQ(o.f_spline, nullptr);
    EXPECT_FALSE(copy.IsSimilar(o, false));
    copy.SetSplineMode(1);
    EXPECT_TRUE(copy.IsSimilar(o, false));
    copy.f_listeNomExport.push_back("");  // a missing position counts as empty
    EXPECT_TRUE(copy.IsSimilar(o, false));
    copy.f_listeNomExport.back() = "x";
    EXPECT_FALSE(copy.IsSimilar(o, false));
}

TEST(MeasurementToolList, OwnershipOrderAndCopies) {
    t_outilMesureList list;
    for (float h : {0.7f, 0.2f, 0.5f}) {
        auto o = std::make_unique<t_outilMesure>();
        o->f_typeOutil = t_outilMesure::type_profil;
        o->f_hauteur = h;
        list.ajouter(std::move(o));
    }
    EXPECT_EQ(list.get_outilMesure(3), nullptr);
    EXPECT_EQ(list.get_outilMesure(-1), nullptr);
    list.trierProfilesBottomToTop();
    EXPECT_EQ(list[0]->f_hauteur, 0.2f);
    EXPECT_EQ(list[2]->f_hauteur, 0.7f);
    EXPECT_EQ(list.MoveOutilInList(true, 0), 0);
    EXPECT_EQ(list.MoveOutilInList(false, 2), 2);
    // Index 0 with true and the last index with false return their index unchanged. False at 0
    // moves the 0.2 tool to position 1 and returns 1.
    EXPECT_EQ(list.MoveOutilInList(false, 0), 1);
    EXPECT_EQ(list[1]->f_hauteur, 0.2f);

    t_outilMesureList copy;
    copy.f_couleurOutilMesure = CreerCoulRGB(1, 2, 3);
    copy.TransfererFrom(list);
    EXPECT_TRUE(copy.IsSimilar(list, true));
    // TransfererFrom overwrites the copy's own colour with the source list's.
    EXPECT_EQ(copy.f_couleurOutilMesure, CreerCoulRGB(0, 0, 0));
    EXPECT_EQ(copy.f_couleurProfileSelectionneStd, CreerCoulRGB(0, 194, 240));
    // An index past the end removes nothing.
    copy.supprimer(5);
    EXPECT_EQ(copy.Count(), 3);
    copy.supprimer(0);
    EXPECT_FALSE(copy.IsSimilar(list, true));
    copy.vider();
    EXPECT_EQ(copy.Count(), 0);
}

}  // namespace
