// A study's TransfererFrom copies every field, of the study, of its layer
// list and layers and of its tool lists: their field tables, each field
// given distinct values (testsupport/field_table.h). ReadStudyFiles, which
// reads the file once and copies the study, leaves in both studies what two
// separate reads of the file give.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value_types.h"
#include "picking/layer_bitmap.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/photograph_loading.h"
#include "picking/study_file.h"
#include "picking/study_project.h"
#include "picking/tests/study_fixture.h"
#include "platform/bitmap32.h"
#include "testsupport/field_table.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tv::test::Field;
using tv::test::MemberField;

// Gives field k its own colour in round n. For example, n = 2 and k = 3 give (23, 102, 197), so
// the six colour fields of a list differ within a round and from round to round.
t_coulRGB ColourOfRound(int n, int k) {
    return CreerCoulRGB(static_cast<std::uint8_t>(10 * n + k), static_cast<std::uint8_t>(100 + n),
                        static_cast<std::uint8_t>(200 - k));
}

// ---- a layer ----

bool SamePicture(const std::unique_ptr<TBitmap32>& a, const std::unique_ptr<TBitmap32>& b) {
    // Two missing pictures count as equal; one missing picture counts as a difference.
    if (!a || !b) return !a && !b;
    // Besides the pixels, the master alpha and the draw mode must match, since the layer's setter
    // changes both.
    return a->SamePixels(*b) && a->MasterAlpha() == b->MasterAlpha() && a->GetDrawMode() == b->GetDrawMode();
}

// Each entry pairs a field name with a setter that writes a value depending on the round n and a
// comparison for that field. MemberField builds both for a plain member.
std::vector<Field<t_LayerBitmap>> LayerFields() {
    using L = t_LayerBitmap;
    return {
        {"f_Bitmap32",
         [](L& o, int n) {
             // Size, alpha and draw mode all depend on n, so pictures from different rounds
             // differ. Odd rounds switch to blending.
             o.f_Bitmap32 = std::make_unique<TBitmap32>(tv::test::QuadrantPicture(n + 2, n + 3));
             o.f_Bitmap32->SetMasterAlpha(static_cast<std::uint8_t>(100 + n));
             if (n % 2 == 1) o.f_Bitmap32->SetDrawMode(tv::DrawMode::Blend);
         },
         [](const L& a, const L& b) { return SamePicture(a.f_Bitmap32, b.f_Bitmap32); }},
        MemberField("f_filename", &L::f_filename),
        MemberField("f_angle", &L::f_angle),
        {"f_translation",
         [](L& o, int n) {
             // (n + 0.5, −n) is distinct in both coordinates for each round.
             o.f_translation = {static_cast<float>(n) + 0.5f, -static_cast<float>(n)};
         },
         [](const L& a, const L& b) { return a.f_translation == b.f_translation; }},
        MemberField("f_scaleX", &L::f_scaleX),
        {"f_scaleY", [](L& o, int n) { o.f_scaleY = 3.0f + static_cast<float>(n); },
         [](const L& a, const L& b) { return a.f_scaleY == b.f_scaleY; }},
        MemberField("f_Fixed", &L::f_Fixed),
        MemberField("f_orientation", &L::f_orientation),
        {"f_alphaWithoutPicture",
         [](L& o, int n) { o.f_alphaWithoutPicture = static_cast<std::uint8_t>(100 + n); },
         [](const L& a, const L& b) { return a.f_alphaWithoutPicture == b.f_alphaWithoutPicture; }},
        MemberField("f_loadBitmap", &L::f_loadBitmap),
    };
}

bool SameLayer(const t_LayerBitmap& a, const t_LayerBitmap& b) {
    // Two layers are the same when every entry of the layer table compares equal.
    for (const Field<t_LayerBitmap>& f : LayerFields())
        if (!f.same(a, b)) return false;
    return true;
}

