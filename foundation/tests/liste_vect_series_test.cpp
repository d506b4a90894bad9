// The 4-, 5- and 7-real lists and the 4 x 4 matrix list.
#include "foundation/liste_vect_series.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(ListeVectSeries, CheckedAccessAndEdits) {
    t_liste_vect4 l;
    l.ajouter({1, 0, 0, 0});
    // Index 5 is past the end of a one-element list.
    l.set_element(5, {2, 0, 0, 0});  // appends
    l.inserer({0, 0, 0, 0}, 0);
    l.inserer({3, 0, 0, 0}, 99);  // appends
    // After the edits the first values run 0, 1, 2, 3.
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l.get_element(3)[0], 3.0f);
    l.supprimer_element(0);
    // Removing index 0 shifts the rest down by one.
    EXPECT_EQ(l.get_element(0)[0], 1.0f);
    EXPECT_THROW(l.get_element(3), EListError);
    EXPECT_THROW(l.get_element(-1), EListError);
    EXPECT_THROW(l.supprimer_element(3), EListError);
    // A negative index throws, although an index past the end appends.
    EXPECT_THROW(l.set_element(-1, vect4_nul), EListError);

    t_liste_mat44 m;
    m.ajouter(mat44_identite);
    t_liste_mat44 copy(m);
    m.set_element(0, mat44_nulle);
    // Changing m after the copy leaves the copy's identity matrix in place.
    EXPECT_EQ(copy.get_element(0), mat44_identite);
    // transfererFrom replaces copy's contents with those of m, so element 0 becomes the null
    // matrix.
    copy.transfererFrom(m);
    EXPECT_EQ(copy.get_element(0), mat44_nulle);
    // Index 1 is past m's only element.
    EXPECT_THROW(m.get_element(1), EListError);
    m.vider();
    EXPECT_EQ(m.Count(), 0);
}

TEST(ListeVectSeries, TransferIsVirtualAndCopies) {
    // Counts each transfer and then hands it to the base class.
    struct Counting : t_liste_vect5 {
        void transfererFrom(const t_liste_vect5& p_source) override {
            ++calls;
            t_liste_vect5::transfererFrom(p_source);
        }
        int calls = 0;
    };
    t_liste_vect5 src;
    src.ajouter({1, 2, 3, 4, 5});
    Counting dst;
    dst.ajouter({9, 9, 9, 9, 9});
    dst.ajouter({9, 9, 9, 9, 9});
    t_liste_vect5& as_base = dst;
    // The call goes through a base-class reference yet reaches the override, so transfererFrom is
    // virtual.
    as_base.transfererFrom(src);
    EXPECT_EQ(dst.calls, 1);
    // The two old points are gone: the transfer replaces the contents instead of appending to
    // them.
    ASSERT_EQ(dst.Count(), 1);
    EXPECT_EQ(dst.get_element(0), (t_vect5{1, 2, 3, 4, 5}));
}

TEST(ListeVectSeries, TrierIndice0) {
    t_liste_vect4 l;
    // The second value is ten times the first, so the checks show that whole vectors move when
    // sorted on element 0.
    for (float x : {3.0f, -1.0f, 2.0f}) l.ajouter({x, x * 10, 0, 0});
    l.trier_Indice0();
    EXPECT_EQ(l.get_element(0), (t_vect4{-1, -10, 0, 0}));
    EXPECT_EQ(l.get_element(1), (t_vect4{2, 20, 0, 0}));
    EXPECT_EQ(l.get_element(2), (t_vect4{3, 30, 0, 0}));
}

TEST(ListeVectSeries, Vect7ToText) {
    t_liste_vect7 l;
    // An empty list gives empty text whatever the flags.
    EXPECT_EQ(l.ToText(true, true), "");
    l.ajouter({1, 2, 3, 4, 5, 6, 7});
    l.ajouter({-0.5f, 0, 0, 0, 0, 0, 1e-7f});
    const std::string a = "(1.000000;2.000000;3.000000;4.000000;5.000000;6.000000;7.000000)";
    const std::string b = "(-0.500000;0.000000;0.000000;0.000000;0.000000;0.000000;0.000000)";
    // Each vector is printed as six-decimal reals in parentheses, joined by ';', and 1e-7 rounds
    // to 0.000000.
    EXPECT_EQ(l.ToText(false, false), a + ";" + b);
    // With both flags true each vector gets its index and a colon, and vectors are joined by CR
    // LF.
    EXPECT_EQ(l.ToText(true, true), "0:" + a + "\r\n1:" + b);
    // A "," locale changes nothing.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        EXPECT_EQ(l.ToText(false, false), a + ";" + b);
        // Puts the classic C locale back so that later tests see the usual decimal point.
        std::setlocale(LC_ALL, "C");
    }
}
