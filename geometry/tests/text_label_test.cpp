// Text labels: transforms, versioned stream layout, refusal of over-long
// texts and malformed streams.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/single_precision.h"
#include "geometry/text_label.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr float kPi = tv::geom::kPiF;

// Height 2 and width factor 0.8 are the values every transform case checks against.
t_liste_ecriture OneLabel(const t_vect2& position, float angle) {
    t_liste_ecriture l;
    l.AjouterEcriture("voile", position, angle, 2.0f, 0.8f, false, "calque");
    return l;
}

}  // namespace

TEST(TextLabels, TransformsMoveEachLabelAndItsAngle) {
    struct Case {
        const char* nom;
        void (*apply)(t_liste_ecriture&);
        t_vect2 start;
        t_vect2 position;
        float angle;
        float hauteur;
    };
    // Each case starts one label at start with angle 0, and gives the expected position, angle and
    // height. Translation subtracts, so (5, 5) minus (1, 2) is (4, 3). Mirroring about y = 1 sends
    // y = 2 to 0 and angle 0 to π. Only ChangeEchelleXY changes the height, 2 to 4.
    const Case testCase[] = {
        {"Translation", [](t_liste_ecriture& l) { l.Translation(1, 2); }, {5, 5}, {4, 3}, 0, 2},
        {"SymetrieAxeX", [](t_liste_ecriture& l) { l.SymetrieAxeX(0); }, {1, 2}, {1, -2}, kPi, 2},
        {"SymetrieAxeX y=1", [](t_liste_ecriture& l) { l.SymetrieAxeX(1); }, {1, 2}, {1, 0}, kPi, 2},
        {"SymetrieAxeY", [](t_liste_ecriture& l) { l.SymetrieAxeY(0); }, {1, 2}, {-1, 2}, 0, 2},
        {"ChangeEchelle X", [](t_liste_ecriture& l) { l.ChangeEchelle('X', 3); }, {1, 2}, {3, 2}, 0, 2},
        {"ChangeEchelle lower x scales y",
         [](t_liste_ecriture& l) { l.ChangeEchelle('x', 3); },
         {1, 2},
         {1, 6},
         0,
         2},
        {"ChangeEchelleXY", [](t_liste_ecriture& l) { l.ChangeEchelleXY(2); }, {1, 2}, {2, 4}, 0, 4},
        {"ScalePos",
         [](t_liste_ecriture& l) {
             // Scales x by 2 and y by −1; height and angle stay as they are.
             l.ScalePos({2, -1});
         },
         {1, 2},
         {2, -2},
         0,
         2},
        {"Pivote", [](t_liste_ecriture& l) { l.Pivote(kPi / 2); }, {1, 0}, {0, 1}, kPi / 2, 2},
        {"RotationAngleRefOrigine",
         [](t_liste_ecriture& l) { l.RotationAngleRefOrigine(kPi); },
         {1, 2},
         {-1, -2},
         kPi,
         2},
        {"RotationHoriz",
         [](t_liste_ecriture& l) {
             // p1→p2 points along +y, so laying it along +x is a −π/2 turn about p1, taking (0, 2)
             // to (2, 0).
             l.RotationHoriz({0, 0}, {0, 1});
         },
         {0, 2},
         {2, 0},
         -kPi / 2,
         2},
        {"Rotation3pts",
         [](t_liste_ecriture& l) {
             // The signed angle from p1→p2 (+x) to p1→p3 (+y) is π/2; turning (3, 1) by that about
             // (1, 1) gives (1, 3).
             l.Rotation3pts({1, 1}, {2, 1}, {1, 5});
         },
         {3, 1},
         {1, 3},
         kPi / 2,
         2},
    };
    for (const Case& c : testCase) {
        t_liste_ecriture l = OneLabel(c.start, 0.0f);
        c.apply(l);
        const t_ecriture e = l.get_ecriture(0);
        EXPECT_NEAR(e.E_position[0], c.position[0], 1e-5) << c.nom;
        EXPECT_NEAR(e.E_position[1], c.position[1], 1e-5) << c.nom;
        EXPECT_NEAR(e.E_angleRad, c.angle, 1e-6) << c.nom;
        EXPECT_FLOAT_EQ(e.E_hauteur, c.hauteur) << c.nom;
        // No transform changes the width factor.
        EXPECT_FLOAT_EQ(e.E_facteur_largeur, 0.8f) << c.nom;
    }
}