std::vector<Field<t_LayerBitmapList>> LayerListFields() {
    using L = t_LayerBitmapList;
    return {
        MemberField("f_loadBitmap", &L::f_loadBitmap),
        {"f_photoFolder", [](L& o, int n) { o.f_photoFolder = fs::path("folder " + std::to_string(n)); },
         [](const L& a, const L& b) { return a.f_photoFolder == b.f_photoFolder; }},
        {"layers",
         [](L& o, int n) {
             // Round n appends n layers, the i-th set with round n + i, so the layers of one list
             // differ from each other. Round 0 adds none.
             for (int i = 0; i < n; ++i) {
                 auto layer = std::make_unique<t_LayerBitmap>(true);
                 for (const Field<t_LayerBitmap>& f : LayerFields()) f.set(*layer, n + i);
                 o.ajouter(std::move(layer));
             }
         },
         [](const L& a, const L& b) {
             // Lists are equal when they hold as many layers and each pair matches field by field.
             if (a.Count() != b.Count()) return false;
             for (std::int32_t i = 0; i < a.Count(); ++i)
                 if (!SameLayer(*a.get_LayerBitmap(i), *b.get_LayerBitmap(i))) return false;
             return true;
         }},
    };
}

// ---- a tool list (its tools' own copy has its table in
// measurement_tool_copy_test.cpp) ----

template <t_coulRGB t_outilMesureList::*Member>
Field<t_outilMesureList> ColourField(std::string name, int k) {
    // Member selects the colour field through a pointer to member. k keeps the six colour fields
    // apart within one round.
    return {std::move(name), [k](t_outilMesureList& o, int n) { o.*Member = ColourOfRound(n, k); },
            [](const t_outilMesureList& a, const t_outilMesureList& b) { return a.*Member == b.*Member; }};
}

std::vector<Field<t_outilMesureList>> ToolListFields() {
    using T = t_outilMesureList;
    return {
        ColourField<&T::f_couleurOutilMesure>("f_couleurOutilMesure", 1),
        ColourField<&T::f_couleurProfileNonSelectionneSansNom>("f_couleurProfileNonSelectionneSansNom", 2),
        ColourField<&T::f_couleurProfileNonSelectionneAvecNom>("f_couleurProfileNonSelectionneAvecNom", 3),
        ColourField<&T::f_couleurProfileNonSelectionneAvecErreurAutoTilt>(
            "f_couleurProfileNonSelectionneAvecErreurAutoTilt", 4),
        ColourField<&T::f_couleurProfileSelectionneAvecErreurAutoTilt>(
            "f_couleurProfileSelectionneAvecErreurAutoTilt", 5),
        ColourField<&T::f_couleurProfileSelectionneStd>("f_couleurProfileSelectionneStd", 6),
        MemberField("f_labelBackgroundTransparent", &T::f_labelBackgroundTransparent),
        {"tools",
         [](T& o, int n) {
             // Round n appends n profile tools with distinct names, heights and a single point.
             // The lists are then compared with IsSimilar(…, true).
             for (int i = 0; i < n; ++i) {
                 auto tool = std::make_unique<t_outilMesure>();
                 tool->f_typeOutil = t_outilMesure::type_profil;
                 tool->f_NomOutil = "tool " + std::to_string(n + i);
                 tool->f_hauteur = 0.1f * static_cast<float>(n + i);
                 tool->f_poly.Ajouter({static_cast<float>(n), static_cast<float>(i)});
                 o.ajouter(std::move(tool));
             }
         },
         [](const T& a, const T& b) { return a.IsSimilar(b, true); }},
    };
}

template <class T>
bool SameFields(const std::vector<Field<T>>& fields, const T& a, const T& b) {
    // True only when every field of the table compares equal.
    for (const Field<T>& f : fields)
        if (!f.same(a, b)) return false;
    return true;
}

// ---- the study ----

