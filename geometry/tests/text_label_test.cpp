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

t_liste_ecriture UneEtiquette(const t_vect2& position, float angle) {
    t_liste_ecriture l;
    l.AjouterEcriture("voile", position, angle, 2.0f, 0.8f, false, "calque");
    return l;
}

}  // namespace

TEST(TextLabels, TransformsMoveEachLabelAndItsAngle) {
    struct Cas {
        const char* nom;
        void (*appliquer)(t_liste_ecriture&);
        t_vect2 depart;
        t_vect2 position;
        float angle;
        float hauteur;
    };
    const Cas cas[] = {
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
             l.RotationHoriz({0, 0}, {0, 1});
         },
         {0, 2},
         {2, 0},
         -kPi / 2,
         2},
        {"Rotation3pts",
         [](t_liste_ecriture& l) {
             l.Rotation3pts({1, 1}, {2, 1}, {1, 5});
         },
         {3, 1},
         {1, 3},
         kPi / 2,
         2},
    };
    for (const Cas& c : cas) {
        t_liste_ecriture l = UneEtiquette(c.depart, 0.0f);
        c.appliquer(l);
        const t_ecriture e = l.get_ecriture(0);
        EXPECT_NEAR(e.E_position[0], c.position[0], 1e-5) << c.nom;
        EXPECT_NEAR(e.E_position[1], c.position[1], 1e-5) << c.nom;
        EXPECT_NEAR(e.E_angleRad, c.angle, 1e-6) << c.nom;
        EXPECT_FLOAT_EQ(e.E_hauteur, c.hauteur) << c.nom;
        EXPECT_FLOAT_EQ(e.E_facteur_largeur, 0.8f) << c.nom;
    }
}

TEST(TextLabels, ListHousekeepingCopiesAndChecksIndices) {
    t_liste_ecriture l;
    EXPECT_EQ(l.AjouterEcriture("a", {1, 1}, 0, 1, 1, true, std::string(300, 'L')), 0);
    EXPECT_EQ(l.get_ecriture(0).E_layer, std::string(255, 'L'));
    // Cutting never splits a UTF-8 character: 254 ASCII bytes then a two-byte letter.
    l.AjouterEcriture("b", {0, 0}, 0, 1, 1, false, std::string(254, 'a') + "\xC3\xA9" + "z");
    EXPECT_EQ(l.get_ecriture(1).E_layer, std::string(254, 'a'));

    t_ecriture e = l.get_ecriture(0);
    e.E_texte = "changed";
    EXPECT_EQ(l.get_ecriture(0).E_texte, "a");  // reads hand out copies
    l.set_ecriture(5, e);                       // beyond the end: appended
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.get_ecriture(2).E_texte, "changed");
    l.set_ecriture(0, e);
    EXPECT_EQ(l.get_ecriture(0).E_texte, "changed");

    const t_liste_ecriture copie(l);
    l.supprimer(0);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(copie.Count(), 3);
    t_liste_ecriture autre;
    autre.transferer(copie);
    EXPECT_EQ(autre.items(), copie.items());

    EXPECT_THROW(l.get_ecriture(2), EListError);
    EXPECT_THROW(l.get_ecriture(-1), EListError);
    EXPECT_THROW(l.supprimer(2), EListError);
    EXPECT_THROW(l.set_ecriture(-1, e), EListError);
    try {
        l.supprimer(7);
    } catch (const EListError& err) {
        EXPECT_STREQ(err.what(), "List index out of bounds (7)");
    }
}

