/*
 * Exercises the typed scalar lists (integer, index, real, Boolean and two colour kinds) first
 * through one shared contract and then type by type. TypedListContract runs table cases in which
 * each step returns either the list's text or the caught EListError message, so behaviours that
 * differ by type sit side by side. ListText checks text and file output under the default locale
 * and under a comma-decimal one. ListStreams checks exact binary layouts, round trips and
 * malformed input through tv::MemoryStream, and the other tests work through searches, statistics
 * and set-like helpers on small lists.
 */
#include "foundation/binary_stream.h"
#include "foundation/boolean_list.h"
#include "foundation/colour_lists.h"
#include "foundation/integer_lists.h"
#include "foundation/real_list.h"

#include "testsupport/temp_dir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <locale>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs f and returns the message of any EListError it throws. Returning "no error" instead of
// failing turns a missing raise into a plain string mismatch in the case table; other exception
// types pass through.
std::string ListIndexError(const std::function<void()>& f) {
    try {
        f();
    } catch (const EListError& e) {
        return e.what();
    }
    return "no error";
}

TEST(TypedListContract, SetInsertRemoveAndChecks) {
    struct Case {
        const char* what;
        std::function<std::string()> run;  // the list's text after the step, or the error
        std::string expected;
    };
    auto text = [](const auto& l) { return l.ToText(false); };
    const Case cases[] = {
        {"set past the end appends",
         [&] {
             // SET_valeur far past the end appends one value rather than filling the gap: index 7
             // on a two-item list gives three items.
             t_liste_entiers l{1, 2};
             l.SET_valeur(7, 9);
             return text(l);
         },
         "1;2;9"},
        {"set inside overwrites",
         [&] {
             t_liste_entiers l{1, 2};
             l.SET_valeur(1, 9);
             return text(l);
         },
         "1;9"},
        {"insert past the end appends",
         [&] {
             t_liste_entiers l{1, 2, 3};
             // Integer insert past the end appends, while the colour list below raises past Count,
             // so this rule differs by type.
             l.inserer(5, 10);
             return text(l);
         },
         "1;2;3;5"},
        {"insert before an index",
         [&] {
             t_liste_reels l{1, 2};
             l.inserer(7, 0);
             return text(l);
         },
         "7.000000;1.000000;2.000000"},
        {"Boolean insert and set",
         [&] {
             t_liste_Boolean l{true};
             l.inserer(false, 0);
             // Inserting false at 0 gives false;true, and SET_valeur at 5 then appends true as the
             // third item.
             l.SET_valeur(5, true);
             return text(l);
         },
         "false;true;true"},
        {"colour insert at Count appends",
         [&] {
             t_liste_Color l{1, 2, 3};
             // Inserting at exactly Count (3) is allowed and appends; inserting at 10 raises, with
             // the index in the message.
             l.inserer(3, 4);
             return std::to_string(l[3]);
         },
         "4"},
        {"colour insert past Count raises",
         [&] {
             return ListIndexError([] {
                 t_liste_Color l{1, 2, 3};
                 l.inserer(10, 4);
             });
         },
         "List index out of bounds (10)"},
        {"real remove out of range is ignored",
         [&] {
             t_liste_reels l{1, 2, 3};
             // Real supprime ignores indices outside 0..Count-1, so the count stays 3, whereas
             // integer supprimer_element and colour supprime raise instead.
             l.supprime(3);
             l.supprime(-1);
             return std::to_string(l.Count());
         },
         "3"},
        {"real read out of range raises",
         [&] {
             return ListIndexError([] {
                 t_liste_reels l{1, 2, 3};
                 (void)l.GET_valeur(3);
             });
         },
         "List index out of bounds (3)"},
        {"integer read out of range raises",
         [&] {
             return ListIndexError([] {
                 t_liste_entiers l{1};
                 (void)l.get_valeur(-1);
             });
         },
         "List index out of bounds (-1)"},
        {"integer remove out of range raises",
         [&] {
             return ListIndexError([] {
                 t_liste_entiers l{1};
                 l.supprimer_element(1);
             });
         },
         "List index out of bounds (1)"},
        {"negative insert raises",
         [&] {
             return ListIndexError([] {
                 t_liste_reels l;
                 l.inserer(1, -1);
             });
         },
         "List index out of bounds (-1)"},
        {"premier of an empty list raises",
         [&] {
             return ListIndexError([] {
                 t_liste_entiers l;
                 (void)l.dernier();
             });
         },
         "List index out of bounds (-1)"},
        {"RGB read out of range raises",
         [&] {
             return ListIndexError([] {
                 // An empty RGB list raises even for index 0.
                 t_liste_CoulRGB l;
                 (void)l.get_valeur(0);
             });
         },
         "List index out of bounds (0)"},
        {"transfer replaces",
         [&] {
             t_liste_entiers a{1};
             // transfererFrom drops the target's own items rather than appending to them.
             a.transfererFrom(t_liste_entiers{4, 5});
             return text(a);
         },
         "4;5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST(TypedListContract, PointerToAValueStaysWhileTheListKeepsItsSize) {
    t_liste_entiers l{1, 2, 3};
    // p points at the slot of index 1, not at the value 2. After SET_valeur and inverser the list
    // is 3;2;10, and writing through p sets the middle slot to 42; the pointer stays usable
    // because the size never changed.
    ptr_entier p = l.GetPtrAtIndice(1);
    l.SET_valeur(0, 10);
    l.inverser();
    *p = 42;
    EXPECT_EQ(l.ToText(false), "3;42;10");
    // Index 3 equals Count, so no pointer is handed out and EListError is thrown.
    EXPECT_THROW(l.GetPtrAtIndice(3), EListError);
}

// A C++ and, when installed, a C locale with a decimal comma.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Switches the C++ global locale, and the C locale where one of the two named locales is
// installed, to a comma decimal point for its lifetime, then restores both on destruction so that
// later tests are unaffected. The C locale name is copied into a string because later setlocale
// calls can overwrite the text its returned pointer refers to.
class CommaLocale {
public:
    CommaLocale()
        : savedC_(std::setlocale(LC_ALL, nullptr)),
          savedCpp_(std::locale::global(std::locale(std::locale::classic(), new CommaDecimal))) {
        // If neither locale is installed, the C locale stays as it was and only the C++ side uses
        // a comma.
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "fr_FR.UTF-8");
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, savedC_.c_str());
        std::locale::global(savedCpp_);
    }

private:
    std::string savedC_;
    std::locale savedCpp_;
};