std::vector<Field<t_TWVProject>> StudyFields() {
    using S = t_TWVProject;
    return {
        MemberField("f_twistRefDeg", &S::f_twistRefDeg),
        MemberField("f_indexProfileTwistRef", &S::f_indexProfileTwistRef),
        {"f_LayerBitmapList",
         [](S& o, int n) {
             // The study's layer list is set through its own table, with the same round.
             for (const auto& f : LayerListFields()) f.set(o.f_LayerBitmapList, n);
         },
         [](const S& a, const S& b) {
             return SameFields(LayerListFields(), a.f_LayerBitmapList, b.f_LayerBitmapList);
         }},
        {"f_liste_outils",
         [](S& o, int n) {
             for (const auto& f : ToolListFields()) f.set(o.f_liste_outils, n);
         },
         [](const S& a, const S& b) {
             return SameFields(ToolListFields(), a.f_liste_outils, b.f_liste_outils);
         }},
        {"f_liste_profil",
         [](S& o, int n) {
             // The profile list is set with round n + 10, so within a round its tools and colours
             // differ from those of f_liste_outils. A copy that mixed the two lists would
             // therefore fail.
             for (const auto& f : ToolListFields()) f.set(o.f_liste_profil, n + 10);
         },
         [](const S& a, const S& b) {
             return SameFields(ToolListFields(), a.f_liste_profil, b.f_liste_profil);
         }},
        MemberField("f_Locked", &S::f_Locked),
        MemberField("f_Comments", &S::f_Comments),
        MemberField("f_GlobalParameters", &S::f_GlobalParameters),
        MemberField("f_GlobalParametersValues", &S::f_GlobalParametersValues),
        MemberField("f_PrivacyTag", &S::f_PrivacyTag),
        MemberField("f_BackgroundImageOrientation", &S::f_BackgroundImageOrientation),
        MemberField("f_BackgroundImageFlipVsX", &S::f_BackgroundImageFlipVsX),
        MemberField("f_BackgroundImageFlipVsY", &S::f_BackgroundImageFlipVsY),
        MemberField("f_Tack", &S::f_Tack),
        MemberField("f_ViewPointMode", &S::f_ViewPointMode),
        MemberField("f_IdCam", &S::f_IdCam),
        MemberField("f_Profiles3DMode", &S::f_Profiles3DMode),
        MemberField("f_Profiles3DModeDefaultTiltRd", &S::f_Profiles3DModeDefaultTiltRd),
        MemberField("f_SailCategory", &S::f_SailCategory),
        MemberField("f_SailID", &S::f_SailID),
    };
}

// The fields by type, in order: a field added to one of the classes changes
// its size; add it to the class's table (and to TransfererFrom) and here.
struct LayerLayout {
    std::unique_ptr<TBitmap32> bitmap;
    std::string filename;
    float angle;
    t_vect2 translation;
    float scaleX, scaleY;
    bool fixed;
    std::int32_t orientation;
    std::uint8_t alphaWithoutPicture;
    bool loadBitmap;
};
struct LayerListLayout {
    bool loadBitmap;
    fs::path photoFolder;
    std::vector<std::unique_ptr<t_LayerBitmap>> layers;
};
struct ToolListLayout {
    // One colour per ColourField entry of the tool-list table.
    t_coulRGB colours[6];
    bool labelBackgroundTransparent;
    std::vector<std::unique_ptr<t_outilMesure>> tools;
};
struct StudyLayout {
    float twistRefDeg;
    std::int32_t indexProfileTwistRef;
    t_LayerBitmapList layers;
    t_outilMesureList tools, profiles;
    bool locked;
    std::vector<std::string> comments, globalParameters, globalParametersValues;
    std::int32_t privacyTag, backgroundImageOrientation;
    bool flipVsX, flipVsY;
    std::int32_t tack, viewPointMode, idCam, profiles3DMode;
    float profiles3DModeDefaultTiltRd;
    std::string sailCategory, sailID;
};

TEST(StudyCopy, LayerTransfererFromCopiesEveryField) {
    // A member added to t_LayerBitmap changes its size and fails this check before the copy test
    // runs with an incomplete table.
    EXPECT_EQ(sizeof(t_LayerBitmap), sizeof(LayerLayout))
        << "a field of t_LayerBitmap is missing from its table";
    // Takes the field table, a factory for a fresh layer and the copy under test.
    tv::test::ExpectCopyCarriesEveryField<t_LayerBitmap>(
        LayerFields(), [] { return std::make_unique<t_LayerBitmap>(true); },
        [](t_LayerBitmap& destination, const t_LayerBitmap& source) { destination.TransfererFrom(source); });

    // The picture is the copy's own: drawing on one leaves the other.
    t_LayerBitmap source(true), copy(false);
    source.f_Bitmap32 = std::make_unique<TBitmap32>(tv::test::QuadrantPicture(4, 4));
    copy.TransfererFrom(source);
    ASSERT_NE(copy.f_Bitmap32, nullptr);
    // The copy holds a different bitmap object, and writing one of its pixels leaves the source's
    // pixel non-zero.
    EXPECT_NE(copy.f_Bitmap32.get(), source.f_Bitmap32.get());
    copy.f_Bitmap32->Pixel(0, 0) = 0;
    EXPECT_NE(source.f_Bitmap32->Pixel(0, 0), 0u);
    // No picture in the source: none in the copy.
    source.f_Bitmap32.reset();
    copy.TransfererFrom(source);
    EXPECT_EQ(copy.f_Bitmap32, nullptr);
}