TEST(TextLabels, StreamFieldsFollowTheVersionTag) {
    t_liste_ecriture l;
    l.AjouterEcriture("grand-voile", {1.5f, -2.25f}, 0.5f, 3.0f, 0.75f, true, "bande 1");
    l.AjouterEcriture("foc", {7, 8}, -1.0f, 1.0f, 1.0f, false, "");
    struct Cas {
        const char* tag;
        std::size_t octetsParEtiquette;
        bool centrage;
        bool calque;
    };
    const Cas cas[] = {{"27022019", 256 + 50, false, false},
                       {"28022019", 256 + 50 + 4, true, false},
                       {"22092024", 256 + 50 + 4, true, false},
                       {"23092024", 256 + 50 + 4 + 256, true, true}};
    for (const Cas& c : cas) {
        for (t_ReelTypeEnum type : {rtSingle, rtDouble, rtExtended}) {
            tv::MemoryStream s;
            l.ecrire_sur_stream(s, CreerChaine8(c.tag), type);
            ASSERT_EQ(s.Bytes().size(), 4 + 2 * c.octetsParEtiquette) << c.tag;
            s.SetPosition(0);
            t_liste_ecriture lu;
            lu.AjouterEcriture("sera remplacée", {0, 0}, 0, 0, 0, false, "");
            lu.Lire_Stream(s, CreerChaine8(c.tag), type);
            EXPECT_EQ(s.Remaining(), 0);
            ASSERT_EQ(lu.Count(), 2);
            for (int i = 0; i < 2; ++i) {
                const t_ecriture a = l.get_ecriture(i), b = lu.get_ecriture(i);
                EXPECT_EQ(b.E_texte, a.E_texte);
                EXPECT_EQ(b.E_position, a.E_position);
                EXPECT_EQ(b.E_angleRad, a.E_angleRad);
                EXPECT_EQ(b.E_hauteur, a.E_hauteur);
                EXPECT_EQ(b.E_facteur_largeur, a.E_facteur_largeur);
                EXPECT_EQ(b.E_centreSurPosition, c.centrage && a.E_centreSurPosition) << c.tag;
                EXPECT_EQ(b.E_layer, c.calque ? a.E_layer : "") << c.tag;
            }
        }
    }
}

TEST(TextLabels, CentringFlagIsTrueOnlyForOne) {
    tv::MemoryStream s;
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
    EXPECT_EQ(s.Size(), 4 + 256 + 50 + 4);
}

TEST(TextLabels, MalformedStreamsRaiseAndLeaveTheListAsItWas) {
    t_liste_ecriture source;
    source.AjouterEcriture("a", {1, 2}, 0, 1, 1, true, "L");
    source.AjouterEcriture("b", {3, 4}, 0, 1, 1, true, "L");
    tv::MemoryStream complet;
    const t_chaine8 tag = CreerChaine8("01012025");
    source.ecrire_sur_stream(complet, tag, rtSingle);
    const std::vector<std::uint8_t> octets = complet.Bytes();

    t_liste_ecriture cible;
    cible.AjouterEcriture("avant", {9, 9}, 0, 1, 1, false, "");
    for (std::size_t coupe : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{100},
                              std::size_t{300}, octets.size() / 2, octets.size() - 1}) {
        tv::MemoryStream tronque(octets.data(), coupe);
        EXPECT_THROW(cible.Lire_Stream(tronque, tag, rtSingle), EReadError) << coupe;
        ASSERT_EQ(cible.Count(), 1);
        EXPECT_EQ(cible.get_ecriture(0).E_texte, "avant");
    }
    tv::MemoryStream negatif;
    ecrire_entier_stream(negatif, -1);
    negatif.SetPosition(0);
    EXPECT_THROW(cible.Lire_Stream(negatif, tag, rtSingle), EListError);
    tv::MemoryStream enorme;
    ecrire_entier_stream(enorme, 0x7fffffff);
    enorme.SetPosition(0);
    EXPECT_THROW(cible.Lire_Stream(enorme, tag, rtSingle), EReadError);
    EXPECT_EQ(cible.Count(), 1);
}

// The stream bytes of a label list, against a file encoded independently of this code.
TEST(TextLabels, StreamMatchesTheGoldenFile) {
    t_liste_ecriture l;
    l.AjouterEcriture("grand-voile", {7, 8}, -1, 2, 0.5f, true, "calque");
    tv::MemoryStream ecrit;
    l.ecrire_sur_stream(ecrit, CreerChaine8("23092024"), rtDouble);
    tv::MemoryStream attendu;
    attendu.LoadFromFile(tv::test::TestDataDir() / "geometry" / "text_labels_23092024.bin");
    EXPECT_EQ(ecrit.Bytes(), attendu.Bytes());
}