TEST(ListText, ToTextWithAndWithoutIndices) {
    // Pass 0 runs under the current locale and pass 1 under CommaLocale. The expectations are
    // identical in both passes, so reals keep a point and six decimals whatever the locale, and
    // ToText(true) puts the index and a colon before each item.
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<CommaLocale> comma;
        if (pass == 1) comma = std::make_unique<CommaLocale>();
        EXPECT_EQ((t_liste_entiers{5, 7}).ToText(true), "0:5;1:7");
        EXPECT_EQ((t_liste_entiers{-5, 1234567}).ToText(false), "-5;1234567");
        EXPECT_EQ((t_liste_reels{1.5f, 2.0f}).ToText(true), "0:1.500000;1:2.000000");
        EXPECT_EQ((t_liste_reels{0.1f, -1234567.0f}).ToText(false), "0.100000;-1234567.000000");
        EXPECT_EQ((t_liste_Boolean{true, false}).ToText(false), "true;false");
        EXPECT_EQ(t_liste_reels{}.ToText(true), "");
    }
}

TEST(ListText, FilesAreReplacedWholeWithCrLfLines) {
    tv::test::TempDir dir;
    CommaLocale comma;
    t_liste_reels reals{1.5f, 2.0f};
    // With indices, ToFile writes index;value per line, using a semicolon where ToText uses a
    // colon, and ends each line with CR LF even while the comma locale is active.
    reals.ToFile(dir / "r.txt", true);
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "r.txt"), "0;1.500000\r\n1;2.000000\r\n");
    // Editer adds .TXT to the given base name and writes the values as fixed-width columns on one
    // line.
    reals.Editer((dir / "a").string());
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "a.TXT"), "   1.5000       2.0000    ");
    tv::test::WriteFileBytes(dir / "i.txt", "old content that is longer");
    (t_liste_indice{3, -4}).EcrireDansFichierTXT(dir / "i.txt");
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "i.txt"), "3\r\n-4\r\n");
    EXPECT_THROW(reals.ToFile(dir / "missing" / "r.txt", false), EFCreateError);
    // The three entries are r.txt, a.TXT and i.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << "no temporary left";
}