TEST(TextLabels, ListHousekeepingCopiesAndChecksIndices) {
    t_liste_ecriture l;
    // A 300-byte layer is cut to 255 bytes; the text is kept whole.
    EXPECT_EQ(l.AjouterEcriture("a", {1, 1}, 0, 1, 1, true, std::string(300, 'L')), 0);
    EXPECT_EQ(l.get_ecriture(0).E_layer, std::string(255, 'L'));
    // Cutting never splits a UTF-8 character: 254 ASCII bytes then a two-byte letter.
    l.AjouterEcriture("b", {0, 0}, 0, 1, 1, false, std::string(254, 'a') + "\xC3\xA9" + "z");
    // Byte 255 is the continuation 0xA9, so the cut steps back to 254 and drops its lead byte 0xC3
    // as well.
    EXPECT_EQ(l.get_ecriture(1).E_layer, std::string(254, 'a'));

    t_ecriture e = l.get_ecriture(0);
    e.E_texte = "changed";
    EXPECT_EQ(l.get_ecriture(0).E_texte, "a");  // reads hand out copies
    l.set_ecriture(5, e);                       // beyond the end: appended
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.get_ecriture(2).E_texte, "changed");
    l.set_ecriture(0, e);
    EXPECT_EQ(l.get_ecriture(0).E_texte, "changed");

    // The copy is independent: removing from l leaves it with 3 labels.
    const t_liste_ecriture copy(l);
    l.supprimer(0);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(copy.Count(), 3);
    t_liste_ecriture other;
    other.transferer(copy);
    EXPECT_EQ(other.items(), copy.items());

    // Index 2 is Count() after the removal, so reads and removals there throw, as do negative
    // indices.
    EXPECT_THROW(l.get_ecriture(2), EListError);
    EXPECT_THROW(l.get_ecriture(-1), EListError);
    EXPECT_THROW(l.supprimer(2), EListError);
    EXPECT_THROW(l.set_ecriture(-1, e), EListError);
    try {
        l.supprimer(7);
    } catch (const EListError& err) {
        // The message carries the offending index.
        EXPECT_STREQ(err.what(), "List index out of bounds (7)");
    }
}

TEST(TextLabels, StreamFieldsFollowTheVersionTag) {
    t_liste_ecriture l;
    l.AjouterEcriture("grand-voile", {1.5f, -2.25f}, 0.5f, 3.0f, 0.75f, true, "bande 1");
    l.AjouterEcriture("foc", {7, 8}, -1.0f, 1.0f, 1.0f, false, "");
    struct Case {
        const char* tag;
        std::size_t bytesPerLabel;
        bool centring;
        bool layer;
    };
    // Sizes per label: a 256-byte text block, five 10-byte reals, a 4-byte centring int, and a
    // 256-byte layer block. The count adds 4 bytes. A tag equal to the one that adds a field still
    // leaves that field out.
    const Case testCase[] = {{"27022019", 256 + 50, false, false},
                             {"28022019", 256 + 50 + 4, true, false},
                             {"22092024", 256 + 50 + 4, true, false},
                             {"23092024", 256 + 50 + 4 + 256, true, true}};
    for (const Case& c : testCase) {
        // Every real type gives the same size, because the reals are always written as extended.
        for (t_ReelTypeEnum type : {rtSingle, rtDouble, rtExtended}) {
            tv::MemoryStream s;
            l.ecrire_sur_stream(s, CreerChaine8(c.tag), type);
            ASSERT_EQ(s.Bytes().size(), 4 + 2 * c.bytesPerLabel) << c.tag;
            s.SetPosition(0);
            t_liste_ecriture read;
            // The placeholder label must be replaced by the read, not kept in front of it.
            read.AjouterEcriture("sera remplacée", {0, 0}, 0, 0, 0, false, "");
            read.Lire_Stream(s, CreerChaine8(c.tag), type);
            EXPECT_EQ(s.Remaining(), 0);
            ASSERT_EQ(read.Count(), 2);
            for (int i = 0; i < 2; ++i) {
                const t_ecriture a = l.get_ecriture(i), b = read.get_ecriture(i);
                EXPECT_EQ(b.E_texte, a.E_texte);
                EXPECT_EQ(b.E_position, a.E_position);
                EXPECT_EQ(b.E_angleRad, a.E_angleRad);
                EXPECT_EQ(b.E_hauteur, a.E_hauteur);
                EXPECT_EQ(b.E_facteur_largeur, a.E_facteur_largeur);
                // A tag without the centring field reads false, and one without layers reads an
                // empty layer.
                EXPECT_EQ(b.E_centreSurPosition, c.centring && a.E_centreSurPosition) << c.tag;
                EXPECT_EQ(b.E_layer, c.layer ? a.E_layer : "") << c.tag;
            }
        }
    }
}

