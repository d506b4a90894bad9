// Lists of Bezier paths: travel order, merging of touching paths, ownership
// and the stream.
#include <gtest/gtest.h>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "geometry/bezier_path_list.h"
#include "geometry/tests/bezier_test_support.h"
#include "testsupport/fuzz_replay.h"

// Byte-buffer entry point handed to ReplayCorpus in FuzzCorpusReplays, which runs it over the
// "bezier_stream" corpus.
int tv_fuzz_bezier_stream(const uint8_t* data, size_t size);

using tv::test::PathThrough;

namespace {

// The list's adders take their paths by unique_ptr and keep them, so each PathThrough path is
// copied onto the heap first.
std::unique_ptr<t_bezier> Chemin(std::initializer_list<t_vect2> points) {
    return std::make_unique<t_bezier>(PathThrough(points), false);
}

}  // namespace

TEST(BezierPathList, TravelOrderFromAStartPoint) {
    t_liste_bezier l;
    l.ajouter_element(Chemin({{10, 0}, {20, 0}}));
    l.ajouter_element(Chemin({{5, 0}, {1, 0}}));
    t_liste_indice order;
    t_liste_Boolean direction;
    // Mode 1 goes by path ends. From (0,0) the nearest end is (1,0), so path 1 comes first and
    // runs backwards. Its far end (5,0) then finds path 0's start (10,0), so path 0 runs forwards.
    l.TrouverOrdre(order, direction, {0, 0}, 1);
    ASSERT_EQ(order.Count(), 2);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_FALSE(direction[0]);
    EXPECT_TRUE(direction[1]);

    // By middle points: a long path whose end is near but whose middle is far comes second.
    t_liste_bezier m;
    m.ajouter_element(Chemin({{1, 0}, {50, 0}, {100, 0}}));
    m.ajouter_element(Chemin({{10, 1}, {12, 1}}));
    // Mode 0 measures to middle points, about (11,1) against (50,0), so the short path wins. Mode
    // 1 below picks path 0, whose start (1,0) is the nearest end.
    m.TrouverOrdre(order, direction, {0, 0}, 0);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    m.TrouverOrdre(order, direction, {0, 0}, 1);
    EXPECT_EQ(order[0], 0);

    t_liste_bezier empty;
    order.ajouter(7);
    direction.ajouter(true);
    // Both output lists are emptied, even though they held entries from before.
    empty.TrouverOrdre(order, direction, {0, 0}, 1);
    EXPECT_EQ(order.Count(), 0);
    EXPECT_EQ(direction.Count(), 0);
}

TEST(BezierPathList, MergesConsecutiveTouchingOpenPaths) {
    t_liste_bezier l;
    l.ajouter_element(Chemin({{0, 0}, {1, 0}}));
    l.ajouter_element(Chemin({{1, 0}, {2, 0}}));
    l.ajouter_element(Chemin({{3, 0}, {2, 0}}));  // touches end to end: reversed
    auto closed = Chemin({{3, 0}, {4, 0}, {4, 1}, {3, 0}});
    l.ajouter_element(std::move(closed));
    l.ajouter_element(Chemin({{3, 0}, {9, 9}}));
    // Path 1 starts where path 0 ends and joins as it is. Path 2 touches only at its end (2,0), so
    // it joins reversed, giving one three-element path from (0,0) to (3,0). The closed path is not
    // merged, and neither is the one after it, although it starts at (3,0).
    l.FusionnerElementsJointifsConsecutifs();
    ASSERT_EQ(l.Count(), 3);  // the closed path stops the merging
    const t_bezier& a = *l.get_element(0);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(a.get_point_controle(0), (t_vect2{0, 0}));
    EXPECT_EQ(a.get_point_controle(1), (t_vect2{3, 0}));
    EXPECT_EQ(a.get_point_controle(20), (t_vect2{2, 0}));

    // Start to start: the second one reversed in front of the first.
    t_liste_bezier m;
    m.ajouter_element(Chemin({{0, 0}, {1, 0}}));
    m.ajouter_element(Chemin({{0, 0}, {0, 5}}));
    // Both paths start at (0,0), so the second is reversed and put in front: the result runs from
    // (0,5) to (1,0).
    m.FusionnerElementsJointifsConsecutifs();
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.get_element(0)->get_point_controle(0), (t_vect2{0, 5}));
    EXPECT_EQ(m.get_element(0)->get_point_controle(1), (t_vect2{1, 0}));
    // Start to end: the second one in front as it is.
    t_liste_bezier n;
    n.ajouter_element(Chemin({{0, 0}, {1, 0}}));
    n.ajouter_element(Chemin({{7, 7}, {0, 0}}));
    // The second path ends at (0,0), where the first starts, so it goes in front without being
    // reversed.
    n.FusionnerElementsJointifsConsecutifs();
    ASSERT_EQ(n.Count(), 1);
    EXPECT_EQ(n.get_element(0)->get_point_controle(0), (t_vect2{7, 7}));
}

