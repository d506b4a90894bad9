// Searches over a planar polygon list: nearest vertex and segment, leftmost
// polygon, largest by points and by developed length, total point count.
#include <gtest/gtest.h>

#include <memory>

#include "geometry/polygon_lists.h"

namespace {

std::unique_ptr<t_polygone_2d> Poly(std::initializer_list<t_vect2> points) {
    auto p = std::make_unique<t_polygone_2d>();
    for (const t_vect2& v : points) p->Ajouter(v);
    return p;
}

// 0: a short segment on the left; 1: null; 2: a long L; 3: three points
// repeating polygon 0's nearest vertex.
t_liste_polygone_2d Liste() {
    t_liste_polygone_2d l;
    l.Ajouter(Poly({{-2, 0}, {-2, 1}}));
    l.Ajouter(nullptr);
    l.Ajouter(Poly({{0, 0}, {10, 0}, {10, 10}}));
    l.Ajouter(Poly({{-2, 1}, {5, 5}, {-1, 4}}));
    return l;
}

}  // namespace

TEST(PolygonListSearches, NearestVertexAndSegment) {
    const t_liste_polygone_2d l = Liste();
    std::int32_t poly = 9, point = 9;
    l.RetournePolyEtPtPlusProche({-2, 1.2f}, poly, point);  // polygon 3 repeats it: the first wins
    EXPECT_EQ(poly, 0);
    EXPECT_EQ(point, 1);
    l.RetournePolyEtPtPlusProche({9, 9}, poly, point);
    EXPECT_EQ(poly, 2);
    EXPECT_EQ(point, 2);

    l.RetournePolyEtSegPlusProche({10.5f, 5}, poly, point);
    EXPECT_EQ(poly, 2);
    EXPECT_EQ(point, 1);
    l.RetournePolyEtSegPlusProche({-2.1f, 0.5f}, poly, point);
    EXPECT_EQ(poly, 0);
    EXPECT_EQ(point, 0);

    const t_liste_polygone_2d empty;
    empty.RetournePolyEtPtPlusProche({0, 0}, poly, point);
    EXPECT_EQ(poly, -1);
    EXPECT_EQ(point, -1);
    empty.RetournePolyEtSegPlusProche({0, 0}, poly, point);
    EXPECT_EQ(poly, -1);
    EXPECT_EQ(point, -1);
    // Farther than the 1e10 bound: none.
    Liste().RetournePolyEtPtPlusProche({1e6f, 0}, poly, point);
    EXPECT_EQ(poly, -1);
}

TEST(PolygonListSearches, LeftmostPolygonBelowTheCallersBound) {
    const t_liste_polygone_2d l = Liste();
    float x = 1e10f;
    EXPECT_EQ(l.RetournePolyPlusAGauche(x), 0);  // x -2 in 0 and 3: the first wins
    EXPECT_EQ(x, -2.0f);
    x = -5.0f;
    EXPECT_EQ(l.RetournePolyPlusAGauche(x), -1);  // nothing strictly left of the bound
    EXPECT_EQ(x, -5.0f);
}

TEST(PolygonListSearches, LargestPolygonsAndTotalPoints) {
    const t_liste_polygone_2d l = Liste();
    EXPECT_EQ(l.IndicePolyAvecLePlusDePoints(), 2);  // 2 and 3 both hold three points
    float length = 0;
    EXPECT_EQ(l.IndicePolyPlusGrandeLongueurDev(length), 2);
    EXPECT_FLOAT_EQ(length, 20.0f);
    EXPECT_EQ(l.IndicePolyPlusGrandeLongueurDev(), 2);
    EXPECT_EQ(l.ReturnTotalNumberOfPoints(), 8);

    t_liste_polygone_2d empty;
    EXPECT_EQ(empty.IndicePolyAvecLePlusDePoints(), -1);
    EXPECT_EQ(empty.IndicePolyPlusGrandeLongueurDev(length), -1);
    EXPECT_EQ(length, -1.0f);
    EXPECT_EQ(empty.ReturnTotalNumberOfPoints(), 0);
    empty.Ajouter(nullptr);
    EXPECT_EQ(empty.IndicePolyAvecLePlusDePoints(), -1);
}