TEST(StudyCopy, ListsTransfererFromCopyEveryField) {
    EXPECT_EQ(sizeof(t_LayerBitmapList), sizeof(LayerListLayout))
        << "a field of t_LayerBitmapList is missing from its table";
    tv::test::ExpectCopyCarriesEveryField<t_LayerBitmapList>(
        LayerListFields(), [] { return std::make_unique<t_LayerBitmapList>(); },
        [](t_LayerBitmapList& destination, const t_LayerBitmapList& source) {
            destination.TransfererFrom(source);
        });
    EXPECT_EQ(sizeof(t_outilMesureList), sizeof(ToolListLayout))
        << "a field of t_outilMesureList is missing from its table";
    tv::test::ExpectCopyCarriesEveryField<t_outilMesureList>(
        ToolListFields(), [] { return std::make_unique<t_outilMesureList>(); },
        [](t_outilMesureList& destination, const t_outilMesureList& source) {
            destination.TransfererFrom(source);
        });
}

TEST(StudyCopy, StudyTransfererFromCopiesEveryField) {
    EXPECT_EQ(sizeof(t_TWVProject), sizeof(StudyLayout))
        << "a field of t_TWVProject is missing from its table";
    tv::test::ExpectCopyCarriesEveryField<t_TWVProject>(
        StudyFields(), [] { return std::make_unique<t_TWVProject>(); },
        [](t_TWVProject& destination, const t_TWVProject& source) { destination.TransfererFrom(source); });

    // The layers and tools are the copy's own objects.
    t_TWVProject source, copy;
    tv::test::TempDir dir;
    // A full study, with its files written under the temporary directory, is copied and then
    // compared through every table.
    tv::test::FillFullStudy(source, dir.path());
    copy.TransfererFrom(source);
    EXPECT_TRUE(SameFields(StudyFields(), copy, source));
    // The first layer and the first tool of each list are new objects, not shared pointers.
    EXPECT_NE(copy.f_LayerBitmapList.get_LayerBitmap(0), source.f_LayerBitmapList.get_LayerBitmap(0));
    EXPECT_NE(copy.f_liste_profil[0], source.f_liste_profil[0]);
    EXPECT_NE(copy.f_liste_outils[0], source.f_liste_outils[0]);
}

// ---- ReadStudyFiles against two separate reads ----

// What ReadStudyFiles gave when it read the file into each study in turn.
tv::ReadStudy ReadTwice(const fs::path& p_file, const tv::StudyColours& p_colours) {
    tv::ReadStudy read;
    read.working = std::make_unique<t_TWVProject>();
    read.pristine = std::make_unique<t_TWVProject>();
    // Colours are applied to both studies before either read.
    for (t_TWVProject* study : {read.pristine.get(), read.working.get()})
        tv::ApplyColorsToProject(p_colours, *study);
    try {
        std::int32_t genColor = 0;
        // The pristine study is read first, then the working one, with one genColor variable for
        // both reads. endedEarly ends up as the last read leaves it.
        for (t_TWVProject* study : {read.pristine.get(), read.working.get()}) {
            try {
                // A study-file error is recorded and the next study is still read. A later error
                // replaces the earlier text.
                tv::LoadStudyFile(p_file, *study, genColor, &read.endedEarly);
            } catch (const tv::StudyFileError& e) {
                read.error = e.what();  // the study is left as the reader leaves it
            }
        }
    } catch (const std::exception& e) {
        // Any other exception empties both studies, keeps its message and clears endedEarly.
        read.working->vider();
        read.pristine->vider();
        read.error = e.what();
        read.endedEarly = false;
    }
    return read;
}

