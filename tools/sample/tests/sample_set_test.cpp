// The synthetic sample set: deterministic, seen whole by its camera, and
// readable by the program's own readers with the meaning it was built with.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "picking/boat_settings.h"
#include "picking/camera_model.h"
#include "picking/photograph_loading.h"
#include "picking/sails_file.h"
#include "picking/study_file.h"
#include "picking/study_project.h"
#include "platform/exif_orientation.h"
#include "platform/picture_reader.h"
#include "platform/png_codec.h"
#include "testsupport/temp_dir.h"
#include "tools/sample/sample_files.h"
#include "tools/sample/sample_picture.h"
#include "tools/sample/sample_scene.h"

namespace fs = std::filesystem;
using namespace tv::sample;

namespace {

// Checks that the synthetic sample set is deterministic, that the camera sees it whole, and that
// the program's own readers read it back with its built meaning. Each test builds its own scene,
// usually from Small()'s 480 by 360 options with seed 7. Some tests render and encode the scene.
// Others write the whole set into a temporary folder and compare what the boat, sails, study,
// truth and picture readers return with the scene's truth. ReadText and DistanceToRay are only
// helpers for these comparisons; no state is shared between tests.
SampleOptions Small() {
    SampleOptions o;
    o.width = 480;
    o.height = 360;
    o.seed = 7;
    return o;
}

std::string ReadText(const fs::path& p) {
    // Reads the whole file in binary mode so that the JSON text reaches the parser byte for byte.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Distance from X to the ray from C through Q.
double DistanceToRay(const t_vect3& C, const t_vect3& Q, const Vec3& X) {
    const Vec3 c{C[0], C[1], C[2]}, q{Q[0], Q[1], Q[2]};
    // Subtracting the part of v along the unit direction leaves its perpendicular part, whose
    // length is the distance; for C=(0,0,0), Q=(2,0,0), X=(1,1,0) this gives d=(1,0,0), v=(1,1,0),
    // remainder (0,1,0), distance 1. Nothing is clamped, so points behind C are measured to the
    // whole line.
    const Vec3 d = Unit(q - c);
    const Vec3 v = X - c;
    return Norm(v - d * Dot(v, d));
}

}  // namespace

TEST(SampleSet, SameSeedSameBytesOtherSeedOtherNoise) {
    // Two builds from equal options must give identical PNG bytes and identical truth JSON, while
    // seed 8 must change the bytes.
    const auto a = EncodePng(RenderPhotograph(BuildScene(Small())));
    const auto b = EncodePng(RenderPhotograph(BuildScene(Small())));
    EXPECT_EQ(a, b);
    SampleOptions other = Small();
    other.seed = 8;
    EXPECT_NE(a, EncodePng(RenderPhotograph(BuildScene(other))));
    EXPECT_EQ(TruthJsonText(BuildScene(Small())), TruthJsonText(BuildScene(Small())));
}

TEST(SampleSet, EveryStripeIsInsideThePictureAndOnTheSail) {
    // Both a small size and a large one are checked, so the margins hold at any scale.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{480, 360}, {4000, 3000}}) {
        SampleOptions o;
        o.width = w;
        o.height = h;
        const SampleScene s = BuildScene(o);
        for (const StripeTruth& t : s.truth) {
            for (const Point2& p : t.projected) {
                // Every projected point must keep a 2 % margin from each edge: at 480 pixels wide,
                // x must stay between 9.6 and 470.4.
                EXPECT_GT(p.x, 0.02 * w) << t.id;
                EXPECT_LT(p.x, 0.98 * w) << t.id;
                EXPECT_GT(p.y, 0.02 * h) << t.id;
                EXPECT_LT(p.y, 0.98 * h) << t.id;
            }
            // Picture chords long enough to measure (the head stripe is short).
            if (t.id != "Head") {
                // At 480 pixels wide the start-to-end chord must exceed 14.4 pixels.
                EXPECT_GT(std::hypot(t.end.x - t.start.x, t.end.y - t.start.y), 0.03 * w) << t.id;
            }
        }
    }
}

TEST(SampleSet, TheProgramsCameraModelSeesTheSceneThroughTheCalibration) {
    SampleOptions o;  // the bundled size
    const SampleScene s = BuildScene(o);
    t_TWPicking3DSettings boat;
    FillBoatSettings(s, boat);
    // The camera model is computed from camera 0's settings alone; its focal must agree with the
    // scene's to within 0.1 %.
    const tv::CameraModel camera = tv::ComputeCameraModel(boat.GetCamSettings(0));
    ASSERT_TRUE(camera.valid) << camera.problem;
    EXPECT_NEAR(camera.focal, s.camera.focal, 1e-3 * s.camera.focal);
    // Rays through the projected pixels pass through the 3D points.
    for (const StripeTruth& t : s.truth)
        for (std::size_t i = 0; i < t.curve.size(); i += 100) {
            const t_vect2 p{static_cast<float>(t.projected[i].x), static_cast<float>(t.projected[i].y)};
            EXPECT_LT(DistanceToRay(camera.position, camera.ImagePoint(p), t.curve[i]), 0.005)
                << t.id << " " << i;
        }
}

