/*
 * Checks what recomputing a measuring tool with MajOutils gives from a reference polyline and a
 * two-point measure line. It covers the named values, the labels, the dimension polygons drawn,
 * the blue-point and perpendicular options, degenerate input, kept export names and the name
 * lookups. line replaces a polygon's points with one segment, and valeur reads a value by its
 * whole name and fails the test when that name is missing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "picking/measurement_tool.h"

namespace {

void line(t_polygone_2d& p_poly, t_vect2 a, t_vect2 b) {
    p_poly.vider();
    p_poly.Ajouter(a);
    p_poly.Ajouter(b);
}

float valeur(const t_outilMesure& o, const char* nom) {
    bool ok = false;
    const float v = o.GetValeur(nom, false, ok);
    EXPECT_TRUE(ok) << nom;
    return v;
}

// The chord is 100 long and the measure 40, so Length is 40 % of the chord, crossing it at Pos 50
// %. AbsLength scales that fraction by RefLength: 0.4 × 2.5 = 1.0.
TEST(Measurer, LengthPositionAngleAndAbsoluteLength) {
    t_outilMesure o;
    o.f_bluePtOnRef = false;
    o.f_RefLength = 2.5f;
    line(o.f_PolyRef, {0, 0}, {100, 0});
    line(o.f_PolyMesure, {50, -10}, {50, 30});
    o.MajOutils({});
    ASSERT_EQ(o.f_listeNomValeurs,
              (std::vector<std::string>{"Length", "Pos", "Angle", "AbsLength", "RefLength"}));
    EXPECT_NEAR(valeur(o, "Length"), 40.0f, 1e-4);
    EXPECT_NEAR(valeur(o, "Pos"), 50.0f, 1e-4);
    EXPECT_NEAR(valeur(o, "Angle"), 90.0f, 1e-4);
    EXPECT_NEAR(valeur(o, "AbsLength"), 1.0f, 1e-6);
    EXPECT_NEAR(valeur(o, "RefLength"), 2.5f, 1e-6);
    ASSERT_EQ(o.f_listText.size(), 2u);
    EXPECT_EQ(o.f_listText[0], "90.0\xC2\xB0");
    EXPECT_EQ(o.f_listText[1], "40.00%\r\n@50.00%");
    // Crossing near the middle: a closed pie, apex at both ends.
    ASSERT_EQ(o.f_ListPolyCotes.size(), 1u);
    const auto& pie = o.f_ListPolyCotes[0];
    EXPECT_EQ(pie.Count(), 23);
    EXPECT_EQ(pie.premier(), pie.dernier());
}

TEST(Measurer, BluePointLandsOnTheReferenceChord) {
    t_outilMesure o;  // blue point on by default
    line(o.f_PolyRef, {0, 0}, {100, 0});
    line(o.f_PolyMesure, {50, -10}, {50, 30});
    // By default the first measure point is moved onto the reference chord, at y 0, so Length
    // drops from 40 to 30 %.
    o.MajOutils({});
    EXPECT_NEAR(o.f_PolyMesure.premier()[1], 0.0f, 1e-5);
    EXPECT_NEAR(valeur(o, "Length"), 30.0f, 1e-4);
}

TEST(Measurer, PerpendicularOptionGivesSquareCornerAndParallel) {
    t_outilMesure o;
    o.f_bluePtOnRef = false;
    o.f_Perpendicular = true;
    line(o.f_PolyRef, {0, 0}, {100, 0});
    line(o.f_PolyMesure, {40, -10}, {60, 30});
    // With the option, the first point is moved to the far point's x, 60, making the measure
    // square to the reference. The second polygon runs at the far point's height, 30, parallel to
    // the reference.
    o.MajOutils({});
    EXPECT_NEAR(o.f_PolyMesure.premier()[0], 60.0f, 1e-4);
    EXPECT_NEAR(std::fabs(valeur(o, "Angle")), 90.0f, 1e-3);
    ASSERT_EQ(o.f_ListPolyCotes.size(), 2u);
    EXPECT_NEAR(o.f_ListPolyCotes[1].premier()[1], 30.0f, 1e-4);
    EXPECT_NEAR(o.f_ListPolyCotes[1].dernier()[1], 30.0f, 1e-4);
    EXPECT_EQ(o.f_listText.size(), 1u);  // no angle label
}

TEST(Measurer, BentReferenceUsesDevelopedLengthButStraightChordForPos) {
    t_outilMesure o;
    o.f_bluePtOnRef = false;
    o.f_PolyRef.Ajouter({0, 0});
    o.f_PolyRef.Ajouter({50, 50});
    o.f_PolyRef.Ajouter({100, 0});
    line(o.f_PolyMesure, {25, 0}, {25, 10});
    // The developed reference is 2 × 50√2 ≈ 141.4, so Length is 10 / 141.4 ≈ 7.07 %. Pos is taken
    // along the straight chord from (0,0) to (100,0), giving 25 %.
    o.MajOutils({});
    EXPECT_NEAR(valeur(o, "Length"), 10.0f / (100.0f * std::sqrt(2.0f)) * 100.0f, 1e-3);
    EXPECT_NEAR(valeur(o, "Pos"), 25.0f, 1e-4);
}

TEST(Measurer, DegenerateInputNeverStoresNaN) {
    struct Case {
        t_vect2 r0, r1, m0, m1;
        bool perp, blue;
    };
    const Case cases[] = {
        {{10, 10}, {10, 10}, {0, 0}, {5, 5}, true, true},  // zero reference chord
        {{10, 10}, {10, 10}, {0, 0}, {5, 5}, false, false},
        {{0, 0}, {100, 0}, {0, 10}, {100, 10}, false, false},  // parallel lines
        {{0, 0}, {100, 0}, {5, 5}, {5, 5}, true, true},        // zero measure line
    };
    // The cases are a zero chord, parallel lines and a zero measure line, with the point-moving
    // options on or off. Each must leave every value and every polygon point finite.
    for (const auto& c : cases) {
        t_outilMesure o;
        o.f_Perpendicular = c.perp;
        o.f_bluePtOnRef = c.blue;
        line(o.f_PolyRef, c.r0, c.r1);
        line(o.f_PolyMesure, c.m0, c.m1);
        o.MajOutils({});
        for (int i = 0; i < o.f_listeValeurs.Count(); ++i) EXPECT_TRUE(std::isfinite(o.f_listeValeurs[i]));
        for (const auto& p : o.f_PolyMesure.points()) EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
        for (const auto& poly : o.f_ListPolyCotes)
            for (const auto& p : poly.points()) EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    }
    // Parallel lines never cross: Angle is 0 and no dimension polygon is drawn.
    t_outilMesure parallel;
    parallel.f_bluePtOnRef = false;
    line(parallel.f_PolyRef, {0, 0}, {100, 0});
    line(parallel.f_PolyMesure, {0, 10}, {100, 10});
    parallel.MajOutils({});
    EXPECT_EQ(valeur(parallel, "Angle"), 0.0f);
    EXPECT_TRUE(parallel.f_ListPolyCotes.empty());
}

TEST(Measurer, ExportNamesSurviveRecomputationByPosition) {
    t_outilMesure o;
    line(o.f_PolyRef, {0, 0}, {100, 0});
    line(o.f_PolyMesure, {50, 0}, {50, 30});
    // The first run fills the export name slots. A name set between runs is kept at its position,
    // and GetNomExport returns it trimmed, or empty for a position out of range.
    o.MajOutils({});
    o.f_listeNomExport[2] = "  mast bend ";
    o.MajOutils({});
    EXPECT_EQ(o.GetNomExport(2), "mast bend");
    // Every control character is a blank at the ends, not only tab, CR, LF.
    o.f_listeNomExport[2] = "\v\fmast bend\x1F";
    EXPECT_EQ(o.GetNomExport(2), "mast bend");
    EXPECT_EQ(o.GetNomExport(7), "");
    EXPECT_EQ(o.GetNomExport(-1), "");
}

TEST(Measurer, NamesAndLookups) {
    t_outilMesure o;
    // An unnamed tool is named by index plus one. A stripe with a negative height is also named by
    // index, while height 0.4 gives "stripe_40.0%". An explicit name wins over both.
    EXPECT_EQ(o.GetNomOutil(false, 0), "tool_1");
    o.f_hauteur = -0.5f;
    EXPECT_EQ(o.GetNomOutil(true, 4), "stripe_5");
    o.f_hauteur = 0.4f;
    EXPECT_EQ(o.GetNomOutil(true, 4), "stripe_40.0%");
    o.f_NomOutil = "Top";
    EXPECT_EQ(o.GetNomOutil(true, 4), "Top");
    EXPECT_EQ(GetSplineModeName(0), "Polar spline");
    EXPECT_EQ(GetSplineModeName(1), "Natural spline");
    EXPECT_EQ(GetSplineModeName(7), "Undefined");

    o.AjouterValeur("Camber", "%", 12.0f, true, "", 0, false);
    bool ok = true;
    // Lookup ignores case; true lets part of a name match, and a failed lookup clears ok and
    // returns 0.
    EXPECT_EQ(o.GetValeur("CAMBER", false, ok), 12.0f);
    EXPECT_TRUE(ok);
    EXPECT_EQ(o.GetValeur("amb", true, ok), 12.0f);
    EXPECT_EQ(o.GetValeur("amb", false, ok), 0.0f);
    EXPECT_FALSE(ok);
}

}  // namespace
