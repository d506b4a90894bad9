// The point and quaternion index: tables by identifier, rebuilt on demand.
#include "foundation/points_and_quats.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Reads every slot through get_element, from 0 to Count()-1, so a sparse table would be walked up
// to its largest identifier.
std::vector<std::int32_t> table(const tv::IdIndexTable& t) {
    std::vector<std::int32_t> v;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(t.Count()); ++i) v.push_back(t.get_element(i));
    return v;
}

}  // namespace

TEST(PointsAndQuats, TablesByIdentifier) {
    t_liste_PointsAndQuats l;
    l.AjouterPoint({1, 1, 1}, 5);
    l.AjouterPoint({2, 2, 2}, 2);
    l.AjouterQuat({0, 0, 0, 1}, 0);
    l.BuildListeIndicesPourRechercheRapide();
    // Identifiers 5 and 2 give six slots indexed by identifier, each holding the point's insertion
    // position, or -1 where no point has that identifier.
    EXPECT_EQ(table(l.listeIndicePointsIds()), (std::vector<std::int32_t>{-1, -1, 1, -1, -1, 0}));
    // With identifiers this small the table is dense.
    EXPECT_FALSE(l.listeIndicePointsIds().IsSparse());
    EXPECT_EQ(table(l.listeIndiceQuatsIds()), (std::vector<std::int32_t>{0}));
    // Slot 6 lies one past the largest identifier and throws EListError instead of returning -1.
    EXPECT_THROW(l.listeIndicePointsIds().get_element(6), EListError);

    t_vect3 p{9, 9, 9};
    EXPECT_TRUE(l.FindPointFast(2, p));
    EXPECT_EQ(p, (t_vect3{2, 2, 2}));
    for (const std::int32_t id :
         {3, 6, -1, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        p = {9, 9, 9};
        EXPECT_FALSE(l.FindPointFast(id, p)) << id;
        EXPECT_EQ(p, (t_vect3{9, 9, 9}));
    }
    t_vect4 q{};
    EXPECT_TRUE(l.FindQuatFast(0, q));
    EXPECT_EQ(q, (t_vect4{0, 0, 0, 1}));
    // Identifier 1 lies past the one-slot quaternion table.
    EXPECT_FALSE(l.FindQuatFast(1, q));
}

TEST(PointsAndQuats, RebuildOnDemandAndDuplicates) {
    t_liste_PointsAndQuats l;
    l.AjouterPoint({1, 0, 0}, 4);
    // Two points share identifier 4; the table keeps the position of the later one.
    l.AjouterPoint({2, 0, 0}, 4);
    l.BuildListeIndicesPourRechercheRapide();
    t_vect3 p{};
    EXPECT_TRUE(l.FindPointFast(4, p));
    EXPECT_EQ(p[0], 2.0f);  // the last one added

    l.AjouterPoint({3, 0, 0}, 9);
    // A point added after a build is not indexed until the next build.
    EXPECT_FALSE(l.FindPointFast(9, p));  // not before the rebuild
    l.BuildListeIndicesPourRechercheRapide();
    EXPECT_TRUE(l.FindPointFast(9, p));
    EXPECT_EQ(p[0], 3.0f);

    // The copy is taken before Vider empties the original's list and table, and it keeps both of
    // its own.
    const t_liste_PointsAndQuats copy(l);
    l.Vider();
    EXPECT_EQ(l.listePoints().Count(), 0);
    EXPECT_EQ(l.listeIndicePointsIds().Count(), 0);
    EXPECT_FALSE(l.FindPointFast(9, p));
    EXPECT_TRUE(copy.FindPointFast(9, p));  // the copy keeps its lists and tables
}

TEST(PointsAndQuats, StaleTablesAndHostileIdentifiers) {
    t_liste_PointsAndQuats l;
    l.AjouterPoint({1, 0, 0}, 0);
    l.AjouterPoint({2, 0, 0}, 1);
    l.AjouterQuat({1, 0, 0, 0}, 3);
    l.BuildListeIndicesPourRechercheRapide();
    // Entries removed behind the tables' back: not found, never read out of range.
    l.listePoints().supprimer_element(1);
    // The quaternion list is emptied while its table still maps identifier 3 to position 0.
    l.listeQuats().vider();
    t_vect3 p{};
    t_vect4 q{};
    EXPECT_FALSE(l.FindPointFast(1, p));
    // Identifier 0 still maps to position 0, which exists, so it is still found.
    EXPECT_TRUE(l.FindPointFast(0, p));
    EXPECT_FALSE(l.FindQuatFast(3, q));

    // A huge identifier (as read from a file) does not allocate a huge table.
    t_liste_PointsAndQuats big;
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    big.AjouterPoint({7, 0, 0}, huge);
    big.AjouterPoint({8, 0, 0}, 3);
    big.AjouterPoint({9, 0, 0}, -5);  // negative: never found
    big.BuildListeIndicesPourRechercheRapide();
    // The int32 maximum as an identifier turns the table sparse, yet Count still reports every
    // slot up to it.
    EXPECT_TRUE(big.listeIndicePointsIds().IsSparse());
    // Widening to int64 keeps huge + 1 from overflowing.
    EXPECT_EQ(big.listeIndicePointsIds().Count(), std::int64_t{huge} + 1);
    // Identifier 3 maps to position 1, the second point added, and an empty slot reads -1 just as
    // in the dense table.
    EXPECT_EQ(big.listeIndicePointsIds().get_element(3), 1);
    EXPECT_EQ(big.listeIndicePointsIds().get_element(4), -1);
    EXPECT_TRUE(big.FindPointFast(huge, p));
    EXPECT_EQ(p[0], 7.0f);
    EXPECT_FALSE(big.FindPointFast(-5, p));
    // Only the exact identifier is found; the slot just below it is empty.
    EXPECT_FALSE(big.FindPointFast(huge - 1, p));
}