TEST(SampleSet, FilesReadBackWithTheirMeaning) {
    tv::test::TempDir dir;
    const SampleScene s = BuildScene(Small());
    WriteSampleSet(s, dir.path());

    t_TWPicking3DSettings boat;
    boat.LoadFromXMLBoatFile(dir / "BoatFile.xml");
    // The boat file must hold one camera, Main as sail type 0 and Jib as type 1, and Small's width
    // of 480.
    ASSERT_EQ(boat.CamCount(), 1);
    EXPECT_EQ(boat.GetSailType("Main"), 0);
    EXPECT_EQ(boat.GetSailType("Jib"), 1);
    EXPECT_EQ(boat.GetCamSettings(0).f_ImageWidth, 480);

    t_SailConfigLibrary sails;
    sails.LoadFromXMLFile((dir / "SailsFile.xml").string());
    ASSERT_EQ(sails.Count(), 1);
    const t_SailConfigData& sail = sails[0];
    EXPECT_EQ(sail.f_Identificateur, "MAIN-1");
    EXPECT_FLOAT_EQ(sail.f_Measurements_TackMargin, 0.3f);
    // The stripe counts must match before stripe i is compared with truth i, in the same order.
    ASSERT_EQ(sail.f_SailStripeConfigDataList.Count(), static_cast<std::int32_t>(s.truth.size()));
    for (std::size_t i = 0; i < s.truth.size(); ++i) {
        const auto& stripe = sail.f_SailStripeConfigDataList[static_cast<std::int32_t>(i)];
        EXPECT_NEAR(stripe.f_LuffHeight, s.truth[i].height, 1e-6);
        EXPECT_NEAR(stripe.f_Length, s.truth[i].devLength, 1e-5);
    }

    const auto truth = nlohmann::json::parse(ReadText(dir / "truth.json"));
    ASSERT_EQ(truth["stripes"].size(), s.truth.size());
    // The second stripe's entry must carry ten hand picks.
    EXPECT_EQ(truth["stripes"][1]["hand_picks"].size(), 10u);
}

// The main window's load reads the study once and copies it: both studies
// hold what a separate read of the file gives, plain or scrambled.
TEST(SampleSet, TheStudyLoadsIntoBothStudiesAsASeparateReadDoes) {
    tv::test::TempDir dir;
    WriteSampleSet(BuildScene(Small()), dir.path());
    // The scrambled form is written from the text of the plain one, so the loop compares both
    // readings of the same study.
    tv::WriteStudyText(dir / "sail.twvk", tv::ReadStudyText(dir / "sail.twv"));
    for (const char* name : {"sail.twv", "sail.twvk"}) {
        SCOPED_TRACE(name);
        t_TWVProject alone;
        // The reference read gets the default colours before loading, as ReadStudyFiles is given
        // them.
        tv::ApplyColorsToProject(tv::StudyColours{}, alone);
        std::int32_t genColor = 0;
        tv::LoadStudyFile(dir / name, alone, genColor);  // a refused study raises
        const std::string text = tv::StudyText(alone, genColor);
        const tv::ReadStudy read = tv::ReadStudyFiles(dir / name, tv::StudyColours{});
        EXPECT_EQ(read.error, "");
        EXPECT_FALSE(read.endedEarly);
        // The pristine copy and the working copy are each held to the reference's text,
        // similarity, photo folder and selected-profile colour.
        for (const t_TWVProject* study : {read.pristine.get(), read.working.get()}) {
            EXPECT_EQ(tv::StudyText(*study, genColor), text);
            EXPECT_TRUE(study->IsSimilar(alone, true));
            EXPECT_EQ(study->f_LayerBitmapList.f_photoFolder, alone.f_LayerBitmapList.f_photoFolder);
            EXPECT_EQ(study->f_liste_profil.f_couleurProfileSelectionneStd,
                      alone.f_liste_profil.f_couleurProfileSelectionneStd);
        }
    }
}

TEST(SampleSet, TurnedJpegsLoadUpright) {
    tv::test::TempDir dir;
    const SampleScene s = BuildScene(Small());
    WriteSampleSet(s, dir.path());
    const tv::Bitmap32 png = tv::ReadPictureFile(dir / "sail.png");
    for (const char* name : {"sail.jpg", "sail_exif3.jpg", "sail_exif6.jpg", "sail_exif8.jpg"}) {
        // As the picture layers load a photograph: decoded, then turned by its EXIF orientation.
        tv::Bitmap32 jpg = tv::ReadPictureFile(dir / name);
        tv::ApplyExifOrientation(jpg, tv::ReadExifOrientation(dir / name));
        // The sizes are asserted first, so the pixel loop indexes both pictures within the PNG's
        // bounds.
        ASSERT_EQ(jpg.Width(), png.Width()) << name;
        ASSERT_EQ(jpg.Height(), png.Height()) << name;
        double difference = 0.0;
        for (int y = 0; y < png.Height(); ++y)
            for (int x = 0; x < png.Width(); ++x)
                difference += std::abs(static_cast<int>(jpg.Pixel(x, y) & 0xFF) -
                                       static_cast<int>(png.Pixel(x, y) & 0xFF));
        EXPECT_LT(difference / png.PixelCount(), 3.0) << name;  // upright: only the compression differs
    }
}