TEST(StudyCopy, ReadStudyFilesLeavesWhatTwoSeparateReadsGive) {
    tv::test::TempDir dir;
    t_TWVProject full;
    tv::test::FillFullStudy(full, dir.path());
    const std::string text = tv::StudyText(full, 0x112233);
    std::string badValue = text;
    // Replaces the first character after the ten-character height marker and its line end with x,
    // so that value no longer reads as a number.
    badValue.replace(badValue.find("#hauteur\r\n") + 10, 1, "x");
    // The version tag, on the second line, one day past any known.
    const std::size_t tagAt = text.find("\r\n") + 2;
    std::string newer = text;
    // Replaces the whole second line, from just after the first line end up to the next.
    newer.replace(tagAt, text.find("\r\n", tagAt) - tagAt, "31129999");
    // A layer whose picture file holds no picture: the read fails as a whole.
    tv::test::WriteFileBytes(dir / "broken.png", "not a picture");
    std::string brokenLayer = text;
    const std::string overlay = (dir / "overlay.png").string();
    // The overlay's path must appear in the text for the replacement to point the layer at the
    // broken file.
    ASSERT_NE(brokenLayer.find(overlay), std::string::npos);
    brokenLayer.replace(brokenLayer.find(overlay), overlay.size(), (dir / "broken.png").string());

    tv::StudyColours colours;
    // These colours differ from the defaults, so a read that skipped applying them would show in
    // the colour fields of the tool-list tables.
    colours.measurer = CreerCoulRGB(9, 8, 7);
    colours.selectedProfile = CreerCoulRGB(1, 2, 3);
    colours.labelBackgroundTransparent = false;

    // error: the reader's text, or null for the file's own error.
    struct Case {
        std::string name;
        std::string text;
        const char* error;
        bool endedEarly;
    };
    // Cut 200 characters past the first profile-tool marker, the file reads without error but ends
    // early. An empty expected text means no error.
    std::vector<Case> cases = {
        {"whole, with layers and their pictures", text, "", false},
        {"cut in the profiles", text.substr(0, text.find("#ProfilTool") + 200), "", true},
        {"a value that is no number", badValue, tv::kStudyErrorInvalid, false},
        {"a version this program does not know", newer, tv::kStudyErrorTooOld, false},
        {"a layer picture that does not decode", brokenLayer, nullptr, false},
        {"the heading alone", "#Tervane Vision File version\r\n", tv::kStudyErrorInvalid, false},
        {"empty", "", tv::kStudyErrorEmpty, false},
    };
    // The studies kept for each version of the file format.
    for (const auto& entry : fs::directory_iterator(tv::test::TestDataDir() / "picking" / "studies"))
        cases.push_back({entry.path().filename().string(), tv::ReadStudyText(entry.path()), "", false});
    // Each kept study must read to the end without error. Every case is written with both
    // extensions.
    for (const char* extension : {".twv", ".twvk"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + " in " + extension);
            const fs::path file = dir / (std::string("sail") + extension);
            tv::WriteStudyText(file, c.text);
            const tv::ReadStudy expected = ReadTwice(file, colours);
            const tv::ReadStudy read = tv::ReadStudyFiles(file, colours);
            // ReadStudyFiles must give the same error text and early-end flag as the two separate
            // reads.
            EXPECT_EQ(read.error, expected.error);
            EXPECT_EQ(read.endedEarly, expected.endedEarly);
            // A null expected error only requires that some error was reported.
            if (c.error) {
                EXPECT_EQ(read.error, c.error);
            } else {
                EXPECT_NE(read.error, "");
            }
            EXPECT_EQ(read.endedEarly, c.endedEarly);
            // The working and pristine studies are two distinct objects.
            EXPECT_NE(read.working.get(), read.pristine.get());
            for (const auto& [got, want] : {std::pair(read.pristine.get(), expected.pristine.get()),
                                            std::pair(read.working.get(), expected.working.get())}) {
                // Each study is compared twice: by the text StudyText writes for it, and by every
                // entry of the study table.
                EXPECT_EQ(tv::StudyText(*got, 0), tv::StudyText(*want, 0));
                for (const Field<t_TWVProject>& f : StudyFields())
                    EXPECT_TRUE(f.same(*got, *want)) << f.name << " differs";
            }
        }
    }
    // A scrambled file cut short (no study stream) and a file that cannot be
    // opened.
    tv::WriteStudyText(dir / "sail.twvk", text);
    const std::string bytes = tv::test::ReadFileBytes(dir / "sail.twvk");
    // Only the first half of the written bytes goes into cut.twvk.
    tv::test::WriteFileBytes(dir / "cut.twvk", bytes.substr(0, bytes.size() / 2));
    // none.twvk is never written, so it cannot be opened.
    for (const char* name : {"cut.twvk", "none.twvk"}) {
        SCOPED_TRACE(name);
        const tv::ReadStudy read = tv::ReadStudyFiles(dir / name, colours);
        const tv::ReadStudy expected = ReadTwice(dir / name, colours);
        // Both files must give an error, the same one the separate reads give, and their studies
        // must match field by field.
        EXPECT_NE(read.error, "");
        EXPECT_EQ(read.error, expected.error);
        EXPECT_TRUE(SameFields(StudyFields(), *read.working, *expected.working));
        EXPECT_TRUE(SameFields(StudyFields(), *read.pristine, *expected.pristine));
    }
}

