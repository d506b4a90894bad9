// Polygon lists: element operations, sorts, joining of touching polylines,
// and the binary stream of planar polygons, lists and lists of lists.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "geometry/polygon_lists.h"
#include "geometry/polygon_stream.h"
#include "testsupport/fuzz_replay.h"

// Fuzz target handed to ReplayCorpus below, which feeds it each stored input of the polygon_stream
// corpus.
int tv_fuzz_polygon_stream(const uint8_t* data, size_t size);

namespace {

// The key sets the polygon's sort criterion; the sort tests read it back.
std::unique_ptr<t_polygone_2d> Poly2(std::vector<t_vect2> pts, float key = 0) {
    auto p = std::make_unique<t_polygone_2d>();
    for (const auto& v : pts) p->Ajouter(v);
    p->SetCritereTri(key);
    return p;
}

std::unique_ptr<t_polygone_3d> Poly3(std::vector<t_vect3> pts) {
    auto p = std::make_unique<t_polygone_3d>();
    for (const auto& v : pts) p->ajouter(v);
    return p;
}

// Joins the polylines with tolerances 0.1 and 0.01 into a fresh list. It checks that the source
// keeps its count and that exactly one polyline results. If not, it returns an empty vector so the
// comparison fails instead of indexing an empty list.
std::vector<t_vect3> Joined(std::vector<std::vector<t_vect3>> polys, bool direct = false) {
    t_liste_polygone_3d list;
    for (auto& p : polys) list.Ajouter(Poly3(p));
    t_liste_polygone_3d dest;
    list.ConnecterPolys(dest, 0.1f, 0.01f, direct);
    EXPECT_EQ(list.Count(), static_cast<std::int32_t>(polys.size()));  // source unchanged
    EXPECT_EQ(dest.Count(), 1);
    return dest.Count() == 1 ? dest[0]->points() : std::vector<t_vect3>{};
}

}  // namespace

TEST(PolygonLists, ElementOperationsCheckIndicesAndAppendBeyondTheEnd) {
    t_liste_polygone_2d list;
    list.Ajouter(Poly2({{0, 0}}));
    // Index 6 on a one-element list appends, so the element lands at index 1 and the count becomes
    // 2.
    list.set_element(6, Poly2({{1, 1}}));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1]->points()[0], (t_vect2{1, 1}));
    EXPECT_THROW(list.get_element(2), EListError);
    EXPECT_THROW(list.get_element(-1), EListError);
    EXPECT_THROW(list.supprimer(5), EListError);
    // A null entry is allowed, and get_element throws only on out-of-range indices.
    list.set_element(0, nullptr);
    EXPECT_EQ(list[0], nullptr);
    t_liste_liste_polygone_2d lists;
    lists.Ajouter(std::make_unique<t_liste_polygone_2d>(list));
    lists.Ajouter(nullptr);
    // The null inner list adds nothing. The copied list adds its 2 entries, null one included.
    EXPECT_EQ(lists.NbPolyTotal(), 2);
    // get_poly into the null inner list raises EListError.
    EXPECT_THROW(lists.get_poly(1, 0), EListError);
}

TEST(PolygonLists, SortsPutTheLargerKeyFirst) {
    t_liste_polygone_2d list;
    for (float k : {1.0f, 3.0f, 2.0f}) list.Ajouter(Poly2({}, k));
    // The sort is descending by key: 3, 2, 1.
    list.TrierSelonCritereTri();
    EXPECT_EQ(list[0]->CritereTri(), 3.0f);
    EXPECT_EQ(list[1]->CritereTri(), 2.0f);
    EXPECT_EQ(list[2]->CritereTri(), 1.0f);

    t_liste_polygone_2d byLength;
    byLength.Ajouter(Poly2({{0, 0}, {1, 0}}));
    byLength.Ajouter(Poly2({{0, 0}, {5, 0}}));
    byLength.TrierSelonLongueurDev();
    EXPECT_FLOAT_EQ(byLength[0]->longueur_dev(), 5.0f);
}

