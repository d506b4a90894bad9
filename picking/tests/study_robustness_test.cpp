// Malformed study files: truncated, non-numeric values, huge counts, garbage
// scrambled files. Never a crash, memory and time bounded by the lines, and
// either an error text with nothing applied or what the lines held.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/processor_features.h"
#include "foundation/quendal_cipher.h"
#include "foundation/version_tag.h"
#include "picking/study_file.h"
#include "picking/study_lines.h"
#include "picking/tests/study_fixture.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::TempDir;

struct Etude {
    TempDir dir;
    t_TWVProject etude;
    t_liste_lignes lignes;
    Etude() {
        tv::test::FillFullStudy(etude, dir.path());
        etude.SaveStudyToStringList(lignes, 4242);
    }
};

bool EstNombre(const std::string& p_ligne) {
    std::int64_t n = 0;
    int code = 0;
    if (tv::ParseInt64(p_ligne, n)) return true;
    texte_vers_double(p_ligne, code, false, 0.0);
    return code == 0;
}

std::string Charger(const t_liste_lignes& p_lines, t_TWVProject& pv_etude, std::int32_t& pv_couleur) {
    std::string erreur;
    pv_etude.LoadStudyFromStringList(p_lines, pv_couleur, erreur);
    return erreur;
}

TEST(StudyRobustness, TruncatedAtEveryLineKeepsWhatTheLinesHold) {
    Etude e;
    const std::size_t n = e.lignes.size();
    for (std::size_t k = 0; k <= n; ++k) {
        SCOPED_TRACE(k);
        const t_liste_lignes debut(e.lignes.begin(), e.lignes.begin() + static_cast<std::ptrdiff_t>(k));
        t_TWVProject lu;
        lu.f_LayerBitmapList.f_loadBitmap = false;
        std::int32_t couleur = -1;
        const std::string erreur = Charger(debut, lu, couleur);
        if (k == 0) {
            EXPECT_EQ(erreur, "Error: empty file!");
        } else if (k == 1) {
            EXPECT_EQ(erreur, "Error: invalid file!");
        } else {
            EXPECT_EQ(erreur, "");
            EXPECT_LE(lu.f_LayerBitmapList.Count(), 2);
            EXPECT_LE(lu.f_liste_outils.Count(), 3);
            EXPECT_LE(lu.f_liste_profil.Count(), 4);
            EXPECT_LE(lu.f_Comments.size(), 3u);
            EXPECT_EQ(lu.f_GlobalParameters.size(), lu.f_GlobalParametersValues.size());
            EXPECT_TRUE(couleur == -1 || couleur == 4242);
        }
    }
    // The whole file gives the whole study.
    t_TWVProject lu;
    std::int32_t couleur = 0;
    EXPECT_EQ(Charger(e.lignes, lu, couleur), "");
    EXPECT_TRUE(lu.IsSimilar(e.etude, true));
}

// One rule for every value line: a number, a Boolean or a count that does not
// parse makes the file invalid and nothing of it is applied. Only the flags
// read as "is it 1" cannot be malformed (anything but "1" is false).
TEST(StudyRobustness, ANonNumericValueOnAnyLineMakesTheFileInvalid) {
    Etude e;
    const std::set<std::string> cleDeDrapeau = {"#Perp", "#BluePtOnRef", "#LabelBackgroundTransparent"};
    std::set<std::string> nomsDeValeurs;
    for (const auto* liste : {&e.etude.f_liste_outils, &e.etude.f_liste_profil})
        for (std::int32_t i = 0; i < liste->Count(); ++i)
            for (const auto& nom : (*liste)[i]->f_listeNomValeurs) nomsDeValeurs.insert(nom);
    int invalides = 0, tolerees = 0;
    for (std::size_t i = 0; i < e.lignes.size(); ++i) {
        if (!EstNombre(e.lignes[i])) continue;
        SCOPED_TRACE(std::to_string(i) + ": " + e.lignes[i] + " after " + e.lignes[i - 1]);
        // The flag of an exported value stands three lines after its name.
        const bool drapeauEgalUn =
            cleDeDrapeau.count(e.lignes[i - 1]) > 0 || (i >= 3 && nomsDeValeurs.count(e.lignes[i - 3]) > 0);
        for (const char* mauvais : {"x", "12a", "1.5", "", " ", "nan", "0x10"}) {
            // "1.5" is a fine decimal tilt, and a flag that is not "1".
            if (std::string(mauvais) == "1.5" &&
                (drapeauEgalUn || e.lignes[i - 1] == "#Profiles3DModeDefaultTiltRd"))
                continue;
            t_liste_lignes lignes = e.lignes;
            lignes[i] = mauvais;
            t_TWVProject lu;
            lu.f_LayerBitmapList.f_loadBitmap = false;
            lu.f_Comments = {"earlier"};
            lu.f_liste_outils.ajouter(std::make_unique<t_outilMesure>());
            std::int32_t couleur = 17;
            const std::string erreur = Charger(lignes, lu, couleur);
            if (drapeauEgalUn) {
                EXPECT_EQ(erreur, "") << mauvais;
                ++tolerees;
            } else {
                EXPECT_EQ(erreur, "Error: invalid file!") << mauvais;
                EXPECT_TRUE(lu.IsEmpty());
                EXPECT_TRUE(lu.f_Comments.empty());
                EXPECT_EQ(couleur, 17);
                ++invalides;
            }
        }
    }
    EXPECT_GT(invalides, 0);
    EXPECT_GT(tolerees, 0);
}