TEST(RealList, InterpolationAndSearches) {
    const t_liste_reels l{0, 10, 30};
    struct Interp {
        float ratio, expected;
    };
    // The ratio spans the whole list, with position = ratio × (Count−1). For 0.75 the position is
    // 1.5, halfway from 10 to 30, which gives 20. A ratio of 1.5 gives position 3, which extends
    // the last segment to 30 + 20 = 50, and −0.5 gives −1, which extends the first segment down to
    // −10.
    for (auto c : {Interp{0.5f, 10}, Interp{0.75f, 20}, Interp{1.5f, 50}, Interp{-0.5f, -10}, Interp{0, 0},
                   Interp{1, 30}}) {
        EXPECT_EQ(l.Get_Valeur_interpo_lineaire(c.ratio), c.expected) << c.ratio;
    }
    // At ratio 0.5 an empty list yields 0 and a one-item list yields its item.
    EXPECT_EQ(t_liste_reels{}.Get_Valeur_interpo_lineaire(0.5f), 0.0f);
    EXPECT_EQ(t_liste_reels{4}.Get_Valeur_interpo_lineaire(0.5f), 4.0f);

    struct Find {
        t_liste_reels list;
        float value;
        int index;
        float ratio;
    };
    // TrouveIndex gives the segment start and the ratio within that segment. 25 lies in segment 1
    // (10 to 30) at (25−10)/20 = 0.75. Values outside the list extend the end segments, so 40
    // gives (40−10)/20 = 1.5 and −10 gives (−10−0)/10 = −1. An empty list gives index −1 and ratio
    // 0.
    const Find finds[] = {
        {{0, 10, 30}, 25, 1, 0.75f}, {{0, 10, 30}, -10, 0, -1.0f},
        {{0, 10, 30}, 40, 1, 1.5f},  {{0, 10, 30}, 10, 1, 0.0f},
        {{5}, 1, 0, 0.0f},           {{}, 1, -1, 0.0f},
        {{2, 2, 3}, 2, 0, 0.0f},  // equal neighbours give a zero ratio
    };
    for (const auto& f : finds) {
        int index = 99;
        // Both outputs start at 99, so an output the call never writes shows up as a mismatch.
        float ratio = 99;
        f.list.TrouveIndex(f.value, index, ratio);
        EXPECT_EQ(index, f.index) << f.list.ToText(false) << " / " << f.value;
        EXPECT_EQ(ratio, f.ratio) << f.list.ToText(false) << " / " << f.value;
    }

    const t_liste_reels sorted{1, 5, 7};
    // Returns the first index whose value is strictly greater: 5 gives 2 (the 7), while 7, the
    // last value, gives −1.
    EXPECT_EQ(sorted.TrouveIndexValeurSuperieurPourListeTriee(5), 2);
    EXPECT_EQ(sorted.TrouveIndexValeurSuperieurPourListeTriee(7), -1);
    EXPECT_EQ(t_liste_reels{}.TrouveIndexValeurSuperieurPourListeTriee(5), -1);
    EXPECT_EQ(sorted.indiceValPlusProche(6), 1) << "the first on ties";
    // From 3, the nearest values 1 and 5 both lie 2 away, which is not below the threshold 2, so
    // the result is −1. From 3.5, the 5 lies 1.5 away and index 1 comes back.
    EXPECT_EQ(sorted.TrouveIndexValeurPlusProche(3, 2), -1) << "strictly below the threshold";
    EXPECT_EQ(sorted.TrouveIndexValeurPlusProche(3.5f, 2), 1);
    t_liste_reels ins = sorted;
    // Returns the index the value went to, or −1 when it went after the last item, as 9 did.
    EXPECT_EQ(ins.InsererDansListeClasseOrdreCroissant(4), 1);
    EXPECT_EQ(ins.InsererDansListeClasseOrdreCroissant(9), -1);
    EXPECT_EQ(ins.ToText(false), "1.000000;4.000000;5.000000;7.000000;9.000000");
}

