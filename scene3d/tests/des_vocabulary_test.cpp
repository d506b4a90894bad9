// Element kinds, parameter codes and the parameter lines of t_pElt.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/line_tokens.h"
#include "scene3d/des_vocabulary.h"
#include "testsupport/approx.h"
#include "testsupport/fuzz_replay.h"

namespace {

// Every kind with its French and English keywords, in kind order.
struct KeywordRow {
    // The numeric kind, cast to t_genreElt in the tests.
    int kind;
    const char* french;
    const char* english;
};

// Rows are in kind order, one per kind. Keywords repeat across kinds (ELTVIDE at 0, 52 and 75;
// TUBE is French for 3 and English for 48), so the table only maps kinds to words.
constexpr KeywordRow kKeywords[] = {
    {0, "ELTVIDE", "EMPTY_ELEMENT"},
    {1, "CONE", "CONE"},
    {2, "DEMICONE", "HALF_CONE"},
    {3, "TUBE", "BASIC_TUBE"},
    {4, "DEMITUBE", "HALF_TUBE"},
    {5, "ANCRAGE", "ATTACHMENT_POINT"},
    {6, "CUBE", "CUBE"},
    {7, "FICHIER", "FILE"},
    {8, "ELLIPSOIDE", "ELLIPSOID"},
    {9, "REVOLUTION", "REVOLUTION"},
    {10, "TORE", "TORUS"},
    {11, "RECTORE", "RECTORE"},
    {12, "COINTORE", "COINTORE"},
    {13, "PORTIONCONE", "PORTIONCONE"},
    {14, "PORTIONCONE2", "PORTIONCONE2"},
    {15, "PLAQUE", "PLAQUE"},
    {16, "SURF3P", "SURF3P"},
    {17, "SURF4P", "SURF4P"},
    {18, "HELICE", "HELICE"},
    {19, "CATENOIDE", "CATENOIDE"},
    {20, "PARAHYPER", "PARAHYPER"},
    {21, "SPOLAIRE", "SPOLAIRE"},
    {22, "VOILE", "SAIL"},
    {23, "GENERAT", "GENERAT"},
    {24, "PIFONDPANS", "PIFONDPANS"},
    {25, "PIOVALES", "PIOVALES"},
    {26, "PIHARICOT", "PIHARICOT"},
    {27, "PIREIN", "PIREIN"},
    {28, "LAZY", "LAZY"},
    {29, "ESCALDROIT", "ESCALDROIT"},
    {30, "ESCALROMAN", "ESCALROMAN"},
    {31, "ESCALANGLE", "ESCALANGLE"},
    {32, "TRIGV1", "GEOMETRY_MAINSAIL_1"},
    {33, "TRIGV2", "GEOMETRY_MAINSAIL_2"},
    {34, "GEOMAIN", "GEOMETRY_MAINSAIL_3"},
    {35, "TRIGE1", "GEOMETRY_GENOA_1"},
    {36, "TRIGE2", "GEOMETRY_GENOA_2"},
    {37, "GEOGENOA", "GEOMETRY_GENOA_3"},
    {38, "TRISO3", "GEOMETRY_SOLENT_3"},
    {39, "GEOCHORD", "GEOMETRY_CHORD"},
    {40, "GEOATTACH", "GEOMETRY_ATTACHMENTS"},
    {41, "COUVRECTAN", "COUVRECTAN"},
    {42, "COUVOVALE", "COUVOVALE"},
    {43, "COUVREIN", "COUVREIN"},
    {44, "COUVHARICO", "COUVHARICO"},
    {45, "COUVLAZY", "COUVLAZY"},
    {46, "COUVFORMELIBRE", "COUVFORMELIBRE"},
    {47, "RIG", "RIG"},
    {48, "MAT", "TUBE"},
    {49, "CABLE", "CABLE"},
    {50, "BDF", "SPREADER"},
    {51, "RAIL", "TRACK"},
    {52, "ELTVIDE", "REFERENTIAL"},
    {53, "COQUE", "HULL_SIMPLE"},
    {54, "CARRE", "CARRE"},
    {55, "GEOCOMBINATION", "GEOCOMBINATION"},
    {56, "CAMERA", "CAMERA"},
    {57, "COQUEADV", "HULL_ADVANCED"},
    {58, "PENTESCOMPOSEES", "PENTESCOMPOSEES"},
    {59, "PIFONDPANSLIBRE", "PIFONDPANSLIBRE"},
    {60, "PIFORMELIBRE", "PIFORMELIBRE"},
    {61, "PIFONDCONIQUE", "PIFONDCONIQUE"},
    {62, "PIOVALEDISSYMETRIQUE", "PIOVALEDISSYMETRIQUE"},
    {63, "PIHARICOT_2", "PIHARICOT_2"},
    {64, "FONDPLATCONFORT", "FONDPLATCONFORT"},
    {65, "ESCALQUARTCERCLE", "ESCALQUARTCERCLE"},
    {66, "FONDDIAMANT", "FONDDIAMANT"},
    {67, "GEOGENOA4", "GEOMETRY_GENOA_4"},
    {68, "DXFMESH", "MESH_DXF"},
    {69, "MESH", "MESH"},
    {70, "MESHRUVURIDA", "MESH_RUDA"},
    {71, "GEOGENOA5", "GEOMETRY_GENOA_5"},
    {72, "WING", "WING"},
    {73, "MESHVTK", "MESH_VTK"},
    {74, "PICTUREMAPPING", "PICTURE_MAPPING"},
    {75, "ELTVIDE", "EMPTY_ELEMENT"},
    {76, "GEOCHORDASY", "GEOMETRY_CHORD_ASY"},
    {77, "ELTNOTE", "NOTE"},
    {78, "RAILCUSTOM", "CUSTOM_TRACK"},
    {79, "FSIBATCH", "FSI_BATCH"},
    {80, "GLISSEMENT", "SLIDE"},
    {81, "ELEMIQCONTACTLINETOPOLYLINE", "ELEM_IQ_CONTACT_LINE_TO_POLYLINE"},
    {82, "MESHTECPLOT", "MESH_TECPLOT"},
    {83, "TRIWINDSURF", "GEOMETRY_WINDSURF"},
    {84, "GEOGENOA6", "GEOMETRY_GENOA_6"},
    {85, "GEOMAIN4", "GEOMETRY_MAINSAIL_4"},
    {86, "GEOASY2", "GEOMETRY_ASY_2"},
    {87, "WINDSENSOR", "WIND_SENSOR"},
    {88, "RIGUPDATEFROMPOINTSSCRIPT", "RIG_UPDATE_FROM_POINTS_SCRIPT"},
    {89, "RIGCONFIGURATOR", "RIG_CONFIGURATOR"},
    {90, "RUVURIDARESULTSSET", "RUVURIDA_RESULTS_SET"},
    {91, "EFRESULTSSET", "EF_RESULTS_SET"},
    {92, "IQRESULTSSET", "IQ_RESULTS_SET"},
};

TEST(StrGenreElt, EveryKindInBothKeywordSets) {
    // Ties the table's length to the kind count, so adding a kind without a row stops the build.
    static_assert(std::size(kKeywords) == k_nbGenresElt);
    for (const KeywordRow& row : kKeywords) {
        const auto kind = static_cast<t_genreElt>(row.kind);
        // The streamed kind number names the failing row.
        EXPECT_EQ(StrGenreElt(kind, bl_legacy), row.french) << "kind " << row.kind;
        EXPECT_EQ(StrGenreElt(kind, bl_en_US), row.english) << "kind " << row.kind;
    }
}

TEST(StrGenreElt, UnknownKindsAndLanguagesFallBack) {
    // Kinds past the table fall back to the language's empty-element keyword.
    EXPECT_EQ(StrGenreElt(static_cast<t_genreElt>(200), bl_legacy), "ELTVIDE");
    EXPECT_EQ(StrGenreElt(static_cast<t_genreElt>(200), bl_en_US), "EMPTY_ELEMENT");
    // 93 is the first kind after the last row.
    EXPECT_EQ(StrGenreElt(static_cast<t_genreElt>(93), bl_en_US), "EMPTY_ELEMENT");
    // Any language other than English selects the French set.
    EXPECT_EQ(StrGenreElt(MAT, static_cast<t_BELanguage>(7)), "MAT");
    // The same word can come from two kinds: "TUBE" is French for TUBE and English for MAT.
    EXPECT_EQ(StrGenreElt(TUBE, bl_legacy), "TUBE");
    EXPECT_EQ(StrGenreElt(MAT, bl_en_US), "TUBE");
}

TEST(StrParametre, WrittenKeywords) {
    // Keywords come with their "=", in the case they are written in.
    EXPECT_EQ(StrParametre(pa_position), "position=");
    EXPECT_EQ(StrParametre(pa_DisplayAllChildElems), "DisplayAllChildElems=");
    EXPECT_EQ(StrParametre(pa_sectionsRef), "sectionsref=");
    // pa_ref, and a code with no keyword such as 37, give an empty string.
    EXPECT_EQ(StrParametre(pa_ref), "");
    EXPECT_EQ(StrParametre(static_cast<t_parametre>(37)), "");
}

// Takes the line by value so the caller's text is untouched. Passing continued is optional, for
// tests that check the continuation flag.
bool ReadParameterLine(t_pElt& p, t_parametre code, std::string line, bool* continued = nullptr) {
    bool s = false;
    const bool ok = p.LireParamValueFromLigneFichierDES(code, line, s);
    if (continued != nullptr) *continued = s;
    return ok;
}

TEST(pElt, DefaultsOfANewRecord) {
    const t_pElt p;
    // A new record is opaque red with a light specular colour, no distortion and visible.
    EXPECT_EQ(p.teinte, CreerCoulRGB(255, 0, 0));
    EXPECT_EQ(p.alpha, 255);
    EXPECT_TRUE(tv::test::ObjectNear(p.coulSpec, t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
    EXPECT_EQ(p.distorsion, (t_vect3{1, 1, 1}));
    EXPECT_TRUE(p.visible);
    EXPECT_FALSE(p.Symetrique || p.Developpement || p.Ecrire3DP || p.intersections);
}

// Angles are read in degrees and stored in radians, with the second one negated: (10, 20, 30)
// becomes (10k, -20k, 30k). StrAnglesDES reverses both, so the text comes back the same.
TEST(pElt, AnglesReadInDegreesAndWrittenBack) {
    t_pElt p;
    ASSERT_TRUE(ReadParameterLine(p, pa_angles, "angles=(10,20,30)"));
    const double k = std::numbers::pi / 180.0;
    EXPECT_NEAR(p.angles[0], 10 * k, 1e-7);
    EXPECT_NEAR(p.angles[1], -20 * k, 1e-7);
    EXPECT_NEAR(p.angles[2], 30 * k, 1e-7);
    EXPECT_EQ(StrAnglesDES(p.angles), "angles=(10,20,30)");

    ASSERT_TRUE(ReadParameterLine(p, pa_angles, "angles=(-90.5,0,180)"));
    EXPECT_EQ(StrAnglesDES(p.angles), "angles=(-90.5,0,180)");
}

TEST(pElt, PositionAndDistortionWithMissingValues) {
    t_pElt p;
    ASSERT_TRUE(ReadParameterLine(p, pa_position, "position=(1.5,-2,3e2)"));
    EXPECT_EQ(p.posi, (t_vect3{1.5f, -2.0f, 300.0f}));
    // Values that cannot be read become 0: "7,abc" gives (7, 0, 0).
    ASSERT_TRUE(ReadParameterLine(p, pa_position, "position=(7,abc)"));
    EXPECT_EQ(p.posi, (t_vect3{7.0f, 0.0f, 0.0f}));
    // Without "(", the values after "=" are read.
    ASSERT_TRUE(ReadParameterLine(p, pa_distorsion, "distorsion= 2, 3, 4"));
    EXPECT_EQ(p.distorsion, (t_vect3{2.0f, 3.0f, 4.0f}));
    // NaN and infinity are read as 0.
    ASSERT_TRUE(ReadParameterLine(p, pa_position, "position=(nan,inf,1)"));
    EXPECT_EQ(p.posi, (t_vect3{0.0f, 0.0f, 1.0f}));
}

TEST(pElt, ColourWithDefaults) {
    t_pElt p;
    // With three values, alpha and the specular colour take their defaults.
    ASSERT_TRUE(ReadParameterLine(p, pa_couleur, "couleur=(0,128,255)"));
    EXPECT_EQ(p.teinte, CreerCoulRGB(0, 128, 255));
    EXPECT_EQ(p.alpha, 255);
    EXPECT_TRUE(tv::test::ObjectNear(p.coulSpec, t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));

    // Eight values: red, green, blue, alpha and the four specular components.
    ASSERT_TRUE(ReadParameterLine(p, pa_couleur, "couleur=(1,2,3,40,0.5,0.25,0.125,1)"));
    EXPECT_EQ(p.teinte, CreerCoulRGB(1, 2, 3));
    EXPECT_EQ(p.alpha, 40);
    EXPECT_EQ(p.coulSpec, (t_coul4{0.5f, 0.25f, 0.125f, 1.0f}));

    // Out-of-range bytes take the defaults.
    ASSERT_TRUE(ReadParameterLine(p, pa_couleur, "couleur=(300,-1,7,999)"));
    // Colour bytes out of 0..255 become 0 rather than keeping the earlier (1, 2, 3): 300 and -1
    // give 0, 7 stays. Alpha 999 becomes 255.
    EXPECT_EQ(p.teinte, CreerCoulRGB(0, 0, 7));
    EXPECT_EQ(p.alpha, 255);
}

// Code words are matched ignoring case and only set their flag; an unknown word still returns
// true.
TEST(pElt, CodeWordsOnlySetTheirFlag) {
    t_pElt p;
    EXPECT_TRUE(ReadParameterLine(p, pa_code, "code=symetrique"));
    EXPECT_TRUE(p.Symetrique);
    EXPECT_FALSE(p.Developpement);
    EXPECT_TRUE(ReadParameterLine(p, pa_code, "code=autre"));
    EXPECT_TRUE(p.Symetrique);  // never cleared
    EXPECT_FALSE(p.intersections || p.Ecrire3DP || p.Developpement);
    // Only the first word is read: "intersections" after it is ignored.
    EXPECT_TRUE(ReadParameterLine(p, pa_code, "code=Developpement intersections"));  // one word per line
    EXPECT_TRUE(p.Developpement);
    EXPECT_FALSE(p.intersections);
    EXPECT_TRUE(ReadParameterLine(p, pa_code, "code=ECRIRE3DP"));
    EXPECT_TRUE(p.Ecrire3DP);
}

// Only a value that is exactly "1" once trimmed makes the record visible; "11", "yes" and an empty
// value make it hidden. Each case starts from the opposite value so the change is seen.
TEST(pElt, VisibleOnlyForATrimmedOne) {
    const struct {
        const char* line;
        bool expected;
    } testCase[] = {{"visible=1", true},    {"visible= 1 ", true}, {"visible=0", false},
                    {"visible=yes", false}, {"visible=", false},   {"visible=11", false}};
    for (const auto& c : testCase) {
        t_pElt p;
        p.visible = !c.expected;
        ASSERT_TRUE(ReadParameterLine(p, pa_visible, c.line));
        EXPECT_EQ(p.visible, c.expected) << c.line;
    }
}

TEST(pElt, NameKeepsInnerBlanks) {
    t_pElt p;
    // Blanks are trimmed at both ends and kept inside.
    ASSERT_TRUE(ReadParameterLine(p, pa_nom, "nom=  Grand mat  bas "));
    EXPECT_EQ(p.nom, "Grand mat  bas");
    // The ref code also fills nom, and the value is everything after the first "=".
    ASSERT_TRUE(ReadParameterLine(p, pa_ref, "ref=a=b"));
    EXPECT_EQ(p.nom, "a=b");
}

TEST(pElt, JobInformation) {
    t_pElt p;
    // Six comma-separated fields; blanks and slashes inside a field are kept.
    ASSERT_TRUE(ReadParameterLine(p, pa_dossier, "dossier=(J 12,OF7,C3,Big client,01/02/2024,two words)"));
    EXPECT_EQ(p.infos_dossier,
              (t_infos_dossier{"J 12", "OF7", "C3", "Big client", "01/02/2024", "two words"}));
}

TEST(pElt, DisplacedPointsAppendAndContinue) {
    t_pElt p;
    bool continued = false;
    // Each group adds one point. Missing or unreadable values become 0: "(5,-1,x,)" gives (5, -1,
    // 0, 0). A trailing "/" sets continued.
    ASSERT_TRUE(
        ReadParameterLine(p, pa_deplaPoints, "deplapoints=(3,0.1,0.2,0.3)(4,1,2,3)(5,-1,x,) /", &continued));
    EXPECT_TRUE(continued);
    ASSERT_EQ(p.deplaPoints.size(), 3u);
    EXPECT_EQ(p.deplaPoints[0], (t_deplaPoint{3, 0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(p.deplaPoints[1], (t_deplaPoint{4, 1, 2, 3}));
    EXPECT_EQ(p.deplaPoints[2], (t_deplaPoint{5, -1, 0, 0}));

    // A continuation line has no keyword, and its groups are appended after the earlier ones.
    // Without "/" continued is set back to false.
    ASSERT_TRUE(ReadParameterLine(p, pa_deplaPoints, "(9,1,1,1)", &continued));
    EXPECT_FALSE(continued);
    ASSERT_EQ(p.deplaPoints.size(), 4u);
    EXPECT_EQ(p.deplaPoints[3].indice, 9);
}

TEST(pElt, CutPanels) {
    t_pElt p;
    // Starts true so the reader is seen to set it false.
    bool continued = true;
    ASSERT_TRUE(
        ReadParameterLine(p, pa_PansCoupes, "panscoupes=(2,1,0,0,0.5,6)(7,0,1,0,0.25,8)", &continued));
    EXPECT_FALSE(continued);
    ASSERT_EQ(p.PansCoupes.size(), 2u);
    EXPECT_EQ(p.PansCoupes[1], (t_panCoupe{7, 0, 1, 0, 0.25f, 8}));
}

// The cut panels the line readers give when each value is taken in turn from
// the front of the line: what the group reader must give for any line, also
// one whose groups lack values (the next group's values are taken then) or
// hold "=" (a value starts after it). `reste` is what the line keeps.
std::vector<t_panCoupe> CutPanelsTakenInTurn(std::string line, std::string& reste) {
    std::vector<t_panCoupe> panels;
    // Every "(" counts, nested ones included: "(((1,2,3,4,5,6)))" makes three passes.
    const int n = compter_parentheses_ouvrantes(line);
    for (int i = 0; i < n; ++i) {
        aller_a_parenthese_ligne(line);
        t_panCoupe p;
        p.indiceNoeud = lire_entier_ligne(line, false, 0, true);
        p.Dx = lire_single_ligne(line, true, true, 0.0f);
        p.Dy = lire_single_ligne(line, true, true, 0.0f);
        p.Dz = lire_single_ligne(line, true, true, 0.0f);
        p.rayon = lire_single_ligne(line, true, true, 0.0f);
        p.nb_Pans = lire_entier_ligne(line, false, 0, true);
        panels.push_back(p);
    }
    // What the six readers leave of the line, to compare with what the group reader leaves.
    reste = line;
    return panels;
}

// Checks that the group reader gives the same panels and leaves the same remainder as the model,
// on chosen lines and on 3000 random ones.
TEST(pElt, GroupsAreReadAsTheLineReadersTakeTheirValues) {
    std::vector<std::string> textLines = {
        "panscoupes=(2,1,0,0,0.5,6)(7,0,1,0,0.25,8)",
        "(1,2) (3,4,5,6,7,8,9)(10)",  // short groups take the next group's values
        "()()()()(1,2,3,4,5,6)",      // empty groups: the leading marks run on
        "a=(1,2=3,4)(5=6,7)=8",       // a value starts after the next "="
        "(1;2;3)(x y z)( 4 , 5 ,6 )/",
        "(((1,2,3,4,5,6)))",
        "= (1,2",
        "(\t1\t2\r\n",
        "",
        "no group at all",
    };
    // And lines drawn from the characters that matter to the readers.
    std::mt19937 rng(2024);
    // Brackets, separators, blanks, comment and bracket marks, digits and number parts: the
    // characters the readers act on.
    const std::string alphabet = "()=,;/ \t#:[{0123456789.-ex";
    for (int k = 0; k < 3000; ++k) {
        std::string l;
        // Lengths run from 0 to 47, so empty lines are drawn too.
        for (std::size_t i = rng() % 48; i > 0; --i) l += alphabet[rng() % alphabet.size()];
        textLines.push_back(l);
    }
    for (const std::string& l : textLines) {
        std::string expected;
        const std::vector<t_panCoupe> panels = CutPanelsTakenInTurn(l, expected);
        t_pElt p;
        std::string line = l;
        bool continued = false;
        // Any line is accepted for this code, whatever its content.
        ASSERT_TRUE(p.LireParamValueFromLigneFichierDES(pa_PansCoupes, line, continued));
        ASSERT_EQ(p.PansCoupes, panels) << l;
        EXPECT_EQ(line, expected) << l;
    }
}

TEST(pElt, LongLinesOfGroupsReadWhole) {
    // Some 400 KB each: every group read, in order.
    constexpr int kGroups = 30'000;
    // Each group adds a few dozen characters, so 30,000 groups make lines of some 400 KB.
    std::string points = "deplapoints=", panels = "panscoupes=";
    for (int i = 0; i < kGroups; ++i) {
        points += "(" + std::to_string(i) + ",0.5,-1,2)";
        panels += "(" + std::to_string(i) + ",1,0,0,0.25,8)";
    }
    t_pElt p;
    ASSERT_TRUE(ReadParameterLine(p, pa_deplaPoints, points));
    ASSERT_TRUE(ReadParameterLine(p, pa_PansCoupes, panels));
    ASSERT_EQ(p.deplaPoints.size(), std::size_t{kGroups});
    ASSERT_EQ(p.PansCoupes.size(), std::size_t{kGroups});
    // The last group's index shows that none was skipped or read twice.
    EXPECT_EQ(p.deplaPoints.back(), (t_deplaPoint{kGroups - 1, 0.5f, -1, 2}));
    EXPECT_EQ(p.PansCoupes.back(), (t_panCoupe{kGroups - 1, 1, 0, 0, 0.25f, 8}));
}

TEST(pElt, DescriptionContinuationAndUnhandledCodes) {
    t_pElt p;
    bool continued = false;
    // A trailing "/" on a description asks for the next line.
    EXPECT_TRUE(ReadParameterLine(p, pa_description, "description=1,2,3/", &continued));
    EXPECT_TRUE(continued);
    // ronds is accepted whatever its value.
    EXPECT_TRUE(ReadParameterLine(p, pa_ronds, "ronds=whatever"));
    // Codes with no reader here return false without touching the line or the continuation flag.
    for (const t_parametre code : {pa_rien, pa_locked, pa_translation, pa_Longueur, pa_DisplayAllChildElems,
                                   static_cast<t_parametre>(99)}) {
        std::string line = "locked=1";
        // Starts true so any write to it is seen.
        bool s = true;
        EXPECT_FALSE(p.LireParamValueFromLigneFichierDES(code, line, s)) << int(code);
        EXPECT_EQ(line, "locked=1");  // untouched
        EXPECT_TRUE(s);               // not written
    }
}

TEST(pElt, CopyCarriesEverythingIncludingCutPanels) {
    t_pElt p;
    p.nom = "mast";
    p.deplaPoints.push_back({1, 1, 2, 3});
    p.PansCoupes.push_back({2, 0, 0, 1, 0.5f, 4});
    p.Symetrique = true;
    // The copy carries the vectors and the code flags.
    const std::unique_ptr<t_pElt> copy = p.get_copy();
    EXPECT_EQ(copy->nom, "mast");
    EXPECT_EQ(copy->deplaPoints, p.deplaPoints);
    EXPECT_EQ(copy->PansCoupes, p.PansCoupes);
    EXPECT_TRUE(copy->Symetrique);
}

// A derived record that does not give its own copy makes get_copy throw EAbstractError instead of
// copying only its t_pElt part.
TEST(pElt, DerivedRecordWithoutItsOwnCopyRaises) {
    struct Derived : t_pElt {
        int extra = 3;
    };
    const Derived d;
    EXPECT_THROW((void)d.get_copy(), EAbstractError);
}

}  // namespace

// The fuzz target's entry point, called directly so the stored corpus can be replayed as a test.
int tv_fuzz_des_parameter_lines(const uint8_t* data, size_t size);

namespace {

TEST(pElt, FuzzCorpusReplays) {
    // ReplayCorpus's result for the des_parameter_lines corpus must be at least 10.
    EXPECT_GE(tv::test::ReplayCorpus("des_parameter_lines", tv_fuzz_des_parameter_lines), 10);
}

}  // namespace
