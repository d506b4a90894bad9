// The program's accuracy on the synthetic sample: profiles picked by hand at
// the suggested points of each stripe, measured in 3D through the boat file,
// the sails file and the camera, against the scene's ground truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "picking/boat_settings.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/measurement_update.h"
#include "picking/sags.h"
#include "picking/sails_file.h"
#include "tools/sample/sample_files.h"
#include "tools/sample/sample_scene.h"

using namespace tv::sample;

namespace {

float Value(const t_outilMesure& o, const std::string& name, bool& valid) {
    return o.GetValeur(name, false, valid);
}

struct Measured {
    SampleScene scene;
    t_TWPicking3DSettings boat;
    t_SailConfigLibrary sails;
    t_outilMesureList tools, profileList;
    t_SagMeasurements sags;
    tv::MeasurementUpdateReport report;

    // The tilted stripe's length in the sails file is multiplied by
    // tiltedLengthFactor.
    explicit Measured(const SampleOptions& options, bool autoTilt, float tiltedLengthFactor = 1.0f)
        : scene(BuildScene(options)) {
        FillBoatSettings(scene, boat);
        sails.LoadFromXMLBytes(SailsFileText(scene), "SailsFile.xml");
        const t_SailStripeConfigDataList& lengths =
            sails[sails.GetIndiceSail("MAIN-1")].f_SailStripeConfigDataList;
        for (std::size_t i = 0; i < scene.truth.size(); ++i)
            if (scene.truth[i].tiltDeg != 0.0)
                lengths[static_cast<std::int32_t>(i)].f_Length *= tiltedLengthFactor;
        for (const StripeTruth& t : scene.truth) {
            auto p = std::make_unique<t_outilMesure>();
            p->f_typeOutil = t_outilMesure::type_profil;
            p->f_hauteur = static_cast<float>(t.height);
            p->f_NomOutil = t.id;
            p->f_autoCalcTilt = autoTilt && t.tiltDeg != 0.0;
            for (const Point2& q : t.handPicks)
                p->f_poly.Ajouter({static_cast<float>(q.x), static_cast<float>(q.y)});
            profileList.ajouter(std::move(p));
        }
        tv::MeasurementUpdateInputs in;
        in.tools = &tools;
        in.profileList = &profileList;
        in.settings = &boat;
        in.library = &sails;
        in.idCamera = 0;
        in.cameraCaption = "MainCam";
        in.sailCategory = "Main";
        in.sailID = "MAIN-1";
        in.starboardTack = false;
        in.pictureWidth = options.width;
        in.pictureHeight = options.height;
        report = UpdateMeasurements(in, sags);
    }
};

}  // namespace

// Hand picks at the suggested points, planes solved for the tilted stripe:
// camber within 0.5 points, draft within 1 point, twist within 0.3 degrees,
// developed length within 0.5 %, the solved tilt within 0.2 degrees, the
// luff's lateral sag within 0.1 points. The measured errors are printed:
// they are the program's accuracy figures on this sample.
TEST(SampleAccuracy, HandPicksMeasuredIn3D) {
    SampleOptions options;  // 4000 x 3000, as bundled
    Measured m(options, true);
    ASSERT_TRUE(m.report.measured3D) << (m.report.status.empty() ? "" : m.report.status.front());
    for (std::int32_t i = 0; i < m.profileList.Count(); ++i) {
        const t_outilMesure& p = *m.profileList[i];
        const StripeTruth& t = m.scene.truth[static_cast<std::size_t>(i)];
        SCOPED_TRACE(t.id);
        bool ok = false;
        const double camber = Value(p, "3D-Camber", ok);
        ASSERT_TRUE(ok);
        const double draft = Value(p, "3D-Draft", ok);
        const double twist = Value(p, "3D-Twist", ok);
        const double length = Value(p, "3D-Dev-Length", ok);
        const double tilt = Value(p, "3D-Tilt", ok);
        std::printf(
            "stripe %-4s camber %+6.3f (true %6.3f)  draft %6.2f (%6.2f)  twist %6.3f (%6.3f)  "
            "length %7.4f (%7.4f)  tilt %5.2f (%5.2f)\n",
            t.id.c_str(), camber, t.camber3d, draft, t.draft3d, twist, t.twist3dDeg, length, t.devLength,
            tilt, t.tiltDeg);
        EXPECT_NEAR(camber, t.camber3d, 0.5);
        // The section values sample the chord at 1 % steps: the draft is a
        // whole percent, so "within 1 point" includes a whole step.
        EXPECT_NEAR(draft, t.draft3d, 1.0 + 1e-3);
        EXPECT_NEAR(twist, t.twist3dDeg, 0.3);
        EXPECT_NEAR(length, t.devLength, 0.005 * t.devLength);
        EXPECT_NEAR(tilt, t.tiltDeg, 0.2);
        EXPECT_FALSE(p.f_autoCalcTiltError);
    }
    ASSERT_TRUE(m.sags.f_AssociatedProfilMeasurements_ok);
    const double lateral = 100.0 * m.sags.f_AssociatedProfilMeasurements_LuffSagLat_Camber;
    std::printf("luff lateral sag %.3f (true %.3f)\n", lateral, 100.0 * options.luffLateralSag);
    EXPECT_NEAR(lateral, 100.0 * options.luffLateralSag, 0.1);
}