TEST(RealList, StatisticsAndEditing) {
    t_liste_reels l{3, -1, 7, -1, 7};
    float m = 0;
    // Ties go to the first index: the 7s sit at 2 and 4, the −1s at 1 and 3. The average is 15/5 =
    // 3.
    EXPECT_EQ(l.Get_IndiceMax(m), 2);
    EXPECT_EQ(m, 7);
    EXPECT_EQ(l.Get_IndiceMin(m), 1);
    EXPECT_EQ(m, -1);
    float lo = 0, hi = 0, avg = 0;
    l.Get_MinMaxAvg(lo, hi, avg);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 7);
    EXPECT_EQ(avg, 3);
    t_liste_reels empty;
    EXPECT_EQ(empty.Get_IndiceMax(m), -1);
    EXPECT_EQ(empty.Get_Max(), 0);
    empty.RetourneMinMax(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    // On an empty list Get_MinMaxAvg gives lo 1e10 and hi −1e10 where RetourneMinMax gives zeros,
    // and Get_Moyenne gives NaN rather than 0.
    empty.Get_MinMaxAvg(lo, hi, avg);
    EXPECT_EQ(lo, 1e10f);
    EXPECT_EQ(hi, -1e10f);
    EXPECT_EQ(avg, 0);
    EXPECT_TRUE(std::isnan(empty.Get_Moyenne()));

    t_liste_reels d{1, 1.2f, 1.4f, 1.6f, 3};
    // Each item is compared with the last one kept, not with its neighbour. 1.2 and 1.4 lie within
    // 0.5 of 1 and are dropped; 1.6 lies 0.6 from 1 and stays, though it is only 0.2 from 1.4.
    d.retirer_doublons_consecutif(0.5f);
    EXPECT_EQ(d.ToText(false), "1.000000;1.600000;3.000000");

    // IsSimilar needs equal counts as well as every pair within the tolerance: 1 against 1.1
    // passes at 0.2, but the two-item list fails.
    EXPECT_TRUE(d.IsSimilar(t_liste_reels{1.1f, 1.6f, 3}, 0.2f));
    EXPECT_FALSE(d.IsSimilar(t_liste_reels{1.1f, 1.6f}, 0.2f));
    // On 1, 1.6 and 3 the three steps give (x+1)×2/4, that is 1, 1.3 and 2, already in order
    // before trier.
    d.Add_Scalaire(1);
    d.Mult_Scalaire(2);
    d.Div_scalaire(4);
    d.trier();
    EXPECT_EQ(d.ToText(false), "1.000000;1.300000;2.000000");
    t_vect3 v3{};
    t_vect2 v2{};
    // ToVect3 accepts the three-item list and refuses the two-item one, which ToVect2 accepts.
    EXPECT_TRUE(d.ToVect3(v3));
    EXPECT_EQ(v3, (t_vect3{1.0f, 1.3f, 2.0f}));
    d.supprime(0);
    EXPECT_FALSE(d.ToVect3(v3));
    EXPECT_TRUE(d.ToVect2(v2));
}

TEST(IndexList, LoopAndSetHelpers) {
    t_liste_indice loop{4, 5, 6, 7, 4};
    // The list is closed, its last entry equal to its first. Starting at index 2 rotates it to
    // 6,7,4,5 and closes it again with 6.
    loop.StartListeFermeAtIndice(2);
    EXPECT_EQ(loop.ToText(false), "6;7;4;5;6");
    loop.StartListeFermeAtIndice(4);  // on the closing entry: nothing
    EXPECT_EQ(loop.ToText(false), "6;7;4;5;6");

    const t_liste_indice l{1, 5, 7, 2};
    EXPECT_EQ(l.indiceValInferieure(6), 1);
    // Gives −1 when no value lies below the argument.
    EXPECT_EQ(l.indiceValInferieure(0), -1);
    EXPECT_EQ(l.indice(7), 2);
    EXPECT_EQ(l.indice(8), -1);
    EXPECT_EQ(t_liste_indice{}.indice(0), -1);

    t_liste_indice neg{-1, 2, -3, -4};
    // Counts the negatives in indices 0 through the argument inclusive: up to 2 these are −1 and
    // −3. A limit past the end counts the whole list, and −1 counts nothing.
    EXPECT_EQ(neg.CountValNegUntilIndex(2), 2);
    EXPECT_EQ(neg.CountValNegUntilIndex(100), 3);
    EXPECT_EQ(neg.CountValNegUntilIndex(-1), 0);

    t_liste_indice dup{3, 1, 3, 2, 1, 3};
    EXPECT_EQ(dup.NombreOccurences(3), 3);
    t_liste_indice removed = dup;
    // SupprimerValeur removes every occurrence, not just the first.
    removed.SupprimerValeur(3);
    EXPECT_EQ(removed.ToText(false), "1;2;1");
    dup.trierEtRetirerDoublon();
    EXPECT_EQ(dup.ToText(false), "1;2;3");
    t_liste_indice one{9};
    // A one-item list already starts and ends on the same value, and fermer adds no second copy.
    one.fermer();
    EXPECT_EQ(one.Count(), 1);

    t_liste_entiers ints{3, 1, 2};
    ints.trier(false);
    EXPECT_EQ(ints.ToText(false), "3;2;1");
    EXPECT_TRUE(ints.existe(2));
    // IsIdentique compares counts too, so a matching prefix is not enough.
    EXPECT_TRUE(ints.IsIdentique(t_liste_entiers{3, 2, 1}));
    EXPECT_FALSE(ints.IsIdentique(t_liste_entiers{3, 2}));
}