TEST(StudyRobustness, HugeCountsStopAtTheEndOfTheLines) {
    Etude e;
    // Every count line of the file, by the key before it.
    const std::set<std::string> clesDeCompte = {"#Nb Layers",      "#Nb Tools", "#Comments",   "#Parameters",
                                                "#ExportedValues", "#PolyRef",  "#PolyMesure", "#Poly"};
    int essais = 0;
    for (std::size_t i = 1; i < e.lignes.size(); ++i) {
        if (clesDeCompte.count(e.lignes[i - 1]) == 0) continue;
        // The last one is negative, its low 32 bits a large positive count.
        for (const char* compte :
             {"2147483647", "9223372036854775807", "-2147483648", "-999999999999999999"}) {
            SCOPED_TRACE(std::to_string(i) + " " + e.lignes[i - 1] + " = " + compte);
            t_liste_lignes lignes = e.lignes;
            lignes[i] = compte;
            t_TWVProject lu;
            lu.f_LayerBitmapList.f_loadBitmap = false;
            std::int32_t couleur = 0;
            const std::string erreur = Charger(lignes, lu, couleur);
            // Either invalid (a count that is no 32-bit integer, or lines read
            // out of step) or read up to the end of the lines.
            EXPECT_TRUE(erreur.empty() || erreur == "Error: invalid file!") << erreur;
            const std::size_t bornes = lignes.size();
            EXPECT_LE(static_cast<std::size_t>(lu.f_LayerBitmapList.Count()), bornes);
            EXPECT_LE(static_cast<std::size_t>(lu.f_liste_outils.Count()), bornes);
            EXPECT_LE(static_cast<std::size_t>(lu.f_liste_profil.Count()), bornes);
            EXPECT_LE(lu.f_Comments.size(), bornes);
            // Nor is room made for more points than the lines could hold.
            for (const t_outilMesureList* liste : {&lu.f_liste_outils, &lu.f_liste_profil})
                for (std::int32_t k = 0; k < liste->Count(); ++k)
                    for (const t_polygone_2d* poly :
                         {&(*liste)[k]->f_poly, &(*liste)[k]->f_PolyRef, &(*liste)[k]->f_PolyMesure})
                        EXPECT_LE(poly->points().capacity(), bornes);
            ++essais;
        }
    }
    EXPECT_GE(essais, 4 * 12);

    // A count at the end of the file, with nothing after it.
    t_liste_lignes courte = {"#Tervane Vision File version", "13112024", "#Bitmap Layer List", "#Nb Layers",
                             "2147483647"};
    t_TWVProject lu;
    std::int32_t couleur = 0;
    EXPECT_EQ(Charger(courte, lu, couleur), "");
    EXPECT_EQ(lu.f_LayerBitmapList.Count(), 0);
}