// The two studies ReadStudyFiles gives are each other's copies, no more:
// editing the working study leaves the pristine one as it was read.
TEST(StudyCopy, ReadStudyFilesWorkingStudyIsIndependentOfThePristineOne) {
    tv::test::TempDir dir;
    t_TWVProject full;
    tv::test::FillFullStudy(full, dir.path());
    for (const char* name : {"sail.twvk", "sail.twv"}) {
        SCOPED_TRACE(name);
        const fs::path file = dir / name;
        // Each file is saved from the full study and read back. The working and pristine studies
        // must first write the same text.
        tv::SaveStudyFile(file, full, 0);
        const tv::ReadStudy read = tv::ReadStudyFiles(file, tv::StudyColours{});
        ASSERT_EQ(read.error, "");
        const std::string pristine = tv::StudyText(*read.pristine, 0);
        ASSERT_EQ(tv::StudyText(*read.working, 0), pristine);
        t_TWVProject& working = *read.working;
        for (const auto& [mine, theirs] :
             {std::pair(&working.f_liste_outils, &read.pristine->f_liste_outils),
              std::pair(&working.f_liste_profil, &read.pristine->f_liste_profil)}) {
            // Needs at least two tools, so that removing index 1 takes out a real tool.
            ASSERT_GT(mine->Count(), 1);
            t_outilMesure& tool = *(*mine)[0];
            // The first tool of each list must be a different object in the two studies.
            ASSERT_NE(&tool, (*theirs)[0]);
            // Profiles keep their points in f_poly, other tools in f_PolyMesure.
            t_polygone_2d& points =
                tool.f_typeOutil == t_outilMesure::type_profil ? tool.f_poly : tool.f_PolyMesure;
            ASSERT_GT(points.Count(), 0);
            // Edits reach points, name, height, a value, an export name, list membership and a
            // list colour; none of them may show in the pristine study.
            points.set_element(0, {-7.0f, -8.0f});
            points.Ajouter({9.0f, 9.0f});
            tool.f_NomOutil = "edited";
            tool.f_hauteur += 1.0f;
            ASSERT_GT(tool.f_listeValeurs.Count(), 0);
            tool.f_listeValeurs.SET_valeur(0, 123.0f);
            tool.f_listeNomExport[0] = "edited export";
            mine->supprimer(1);
            mine->ajouter(nullptr);
            mine->f_couleurOutilMesure = CreerCoulRGB(1, 1, 1);
        }
        // Study-level edits too: a comment is added and the first layer removed.
        working.f_Comments.push_back("edited");
        working.f_LayerBitmapList.supprimer(0);
        // The working text changes while the pristine text stays as it was read.
        EXPECT_NE(tv::StudyText(working, 0), pristine);
        EXPECT_EQ(tv::StudyText(*read.pristine, 0), pristine);
    }
}

}  // namespace
