// Hand-written study files of earlier and current versions read as their tag
// says: a section is there only when the tag is later than its date.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/study_file.h"
#include "picking/tests/study_fixture.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::TempDir;

struct ReadResult {
    t_TWVProject study;
    std::int32_t couleur = -5;
    std::string error;
};

// Copies the fixture into p_dir (the photograph's folder) and reads it there.
void ReadStudyFixture(const TempDir& p_dir, const char* p_nom, ReadResult& pv_reading) {
    const auto source = tv::test::TestDataDir() / "picking" / "studies" / p_nom;
    const auto copy = p_dir / p_nom;
    std::filesystem::copy_file(source, copy);
    try {
        tv::LoadStudyFile(copy, pv_reading.study, pv_reading.couleur);
    } catch (const tv::StudyFileError& e) {
        pv_reading.error = e.what();
    }
}

TEST(StudyVersions, June2019FileHasCategoryButNoSailIdTiltOrFlips) {
    TempDir dir;
    // The layer's stored Windows path does not exist here: its file is found
    // by name beside the study, and its EXIF orientation is read because the
    // study stored none.
    tv::test::WriteFileBytes(dir / "overlay.jpg", [] {
        const auto b = tv::test::JpegWithOrientation(tv::test::QuadrantPicture(8, 4), 6);
        return std::string(b.begin(), b.end());
    }());
    ReadResult l;
    ReadStudyFixture(dir, "tag_16062019.twv", l);
    const t_TWVProject& e = l.study;
    ASSERT_EQ(l.error, "");
    EXPECT_EQ(l.couleur, 16711680);

    ASSERT_EQ(e.f_LayerBitmapList.Count(), 1);
    const t_LayerBitmap& layer = *e.f_LayerBitmapList.get_LayerBitmap(0);
    EXPECT_EQ(layer.f_filename, "C:\\Photos\\Regatta\\overlay.jpg");
    EXPECT_FLOAT_EQ(layer.f_angle, -2.5f);
    EXPECT_FLOAT_EQ(layer.f_translation[0], 100.0f);
    EXPECT_FLOAT_EQ(layer.f_translation[1], -50.5f);
    EXPECT_FLOAT_EQ(layer.f_scaleX, 1.25f);
    EXPECT_FLOAT_EQ(layer.f_scaleY, 1.25f);
    EXPECT_EQ(layer.f_orientation, 6);
    ASSERT_NE(layer.f_Bitmap32, nullptr);
    EXPECT_EQ(layer.f_Bitmap32->Width(), 4);  // turned a quarter
    EXPECT_EQ(layer.f_Bitmap32->MasterAlpha(), 200);
    EXPECT_TRUE(layer.f_Fixed);

    ASSERT_EQ(e.f_liste_outils.Count(), 1);
    const t_outilMesure& m = *e.f_liste_outils[0];
    EXPECT_EQ(m.f_NomOutil, "boom");
    EXPECT_EQ(m.f_typeOutil, 0);
    EXPECT_EQ(m.f_PolyMesure.Count(), 2);
    EXPECT_FLOAT_EQ(m.f_PolyMesure[1][1], 30.0f);
    EXPECT_FALSE(m.f_bluePtOnRef);
    EXPECT_FLOAT_EQ(m.f_RefLength, 2.5f);
    ASSERT_EQ(m.f_listeNomValeurs.size(), 5u);
    EXPECT_EQ(m.f_listeUnitValeurs[2], "\xC2\xB0");  // Windows-1252 degree sign
    EXPECT_EQ(m.GetNomExport(0), "len_export");
    bool ok = false;
    EXPECT_FLOAT_EQ(m.GetValeur("AbsLength", false, ok), 1.0f);
    EXPECT_TRUE(ok);
    // Colours arrived later: the defaults stay.
    EXPECT_EQ(e.f_liste_outils.f_couleurProfileNonSelectionneSansNom, CreerCoulRGB(19, 133, 53));
    EXPECT_TRUE(e.f_liste_outils.f_labelBackgroundTransparent);

    // Keyed "#MesureTool" but of type 1: a profile, with a spline mode and
    // no tilt lines.
    ASSERT_EQ(e.f_liste_profil.Count(), 1);
    const t_outilMesure& p = *e.f_liste_profil[0];
    EXPECT_EQ(p.f_typeOutil, 1);
    EXPECT_EQ(p.f_poly.Count(), 3);
    EXPECT_FLOAT_EQ(p.f_hauteur, 0.4f);
    EXPECT_EQ(p.f_splineMode, 1);
    EXPECT_EQ(p.f_tiltRd, 0.0f);
    EXPECT_FALSE(p.f_autoCalcTilt);

    EXPECT_EQ(e.f_indexProfileTwistRef, 0);
    EXPECT_FLOAT_EQ(e.f_twistRefDeg, -1.5f);
    EXPECT_TRUE(e.f_Locked);  // "1" reads as locked
    EXPECT_EQ(e.f_Comments, std::vector<std::string>{"windy day"});
    EXPECT_EQ(e.f_GlobalParameters, std::vector<std::string>{"Wind"});
    EXPECT_EQ(e.f_GlobalParametersValues, std::vector<std::string>{"12 kn"});
    EXPECT_EQ(e.f_PrivacyTag, 77);
    EXPECT_EQ(e.f_BackgroundImageOrientation, 3);
    EXPECT_EQ(e.f_Tack, 1);
    EXPECT_EQ(e.f_ViewPointMode, 0);
    EXPECT_EQ(e.f_IdCam, 1);
    EXPECT_EQ(e.f_Profiles3DMode, 1);
    EXPECT_EQ(e.f_SailCategory, "Genoa");
    EXPECT_EQ(e.f_SailID, "");
    EXPECT_EQ(e.f_Profiles3DModeDefaultTiltRd, 0.0f);
    EXPECT_FALSE(e.f_BackgroundImageFlipVsX);
    EXPECT_FALSE(e.f_BackgroundImageFlipVsY);
}