TEST(StudyRobustness, BadScrambledFilesAreInvalidNotGarbage) {
    TempDir dir;
    t_TWVProject etude;
    tv::test::FillFullStudy(etude, dir.path());
    tv::SaveStudyFile(dir / "good.twvk", etude, 0);
    const std::string bon = tv::test::ReadFileBytes(dir / "good.twvk");

    struct Cas {
        const char* nom;
        std::string octets;
        const char* erreur;
    };
    std::mt19937 aleas(12345);
    std::string bruit(5000, '\0');
    for (char& c : bruit) c = static_cast<char>(aleas() & 0xFF);
    const std::vector<Cas> cas = {
        {"empty", "", "Error: empty file!"},
        {"shorter than a count", "abc", "Error: invalid file!"},
        {"one byte missing", bon.substr(0, bon.size() - 1), "Error: invalid file!"},
        {"only the count", bon.substr(0, 8), "Error: invalid file!"},
        {"random bytes", bruit, "Error: invalid file!"},
        {"a plain study under the scrambled name", "#Tervane Vision File version\r\n13112024\r\n",
         "Error: invalid file!"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        tv::test::WriteFileBytes(dir / "bad.twvk", c.octets);
        t_TWVProject lu;
        tv::test::FillFullStudy(lu, dir.path());
        std::int32_t couleur = 3;
        try {
            tv::LoadStudyFile(dir / "bad.twvk", lu, couleur);
            ADD_FAILURE() << "no error";
        } catch (const tv::StudyFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.erreur);
            EXPECT_EQ(e.File(), (dir / "bad.twvk").string());
        }
        EXPECT_TRUE(lu.IsEmpty());
        EXPECT_EQ(couleur, 3);
    }
    // A byte count larger than the stream, however large.
    for (const std::int64_t compte : {std::int64_t{1} << 40, INT64_MAX}) {
        std::string octets = bon;
        std::vector<std::uint8_t> tete(8);
        // The count is scrambled with the first key bytes: rebuild it.
        T_QuendalCipher c;
        c.keyXOR = u"vemtalqorbunx";
        for (int k = 0; k < 8; ++k)
            tete[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(compte >> (8 * k));
        c.Encode("tazupre", tete.data(), 8);
        for (int k = 0; k < 8; ++k)
            octets[static_cast<std::size_t>(k)] = static_cast<char>(tete[static_cast<std::size_t>(k)]);
        tv::test::WriteFileBytes(dir / "big.twvk", octets);
        t_liste_lignes lignes = {"kept"};
        EXPECT_THROW(tv::ReadStudyFile(dir / "big.twvk", lignes), tv::InvalidStudyFileError);
        EXPECT_EQ(lignes, t_liste_lignes{"kept"});
    }
    // A file that cannot be opened raises.
    t_liste_lignes lignes;
    EXPECT_THROW(tv::ReadStudyFile(dir / "missing.twvk", lignes), EFOpenError);
    EXPECT_THROW(tv::ReadStudyFile(dir / "missing.twv", lignes), EFOpenError);
}

TEST(StudyRobustness, BlockReadersLeaveThePositionOnTheFirstLineNotRead) {
    t_outilMesure o;
    o.f_typeOutil = t_outilMesure::type_profil;
    o.f_poly.Ajouter({1.0f, 2.0f});
    o.f_poly.Ajouter({3.0f, 4.0f});
    o.MajOutils({});
    t_liste_lignes lignes = {"before"};
    o.SaveToStringList(lignes, "13112024");
    lignes.emplace_back("after");
    std::int32_t pos = 1;
    t_outilMesure lu;
    lu.loadFromStringList(lignes, pos, "13112024");
    EXPECT_EQ(lignes[static_cast<std::size_t>(pos)], "after");
    EXPECT_TRUE(lu.IsSimilar(o, true));

    // The lines end inside the polygon: the points read so far stay.
    const t_liste_lignes court(lignes.begin(), lignes.begin() + 10);
    pos = 1;
    t_outilMesure partiel;
    partiel.loadFromStringList(court, pos, "13112024");
    EXPECT_EQ(pos, 10);
    EXPECT_EQ(partiel.f_typeOutil, 1);
    EXPECT_EQ(partiel.f_poly.Count(), 1);

    // A malformed value raises with its line.
    lignes[7] = "two";
    pos = 1;
    try {
        partiel.loadFromStringList(lignes, pos, "13112024");
        ADD_FAILURE() << "no error";
    } catch (const tv::StudyFormatError& erreur) {
        EXPECT_EQ(erreur.Line(), std::optional<std::uint64_t>(8));
        EXPECT_NE(std::string(erreur.what()).find("line 8"), std::string::npos);
    }
}

}  // namespace