TEST(TextLabels, CentringFlagIsTrueOnlyForOne) {
    tv::MemoryStream s;
    // A hand-built record: count 1, text, five extended reals, then centring value 2.
    ecrire_entier_stream(s, 1);
    ecrire_chaine_shortstring_stream(s, "t");
    for (int k = 0; k < 5; ++k) ecrire_reel_stream(s, rtExtended, 1.0f);
    ecrire_entier_stream(s, 2);
    s.SetPosition(0);
    t_liste_ecriture l;
    l.Lire_Stream(s, CreerChaine8("01012020"), rtSingle);
    EXPECT_FALSE(l.get_ecriture(0).E_centreSurPosition);
}

TEST(TextLabels, OverLongTextIsRefusedBeforeAnyByte) {
    t_liste_ecriture l;
    l.AjouterEcriture("ok", {0, 0}, 0, 1, 1, false, "");
    l.AjouterEcriture(std::string(256, 'x'), {0, 0}, 0, 1, 1, false, "");
    tv::MemoryStream s;
    EXPECT_THROW(l.ecrire_sur_stream(s, CreerChaine8("01012025"), rtSingle), EShortStringConvertError);
    // Nothing reaches the stream when any label fails the length check.
    EXPECT_EQ(s.Size(), 0);

    // A layer set to more than 255 bytes through the record is refused only
    // where the tag stores layers.
    t_liste_ecriture m;
    t_ecriture e;
    e.E_texte = "t";
    e.E_layer = std::string(256, 'L');
    m.Ajouter(e);
    EXPECT_THROW(m.ecrire_sur_stream(s, CreerChaine8("01012025"), rtSingle), EShortStringConvertError);
    EXPECT_EQ(s.Size(), 0);
    m.ecrire_sur_stream(s, CreerChaine8("01012020"), rtSingle);
    // 4 + 256 + 50 + 4 = 314 bytes: count, text, reals and centring, with the over-long layer not
    // written.
    EXPECT_EQ(s.Size(), 4 + 256 + 50 + 4);
}

TEST(TextLabels, MalformedStreamsRaiseAndLeaveTheListAsItWas) {
    t_liste_ecriture source;
    source.AjouterEcriture("a", {1, 2}, 0, 1, 1, true, "L");
    source.AjouterEcriture("b", {3, 4}, 0, 1, 1, true, "L");
    tv::MemoryStream complete;
    const t_chaine8 tag = CreerChaine8("01012025");
    source.ecrire_sur_stream(complete, tag, rtSingle);
    const std::vector<std::uint8_t> bytes = complete.Bytes();

    t_liste_ecriture cible;
    cible.AjouterEcriture("avant", {9, 9}, 0, 1, 1, false, "");
    // Cuts at the start, inside the count, right after it, mid-record and one byte short must each
    // raise and keep the old list.
    for (std::size_t coupe : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{100},
                              std::size_t{300}, bytes.size() / 2, bytes.size() - 1}) {
        tv::MemoryStream truncated(bytes.data(), coupe);
        EXPECT_THROW(cible.Lire_Stream(truncated, tag, rtSingle), EReadError) << coupe;
        ASSERT_EQ(cible.Count(), 1);
        EXPECT_EQ(cible.get_ecriture(0).E_texte, "avant");
    }
    tv::MemoryStream negative;
    ecrire_entier_stream(negative, -1);
    negative.SetPosition(0);
    EXPECT_THROW(cible.Lire_Stream(negative, tag, rtSingle), EListError);
    tv::MemoryStream huge;
    // A huge count with no records behind it must fail as a read error and change nothing.
    ecrire_entier_stream(huge, 0x7fffffff);
    huge.SetPosition(0);
    EXPECT_THROW(cible.Lire_Stream(huge, tag, rtSingle), EReadError);
    EXPECT_EQ(cible.Count(), 1);
}

// The stream bytes of a label list, against a file encoded independently of this code.
TEST(TextLabels, StreamMatchesTheGoldenFile) {
    t_liste_ecriture l;
    l.AjouterEcriture("grand-voile", {7, 8}, -1, 2, 0.5f, true, "calque");
    tv::MemoryStream written;
    l.ecrire_sur_stream(written, CreerChaine8("23092024"), rtDouble);
    tv::MemoryStream expected;
    // The reference bytes come from the test data directory, not from this code.
    expected.LoadFromFile(tv::test::TestDataDir() / "geometry" / "text_labels_23092024.bin");
    EXPECT_EQ(written.Bytes(), expected.Bytes());
}