TEST(FlagAndColourLists, Queries) {
    // An empty list gives false for AndValue as well as OrValue.
    EXPECT_FALSE(t_liste_Boolean{}.AndValue());
    EXPECT_FALSE(t_liste_Boolean{}.OrValue());
    EXPECT_TRUE((t_liste_Boolean{true, true}).AndValue());
    EXPECT_FALSE((t_liste_Boolean{true, false}).AndValue());
    EXPECT_TRUE((t_liste_Boolean{false, true}).OrValue());
    EXPECT_TRUE((t_liste_Boolean{true}).IsSimilar(t_liste_Boolean{true}));
    EXPECT_FALSE((t_liste_Boolean{true}).IsSimilar(t_liste_Boolean{true, true}));

    t_liste_CoulRGB rgb;
    rgb.ajouter({1, 2, 3});
    rgb.ajouter({4, 5, 6});
    // indexCoul matches all three channels; a single differing channel gives −1.
    EXPECT_EQ(rgb.indexCoul({4, 5, 6}), 1);
    EXPECT_EQ(rgb.indexCoul({4, 5, 7}), -1);
    t_liste_Color colours{0x0000FF, 0xFF0000};
    EXPECT_TRUE(colours.IsIdentique(t_liste_Color{0x0000FF, 0xFF0000}));
    colours.supprime(0);
    // After supprime(0) only index 0 remains, and colour supprime raises out of range where the
    // real list ignores it.
    EXPECT_THROW(colours.supprime(1), EListError);
}

// Runs a writer against a fresh MemoryStream and returns every byte it produced, so layouts can be
// compared with exact byte lists.
template <typename Write>
Bytes Written(Write write) {
    tv::MemoryStream s;
    write(s);
    return s.Bytes();
}

TEST(ListStreams, LayoutsByteForByte) {
    const t_liste_reels reals{1.5f, -2.0f};
    // The width argument decides how each real is encoded, so the same two values give byte lists
    // of different lengths for rtDouble and rtExtended.
    EXPECT_EQ(Written([&](tv::Stream& s) { reals.ecrire_sur_stream(s, rtDouble); }),
              (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0}));
    EXPECT_EQ(
        Written([&](tv::Stream& s) { reals.ecrire_sur_stream(s, rtExtended); }),
        (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}));
    EXPECT_EQ(Written([](tv::Stream& s) { t_liste_Boolean{}.ecrire_sur_stream(s); }), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Written([](tv::Stream& s) {
                  t_liste_Boolean{true, false}.ecrire_sur_stream(s);
              }),
              (Bytes{2, 0, 0, 0, 1, 0}));
    EXPECT_EQ(Written([](tv::Stream& s) {
                  t_liste_entiers{-1, 258}.ecrire_sur_stream(s);
              }),
              (Bytes{2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 1, 0, 0}));
    t_liste_CoulRGB rgb;
    rgb.ajouter({1, 2, 3});
    EXPECT_EQ(Written([&](tv::Stream& s) { rgb.ecrire_sur_stream(s); }), (Bytes{1, 0, 0, 0, 1, 2, 3}));
}