int tv_fuzz_study_reader(const uint8_t* data, size_t size);

TEST(StudyRobustness, FuzzCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("study_reader", tv_fuzz_study_reader), 8);
}

TEST(StudyRobustness, IntegerLinesAreWrittenAndReadAtTheirLimits) {
    using Limits = std::numeric_limits<std::int64_t>;
    const std::int64_t values[] = {0,
                                   1,
                                   -1,
                                   9,
                                   -10,
                                   99,
                                   100,
                                   99999999,
                                   100000000,
                                   -100000001,
                                   1000000000,
                                   1234567890123,
                                   99999999999999,
                                   -99999999999999,
                                   100000000000000,
                                   -100000000000000,
                                   9999999999999999,
                                   10000000000000000,
                                   999999999999999999,
                                   -1000000000000000000,
                                   Limits::max(),
                                   Limits::min(),
                                   Limits::min() + 1};
    for (const std::int64_t v : values) {
        char expected[24];
        const char* const end = std::to_chars(expected, expected + sizeof expected, v).ptr;
        t_liste_lignes lignes;
        tv::AddIntegerLine(lignes, v);
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(lignes[0], std::string_view(expected, static_cast<std::size_t>(end - expected)));
        std::int64_t lu = 0;
        EXPECT_TRUE(tv::ParseInt64(lignes[0], lu)) << lignes[0];
        EXPECT_EQ(lu, v);
    }
    // Unsigned counts beyond the signed range are still written in full.
    t_liste_lignes lignes;
    tv::AddIntegerLine(lignes, std::numeric_limits<std::uint64_t>::max());
    tv::AddIntegerLine(lignes, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(lignes, (t_liste_lignes{"18446744073709551615", "-2147483648"}));

    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } lus[] = {
        {" \t+12", 12},
        {"-0", 0},
        {"000000000000000000000042", 42},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"12a", std::nullopt},
        {"123456789012345678x", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1 ", std::nullopt},
    };
    for (const auto& c : lus) {
        std::int64_t lu = -7;
        EXPECT_EQ(tv::ParseInt64(c.text, lu), c.value.has_value()) << c.text;
        EXPECT_EQ(lu, c.value.value_or(-7)) << c.text;
    }
}

// Loads the text where its lines lie and as its list of lines, expects the
// same study, error, error line and colour from both, and returns the error.
std::string MemeLectureTexteEtLignes(const std::string& p_text) {
    SCOPED_TRACE(testing::PrintToString(p_text.substr(p_text.size() > 40 ? p_text.size() - 40 : 0)));
    t_TWVProject parLignes, parTexte;
    parLignes.f_LayerBitmapList.f_loadBitmap = false;
    parTexte.f_LayerBitmapList.f_loadBitmap = false;
    std::int32_t couleurLignes = -1, couleurTexte = -1;
    std::string erreurLignes, erreurTexte;
    std::size_t ligneLignes = 99, ligneTexte = 99;
    parLignes.LoadStudyFromStringList(tv::SplitLines(p_text), couleurLignes, erreurLignes, &ligneLignes);
    parTexte.LoadStudyFromText(p_text, couleurTexte, erreurTexte, &ligneTexte);
    EXPECT_EQ(erreurTexte, erreurLignes);
    EXPECT_EQ(ligneTexte, ligneLignes);
    EXPECT_EQ(couleurTexte, couleurLignes);
    t_liste_lignes ecritesLignes, ecritesTexte;
    parLignes.SaveStudyToStringList(ecritesLignes, 0);
    parTexte.SaveStudyToStringList(ecritesTexte, 0);
    EXPECT_EQ(ecritesTexte, ecritesLignes);
    return erreurTexte;
}

