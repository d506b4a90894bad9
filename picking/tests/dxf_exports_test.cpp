/*
 * Tests the 3D DXF export end to end. A scene with three picked stripes is measured as the display
 * refresh does, then exported. Each written file is read back through the DXF reader, and its
 * polylines are compared within a relative tolerance to the engine's stripe, forestay, leech and
 * luff polylines. When python3 with ezdxf is present, an independent reader also checks the
 * stripes file. Separate tests pin the file-name sanitising, the camera colours, the identifier
 * taken from a CSV beside the photograph, and the 2D curve export.
 */
#include "picking/dxf_exports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "geometry/dxf_model.h"
#include "geometry/polygon_lists.h"
#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"
#include "picking/measurement_update.h"
#include "picking/sags.h"
#include "picking/tests/stripe_3d_scene.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

using test::Scene;
using test::StripeShape;

// Read-back tolerance: 6 decimals written, read into single precision.
constexpr double kReadBackTolerance = 1e-6;

// True only when python3 exists at that path and imports ezdxf; std::system returns 0 for a
// successful command.
bool HaveEzdxf() {
    return std::filesystem::exists("/usr/bin/python3") &&
           std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// The 3D scene's boat, camera "MAIN PORT CAM" and three stripes picked at
// 0.2, 0.5 and the head, measured once as the display refresh does.
struct ExportScene {
    Scene scene;
    t_outilMesureList tools, profileList;
    // Temporary directory holding the photograph path; the exports land beside that path, so each
    // test gets its own files.
    test::TempDir dir;
    Export3DDXFInputs in;

    // The mast runs from the origin to (0, 20, 0). The two lower stripes bow forward by
    // 0.1·sin(πh): about 0.059 at 0.2 and 0.1 at 0.5. The head stripe has chord 1.0.
    ExportScene() {
        scene.settings.f_MastBall = {0, 0, 0};
        scene.settings.f_MastRotAxisTopPos = {0, 20, 0};
        for (double h : {0.2, 0.5}) {
            StripeShape s;
            s.height = h;
            s.luffShift = {0, 0, 0.1 * std::sin(3.14159 * h)};
            profileList.ajouter(scene.Profile(s));
        }
        StripeShape top;
        top.height = 1.0;
        top.chord = 1.0;
        auto head = scene.Profile(top);
        head->f_NomOutil = "head";
        profileList.ajouter(std::move(head));

        // UpdateMeasurements fills each profile's 3D polyline, which the export writes and the
        // tests compare against. Its own sag results are discarded.
        MeasurementUpdateInputs update;
        update.tools = &tools;
        update.profileList = &profileList;
        update.settings = &scene.settings;
        update.idCamera = 0;
        update.sailCategory = "Main";
        update.sailID = "S1";
        update.starboardTack = false;
        update.pictureWidth = 4000;
        update.pictureHeight = 3000;
        t_SagMeasurements sags;
        UpdateMeasurements(update, sags);

        // The photograph need not exist; only its directory and name are used.
        in.photographPath = (dir / "IMG_0001.jpg").string();
        in.camera = "MAIN PORT CAM";
        in.sailCategory = "Main";
        in.sailID = "S1";
        in.idCamera = 0;
        in.starboardTack = false;
        in.profiles = &profileList;
        in.settings = &scene.settings;
    }
};

// The tolerance grows with magnitude: 1e-6 × max(1, |v|), so a coordinate of 20 may differ by
// 2e-5.
void ExpectSamePolyline(const t_polygone_3d& read, const t_polygone_3d& engine, const std::string& what) {
    ASSERT_EQ(read.Count(), engine.Count()) << what;
    for (std::int32_t k = 0; k < engine.Count(); ++k)
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(read[k][c], engine[k][c],
                        kReadBackTolerance * std::max(1.0f, std::fabs(engine[k][c])))
                << what << " point " << k << " coordinate " << c;
}

struct ReadBack {
    t_liste_polygone_3d polylines;
    std::vector<std::string> layers;
    t_fichierDxf2005 dxf;
};

// A read failure is recorded with EXPECT, not ASSERT, so callers still get the (then empty) lists
// and can report their own counts.
std::unique_ptr<ReadBack> Read(const std::filesystem::path& file) {
    auto back = std::make_unique<ReadBack>();
    EXPECT_TRUE(back->dxf.LireDXFFromFile(file.string())) << file;
    back->dxf.ExtraireListePolyLines3DEtListeFacettes(back->polylines, &back->layers, nullptr, nullptr,
                                                      nullptr, nullptr);
    return back;
}

// The export writes the stripes, forestay and leech files in that order, each with the port
// camera's colour. The stripes go to layers "test0" to "test2" inside a block named "polys_test".
TEST(DxfExports, StripesForestayAndLeechReadBackToTheEnginePolylines) {
    ExportScene s;
    t_SagMeasurements sags;
    const Export3DDXFResult result = Export3DDXF(s.in, true, false, sags);
    ASSERT_TRUE(sags.f_AssociatedProfilMeasurements_ok) << sags.notOkReason;

    const std::filesystem::path stripes = s.dir / "MAIN_PORT_CAM_Main_stripes.dxf";
    const std::filesystem::path forestay = s.dir / "MAIN_PORT_CAM_Main_Forestay.dxf";
    const std::filesystem::path leech = s.dir / "MAIN_PORT_CAM_Main_LeechPts.dxf";
    EXPECT_EQ(result.files, (std::vector<std::string>{stripes.string(), forestay.string(), leech.string()}));
    EXPECT_EQ(result.colours, (std::vector<std::int32_t>(3, 1446066)));
    EXPECT_EQ(result.identifier, "");  // no situation CSV file beside the photograph

    const auto back = Read(stripes);
    ASSERT_EQ(back->polylines.Count(), 3);
    EXPECT_EQ(back->layers, (std::vector<std::string>{"test0", "test1", "test2"}));
    for (int i = 0; i < 3; ++i)
        ExpectSamePolyline(*back->polylines[i], s.profileList[i]->f_Profile3D, "stripe " + std::to_string(i));
    EXPECT_NE(test::ReadFileBytes(stripes).find("polys_test"), std::string::npos);

    const auto forestayBack = Read(forestay);
    ASSERT_EQ(forestayBack->polylines.Count(), 1);
    EXPECT_EQ(forestayBack->layers, std::vector<std::string>{"test"});
    ExpectSamePolyline(*forestayBack->polylines[0], sags.f_AssociatedProfilMeasurements_ForestayPoly,
                       "forestay");
    const auto leechBack = Read(leech);
    ASSERT_EQ(leechBack->polylines.Count(), 1);
    ExpectSamePolyline(*leechBack->polylines[0], sags.f_AssociatedProfilMeasurements_LeechPolyPts, "leech");

    // The native read-back checks have already run; only the ezdxf cross-check is skipped.
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf not installed";
    test::WriteFileBytes(s.dir / "check.py", R"(import sys, ezdxf
for name, count in (("stripes", 3), ("Forestay", 1), ("LeechPts", 1)):
    d = ezdxf.readfile(sys.argv[1] + "/MAIN_PORT_CAM_Main_" + name + ".dxf")
    polys = [e for e in d.modelspace() if e.dxftype() == 'POLYLINE']
    if name == "stripes":
        polys = [e for e in d.blocks.get("polys_test") if e.dxftype() == 'POLYLINE']
    assert len(polys) == count, (name, len(polys))
    assert all(p.is_3d_polyline for p in polys)
)");
    const std::string command =
        "/usr/bin/python3 " + (s.dir / "check.py").string() + " " + s.dir.path().string();
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// With the debug flag instead of the standard one, the export writes elems, forestay points and
// luff, and no stripes file. The elems block name ends right after "polys_", as the CRLF search
// shows.
TEST(DxfExports, DebugExportWritesElementsForestayPointsAndLuff) {
    ExportScene s;
    t_SagMeasurements sags;
    const Export3DDXFResult result = Export3DDXF(s.in, false, true, sags);
    ASSERT_TRUE(sags.f_AssociatedProfilMeasurements_ok);
    const std::string prefix = (s.dir / "MAIN_PORT_CAM_Main_").string();
    EXPECT_EQ(result.files, (std::vector<std::string>{prefix + "elems.dxf", prefix + "ForestayPts.dxf",
                                                      prefix + "Luff.dxf"}));
    EXPECT_FALSE(std::filesystem::exists(prefix + "stripes.dxf"));

    const auto elems = Read(prefix + "elems.dxf");
    EXPECT_GT(elems->polylines.Count(), 0);
    for (const std::string& layer : elems->layers) EXPECT_FALSE(layer.empty());
    EXPECT_NE(test::ReadFileBytes(prefix + "elems.dxf").find("polys_\r\n"), std::string::npos);
    ExpectSamePolyline(*Read(prefix + "Luff.dxf")->polylines[0], sags.f_AssociatedProfilMeasurements_LuffPoly,
                       "luff");
    ExpectSamePolyline(*Read(prefix + "ForestayPts.dxf")->polylines[0],
                       sags.f_AssociatedProfilMeasurements_ForestayPolyPts, "forestay points");
}

// An empty profile list makes the sag measurement fail, yet a stripes file with no polylines is
// still written. A null list writes nothing.
TEST(DxfExports, WithoutProfilesOrSagsOnlyTheStripesFileIsWritten) {
    ExportScene s;
    t_outilMesureList none;
    s.in.profiles = &none;
    t_SagMeasurements sags;
    Export3DDXFResult result = Export3DDXF(s.in, true, true, sags);
    EXPECT_FALSE(sags.f_AssociatedProfilMeasurements_ok);
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(Read(result.files[0])->polylines.Count(), 0);

    s.in.profiles = nullptr;
    result = Export3DDXF(s.in, false, true, sags);
    EXPECT_TRUE(result.files.empty());
}

// "../../etc" becomes six underscores and "etc", while the lone dot in "v1.2" and UTF-8 letters
// are kept. Colours come from "port" or "stbd" in any case, and 0 when neither appears. The
// identifier joins the CSV's stem and the camera, both with spaces turned into underscores.
TEST(DxfExports, FileNamesColoursAndIdentifier) {
    EXPECT_EQ(DxfFilePrefix("MAIN PORT CAM", "Main"), "MAIN_PORT_CAM_Main_");
    struct Case {
        const char* text;
        const char* part;
    };
    const Case parts[] = {
        {"a b", "a_b"},   {"../../etc", "______etc"},         {"x/y\\z", "x_y_z"}, {"tab\there", "tab_here"},
        {"v1.2", "v1.2"}, {"J\xC3\xA9nois", "J\xC3\xA9nois"},
    };
    for (const Case& c : parts) EXPECT_EQ(DxfFileNamePart(c.text), c.part) << c.text;

    EXPECT_EQ(DxfExportColour("Mainsail Port"), 1446066);
    EXPECT_EQ(DxfExportColour("MAIN STBD CAM"), 2119688);
    EXPECT_EQ(DxfExportColour("port stbd"), 2119688);  // the later test wins
    EXPECT_EQ(DxfExportColour("JIB"), 0);

    EXPECT_EQ(DxfExportIdentifier("/b/Race 3.csv", "MAIN PORT CAM"), "Race_3_MAIN_PORT_CAM");
    EXPECT_EQ(DxfExportIdentifier("", "MAIN PORT CAM"), "");

    // WithExtension replaces an existing extension or adds one when there is none.
    EXPECT_EQ(WithExtension("/d/curve.txt", ".dxf"), "/d/curve.dxf");
    EXPECT_EQ(WithExtension("/d/curve", ".dxf"), "/d/curve.dxf");
}

// A CSV beside the photograph supplies the identifier. A second camera writes its own prefixed
// files with its own colour, leaving the first camera's files in place.
TEST(DxfExports, TwoCamerasWriteSideBySideAndTheIdentifierNamesTheCsv) {
    ExportScene s;
    test::WriteFileBytes(s.dir / "Race 3.csv", "x");
    t_SagMeasurements sags;
    EXPECT_EQ(Export3DDXF(s.in, true, false, sags).identifier, "Race_3_MAIN_PORT_CAM");
    s.in.camera = "MAIN STBD CAM";
    const Export3DDXFResult second = Export3DDXF(s.in, true, false, sags);
    EXPECT_EQ(second.colours.front(), 2119688);
    EXPECT_TRUE(std::filesystem::exists(s.dir / "MAIN_PORT_CAM_Main_stripes.dxf"));
    EXPECT_TRUE(std::filesystem::exists(s.dir / "MAIN_STBD_CAM_Main_stripes.dxf"));
}

// Without spline points, nothing is written and an empty path comes back. Otherwise the ".txt"
// name becomes ".dxf", and the three 2D points read back as one polyline on layer "test".
TEST(DxfExports, CurveExportWritesTheSplineWithADxfExtension) {
    test::TempDir dir;
    t_outilMesure profile;
    profile.f_typeOutil = t_outilMesure::type_profil;
    EXPECT_EQ(ExportCurveToDXF(profile, (dir / "curve.txt").string()), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "curve.dxf"));

    for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{10.5f, 2.25f}, t_vect2{20, 0}})
        profile.f_polySpline.Ajouter(p);
    const std::string written = ExportCurveToDXF(profile, (dir / "curve.txt").string());
    EXPECT_EQ(written, (dir / "curve.dxf").string());
    const auto back = Read(written);
    ASSERT_EQ(back->polylines.Count(), 1);
    ASSERT_EQ(back->polylines[0]->Count(), 3);
    EXPECT_NEAR((*back->polylines[0])[1][0], 10.5, kReadBackTolerance);
    EXPECT_NEAR((*back->polylines[0])[1][1], 2.25, kReadBackTolerance);
    EXPECT_EQ(back->layers, std::vector<std::string>{"test"});
}

}  // namespace
}  // namespace tv
