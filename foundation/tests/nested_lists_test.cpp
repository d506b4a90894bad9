/*
 * Tests owning containers of lists: t_Mat_entiers, a ragged matrix of integer rows, and lists of
 * real lists and index lists held through unique_ptr. The tests check that bad indices raise
 * EListError and never grow a row, and that copies are deep. They check that replacing a slot
 * hands back the old list and that viderSansDetruire releases ownership. They also check that
 * index lists round-trip through a binary stream, each inner list carrying its own count.
 */
#include "foundation/nested_lists.h"
#include "foundation/binary_stream.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MatEntiers, RowsAreCheckedAndOwned) {
    t_Mat_entiers m;
    // An empty matrix reports count 0 and a null list for row 0 instead of throwing; on a 2-row
    // matrix, row 2 does throw.
    EXPECT_EQ(m.GET_count(0), 0);
    EXPECT_EQ(m.Get_liste(0), nullptr);
    m.AjouteTriplet(1, 2, 3);
    // Ajouter_liste returns the index of the new row: AjouteTriplet made row 0, so the added list
    // is row 1.
    EXPECT_EQ(m.Ajouter_liste(std::make_unique<t_liste_entiers>(t_liste_entiers{7})), 1);
    EXPECT_EQ(m.GET_valeur(0, 2), 3);
    try {
        (void)m.GET_valeur(0, 3);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (3)");
    }
    EXPECT_THROW(m.GET_count(2), EListError);
    // Row 1 holds a single value, so index 1 is past its end.
    EXPECT_THROW(m.SET_valeur(1, 1, 5), EListError) << "never appends";
    m.SET_valeur(1, 0, 8);
    *m.GetPtrAtIndice(0, 0) = 10;

    t_Mat_entiers copy(m);
    m.SET_valeur(0, 1, 20);
    EXPECT_EQ(copy.GET_valeur(0, 0), 10);
    EXPECT_EQ(copy.GET_valeur(0, 1), 2) << "a deep copy";
    EXPECT_EQ(copy.GET_valeur(1, 0), 8);
    copy.supprimerLigne(0);
    EXPECT_EQ(copy.Count(), 1);
    // Replaces the content of copy with the rows of m, so (0, 1) now reads the 20 written into m.
    copy.TransfererFrom(m);
    EXPECT_EQ(copy.GET_valeur(0, 1), 20);
    copy.vider();
    EXPECT_EQ(copy.Count(), 0);
}

TEST(ListsOfLists, ReplacingHandsTheOldListBack) {
    t_liste_liste_reels l;
    l.ajouter(std::make_unique<t_liste_reels>(t_liste_reels{1}));
    l.ajouter(std::make_unique<t_liste_reels>(t_liste_reels{2}));
    // Index 5 is past the end of a 2-list container: the list is appended at index 2 and null is
    // returned because no list was replaced.
    EXPECT_EQ(l.set_liste_reels(5, std::make_unique<t_liste_reels>(t_liste_reels{3})), nullptr);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.get_liste_reels(2)[0], 3.0f);
    auto old = l.set_liste_reels(0, std::make_unique<t_liste_reels>(t_liste_reels{4}));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ((*old)[0], 1.0f);
    l.inverser();
    EXPECT_EQ(l.get_liste_reels(0)[0], 3.0f);
    EXPECT_THROW(l.get_liste_reels(3), EListError);
    EXPECT_THROW(l.supprimer(-1), EListError);
    t_liste_liste_reels copy(l);
    copy.get_liste_reels(0).SET_valeur(0, 9);
    EXPECT_EQ(l.get_liste_reels(0)[0], 3.0f);

    t_liste_liste_indice idx;
    idx.ajouter(std::make_unique<t_liste_indice>(t_liste_indice{1}));
    // The lists are handed back as a vector of owners, and the container is left empty.
    auto taken = idx.viderSansDetruire();
    EXPECT_EQ(idx.Count(), 0);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->premier(), 1);
}

TEST(ListsOfLists, IndexListsStreamWithTheirOwnCounts) {
    t_liste_liste_indice l;
    l.ajouter(std::make_unique<t_liste_indice>(t_liste_indice{1, 2}));
    l.ajouter(std::make_unique<t_liste_indice>());
    tv::MemoryStream s;
    l.ecrire_sur_stream(s);
    // Every value is a 32-bit little-endian integer: the outer count 2, then count 2 with the
    // values 1 and 2, then count 0 for the empty list.
    EXPECT_EQ(s.Bytes(), (Bytes{2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    s.SetPosition(0);
    t_liste_liste_indice back;
    // A null entry is present before reading, and the count of 2 afterwards shows that Lire_Stream
    // replaces the existing content.
    back.ajouter(nullptr);
    back.Lire_Stream(s);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.get_liste(0), (t_liste_indice{1, 2}));
    EXPECT_EQ(back.get_liste(1).Count(), 0);

    tv::MemoryStream negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    // An outer count of -1 reads as an empty container without error.
    back.Lire_Stream(negative);
    EXPECT_EQ(back.Count(), 0);
    // One entry whose own count says more than remains: fails, nothing kept.
    tv::MemoryStream bad(Bytes{1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0});
    back.ajouter(nullptr);
    EXPECT_THROW(back.Lire_Stream(bad), EReadError);
    EXPECT_EQ(back.Count(), 0);
}

}  // namespace