// Reading the text where its lines lie gives what its list of lines gives:
// cut anywhere in a line or its break, with each line ending, and with a value spoiled on every
// line, the same study, error and error line.
TEST(StudyRobustness, TextReadInPlaceMatchesItsLines) {
    Etude e;
    const auto same = [](const std::string& p_text) { return MemeLectureTexteEtLignes(p_text); };
    for (const std::string fin : {"\r\n", "\n", "\r"}) {
        // Cut inside a line, just before its break, inside "\r\n" and just
        // after the break: at every line for the file's own "\r\n", at every
        // tenth for the others.
        std::string texte;
        for (std::size_t i = 0; i < e.lignes.size(); ++i) {
            const std::string& ligne = e.lignes[i];
            if (fin.size() > 1 || i % 10 == 0) {
                if (!ligne.empty()) same(texte + ligne.substr(0, 1));
                same(texte + ligne);
                if (fin.size() > 1) same(texte + ligne + fin.substr(0, 1));
            }
            texte += ligne + fin;
        }
        same(texte);
    }
    int invalides = 0;
    for (std::size_t i = 0; i < e.lignes.size(); ++i) {
        if (!EstNombre(e.lignes[i])) continue;
        t_liste_lignes lignes = e.lignes;
        lignes[i] = "12a";
        invalides += same(tv::StringListText(lignes)) == "Error: invalid file!";
    }
    EXPECT_GT(invalides, 0);
    EXPECT_EQ(same(""), "Error: empty file!");
    EXPECT_EQ(same("\r\n"), "Error: invalid file!");
}

// The text reader takes plain numbers straight from the text; whatever a
// number line holds (on a line of each kind, then as the text's very last
// bytes) it must read what the list of lines reads, values, refusals
// and their line alike.
TEST(StudyRobustness, NumberLinesReadInPlaceMatchTheirLines) {
    Etude e;
    const char* const nombres[] = {"0",
                                   "-0",
                                   "7",
                                   "-12345678",
                                   "123456789",
                                   "1234567890123456",
                                   "999999999999999999",
                                   "-999999999999999999",
                                   "1000000000000000000",
                                   "9223372036854775807",
                                   "9223372036854775808",
                                   "-9223372036854775808",
                                   "00000000000000000000042",
                                   "2147483647",
                                   "2147483648",
                                   "-2147483649",
                                   "+5",
                                   " 5",
                                   "5 ",
                                   "-",
                                   "1234567a",
                                   "12345678a",
                                   "true"};
    // The number line after the first appearance of each key: every kind of
    // number the blocks read (counts, types, coordinates, colours, flags).
    std::vector<std::size_t> lignesNombres;
    std::set<std::string> cles;
    for (std::size_t i = 2; i + 1 < e.lignes.size(); ++i)
        if (e.lignes[i].starts_with("#") && EstNombre(e.lignes[i + 1]) && cles.insert(e.lignes[i]).second)
            lignesNombres.push_back(i + 1);
    ASSERT_FALSE(lignesNombres.empty());
    std::set<std::string> erreurs;
    for (const char* nombre : nombres) {
        SCOPED_TRACE(nombre);
        for (const std::size_t i : lignesNombres) {
            t_liste_lignes lignes = e.lignes;
            lignes[i] = nombre;
            erreurs.insert(MemeLectureTexteEtLignes(tv::StringListText(lignes)));
            // The same line cut off as the end of the text, without its break.
            lignes.resize(i + 1);
            const std::string texte = tv::StringListText(lignes);
            MemeLectureTexteEtLignes(texte.substr(0, texte.size() - 2));
        }
    }
    // Both outcomes were met: values read and values refused.
    EXPECT_EQ(erreurs, (std::set<std::string>{"", "Error: invalid file!"}));
}

