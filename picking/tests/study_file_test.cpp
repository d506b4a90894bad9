/*
 * Exercises saving and loading a study (t_TWVProject) as lines of text and as plain or scrambled
 * files, and checks that loading reverses saving. Most tests build a full study with FillFullStudy
 * in a temporary folder. They then write it with SaveStudyToStringList or SaveStudyFile, read it
 * back with LoadStudyFromStringList or LoadStudyFile, and compare with IsSimilar or byte for byte.
 * Other tests cover the version tag (the usual one and the vertical-scale one), error texts and
 * thrown StudyFileError places, text decoding, the clamped real-to-integer writer, and the
 * piece-by-piece streaming writer, whose output must equal the text of the line list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/errors.h"
#include "picking/study_file.h"
#include "picking/study_lines.h"
#include "picking/tests/study_fixture.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::TempDir;

// Saves a study into a fresh list of lines; the default colour is the one the file tests save
// with, so lines from here and from a saved file compare equal.
t_liste_lignes Lines(const t_TWVProject& p_study, std::int32_t p_couleur = 0x112233) {
    t_liste_lignes l;
    p_study.SaveStudyToStringList(l, p_couleur);
    return l;
}

// Each name is saved, loaded and saved again: the reloaded study must match the original both ways
// through IsSimilar, and its second save must give the same bytes as the first.
TEST(StudyFile, FullStudyRoundTripsPlainAndScrambledAndRewritesIdentically) {
    TempDir dir;
    t_TWVProject original;
    tv::test::FillFullStudy(original, dir.path());
    // One plain name and two scrambled names, one of them with an upper-case extension.
    for (const char* nom : {"photo.twv", "photo.twvk", "PHOTO.TWVK"}) {
        SCOPED_TRACE(nom);
        const auto file = dir / nom;
        tv::SaveStudyFile(file, original, 0x112233);
        t_TWVProject read;
        // Starts from -7 so the check below proves the load set the colour rather than leaving it.
        std::int32_t colour = -7;
        tv::LoadStudyFile(file, read, colour);
        EXPECT_EQ(colour, 0x112233);
        EXPECT_TRUE(read.IsSimilar(original, true));
        EXPECT_TRUE(original.IsSimilar(read, true));
        ASSERT_EQ(read.f_LayerBitmapList.Count(), 2);
        ASSERT_NE(read.f_LayerBitmapList.get_LayerBitmap(0)->f_Bitmap32, nullptr);
        EXPECT_EQ(read.f_LayerBitmapList.get_LayerBitmap(0)->f_Bitmap32->MasterAlpha(), 128);
        // The second layer's bitmap stays null after loading, while the first keeps its master
        // alpha of 128.
        EXPECT_EQ(read.f_LayerBitmapList.get_LayerBitmap(1)->f_Bitmap32, nullptr);
        EXPECT_TRUE(read.f_LayerBitmapList.get_LayerBitmap(0)->f_Fixed);
        EXPECT_EQ(read.f_liste_outils.f_couleurOutilMesure, CreerCoulRGB(1, 2, 3));
        EXPECT_FALSE(read.f_liste_outils.f_labelBackgroundTransparent);
        EXPECT_EQ(read.f_liste_profil.f_couleurProfileSelectionneStd, CreerCoulRGB(250, 128, 64));
        EXPECT_TRUE(read.f_liste_profil[3]->f_autoCalcTilt);
        EXPECT_EQ(read.f_liste_profil[1]->f_splineMode, 1);
        EXPECT_EQ(read.f_liste_profil[2]->GetNomExport(1), "draft mid");

        // Byte-level comparison: a save of the reloaded study must reproduce every byte, not only
        // an equal study.
        const std::string first = tv::test::ReadFileBytes(file);
        tv::SaveStudyFile(file, read, colour);
        EXPECT_EQ(tv::test::ReadFileBytes(file), first);
    }
    // The scrambled form holds no readable key text.
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "photo.twvk").find("#Tools List"), std::string::npos);
    // The plain file has CRLF line ends, and the tool count 3 sits on the line after "#Nb Tools".
    EXPECT_NE(tv::test::ReadFileBytes(dir / "photo.twv").find("#Tools List\r\n#Nb Tools\r\n3\r\n"),
              std::string::npos);
}

TEST(StudyFile, ScrambledTextIsDecodedAsThePlainOne) {
    // The same bytes, plain and scrambled, read to the same text: ASCII
    // as it is, every other encoding as the plain file's.
    const std::string ascii = "13112024\r\n#Tools List\r\n#Nb Tools\r\n0\r\n";
    // One row per encoding, giving the bytes written and the text expected back. The UTF-16LE
    // bytes are built with an explicit length of 8 because their embedded zero bytes would end a C
    // string literal early.
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ASCII", ascii, ascii},
        {"empty", "", ""},
        {"UTF-8", ascii + "caf\xC3\xA9\r\n", ascii + "caf\xC3\xA9\r\n"},
        {"Windows-1252", ascii + "12\xB0\r\n", ascii + "12\xC2\xB0\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + ascii, ascii},
        {"UTF-16LE",
         std::string("\xFF\xFE"
                     "A\0\r\0\n\0",
                     8),
         "A\r\n"},
        {"high byte last", ascii + "\x80", ascii + "\xE2\x82\xAC"},
    };
    // Each case writes the same raw bytes under both extensions, so any difference in what comes
    // back can only come from the scrambled path.
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tv::WriteStudyText(dir / "s.twv", c.bytes);
        tv::WriteStudyText(dir / "s.twvk", c.bytes);
        EXPECT_EQ(tv::ReadStudyText(dir / "s.twv"), c.text);
        EXPECT_EQ(tv::ReadStudyText(dir / "s.twvk"), c.text);
    }
}

// Checks exact written lines rather than a round trip. The colour 255 passed here shows up later
// as the "#GeneralToolsColor" value.
TEST(StudyFile, WrittenLinesFollowTheFormat) {
    TempDir dir;
    t_TWVProject study;
    tv::test::FillFullStudy(study, dir.path());
    const t_liste_lignes l = Lines(study, 255);
    ASSERT_GE(l.size(), 10u);
    EXPECT_EQ(l[0], "#Tervane Vision File version");
    EXPECT_EQ(l[1], "13112024");
    EXPECT_EQ(l[2], "#Bitmap Layer List");
    // The first layer: reals times 1,000,000, alpha, orientation.
    const t_liste_lignes layer(l.begin() + 5, l.begin() + 21);
    const t_liste_lignes expected = {"#Bitmap Layer",
                                     "#Path",
                                     (dir / "overlay.png").string(),
                                     "#Angle",
                                     "12500000",
                                     "#Translation",
                                     "3000250000",
                                     "-1500500000",
                                     "#Scale",
                                     "750000",
                                     "#Alpha",
                                     "128",
                                     "#Bitmap orientation",
                                     "1",
                                     "#Bitmap Layer",
                                     "#Path"};
    EXPECT_EQ(layer, expected);
    // The tail of the file.
    const t_liste_lignes to(l.end() - 39, l.end());
    const t_liste_lignes expectedEnd = {"#TwistRef",
                                        "2",
                                        "4500000",
                                        "#GeneralToolsColor",
                                        "255",
                                        "#Locked",
                                        "-1",
                                        "#Comments",
                                        "3",
                                        "first comment",
                                        "",
                                        "second comment with a degree sign \xC2\xB0",
                                        "#Parameters",
                                        "2",
                                        "Wind",
                                        "fresh",
                                        "Sea",
                                        "calm",
                                        "#PTag",
                                        "4321",
                                        "#Background image orientation",
                                        "6",
                                        "#Tack",
                                        "1",
                                        "#ViewPointMode",
                                        "1",
                                        "#IdCam",
                                        "2",
                                        "#Profiles3DMode",
                                        "1",
                                        "#SailCategory",
                                        "Mainsail",
                                        "#SailID",
                                        "MAIN-A",
                                        "#Profiles3DModeDefaultTiltRd",
                                        "0.05235990",
                                        "#BackgroundImageFlip",
                                        "-1",
                                        "0"};
    EXPECT_EQ(to, expectedEnd);
}

// Each bad text is loaded into a full study. The error string must match, and the study must be
// cleared to its empty state with orientation 1, while the colour stays at its sentinel 99.
TEST(StudyFile, ErrorTextsLeaveTheStudyCleared) {
    struct Case {
        const char* nom;
        t_liste_lignes textLines;
        const char* error;
    };
    const std::vector<Case> testCase = {
        {"no line", {}, "Error: empty file!"},
        {"one line", {"#Tervane Vision File version"}, "Error: invalid file!"},
        {"tag not a date", {"#Tervane Vision File version", "latest"}, "Error: invalid file!"},
        {"empty tag", {"#Tervane Vision File version", ""}, "Error: invalid file!"},
        {"day after the newest tag",
         {"#Tervane Vision File version", "13122026"},
         "Error: your software version is too old to open this file!"},
        {"next year",
         {"#Tervane Vision File version", "01012027"},
         "Error: your software version is too old to open this file!"},
    };
    // A fresh folder and study for each case, so one case's clearing cannot hide another's.
    for (const Case& c : testCase) {
        SCOPED_TRACE(c.nom);
        TempDir dir;
        t_TWVProject study;
        tv::test::FillFullStudy(study, dir.path());
        std::int32_t colour = 99;
        std::string error;
        study.LoadStudyFromStringList(c.textLines, colour, error);
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(study.IsEmpty());
        EXPECT_EQ(study.f_BackgroundImageOrientation, 1);
        EXPECT_TRUE(study.f_Comments.empty());
        EXPECT_TRUE(study.f_SailID.empty());
        EXPECT_EQ(colour, 99);
        EXPECT_TRUE(study.f_Locked);  // the lock flag survives clearing
    }
}

// Only the usual tag and the vertical-scale tag are known: a file of any
// other later tag, with or without a section this program does not know, is
// refused rather than read with its new lines dropped or misread.
TEST(StudyFile, UnknownLaterTagsAreRefused) {
    // Starts from the lines of a valid save with colour 7 and changes only the version tag. A
    // refusal can then come only from the tag or from the added section.
    TempDir dir;
    t_TWVProject complete;
    tv::test::FillFullStudy(complete, dir.path());
    t_liste_lignes written;
    complete.SaveStudyToStringList(written, 7);
    // The tags are the day after the usual tag, a date between the two known ones, the day before
    // the vertical-scale tag and the day after it; all must be refused.
    for (const char* tag : {"14112024", "01062025", "11122026", "13122026"})
        for (const bool extraSection : {false, true}) {
            SCOPED_TRACE(testing::Message() << tag << (extraSection ? " with a new section" : ""));
            t_liste_lignes textLines = written;
            // Index 1 is the version tag line, just after the "#Tervane Vision File version" key.
            textLines[1] = tag;
            if (extraSection) {
                textLines.emplace_back("#NewSection");
                textLines.emplace_back("1");
            }
            t_TWVProject study;
            tv::test::FillFullStudy(study, dir.path());
            std::int32_t colour = 99;
            std::string error;
            study.LoadStudyFromStringList(textLines, colour, error);
            EXPECT_EQ(error, "Error: your software version is too old to open this file!");
            EXPECT_TRUE(study.IsEmpty());
            EXPECT_EQ(study.f_BackgroundImageOrientation, 1);
            EXPECT_EQ(colour, 99);
        }
    // A layer block reads "#ScaleY" only under its own tag: under another
    // later tag a new line at the block's end is left unread.
    for (const char* tag : {"01062025", "12122026"}) {
        SCOPED_TRACE(tag);
        const t_liste_lignes bloc = {"#Bitmap Layer",
                                     "#Path",
                                     "none.png",
                                     "#Angle",
                                     "0",
                                     "#Translation",
                                     "0",
                                     "0",
                                     "#Scale",
                                     "250000",
                                     "#Alpha",
                                     "255",
                                     "#Bitmap orientation",
                                     "1",
                                     "#ScaleY",
                                     "500000"};
        t_LayerBitmap layer(false);
        std::int32_t pos = 0;
        // The tag is passed to the layer reader, which advances pos past the lines it consumes.
        layer.loadFromStringList(bloc, pos, tag, dir.path());
        const bool scaleY = std::string(tag) == "12122026";
        // Fourteen lines make a block without "#ScaleY" and sixteen a block with it. So pos shows
        // whether the last two lines were read: under 12122026, 500000 gives a vertical scale of
        // 0.5; otherwise it takes the horizontal 250000, that is 0.25.
        EXPECT_EQ(pos, scaleY ? 16 : 14);
        EXPECT_FLOAT_EQ(layer.f_scaleY, scaleY ? 0.5f : 0.25f);
    }
    // The known tags still load.
    for (const char* tag : {"13112024", "12122026"}) {
        SCOPED_TRACE(tag);
        t_liste_lignes textLines;
        complete.SaveStudyToStringList(textLines, 7);
        // The full study has equal scales and saves under the usual tag. The vertical-scale tag
        // needs a layer whose vertical scale differs from its horizontal 0.75, here set to 3.0.
        if (std::string(tag) == "12122026") {
            // The vertical-scale tag carries a "#ScaleY" line in each layer block.
            t_TWVProject scaled;
            tv::test::FillFullStudy(scaled, dir.path());
            scaled.f_LayerBitmapList.get_LayerBitmap(0)->f_scaleY = 3.0f;
            textLines.clear();
            scaled.SaveStudyToStringList(textLines, 7);
            ASSERT_EQ(textLines[1], tag);
        }
        t_TWVProject study;
        std::int32_t colour = 0;
        std::string error;
        study.LoadStudyFromStringList(textLines, colour, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(colour, 7);
        EXPECT_FALSE(study.IsEmpty());
    }
}

// The second argument of IsSimilar decides whether profile values count: a changed profile value
// is ignored with false and caught with true.
TEST(StudyFile, ProfileValuesAreComparedOnlyWhenAsked) {
    TempDir dir;
    t_TWVProject a, b;
    tv::test::FillFullStudy(a, dir.path());
    tv::test::FillFullStudy(b, dir.path());
    EXPECT_TRUE(a.IsSimilar(b, true));
    b.f_liste_profil[0]->f_listeValeurs.SET_valeur(0, 42.0f);
    EXPECT_TRUE(a.IsSimilar(b, false));
    EXPECT_FALSE(a.IsSimilar(b, true));
    // Measurer values are always compared.
    b.f_liste_profil[0]->f_listeValeurs.SET_valeur(0, a.f_liste_profil[0]->f_listeValeurs[0]);
    b.f_liste_outils[0]->f_listeValeurs.SET_valeur(0, 42.0f);
    EXPECT_FALSE(a.IsSimilar(b, false));
}

// Each change is applied to a fresh copy of the same full study. The copy is first asserted
// similar, so any difference comes from that one change alone.
TEST(StudyFile, EachComparedFieldMakesStudiesDifferent) {
    TempDir dir;
    t_TWVProject a;
    tv::test::FillFullStudy(a, dir.path());
    using Change = void (*)(t_TWVProject&);
    const std::vector<std::pair<const char*, Change>> changes = {
        {"twist", [](t_TWVProject& s) { s.f_twistRefDeg += 1e-5f; }},
        {"twist index", [](t_TWVProject& s) { s.f_indexProfileTwistRef = 0; }},
        {"layer", [](t_TWVProject& s) { s.f_LayerBitmapList.get_LayerBitmap(1)->f_angle += 0.01f; }},
        {"layer order",
         [](t_TWVProject& s) {
             // Removes the first layer and appends a new layer with the same file name. The
             // content stays the same and only the order changes, so IsSimilar must compare layers
             // in order.
             auto first = std::make_unique<t_LayerBitmap>(true);
             first->f_filename = s.f_LayerBitmapList.get_LayerBitmap(0)->f_filename;
             s.f_LayerBitmapList.supprimer(0);
             s.f_LayerBitmapList.ajouter(std::move(first));
         }},
        {"tool", [](t_TWVProject& s) { s.f_liste_outils[1]->f_Perpendicular = false; }},
        {"profile", [](t_TWVProject& s) { s.f_liste_profil[2]->f_tiltRd += 1e-5f; }},
        {"lock", [](t_TWVProject& s) { s.f_Locked = false; }},
        {"comment case", [](t_TWVProject& s) { s.f_Comments[0] = "First comment"; }},
        {"parameter value", [](t_TWVProject& s) { s.f_GlobalParametersValues[1] = "rough"; }},
        {"tag", [](t_TWVProject& s) { s.f_PrivacyTag = 1; }},
        {"orientation", [](t_TWVProject& s) { s.f_BackgroundImageOrientation = 8; }},
        {"flip", [](t_TWVProject& s) { s.f_BackgroundImageFlipVsY = true; }},
        {"tack", [](t_TWVProject& s) { s.f_Tack = 0; }},
        {"viewpoint", [](t_TWVProject& s) { s.f_ViewPointMode = 0; }},
        {"camera", [](t_TWVProject& s) { s.f_IdCam = 0; }},
        {"profiles mode", [](t_TWVProject& s) { s.f_Profiles3DMode = 0; }},
        {"default tilt", [](t_TWVProject& s) { s.f_Profiles3DModeDefaultTiltRd += 1e-5f; }},
        {"category", [](t_TWVProject& s) { s.f_SailCategory = "mainsail"; }},
        {"sail", [](t_TWVProject& s) { s.f_SailID = "MAIN-B"; }},
    };
    for (const auto& [nom, change] : changes) {
        SCOPED_TRACE(nom);
        t_TWVProject b;
        tv::test::FillFullStudy(b, dir.path());
        ASSERT_TRUE(a.IsSimilar(b, false));
        change(b);
        EXPECT_FALSE(a.IsSimilar(b, false));
    }
}

TEST(StudyFile, VerticalScaleIsKeptUnderTheLaterTagOnlyWhenItDiffers) {
    TempDir dir;
    t_TWVProject study;
    tv::test::FillFullStudy(study, dir.path());
    // Equal scales: the usual tag and no "#ScaleY" line.
    t_liste_lignes l = Lines(study);
    EXPECT_EQ(l[1], "13112024");
    EXPECT_EQ(std::count(l.begin(), l.end(), "#ScaleY"), 0);

    // Scales that differ below the written resolution count as equal.
    study.f_LayerBitmapList.get_LayerBitmap(1)->f_scaleY = 2.0f + 1e-7f;
    EXPECT_EQ(Lines(study)[1], "13112024");

    study.f_LayerBitmapList.get_LayerBitmap(1)->f_scaleY = 3.5f;
    l = Lines(study);
    // Once one layer's scales differ, the whole file takes the later tag.
    EXPECT_EQ(l[1], "12122026");
    // Every layer block then carries its vertical scale after its orientation.
    ASSERT_EQ(std::count(l.begin(), l.end(), "#ScaleY"), 2);
    const auto key = std::find(l.begin(), l.end(), "#ScaleY");
    EXPECT_EQ(*(key - 2), "#Bitmap orientation");
    // The first "#ScaleY" belongs to layer 0, whose vertical scale 0.75 equals its horizontal one.
    // It is written anyway because every block carries the line under this tag.
    EXPECT_EQ(*(key + 1), "750000");

    t_TWVProject read;
    std::int32_t colour = 0;
    std::string error;
    read.LoadStudyFromStringList(l, colour, error);
    EXPECT_EQ(error, "");
    EXPECT_FLOAT_EQ(read.f_LayerBitmapList.get_LayerBitmap(1)->f_scaleY, 3.5f);
    EXPECT_FLOAT_EQ(read.f_LayerBitmapList.get_LayerBitmap(1)->f_scaleX, 2.0f);
    EXPECT_TRUE(read.IsSimilar(study, true));
    // Saving the reloaded study gives exactly the same lines, so the later tag and its lines
    // survive a round trip.
    EXPECT_EQ(Lines(read), l);

    // The same file under the usual tag gives both scales the horizontal one.
    t_liste_lignes old = l;
    old[1] = "13112024";
    old.erase(std::remove(old.begin(), old.end(), "#ScaleY"), old.end());
    for (std::size_t i = 0; i + 2 < old.size(); ++i)
        if (old[i] == "#Bitmap orientation") old.erase(old.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    read.LoadStudyFromStringList(old, colour, error);
    EXPECT_EQ(error, "");
    // Under the usual tag the vertical scale takes the horizontal 2.0, so the study no longer
    // matches the one with 3.5.
    EXPECT_FLOAT_EQ(read.f_LayerBitmapList.get_LayerBitmap(1)->f_scaleY, 2.0f);
    EXPECT_FALSE(read.IsSimilar(study, true));
}

TEST(StudyFile, RefusedFilesNameTheFileAndTheLineWhereReadingStopped) {
    TempDir dir;
    t_TWVProject study;
    tv::test::FillFullStudy(study, dir.path());
    const t_liste_lignes good = Lines(study);
    // The first line after "#Tools List" and "#Nb Tools" holds the tool count.
    const auto tools = std::find(good.begin(), good.end(), "#Tools List");
    ASSERT_NE(tools, good.end());
    const std::size_t lineCount = static_cast<std::size_t>(tools - good.begin()) + 3;

    struct Case {
        const char* nom;
        std::size_t index;  // the line replaced (from 0), or none past the end
        const char* texte;
        std::optional<std::uint64_t> line;
        const char* error;
        tv::StudyRefusal refusal;
    };
    const Case testCase[] = {
        {"malformed count", lineCount - 1, "three", lineCount, tv::kStudyErrorInvalid,
         tv::StudyRefusal::Invalid},
        {"bad version tag", 1, "yesterday", 2, tv::kStudyErrorInvalid, tv::StudyRefusal::Invalid},
        {"later version", 1, "01012099", 2, tv::kStudyErrorTooOld, tv::StudyRefusal::LaterVersion},
    };
    for (const Case& c : testCase) {
        SCOPED_TRACE(c.nom);
        t_liste_lignes textLines = good;
        textLines[c.index] = c.texte;
        const auto file = dir / "bad.twv";
        // Writes the changed lines as a plain file, so the error comes from reading, not from
        // saving.
        tv::WriteStudyFile(file, textLines);
        t_TWVProject read;
        std::int32_t colour = 0;
        try {
            tv::LoadStudyFile(file, read, colour);
            // Reached only when no exception is thrown; the test then fails.
            ADD_FAILURE() << "no error";
        } catch (const tv::StudyFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);  // the fixed text stays, the place is in the fields
            EXPECT_EQ(e.File(), file.string());
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Offset(), std::nullopt);
            EXPECT_EQ(e.Refusal(), c.refusal);
        }
    }
    // An empty file has no line: its place is its first byte.
    tv::test::WriteFileBytes(dir / "empty.twv", "");
    t_TWVProject isEmpty;
    std::int32_t colour = 0;
    try {
        tv::LoadStudyFile(dir / "empty.twv", isEmpty, colour);
        ADD_FAILURE() << "no error";
    } catch (const tv::StudyFileError& e) {
        EXPECT_EQ(std::string(e.what()), tv::kStudyErrorEmpty);
        EXPECT_EQ(e.Refusal(), tv::StudyRefusal::Empty);
        EXPECT_EQ(e.File(), (dir / "empty.twv").string());
        EXPECT_EQ(e.Line(), std::nullopt);
        // For an empty file there is no line to report, so the place is a byte offset of 0 and the
        // line is empty.
        EXPECT_EQ(e.Offset(), std::optional<std::uint64_t>(0));
    }
    // A good file reads without an error.
    tv::WriteStudyFile(dir / "good.twv", good);
    t_TWVProject read;
    // The unchanged lines must load, which shows the refusals above come only from the replaced
    // line.
    EXPECT_NO_THROW(tv::LoadStudyFile(dir / "good.twv", read, colour));
}

// Breaks inside saved texts are written as spaces: CRLF as two spaces and a lone CR or LF as one.
// Later lines keep their places, shown by all four profiles still loading.
TEST(StudyFile, LineBreaksInTextsDoNotShiftTheLines) {
    TempDir dir;
    t_TWVProject study;
    tv::test::FillFullStudy(study, dir.path());
    study.f_Comments = {"two\r\nlines", "one\nmore"};
    study.f_liste_outils[0]->f_NomOutil = "name\rwith break";
    study.f_SailID = "A\nB";
    const auto file = dir / "breaks.twv";
    tv::SaveStudyFile(file, study, 0);
    t_TWVProject read;
    std::int32_t colour = 0;
    tv::LoadStudyFile(file, read, colour);
    EXPECT_EQ(read.f_Comments, (std::vector<std::string>{"two  lines", "one more"}));
    EXPECT_EQ(read.f_liste_outils[0]->f_NomOutil, "name with break");
    EXPECT_EQ(read.f_SailID, "A B");
    EXPECT_EQ(read.f_liste_profil.Count(), 4);
}

TEST(StudyFile, NoNaNOrInfinityReachesTheIntegerWriter) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is written as 0, while infinities and out-of-range values are clamped to the int64
    // limits instead of overflowing the conversion.
    EXPECT_EQ(tv::RealE6Text(nan), "0");
    EXPECT_EQ(tv::RealE6Text(inf), "9223372036854775807");
    EXPECT_EQ(tv::RealE6Text(-inf), "-9223372036854775808");
    EXPECT_EQ(tv::RealE6Text(1e30f), "9223372036854775807");
    // The largest value a file can hold reads back to a real that is written
    // without clamping, and then stays.
    {
        // A measurer block with a one-point "#Poly" holding the int64 limits, the largest values a
        // file can hold, read under the usual tag.
        const t_liste_lignes edge = {"#Poly", "1", "9223372036854775807", "-9223372036854775808"};
        t_outilMesure o;
        t_liste_lignes bloc = {"#ProfilTool", "#Nom tool", "", "#type", "1"};
        bloc.insert(bloc.end(), edge.begin(), edge.end());
        std::int32_t pos = 0;
        o.loadFromStringList(bloc, pos, "13112024");
        ASSERT_EQ(o.f_poly.Count(), 1);
        const std::string x = tv::RealE6Text(o.f_poly[0][0]);
        // The real read from the int64 maximum is written below the clamp. Reading that text back
        // and writing it again gives the same text, so the value is stable.
        EXPECT_NE(x, "9223372036854775807");
        EXPECT_EQ(tv::RealE6Text(static_cast<float>(static_cast<double>(std::stoll(x)) / 1e6)), x);
    }
    // Halves go to the even neighbour.
    EXPECT_EQ(tv::RealE6Text(0.0078125f), "7812");
    EXPECT_EQ(tv::RealE6Text(0.0234375f), "23438");
    EXPECT_EQ(tv::RealE6Text(-1.5f), "-1500000");

    // Puts NaN and infinities into study fields and a profile. The save must still load without
    // error, with finite values everywhere.
    t_TWVProject study;
    study.f_twistRefDeg = nan;
    study.f_Profiles3DModeDefaultTiltRd = inf;
    auto o = std::make_unique<t_outilMesure>();
    o->f_typeOutil = t_outilMesure::type_profil;
    o->f_poly.Ajouter({nan, inf});
    o->f_hauteur = -inf;
    study.f_liste_profil.ajouter(std::move(o));
    const t_liste_lignes l = Lines(study);
    t_TWVProject read;
    std::int32_t colour = 0;
    std::string error;
    read.LoadStudyFromStringList(l, colour, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(read.f_twistRefDeg, 0.0f);
    EXPECT_EQ(read.f_Profiles3DModeDefaultTiltRd, 0.0f);
    ASSERT_EQ(read.f_liste_profil.Count(), 1);
    EXPECT_EQ(read.f_liste_profil[0]->f_poly[0][0], 0.0f);
    EXPECT_TRUE(std::isfinite(read.f_liste_profil[0]->f_poly[0][1]));
    EXPECT_TRUE(std::isfinite(read.f_liste_profil[0]->f_hauteur));
}

}  // namespace

// A plain file holds exactly the lines' text, whatever the pieces it is
// written in: many short lines, and lines longer than a piece.
TEST(StudyFile, PlainFileHoldsExactlyTheLinesText) {
    // 30000 numeric lines, a 70000-character line at index 5, a 200000-character line, an empty
    // line and "end". Together they check short lines, lines longer than a piece and an empty line
    // before the last.
    TempDir dir;
    t_liste_lignes textLines;
    for (int i = 0; i < 30000; ++i) textLines.push_back(std::to_string(i * 7919));
    textLines.insert(textLines.begin() + 5, std::string(70000, 'a'));
    textLines.push_back(std::string(200000, 'b'));
    textLines.emplace_back();
    textLines.push_back("end");
    tv::WriteStudyFile(dir / "many.twv", textLines);
    // The file must equal the joined line text exactly, and reading it must give back every line,
    // including the empty one.
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "many.twv"), tv::StringListText(textLines));
    t_liste_lignes loaded;
    tv::ReadStudyFile(dir / "many.twv", loaded);
    EXPECT_EQ(loaded, textLines);
}

namespace {

// Piece size of the streaming writer; the line lengths below are built around it.
constexpr std::size_t kPiece = tv::StudyTextPieces::kPieceSize;

// Writes the same lines to a list and as pieces of text: short keys, numbers
// of every width, texts with line breaks, and lines that end exactly at,
// just before, just past and far beyond the end of a piece. Piece
// boundaries then fall at every offset of every kind of line.
void WriteEveryKindOfLine(tv::StudyLineSink& p_lines) {
    // Numbers from 0 up to both int64 limits, so decimal lines of every width from one character
    // to twenty occur.
    const std::int64_t numbers[] = {0,
                                    -7,
                                    42,
                                    123456789,
                                    -9876543210,
                                    99999999999999,
                                    -100000000000000,
                                    std::numeric_limits<std::int64_t>::max(),
                                    std::numeric_limits<std::int64_t>::min()};
    const std::size_t lengths[] = {kPiece - 2, kPiece - 1, kPiece, kPiece + 1, 3 * kPiece + 5};
    // The longer lines are written when i is 0, 4001, 8002, 12003 and 16004. i / 4001 is then 0 to
    // 4, picking each of the five lengths exactly once.
    for (int i = 0; i < 20000; ++i) {
        p_lines.Line(i % 3 == 0 ? "#Poly" : "");
        p_lines.DecimalLine(numbers[static_cast<std::size_t>(i) % std::size(numbers)]);
        p_lines.RealE6Line(0.001f * static_cast<float>(i) - 3.0f);
        if (i % 7 == 0) p_lines.TextLine("a\r\nb\rc\nd");
        if (i % 11 == 0) p_lines.IntegerLine(std::numeric_limits<std::uint64_t>::max());
        if (i % 4001 == 0) {
            std::string longue(lengths[static_cast<std::size_t>(i / 4001)], 'x');
            // A break in the middle of the long text puts a line-break conversion inside a text
            // that spans pieces.
            longue[kPiece / 2] = '\n';
            p_lines.TextLine(longue);
            p_lines.Line(std::string(lengths[static_cast<std::size_t>(i / 4001)], 'y'));
        }
    }
}

TEST(StudyTextPieces, JoinedPiecesAreTheLinesTextWhereverThePiecesEnd) {
    t_liste_lignes textLines;
    // First pass: the same lines go into a plain list, whose joined text is the expected result.
    tv::StudyLineList list(textLines);
    WriteEveryKindOfLine(list);

    // The consumer is called once per piece, not per line: every piece but
    // the last is full up to the room of a number and its line end.
    std::vector<std::size_t> sizes;
    std::string joint;
    // Records each piece's size and joins the pieces, so the test can check both piece sizes and
    // content.
    const tv::StudyTextPieces::Consumer receive = [&](std::string_view p_piece) {
        sizes.push_back(p_piece.size());
        joint.append(p_piece);
    };
    tv::StudyTextPieces pieces(receive);
    WriteEveryKindOfLine(pieces);
    // Called after the last line so the final, partly filled piece is delivered before the checks.
    pieces.Finish();

    const std::string expected = tv::StringListText(textLines);
    ASSERT_EQ(joint.size(), expected.size());
    // A plain boolean check, so a failure does not print megabytes of text.
    EXPECT_TRUE(joint == expected);
    ASSERT_GT(sizes.size(), 10u);
    // No piece is larger than kPiece, and every piece but the last is at most 21 bytes short of
    // it.
    EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), kPiece);
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end() - 1), kPiece - 21);
    EXPECT_GT(sizes.back(), 0u);
}

// A study saved by streaming its lines is byte for byte the text of its list
// of lines, plain and scrambled, with every block the writers know (layers
// with a vertical scale of their own, measurers, profiles, exported values,
// comments, parameters, 3D fields) and a text longer than a piece.
TEST(StudyFile, StreamedSaveHoldsExactlyTheLinesOfTheList) {
    TempDir dir;
    t_TWVProject study;
    tv::test::FillFullStudy(study, dir.path());
    // 2.5 differs from this layer's horizontal 2.0, so the save uses the later tag and writes
    // "#ScaleY" lines.
    study.f_LayerBitmapList.get_LayerBitmap(1)->f_scaleY = 2.5f;  // the later tag and its "#ScaleY"
    std::string longue(2 * kPiece + 12345, 'c');
    // A CR on the last byte of the first piece and an LF on the first byte of the next put a CRLF
    // pair across a piece boundary.
    longue[kPiece - 1] = '\r';
    longue[kPiece] = '\n';
    study.f_Comments.push_back(longue);
    study.f_GlobalParameters.push_back("Crew");  // a parameter without a value: an empty line
    // 300 profiles of 12 points push the text past four pieces. The products k * i vary the number
    // widths.
    for (int i = 0; i < 300; ++i) {
        auto o = std::make_unique<t_outilMesure>();
        o->f_typeOutil = t_outilMesure::type_profil;
        o->f_hauteur = 0.001f * static_cast<float>(i);
        for (int k = 0; k < 12; ++k)
            o->f_poly.Ajouter(
                {-5000.0f + 37.25f * static_cast<float>(k * i), 1e6f / static_cast<float>(k + 1)});
        study.f_liste_profil.ajouter(std::move(o));
    }
    const t_liste_lignes textLines = Lines(study, 0x112233);
    const std::string texte = tv::StringListText(textLines);
    ASSERT_EQ(textLines[1], tv::kStudyVersionScaleY);
    ASSERT_GT(texte.size(), 4 * kPiece);
    // The streamed text must equal the text of the line list.
    EXPECT_TRUE(tv::StudyText(study, 0x112233) == texte);

    tv::SaveStudyFile(dir / "photo.twv", study, 0x112233);
    EXPECT_TRUE(tv::test::ReadFileBytes(dir / "photo.twv") == texte);
    tv::WriteStudyText(dir / "texte.twv", texte);
    EXPECT_TRUE(tv::test::ReadFileBytes(dir / "texte.twv") == texte);

    // The scrambled stream holds the text's byte count and the text: the
    // reader gives back every line and the file has no byte more.
    tv::SaveStudyFile(dir / "photo.twvk", study, 0x112233);
    const std::string scrambled = tv::test::ReadFileBytes(dir / "photo.twvk");
    // The scrambled file is eight bytes longer than the text, and reading it gives back exactly
    // the saved lines.
    EXPECT_EQ(scrambled.size(), 8 + texte.size());
    EXPECT_EQ(tv::ScrambledStudyBytesToLines(std::vector<std::uint8_t>(scrambled.begin(), scrambled.end())),
              textLines);
    // Building scrambled bytes from lines, writing text to a .twvk name and writing lines to a
    // .twvk name must all give the same bytes as SaveStudyFile.
    const std::vector<std::uint8_t> fromLines = tv::LinesToScrambledStudyBytes(textLines);
    EXPECT_TRUE(std::string(fromLines.begin(), fromLines.end()) == scrambled);
    tv::WriteStudyText(dir / "texte.twvk", texte);
    EXPECT_TRUE(tv::test::ReadFileBytes(dir / "texte.twvk") == scrambled);
    tv::WriteStudyFile(dir / "lignes.twvk", textLines);
    EXPECT_TRUE(tv::test::ReadFileBytes(dir / "lignes.twvk") == scrambled);
}

}  // namespace