TEST(StudyVersions, September2019FileHasSailIdButNoDefaultTiltNorToolTilt) {
    TempDir dir;
    ReadResult l;
    ReadStudyFixture(dir, "tag_25092019.twv", l);
    ASSERT_EQ(l.error, "");
    const t_TWVProject& e = l.study;
    EXPECT_EQ(l.couleur, 0);
    EXPECT_EQ(e.f_LayerBitmapList.Count(), 0);
    EXPECT_EQ(e.f_liste_outils.Count(), 0);
    ASSERT_EQ(e.f_liste_profil.Count(), 1);
    EXPECT_EQ(e.f_liste_profil[0]->f_NomOutil, "low");
    EXPECT_EQ(e.f_liste_profil[0]->GetNomOutil(true, 0), "low");
    EXPECT_FLOAT_EQ(e.f_liste_profil[0]->f_hauteur, -0.5f);
    EXPECT_FALSE(e.f_Locked);
    EXPECT_EQ(e.f_PrivacyTag, -1);
    EXPECT_EQ(e.f_BackgroundImageOrientation, 8);
    EXPECT_EQ(e.f_ViewPointMode, 1);
    EXPECT_EQ(e.f_SailCategory, "Jib");
    EXPECT_EQ(e.f_SailID, "JIB-2");
    EXPECT_EQ(e.f_Profiles3DModeDefaultTiltRd, 0.0f);
}