// Coordinates are taken from the text in runs, many lines at a time, and
// points two at a time: a number of any form on any coordinate line of the
// longest polygon (its first and last points, x and y, the second point,
// and one in between), with each line ending, must still read as the list
// of lines reads it.
TEST(StudyRobustness, CoordinateLinesReadInRunsMatchTheirLines) {
    Etude e;
    // The longest polygon: its count line and how many points it has.
    std::size_t compte = 0;
    std::int64_t points = 0;
    for (std::size_t i = 2; i + 1 < e.lignes.size(); ++i) {
        std::int64_t n = 0;
        if (e.lignes[i].starts_with("#Poly") && tv::ParseInt64(e.lignes[i + 1], n) && n > points) {
            compte = i + 1;
            points = n;
        }
    }
    ASSERT_GE(points, 5) << "the fixture needs a longer polygon";
    const auto premiere = compte + 1;
    const auto derniere = compte + static_cast<std::size_t>(2 * points);
    const std::size_t lignesCoordonnees[] = {premiere,     premiere + 1, premiere + 2, premiere + 3,
                                             premiere + 5, derniere - 1, derniere};
    const char* const nombres[] = {"0",
                                   "-0",
                                   "5",
                                   "-12345678",
                                   "-99999999",
                                   "100000000",
                                   "1234567890123456",
                                   "-1234567890123456",
                                   "12345678901234567",
                                   "-999999999999999999",
                                   "9223372036854775807",
                                   "00000000000000000000042",
                                   "+5",
                                   " 5",
                                   "5 ",
                                   "",
                                   "-",
                                   "1234567a"};
    const auto lireToutes = [&] {
        std::set<std::string> erreurs;
        for (const std::string fin : {"\r\n", "\n", "\r"}) {
            for (const char* nombre : nombres) {
                SCOPED_TRACE(testing::PrintToString(fin) + " " + nombre);
                for (const std::size_t i : lignesCoordonnees) {
                    t_liste_lignes lignes = e.lignes;
                    lignes[i] = nombre;
                    std::string texte;
                    for (const std::string& ligne : lignes) texte += ligne + fin;
                    erreurs.insert(MemeLectureTexteEtLignes(texte));
                }
            }
        }
        EXPECT_EQ(erreurs, (std::set<std::string>{"", "Error: invalid file!"}));
    };
    lireToutes();
#if defined(__x86_64__)
    // Processors without AVX2 take the runs another way.
    SCOPED_TRACE("without AVX2");
    const tv::Avx2TurnedOff sansAvx2;
    lireToutes();
#endif
}

// Key lines are passed over without being looked at, however they are
// written: a key replaced by a longer or shorter text, another key or an
// empty line, with each line ending, reads as the untouched file does.
TEST(StudyRobustness, KeyLinesAreNotLookedAt) {
    Etude e;
    const std::string reference = [&] {
        t_TWVProject etude;
        etude.f_LayerBitmapList.f_loadBitmap = false;
        std::int32_t couleur = 0;
        std::string erreur;
        etude.LoadStudyFromText(tv::StringListText(e.lignes), couleur, erreur);
        EXPECT_EQ(erreur, "");
        return tv::StudyText(etude, 0);
    }();
    const auto remplacements = [](const std::string& p_cle) {
        return std::vector<std::string>{p_cle + "x", p_cle.substr(0, p_cle.size() - 1), "", "#type", "#Poly"};
    };
    int cles = 0;
    for (const std::string fin : {"\r\n", "\n", "\r"}) {
        for (std::size_t i = 2; i < e.lignes.size(); ++i) {
            if (!e.lignes[i].starts_with("#")) continue;
            ++cles;
            for (const std::string& autre : remplacements(e.lignes[i])) {
                SCOPED_TRACE(e.lignes[i] + " -> " + autre);
                t_liste_lignes lignes = e.lignes;
                lignes[i] = autre;
                std::string texte;
                for (const std::string& ligne : lignes) texte += ligne + fin;
                ASSERT_EQ(MemeLectureTexteEtLignes(texte), "");
                t_TWVProject etude;
                etude.f_LayerBitmapList.f_loadBitmap = false;
                std::int32_t couleur = 0;
                std::string erreur;
                etude.LoadStudyFromText(texte, couleur, erreur);
                EXPECT_EQ(tv::StudyText(etude, 0), reference);
            }
        }
    }
    EXPECT_GT(cles, 0);
}

// Which sections a file holds comes from its tag, six or eight digits,
// compared as a date with the date each section came in.
TEST(StudyRobustness, SectionsFollowTheTagAsADate) {
    const char* const tags[] = {"280409",   "01032009", "28042009", "29042009",
                                "31122008", "13112024", "12122026", "991231"};
    const char* const dates[] = {"01032009", "28042009", "06052009", "30092019", "12112024", "31122099"};
    for (const char* tag : tags) {
        const tv::StudyLineCursor lignes(std::string_view(), 0, 0, tag);
        for (const char* date : dates)
            EXPECT_EQ(lignes.Since(date), est_version_posterieure(date, tag)) << tag << " " << date;
    }
    const tv::StudyLineCursor lignes(std::string_view(), 0, 0, "13112024");
    EXPECT_TRUE(lignes.Since("14112023"));
    EXPECT_FALSE(lignes.Since("13112024"));
    EXPECT_FALSE(lignes.Since("12112025"));
}