TEST(ListStreams, RoundTripsInEveryWidth) {
    const t_liste_reels reals{1.5f, -2.0f, 0.1f, 3.4e38f, -1e-45f};
    // Each width must round trip these values, including a float near the top of its range and a
    // tiny negative one. back starts with one item to show that reading replaces rather than
    // appends, and Remaining 0 shows the reader consumed exactly what was written.
    for (t_ReelTypeEnum type : {rtSingle, rtDouble, rtExtended}) {
        tv::MemoryStream s;
        reals.ecrire_sur_stream(s, type);
        s.SetPosition(0);
        t_liste_reels back{9};
        back.Lire_Stream(s, type);
        EXPECT_EQ(back, reals) << int(type);
        EXPECT_EQ(s.Remaining(), 0);
    }
    tv::MemoryStream ext;
    reals.ecrire_sur_stream(ext, rtExtended);
    ext.SetPosition(0);
    t_liste_reels misread;
    // The stream does not carry the width, so the reader must be given the width used for writing;
    // a wrong one reads without error and gives other values.
    EXPECT_NO_THROW(misread.Lire_Stream(ext, rtSingle)) << "the width is not recorded";
    EXPECT_NE(misread, reals);

    // Boolean bytes are kept as read.
    tv::MemoryStream flags(Bytes{3, 0, 0, 0, 0, 1, 7});
    t_liste_Boolean b;
    b.Lire_Stream(flags);
    EXPECT_EQ(b.ToText(false), "false;true;true");
    EXPECT_EQ(Written([&](tv::Stream& s) { b.ecrire_sur_stream(s); }), flags.Bytes());

    tv::MemoryStream ints(Written([](tv::Stream& s) { t_liste_indice{4, -5}.ecrire_sur_stream(s); }));
    t_liste_indice i{1, 2, 3};
    i.Lire_Stream(ints);
    EXPECT_EQ(i, (t_liste_indice{4, -5}));
}

TEST(ListStreams, MalformedCountsFailEarlyAndLeaveTheListEmpty) {
    // A count larger than the bytes behind it raises a stream read error. In every case the list
    // ends empty, keeping neither its old item nor a partial read.
    const Bytes huge{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0};  // 0x7FFFFFFF items in 12 bytes
    const Bytes negative{0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4};
    const Bytes truncated{3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0};
    // Takes the list by value, runs Lire_Stream with any extra width argument, and reports the
    // error message (or "none") together with the count left afterwards.
    auto read = [](auto list, const Bytes& bytes, auto... extra) {
        tv::MemoryStream s(bytes);
        std::string error = "none";
        try {
            list.Lire_Stream(s, extra...);
        } catch (const tv::Error& e) {
            error = e.what();
        }
        return error + " / " + std::to_string(list.Count());
    };
    EXPECT_EQ(read(t_liste_entiers{1}, huge), "Stream read error / 0");
    EXPECT_EQ(read(t_liste_reels{1}, huge, rtSingle), "Stream read error / 0");
    EXPECT_EQ(read(t_liste_Boolean{true}, huge), "Stream read error / 0");
    EXPECT_EQ(read(t_liste_CoulRGB{{1, 2, 3}}, huge), "Stream read error / 0");
    // A negative count raises a capacity error for the integer, real and Boolean lists, while the
    // RGB list reads it as no items and raises nothing.
    EXPECT_EQ(read(t_liste_entiers{1}, negative), "List capacity out of bounds (-2) / 0");
    EXPECT_EQ(read(t_liste_reels{1}, negative, rtDouble), "List capacity out of bounds (-2) / 0");
    EXPECT_EQ(read(t_liste_Boolean{true}, negative), "List capacity out of bounds (-2) / 0");
    EXPECT_EQ(read(t_liste_CoulRGB{{1, 2, 3}}, negative), "none / 0");
    // A read cut short in the third item leaves the list empty rather than holding the first two.
    EXPECT_EQ(read(t_liste_entiers{1}, truncated), "Stream read error / 0");
    // The bytes after the count are too few for one extended real.
    EXPECT_EQ(read(t_liste_reels{1}, Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, rtExtended),
              "Stream read error / 0");
}

}  // namespace