TEST(PolygonLists, CopiesAreDeepAndCopyFromKeepsTheOwnObjects) {
    t_liste_polygone_2d src;
    src.Ajouter(Poly2({{1, 2}, {3, 4}}));
    src.Ajouter(Poly2({{5, 6}}));
    t_liste_polygone_2d dst;
    dst.Ajouter(Poly2({{9, 9}}));
    const t_polygone_2d* kept = dst[0];
    // CopyFrom keeps the object already at index 0 and overwrites its points. It adds new polygons
    // only past the destination's old count.
    dst.CopyFrom(src);
    ASSERT_EQ(dst.Count(), 2);
    EXPECT_EQ(dst[0], kept);
    EXPECT_EQ(dst[0]->points(), src[0]->points());
    // The copy constructor is deep: the copied entries are distinct objects.
    t_liste_polygone_2d copy(src);
    EXPECT_NE(copy[0], src[0]);
    // concatener appends src's 2 entries, giving 4.
    copy.concatener(src);
    EXPECT_EQ(copy.Count(), 4);
}

TEST(PolygonLists, ConnecterPolysJoinsTouchingPolylines) {
    const std::vector<t_vect3> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(Joined({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}}), line);
    // The second polyline reversed is turned around. In the next case the shared point (1,0,0)
    // appears only once in the result.
    EXPECT_EQ(Joined({{{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {1, 0, 0}}}), line);
    EXPECT_EQ(Joined({{{0, 0, 0}, {1, 0, 0}}, {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}}}),
              (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    // Joined at the start of the current polyline.
    EXPECT_EQ(Joined({{{1, 0, 0}, {2, 0, 0}}, {{1, 0, 0}, {0, 0, 0}}}),
              (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));

    t_liste_polygone_3d apart;
    apart.Ajouter(Poly3({{0, 0, 0}, {1, 0, 0}}));
    apart.Ajouter(Poly3({{5, 0, 0}, {6, 0, 0}}));
    // This polyline shares an end point but turns 90 degrees, so it stays separate. The in-place
    // merge keeps every entry in its order.
    apart.Ajouter(Poly3({{1, 0, 0}, {1, 1, 0}}));  // touches, but turns 90 degrees
    apart.FusionnerPolysJointifs(0.1f, 0.01f, false);
    ASSERT_EQ(apart.Count(), 3);
    EXPECT_EQ(apart[1]->points(), (std::vector<t_vect3>{{5, 0, 0}, {6, 0, 0}}));
    // A closed loop is never joined to itself.
    t_liste_polygone_3d loop;
    // First and last points coincide. Even with tolerances of 4 and 1, the loop keeps its 3
    // points.
    loop.Ajouter(Poly3({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
    t_liste_polygone_3d dest;
    loop.ConnecterPolys(dest, 4.0f, 1.0f, false);
    EXPECT_EQ(dest[0]->Count(), 3);
}

TEST(PolygonLists, BaryPointsWeighsByPointCount) {
    t_liste_polygone_3d list;
    // An empty list gives the zero vector.
    EXPECT_EQ(list.BaryPoints(), (t_vect3{0, 0, 0}));
    list.Ajouter(Poly3({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
    list.Ajouter(Poly3({{8, 0, 0}}));
    // The average is over all points, not polygon centres: (0 + 2 + 4 + 8) / 4 = 3.5.
    EXPECT_FLOAT_EQ(list.BaryPoints()[0], 3.5f);
}

TEST(PolygonStream, PolygonUsesExtendedRealsWhateverTheRealType) {
    for (t_ReelTypeEnum type : {rtSingle, rtDouble, rtExtended}) {
        tv::MemoryStream s;
        auto p = Poly2({{1.5f, -2}, {3, 4}, {0.1f, 7}}, 2.5f);
        ecrire_polygone_2d_sur_stream(*p, s, "01012020", type);
        // The size is 74 bytes for all three real types, so the type argument does not change the
        // polygon layout.
        EXPECT_EQ(s.Size(), 74);
        s.SetPosition(0);
        t_polygone_2d back;
        lire_polygone_2d_stream(back, s, "01012020", type);
        EXPECT_EQ(back.points(), p->points());
        EXPECT_EQ(back.CritereTri(), 2.5f);
    }
}

TEST(PolygonStream, NullFlagsOnlyUnderLaterTags) {
    t_liste_polygone_2d list;
    list.Ajouter(Poly2({{1, 2}}));
    list.Ajouter(nullptr);
    tv::MemoryStream s;
    ecrire_liste_polygone_2d_sur_stream(list, s, "02112015", rtSingle);
    // Count 4 bytes, one flag byte per entry, 34 bytes for the one-point polygon, and one flag
    // byte for the null entry. These flags exist under tag "02112015".
    EXPECT_EQ(s.Size(), 4 + 1 + 34 + 1);
    s.SetPosition(0);
    t_liste_polygone_2d back;
    lire_liste_polygone_2d_stream(back, s, "02112015", rtSingle);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[0]->points(), list[0]->points());
    EXPECT_EQ(back[1], nullptr);

    // The old layout cannot flag a missing entry: refused, nothing written.
    tv::MemoryStream old;
    // Under tag "01112015" there are no flags. A null entry raises before any byte is written,
    // which the size 0 check confirms.
    EXPECT_THROW(ecrire_liste_polygone_2d_sur_stream(list, old, "01112015", rtSingle),
                 tv::ENullPolygonStreamError);
    EXPECT_EQ(old.Size(), 0);
    list.supprimer(1);
    ecrire_liste_polygone_2d_sur_stream(list, old, "01112015", rtSingle);
    EXPECT_EQ(old.Size(), 4 + 34);

    // Lists of lists always flag their entries.
    t_liste_liste_polygone_2d lists;
    lists.Ajouter(std::make_unique<t_liste_polygone_2d>(list));
    lists.Ajouter(nullptr);
    tv::MemoryStream ll;
    ecrire_liste_liste_polygone_2d_sur_stream(lists, ll, "01112015", rtSingle);
    // The inner list takes 38 bytes here: 4 for the count plus 34 for its one polygon, without
    // flags under the old tag. The outer entries are flagged.
    EXPECT_EQ(ll.Size(), 4 + 1 + 38 + 1);
    ll.SetPosition(0);
    t_liste_liste_polygone_2d backLists;
    lire_liste_liste_polygone_2d_stream(backLists, ll, "01112015", rtSingle);
    ASSERT_EQ(backLists.Count(), 2);
    EXPECT_EQ(backLists.get_poly(0, 0)->points(), list[0]->points());
    EXPECT_EQ(backLists[1], nullptr);
}

TEST(PolygonStream, MalformedInputGivesAClearErrorAndNoHalfList) {
    t_liste_polygone_2d list;
    list.Ajouter(Poly2({{1, 2}, {3, 4}}));
    tv::MemoryStream s;
    ecrire_liste_polygone_2d_sur_stream(list, s, "02112015", rtSingle);
    const auto bytes = s.Bytes();
    // Each cut ends the data inside a different part of the stream, the last one before the final
    // byte.
    for (std::size_t cut : {std::size_t(2), std::size_t(5), std::size_t(20), bytes.size() - 1}) {
        tv::MemoryStream truncated(bytes.data(), cut);
        t_liste_polygone_2d target;
        target.Ajouter(Poly2({{9, 9}}));
        EXPECT_THROW(lire_liste_polygone_2d_stream(target, truncated, "02112015", rtSingle), EReadError)
            << cut;
        // The preexisting polygon is gone too: a failed read leaves the target empty, not half
        // filled.
        EXPECT_EQ(target.Count(), 0);
    }
    // A huge count is refused before anything is allocated; a negative one
    // reads as empty.
    for (std::int32_t count : {0x7fffffff, -3}) {
        tv::MemoryStream c;
        ecrire_entier_stream(c, count);
        c.SetPosition(0);
        t_liste_polygone_2d target;
        // The largest int32 count raises EReadError. The negative count reads as an empty list
        // without error.
        if (count > 0)
            EXPECT_THROW(lire_liste_polygone_2d_stream(target, c, "02112015", rtSingle), EReadError);
        else
            lire_liste_polygone_2d_stream(target, c, "02112015", rtSingle);
        EXPECT_EQ(target.Count(), 0);
    }
}

TEST(PolygonStream, FuzzCorpusReplays) {
    // At least 3 corpus inputs must be replayed.
    EXPECT_GE(tv::test::ReplayCorpus("polygon_stream", tv_fuzz_polygon_stream), 3);
}