TEST(BezierPathList, OwnershipAndIndices) {
    t_liste_bezier l;
    EXPECT_EQ(l.get_element(0), nullptr);
    l.ajouter_element(Chemin({{0, 0}, {1, 0}}));
    l.ajouter_element(Chemin({{2, 0}, {3, 0}}));
    l.inserer_element(0, Chemin({{5, 5}, {6, 6}}));
    // An index past the end reads the last path. A negative one throws, and supprimer_element does
    // not clamp.
    EXPECT_EQ(l.get_element(9), l.get_element(2));
    EXPECT_THROW(l.get_element(-1), EListError);
    EXPECT_THROW(l.supprimer_element(3), EListError);
    EXPECT_EQ(l.Count(), 3);
    // After the insert at 0 the order is (5,5), (0,0), (2,0); swapping 0 and 2 brings the (2,0)
    // path first.
    l.permuter(0, 2);
    EXPECT_EQ(l.get_element(0)->get_point_controle(0), (t_vect2{2, 0}));
    // Removing hands ownership to the caller and leaves (0,0) then (5,5). Replacing at 0 returns
    // the displaced (0,0) path.
    std::unique_ptr<t_bezier> retire = l.retirer_element_sans_detruire(0);
    EXPECT_EQ(retire->get_point_controle(0), (t_vect2{2, 0}));
    std::unique_ptr<t_bezier> old = l.remplacer_element_sans_supprimer(0, std::move(retire));
    EXPECT_EQ(old->get_point_controle(0), (t_vect2{0, 0}));
    const t_liste_bezier copy(l, true);
    // Emptying without destroying hands both paths to the caller, and the copy made just before
    // still counts two.
    auto rendered = l.viderSansDetruire();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(rendered.size(), 2u);
    EXPECT_EQ(copy.Count(), 2);
}

TEST(BezierPathList, StreamRoundTripAndMalformedInput) {
    t_liste_bezier l;
    l.ajouter_element(Chemin({{0, 0}, {1, 2}, {3, 1}}));
    l.ajouter_element(Chemin({{5, 5}, {6, 6}}));
    l.get_element(1)->SetBezierLayerIdent("calque");
    l.get_element(1)->ind_pt_select().ajouter(0);
    const t_chaine8 tag = CreerChaine8("01012022");
    tv::MemoryStream s;
    l.ecrire_sur_stream(s, tag, rtDouble);
    s.SetPosition(0);
    t_liste_bezier read;
    read.Lire_Stream(s, tag, rtDouble);
    ASSERT_EQ(read.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(read.get_element(i)->IsSimilar(*l.get_element(i), 1e-30f));
        EXPECT_EQ(read.get_element(i)->BezierLayerIdent(), l.get_element(i)->BezierLayerIdent());
        EXPECT_EQ(read.get_element(i)->ind_pt_select(), l.get_element(i)->ind_pt_select());
    }
    const auto bytes = s.Bytes();
    for (std::size_t coupe : {std::size_t{2}, std::size_t{100}, bytes.size() - 1}) {
        tv::MemoryStream truncated(bytes.data(), coupe);
        // Each cut, from inside the header to one byte short, throws EReadError, and the list
        // keeps the two paths it read before.
        EXPECT_THROW(read.Lire_Stream(truncated, tag, rtDouble), EReadError);
        EXPECT_EQ(read.Count(), 2);
    }
    l.get_element(0)->SetBezierLayerIdent(std::string(300, 'x'));
    tv::MemoryStream refusal;
    // A 300-character layer identifier does not fit the short string, so writing throws before any
    // byte reaches the stream.
    EXPECT_THROW(l.ecrire_sur_stream(refusal, tag, rtDouble), EShortStringConvertError);
    EXPECT_EQ(refusal.Size(), 0);
}

TEST(BezierStreams, FuzzCorpusReplays) {
    // The count ReplayCorpus returns for this corpus must be at least 8.
    EXPECT_GE(tv::test::ReplayCorpus("bezier_stream", tv_fuzz_bezier_stream), 8);
}
