/*
 * Exercises the curve classes through their public calls: the base class caches sampled polygons
 * (3D, high-definition, 2D, dimensionless) and rebuilds them after a precision or position change.
 * The parabolic curve maps control-point edits, reversal, stretching and symmetries onto its Va
 * and Po values and writes them to streams whose layout depends on a tag and a real width. The 3D
 * polyline curve evaluates by arc length and deletes interior points. Droite gives the straight
 * start shape most parabolic tests then bend with set_vapo.
 */
#include <gtest/gtest.h>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/integer_lists.h"
#include "foundation/stream.h"
#include "geometry/courbe_polyline_3d.h"
#include "geometry/courbe_two_parabola.h"
#include "geometry/spline_natural_3d.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Translate and inverser below show the first argument becomes Point1 and the third vectdir.
t_courbe_parabolik Droite() {
    return t_courbe_parabolik({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}

TEST(CourbeBase, CachesSamplesAndRebuildsThemAfterAChange) {
    t_courbe_parabolik c = Droite();
    EXPECT_EQ(c.precisionCourbe(), 50);
    EXPECT_FLOAT_EQ(c.temps_actif(), 0.15f);
    EXPECT_FALSE(c.CourbeParametree());
    // Precision 50 gives 51 samples, ends included; the high-definition polygon has 500 intervals,
    // 501 samples.
    EXPECT_EQ(c.Polygone3d().Count(), 51);
    EXPECT_EQ(c.Polygone3dHD().Count(), 501);
    EXPECT_EQ(c.Polygone2d().Count(), 51);
    // Changing the precision drops the cached samples, so the next reads rebuild with 11.
    c.SetPrecisionCourbe(10);
    EXPECT_EQ(c.Polygone3d().Count(), 11);
    EXPECT_EQ(c.Polygone2d_adim().Count(), 11);
    c.SetPrecisionCourbe(0);  // taken as one interval, never a NaN parameter
    ASSERT_EQ(c.Polygone3d().Count(), 2);
    EXPECT_TRUE(ObjectNear(c.Polygone3d().get_element(1), t_vect3{1, 0, 0}));
    // Translation moves Point1 and the cached samples but leaves vectdir as it was.
    c.Translate({1, 2, 3});
    EXPECT_TRUE(ObjectNear(c.Point1(), t_vect3{1, 2, 3}));
    EXPECT_TRUE(ObjectNear(c.vectdir(), t_vect3{0, 1, 0}));
    EXPECT_TRUE(ObjectNear(c.Polygone3d().get_element(0), t_vect3{1, 2, 3}));
}

TEST(CourbeBase, CreuxMaxAndGaussMesh) {
    t_courbe_parabolik c = Droite();
    EXPECT_TRUE(ObjectNear(c.Creux_max(100), t_vect2{0.5f, 0}));
    // set_vapo takes the Va value then the Po value, while Creux_max reports Po then Va, so (0.1,
    // 0.3) reads back as (0.3, 0.1).
    c.set_vapo(0.1f, 0.3f);
    EXPECT_TRUE(ObjectNear(c.Creux_max(100), t_vect2{0.3f, 0.1f}));
    const t_liste_segments& m = c.Maillage_Gauss();
    ASSERT_GT(m.Count(), 10);
    EXPECT_FLOAT_EQ(m.get_element(0).Pt1[0], 0.0f);
    EXPECT_FLOAT_EQ(m.get_element(m.Count() - 2).Pt2[0], 1.0f);
    // The last entry's length is a tenth of the one before it, the segment ending at x = 1;
    // reading one past the end raises EListError.
    EXPECT_NEAR(m.get_element(m.Count() - 1).Longueur, 0.1f * m.get_element(m.Count() - 2).Longueur, 1e-6);
    EXPECT_THROW(m.get_element(m.Count()), EListError);
}

TEST(CourbeBase, AbstractOperationsRaise) {
    // A natural spline leaves these base operations unimplemented, so each call raises
    // EAbstractError.
    T_NaturalSpline3d s(BT_FREE);
    EXPECT_THROW(s.Creux_a(0.5f), EAbstractError);
    EXPECT_THROW(s.Type_courbe(), EAbstractError);
    EXPECT_THROW(s.Polygone2d_adim(), EAbstractError);
}

TEST(CourbeParabolik, PoleEditsFollowTheDepthDirectionSide) {
    t_courbe_parabolik c = Droite();
    // With vectdir (0,1,0) the control point's x becomes Po and its y becomes Va.
    c.set_point_controle(1, {0.3f, 0.1f});
    EXPECT_NEAR(c.Po(), 0.3f, 1e-6);
    EXPECT_NEAR(c.Va(), 0.1f, 1e-6);
    EXPECT_TRUE(ObjectNear(c.Point_a(0.3f), t_vect3{0.3f, 0.1f, 0}));

    t_courbe_parabolik bottom({0, 0, 0}, {1, 0, 0}, {0, -1, 0});
    // With vectdir reversed Va takes the opposite sign, yet the control point reads back at the
    // same (0.3, 0.1).
    bottom.set_point_controle(1, {0.3f, 0.1f});
    EXPECT_NEAR(bottom.Va(), -0.1f, 1e-6);
    EXPECT_TRUE(ObjectNear(bottom.get_point_controle(1), t_vect2{0.3f, 0.1f}));

    // An x past the chord end is held at Po = 1, where Creux_a(0.5) reads 0; below, a negative
    // dimensionless x is held at Po = 0 while Va still takes 0.05.
    c.set_point_controle(1, {1.5f, 0.1f});
    EXPECT_FLOAT_EQ(c.Po(), 1.0f);
    EXPECT_FLOAT_EQ(c.Creux_a(0.5f), 0.0f);
    c.set_point_controle_adim(1, {-0.2f, 0.05f});
    EXPECT_FLOAT_EQ(c.Po(), 0.0f);
    EXPECT_FLOAT_EQ(c.Va(), 0.05f);

    // A depth direction along the chord leaves the shape unchanged.
    t_courbe_parabolik parallel({0, 0, 0}, {1, 0, 0}, {1, 0, 0});
    parallel.set_vapo(0.2f, 0.4f);
    parallel.set_point_controle(1, {0.3f, 0.1f});
    EXPECT_FLOAT_EQ(parallel.Va(), 0.2f);
    EXPECT_FLOAT_EQ(parallel.Po(), 0.4f);
    // A zero chord resets the shape.
    t_courbe_parabolik point({1, 1, 0}, {1, 1, 0}, {0, 1, 0});
    point.set_vapo(0.2f, 0.4f);
    point.set_point_controle(1, {0.3f, 0.1f});
    EXPECT_FLOAT_EQ(point.Va(), 0.0f);
    EXPECT_FLOAT_EQ(point.Po(), 0.5f);
}

TEST(CourbeParabolik, InverseStretchAndSymmetries) {
    t_courbe_parabolik c = Droite();
    c.set_vapo(0.1f, 0.3f);
    // Reversal swaps the ends, maps Po 0.3 to 1 - 0.3 = 0.7 and negates Va while vectdir is kept,
    // so the point at 0.7 is (0.3, -0.1).
    c.inverser();
    EXPECT_FLOAT_EQ(c.Va(), -0.1f);
    EXPECT_NEAR(c.Po(), 0.7f, 1e-6);
    EXPECT_TRUE(ObjectNear(c.Point1(), t_vect3{1, 0, 0}));
    EXPECT_TRUE(ObjectNear(c.vectdir(), t_vect3{0, 1, 0}));
    EXPECT_TRUE(ObjectNear(c.Point_a(0.7f), t_vect3{0.3f, -0.1f, 0}));

    t_courbe_parabolik e = Droite();
    e.set_vapo(0.1f, 0.3f);
    // Doubling the chord halves Va from 0.1 to 0.05 and doubles vectdir to (0,2,0), so the point
    // at 0.3 still sits 0.05 × 2 = 0.1 off the chord.
    e.etirer({0, 0, 0}, {2, 0, 0});
    EXPECT_FLOAT_EQ(e.Va(), 0.05f);
    EXPECT_TRUE(ObjectNear(e.vectdir(), t_vect3{0, 2, 0}));
    EXPECT_NEAR(e.Point_a(0.3f)[1], 0.1f, 1e-6);

    // SymAxis negates Va, SymPerpAxis maps Po 0.3 to 0.7, and SetSymmetrical sets Po to 0.5.
    e.SymAxis();
    EXPECT_FLOAT_EQ(e.Va(), -0.05f);
    e.SymPerpAxis();
    EXPECT_NEAR(e.Po(), 0.7f, 1e-6);
    e.SetSymmetrical();
    EXPECT_FLOAT_EQ(e.Po(), 0.5f);

    // Valid ids are not the range 0 to 2: 3 is refused while 7 is accepted.
    EXPECT_FALSE(e.IsIdPointControleValide(-1));
    EXPECT_FALSE(e.IsIdPointControleValide(3));
    EXPECT_TRUE(e.IsIdPointControleValide(7));
    t_liste_indice order;
    // The adjustment order holds three ids and ends with id 1, the control point edited above.
    e.FillListIdPointDeControleGlobalDansOrdreAjustement(order);
    ASSERT_EQ(order.Count(), 3);
    EXPECT_EQ(order.At(2), 1);
}

TEST(CourbeParabolik, StreamLayoutsByTagAndWidth) {
    struct Case {
        const char* tag;
        t_ReelTypeEnum type;
        std::size_t taille;
    };
    // Sizes are two reals of the chosen width, 4, 10 or 8 bytes each, plus one byte with the
    // second tag; only those odd-sized layouts bring back the CourbeParametree flag.
    for (const Case& k :
         {Case{"01012009", rtSingle, 8}, Case{"03092009", rtSingle, 9}, Case{"01012009", rtExtended, 20},
          Case{"03092009", rtExtended, 21}, Case{"03092009", rtDouble, 17}}) {
        t_courbe_parabolik c({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
        c.set_vapo(0.1f, 0.4f);
        c.SetCourbeParametree(true);
        tv::MemoryStream s;
        const t_chaine8 tag = CreerChaine8(k.tag);
        c.ecrire_sur_stream(s, tag, k.type);
        EXPECT_EQ(s.Bytes().size(), k.taille) << k.tag;
        s.SetPosition(0);
        // The 8-byte layout holds just two single reals, so vectdir (0,2,0) is not taken from the
        // stream.
        auto read = t_courbe_parabolik::loadfromStream_pse(s, {0, 0, 0}, {2, 0, 0}, tag, k.type);
        EXPECT_FLOAT_EQ(read->Va(), 0.1f);
        EXPECT_FLOAT_EQ(read->Po(), 0.4f);
        EXPECT_EQ(read->CourbeParametree(), k.taille % 2 == 1);
        EXPECT_TRUE(ObjectNear(read->vectdir(), t_vect3{0, 2, 0}));

        // Every shorter stream is refused.
        for (std::size_t n = 0; n < k.taille; ++n) {
            std::vector<std::uint8_t> court(s.Bytes().begin(), s.Bytes().begin() + static_cast<long>(n));
            tv::MemoryStream sc(court);
            EXPECT_THROW(t_courbe_parabolik::loadfromStream_pse(sc, {0, 0, 0}, {2, 0, 0}, tag, k.type),
                         EReadError);
        }
    }
    t_courbe_parabolik c = Droite();
    c.set_vapo(0.25f, 0.75f);
    tv::MemoryStream disc;
    // The disc layout is two single reals, 8 bytes, Va first.
    c.ecrire_sur_disque(disc);
    ASSERT_EQ(disc.Bytes().size(), 8u);
    disc.SetPosition(0);
    EXPECT_FLOAT_EQ(tv::ReadFloat32(disc), 0.25f);
}

TEST(CourbeParabolik, ConvertAndCopy) {
    t_courbe_parabolik c = Droite();
    c.set_vapo(0.1f, 0.3f);
    // convertir gives a parabolic copy reading Va 0.1; get_copy is independent too, so the later
    // set_vapo on c leaves g's Creux_a(0.3) at 0.1.
    auto copy = t_courbe_parabolik::convertir(c);
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->Va(), 0.1f);
    auto g = c.get_copy();
    c.set_vapo(0.0f, 0.5f);
    EXPECT_NEAR(g->Creux_a(0.3f), 0.1f, 1e-6);
    // Unknown kinds are refused rather than giving an unconstructed curve.
    t_courbe_polyline3dNonPlane p({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(t_courbe_parabolik::convertir(p), nullptr);
}

TEST(CourbePolyline3d, ArcLengthPointsAndDeletions) {
    t_polygone_3d pts;
    pts.ajouter({0, 0, 0});
    pts.ajouter({1, 0, 0});
    pts.ajouter({1, 1, 0});
    t_courbe_polyline3dNonPlane c({0, 0, 0}, {1, 1, 0}, {0, 0, 1});
    // The source list keeps its three points after initialisation.
    c.InitListePts3d(pts);
    EXPECT_EQ(pts.Count(), 3);
    EXPECT_EQ(c.NbPointsControle(), 3);
    // Evaluation follows arc length: the two unit legs total 2, so 0.5 is the corner (1,0,0) and
    // 0.75 is halfway up the second leg.
    EXPECT_TRUE(ObjectNear(c.Point_a(0.5f), t_vect3{1, 0, 0}));
    EXPECT_TRUE(ObjectNear(c.Point_a(0.75f), t_vect3{1, 0.5f, 0}));
    auto copy = c.get_copy();
    // The end points, ids 0 and 20, cannot be removed and 15 is refused too; id 10, the middle
    // point, can, while the earlier copy keeps its three points.
    EXPECT_FALSE(c.suppression_point(0));
    EXPECT_FALSE(c.suppression_point(20));
    EXPECT_FALSE(c.suppression_point(15));
    EXPECT_TRUE(c.suppression_point(10));
    EXPECT_EQ(c.NbPointsControle(), 2);
    EXPECT_EQ(copy->NbPointsControle(), 3);
    EXPECT_TRUE(ObjectNear(copy->Point_a(0.5f), t_vect3{1, 0, 0}));
    // diviser returns -1 for this kind and Creux_a raises EAbstractError.
    EXPECT_EQ(c.diviser(0.5f), -1);
    EXPECT_THROW(c.Creux_a(0.5f), EAbstractError);
}

// With CourbeParametree the point at a chord position is found by the plane
// through that chord point; the arc-length parameter would give another.
TEST(CourbePolyline3d, ChordPositionThroughThePlaneCrossing) {
    t_polygone_3d pts;
    pts.ajouter({0, 0, 0});
    pts.ajouter({0, 3, 0});
    pts.ajouter({1, 3, 0});
    t_courbe_polyline3dNonPlane c({0, 0, 0}, {1, 3, 0}, {0, 0, 1});
    c.InitListePts3d(pts);
    c.SetPrecisionCourbe(8);
    // Without CourbeParametree, Point_a_pos and Point_a agree.
    EXPECT_TRUE(ObjectNear(c.Point_a_pos(0.5f), c.Point_a(0.5f)));
    c.SetCourbeParametree(true);
    const t_vect3 p = c.Point_a_pos(0.5f);
    const t_vect3 u = c.VectCordeAdim();
    // The found point's projection on VectCordeAdim divided by Lc must be 0.5; z terms are left
    // out because every point lies in z = 0.
    const double pos = (p[0] * u[0] + p[1] * u[1]) / c.Lc();
    EXPECT_NEAR(pos, 0.5, tv::test::kGeomEps);
    // Positions outside 0 to 1 give the curve's end points.
    EXPECT_TRUE(ObjectNear(c.Point_a_pos(1.2f), t_vect3{1, 3, 0}));
    EXPECT_TRUE(ObjectNear(c.Point_a_pos(-0.2f), t_vect3{0, 0, 0}));
}

}  // namespace