// Without solving, the tilted stripe is rebuilt on a horizontal plane: its
// length then misses the sails file's, which is what the solve corrects.
TEST(SampleAccuracy, TheTiltedStripeNeedsTheSolve) {
    SampleOptions options;
    Measured m(options, false);
    for (std::int32_t i = 0; i < m.profileList.Count(); ++i) {
        const StripeTruth& t = m.scene.truth[static_cast<std::size_t>(i)];
        if (t.tiltDeg == 0.0) continue;
        bool ok = false;
        const double length = Value(*m.profileList[i], "3D-Dev-Length", ok);
        EXPECT_GT(std::fabs(length - t.devLength), 0.005 * t.devLength);
    }
}

// A sails file length that no tilt reaches: the tilted stripe is measured at
// the tilt it had (0 here), flagged, and still counts in the sags, which
// say so; the luff's lateral sag stays within 0.1 points.
TEST(SampleAccuracy, UnreachableLengthKeepsTheStripeInTheSags) {
    SampleOptions options;
    Measured m(options, true, 0.5f);
    ASSERT_TRUE(m.report.measured3D);
    bool flagged = false;
    for (std::int32_t i = 0; i < m.profileList.Count(); ++i) {
        const t_outilMesure& p = *m.profileList[i];
        const StripeTruth& t = m.scene.truth[static_cast<std::size_t>(i)];
        if (t.tiltDeg == 0.0) continue;
        SCOPED_TRACE(t.id);
        flagged = true;
        EXPECT_TRUE(p.f_autoCalcTiltError);
        EXPECT_EQ(p.f_tiltRd, 0.0f);
        bool ok = false;
        EXPECT_EQ(Value(p, "3D-Tilt", ok), 0.0f);
        EXPECT_NEAR(Value(p, "3D-Camber", ok), t.camber3d, 1.0);
        EXPECT_TRUE(ok);
        EXPECT_GT(p.f_Profile3D.Count(), 0);
        EXPECT_NE(std::find(m.sags.usedProfiles.begin(), m.sags.usedProfiles.end(), i),
                  m.sags.usedProfiles.end());
    }
    ASSERT_TRUE(flagged);
    EXPECT_TRUE(m.sags.f_AssociatedProfilMeasurements_ok) << m.sags.notOkReason;
    const double lateral = 100.0 * m.sags.f_AssociatedProfilMeasurements_LuffSagLat_Camber;
    std::printf("luff lateral sag with the tilt unsolved %.3f (true %.3f)\n", lateral,
                100.0 * options.luffLateralSag);
    EXPECT_NEAR(lateral, 100.0 * options.luffLateralSag, 0.1);
    ASSERT_FALSE(m.report.status.empty());
    EXPECT_NE(m.report.status.front().find("was not solved"), std::string::npos) << m.report.status.front();
}