TEST(StudyVersions, CurrentAndLaterTagsHoldEverySection) {
    for (const char* nom : {"tag_13112024.twv", "tag_12122026.twv"}) {
        SCOPED_TRACE(nom);
        TempDir dir;
        ReadResult l;
        ReadStudyFixture(dir, nom, l);
        ASSERT_EQ(l.error, "");
        const t_TWVProject& e = l.study;
        EXPECT_EQ(l.couleur, 255);
        ASSERT_EQ(e.f_LayerBitmapList.Count(), 1);
        const t_LayerBitmap& layer = *e.f_LayerBitmapList.get_LayerBitmap(0);
        EXPECT_EQ(layer.f_Bitmap32, nullptr);  // a pasted picture has no file
        EXPECT_EQ(layer.f_orientation, 8);
        EXPECT_FLOAT_EQ(layer.f_scaleX, 0.25f);
        EXPECT_FLOAT_EQ(layer.f_scaleY, std::string(nom) == "tag_12122026.twv" ? 0.5f : 0.25f);
        EXPECT_EQ(e.f_liste_outils.f_couleurProfileNonSelectionneAvecNom, CreerCoulRGB(0, 255, 0));
        EXPECT_EQ(e.f_liste_outils.f_couleurProfileNonSelectionneAvecErreurAutoTilt, CreerCoulRGB(0, 0, 255));
        EXPECT_EQ(e.f_liste_outils.f_couleurProfileSelectionneStd, CreerCoulRGB(0x4E, 0x61, 0xBC));
        EXPECT_FALSE(e.f_liste_outils.f_labelBackgroundTransparent);
        EXPECT_TRUE(e.f_liste_profil.f_labelBackgroundTransparent);
        ASSERT_EQ(e.f_liste_profil.Count(), 1);
        EXPECT_FLOAT_EQ(e.f_liste_profil[0]->f_tiltRd, -0.069813f);
        EXPECT_TRUE(e.f_liste_profil[0]->f_autoCalcTilt);
        EXPECT_TRUE(e.f_Locked);  // "-1" reads as locked
        EXPECT_EQ(e.f_Comments, (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(e.f_SailID, "M1");
        EXPECT_FLOAT_EQ(e.f_Profiles3DModeDefaultTiltRd, 0.03490659f);
        EXPECT_FALSE(e.f_BackgroundImageFlipVsX);
        EXPECT_TRUE(e.f_BackgroundImageFlipVsY);

        // Written again, the file is the same, under the same tag.
        const std::string before = tv::test::ReadFileBytes(dir / nom);
        tv::SaveStudyFile(dir / nom, e, l.couleur);
        EXPECT_EQ(tv::test::ReadFileBytes(dir / nom), before);
    }
}

TEST(StudyVersions, ALayerWhoseFileIsMissingKeepsItsPlacement) {
    TempDir dir;
    t_TWVProject study;
    tv::test::FillFullStudy(study, dir.path());
    tv::SaveStudyFile(dir / "photo.twv", study, 0);
    std::filesystem::remove(dir / "overlay.png");
    ReadResult l;
    tv::LoadStudyFile(dir / "photo.twv", l.study, l.couleur);
    const t_LayerBitmap& layer = *l.study.f_LayerBitmapList.get_LayerBitmap(0);
    EXPECT_EQ(layer.f_Bitmap32, nullptr);
    EXPECT_FLOAT_EQ(layer.f_translation[0], 3000.25f);
    EXPECT_FLOAT_EQ(layer.f_translation[1], -1500.5f);
    EXPECT_FLOAT_EQ(layer.f_angle, 12.5f);
    // Without its picture the layer is written back with the opacity read
    // for it, as it was saved.
    t_liste_lignes textLines;
    l.study.SaveStudyToStringList(textLines, 0);
    EXPECT_EQ(textLines[15], "#Alpha");
    EXPECT_EQ(textLines[16], "128");
}

// The seeds of the fuzz corpus hold each fixture scrambled by a separate
// script: the reader must find the same lines as in the plain fixture.
TEST(StudyVersions, ScrambledFixturesHoldTheSameLines) {
    for (const char* nom : {"tag_16062019", "tag_25092019", "tag_13112024", "tag_12122026"}) {
        SCOPED_TRACE(nom);
        const auto corpus = tv::test::TestDataDir() / "fuzz" / "study_reader";
        const std::string scrambled = tv::test::ReadFileBytes(corpus / (std::string(nom) + "_scrambled"));
        ASSERT_FALSE(scrambled.empty());
        const t_liste_lignes textLines =
            tv::ScrambledStudyBytesToLines(std::vector<std::uint8_t>(scrambled.begin() + 1, scrambled.end()));
        t_liste_lignes expected;
        charger_stringlist_fichier(
            expected, tv::test::TestDataDir() / "picking" / "studies" / (std::string(nom) + ".twv"));
        EXPECT_EQ(textLines, expected);
        EXPECT_GT(textLines.size(), 40u);
    }
}
}  // namespace

// A tool list written with any tag reads back, with that tag, to a list
// that writes the same lines: each tool, the list's later ones as its first,
// takes exactly the sections the tag holds.
TEST(StudyVersions, ToolListsRoundTripUnderEveryTag) {
    t_outilMesureList list;
    for (int i = 0; i < 3; ++i) {
        const auto f = static_cast<float>(i);
        auto measurer = std::make_unique<t_outilMesure>();
        measurer->f_NomOutil = "m" + std::to_string(i);
        measurer->f_PolyRef.Ajouter({1.0f + f, 2.0f});
        measurer->f_PolyRef.Ajouter({3.0f, 4.0f - f});
        measurer->f_PolyMesure.Ajouter({5.0f, 6.0f + f});
        measurer->f_Perpendicular = i != 1;
        measurer->f_bluePtOnRef = i == 1;
        measurer->f_RefLength = 2.5f + f;
        measurer->AjouterValeur("Length", "%", 12.5f + f, i != 2, "L" + std::to_string(i), 0.0f, false);
        measurer->f_splineMode = 1;
        measurer->f_tiltRd = 0.25f * f;
        measurer->f_autoCalcTilt = i == 2;
        list.ajouter(std::move(measurer));
        auto profile = std::make_unique<t_outilMesure>();
        profile->f_typeOutil = t_outilMesure::type_profil;
        profile->f_NomOutil = "p" + std::to_string(i);
        profile->f_poly.Ajouter({f, 7.0f});
        profile->f_poly.Ajouter({8.0f, f});
        profile->f_hauteur = 0.1f * f;
        profile->AjouterValeur("Twist", "deg", -3.0f - f, true, "T" + std::to_string(i), 0.0f, false);
        profile->AjouterValeur("Depth", "%", 9.0f + f, false, "", 0.0f, false);
        profile->f_splineMode = i % 2;
        profile->f_tiltRd = -0.5f * f;
        profile->f_autoCalcTilt = i == 0;
        list.ajouter(std::move(profile));
    }
    // Before, on and after each date a section of the tool block came in.
    for (const char* tag : {"010109", "01032009", "02032009", "28042009", "29042009", "06052009", "07052009",
                            "11052009", "12052009", "14052009", "15052009", "22052019", "23052019",
                            "30092019", "01102019", "13112024", "12122026"}) {
        t_liste_lignes written;
        list.SaveToStringList(written, tag);
        t_outilMesureList read;
        std::int32_t position = 0;
        read.loadFromStringList(written, position, tag);
        EXPECT_EQ(position, static_cast<std::int32_t>(written.size())) << tag;
        ASSERT_EQ(read.Count(), list.Count()) << tag;
        t_liste_lignes reread;
        read.SaveToStringList(reread, tag);
        EXPECT_EQ(reread, written) << tag;
    }
}
