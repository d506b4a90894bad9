// The exports and the filter toolbox on a photograph and study loaded by the
// main window itself.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "geometry/dxf_model.h"
#include "geometry/polygon_lists.h"
#include "picking/bitmap_history.h"
#include "picking/image_filters.h"
#include "picking/measurement_tool.h"
#include "picking/qt/filters_toolbox.h"
#include "picking/qt/main_window.h"
#include "picking/qt/picking_exports.h"
#include "picking/study_file.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/study_fixture.h"
#include "picking/tests/window_test_support.h"
#include "platform/jpeg_codec.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// The study is saved as sail.twvk beside sail.jpg before the window exists, so LoadImage has to
// find it by the shared stem "sail". The ASSERT on the profile count stops every test here if that
// lookup failed, because the exports below depend on the profile S1 and the TWS = 12 parameter.
struct LoadedWindow : testing::Test {
    test::WindowEnvironment env;
    std::unique_ptr<TFormTWPicking> w;
    fs::path photo;

    void SetUp() override {
        photo = env.temp / "sail.jpg";
        // The picture is 60 by 40 pixels and is written as a real JPEG at quality 90, so LoadImage
        // can decode it and fill both the shown and the loaded bitmaps.
        WriteJpegFile(photo, test::QuadrantPicture(60, 40), 90);
        t_TWVProject study;
        auto profile = std::make_unique<t_outilMesure>();
        profile->f_typeOutil = t_outilMesure::type_profil;
        profile->f_NomOutil = "S1";
        profile->f_hauteur = 0.25f;
        // Three points in picture coordinates give the profile a simple arched polygon for the
        // spline that the curve export writes.
        for (const t_vect2 p : {t_vect2{5, 10}, t_vect2{25, 16}, t_vect2{50, 10}}) profile->f_poly.Ajouter(p);
        profile->SetSplineMode(0);
        study.f_liste_profil.ajouter(std::move(profile));
        study.f_GlobalParameters = {"TWS"};
        study.f_GlobalParametersValues = {"12"};
        SaveStudyFile(env.temp / "sail.twvk", study, 0);

        w = std::make_unique<TFormTWPicking>(env.Services());
        w->SetPickingMode(false, "Tervane", "TW", false, "", 0, -1, -1, true, true, 77);
        w->LoadImage(photo.string(), true, false);
        ASSERT_EQ(w->Study().f_liste_profil.Count(), 1);
    }
    // Exports() only dereferences the pointer held by the window's UI, so it is valid only after
    // SetUp has built the window.
    TPickingExports& Exports() { return *test::Ui(w).Exports; }
};

// Two test filters make three history entries, and two Prev steps return to the first one. A real
// filter applied there must discard the two undone entries rather than append to them.
TEST_F(LoadedWindow, ToolboxStepsBackToTheLoadedPictureAndAFilterDropsTheUndoneSteps) {
    test::Ui(w).TBXItemFilterImage->trigger();
    TFiltersToolbox& toolbox = *test::Ui(w).TBXToolWindowFilters;
    EXPECT_EQ(toolbox.TBXLabelItemPos->text().toStdString(), " 1 / 1");
    toolbox.TBXItemTestFilter->trigger();
    toolbox.TBXItemTestFilter->trigger();
    toolbox.TBXItemPrev->trigger();
    toolbox.TBXItemPrev->trigger();
    EXPECT_EQ(toolbox.TBXLabelItemPos->text().toStdString(), " 1 / 3");
    EXPECT_FALSE(toolbox.TBXItemPrev->isEnabled());
    EXPECT_TRUE(toolbox.TBXItemNext->isEnabled());
    // Only the pixel count of f_Bitmap bounds the comparison, so this check also depends on both
    // bitmaps having the same size.
    EXPECT_TRUE(std::equal(w->Document().f_Bitmap->Bits(),
                           w->Document().f_Bitmap->Bits() + w->Document().f_Bitmap->PixelCount(),
                           w->Document().f_LoadedBitmap->Bits()));

    toolbox.ComboBoxFilterType->setCurrentIndex(LinePickingFilterIndex("DETECT EDGES"));
    toolbox.TBXItemTestFilter->trigger();
    // The count is 2 and not 4: the new filter replaced the two stepped-back entries after the
    // load entry.
    ASSERT_EQ(w->Document().bitmapHistory.Count(), 2);
    EXPECT_EQ(w->Document().bitmapHistory.Actions()[0], LoadImageActionName(photo.string()));
    EXPECT_EQ(w->Document().bitmapHistory.Actions()[1], "Filter: DETECT EDGES");
    // The view shows the filtered picture after the refresh.
    EXPECT_EQ(toolbox.TBXLabelItemPos->text().toStdString(), " 2 / 2");
}

// The report takes the photograph's stem and folder: sail.jpg gives sail.htm, with its snapshot in
// sail_HTMLElems. On failure the first prompter message is printed to show why nothing was
// written.
TEST_F(LoadedWindow, HtmlReportBesideThePhotographWithTheStudysParameters) {
    test::Ui(w).TBXItemExportHtml->trigger();
    ASSERT_TRUE(fs::exists(env.temp / "sail.htm"))
        << (env.prompter.messages.empty() ? "" : env.prompter.messages[0].text);
    const std::string text = test::ReadFileBytes(env.temp / "sail.htm");
    EXPECT_NE(text.find(">sail.jpg</span>"), std::string::npos);
    EXPECT_NE(text.find("<td>TWS</td>\r\n<td align=\"right\">12</td>"), std::string::npos);
    EXPECT_TRUE(fs::exists(env.temp / "sail_HTMLElems" / "sail.bmp"));
    EXPECT_EQ(env.desktop.opened.size(), 1u);
}

// The save dialog proposes curveExport.dxf in the photograph's folder. The scripted answer
// curve.txt is written as curve.dxf, so the extension is forced to .dxf.
TEST_F(LoadedWindow, CurveExportWritesTheSelectedProfilesSpline) {
    w->Picking().Controller().SelectProfile(0);
    env.prompter.fileAnswers = {(env.temp / "curve.txt").string()};
    test::Ui(w).TBXItemExportCurveToDXF->trigger();
    ASSERT_EQ(env.prompter.files.size(), 1u);
    EXPECT_TRUE(env.prompter.files[0].save);
    EXPECT_EQ(env.prompter.files[0].fileName, "curveExport.dxf");
    EXPECT_EQ(env.prompter.files[0].folder, env.temp.path().string());
    t_fichierDxf2005 dxf;
    ASSERT_TRUE(dxf.LireDXFFromFile((env.temp / "curve.dxf").string()));
    t_liste_polygone_3d polylines;
    // Only the 3D polylines are read back; each nullptr skips another output. The point count must
    // match the selected profile's spline, not its three-point polygon.
    dxf.ExtraireListePolyLines3DEtListeFacettes(polylines, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(polylines.Count(), 1);
    EXPECT_EQ(polylines[0]->Count(), w->Study().f_liste_profil[0]->f_polySpline.Count());
}

}  // namespace
}  // namespace tv
