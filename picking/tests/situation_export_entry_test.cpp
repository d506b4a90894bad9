/*
 * Checks how profile values, sag measurements, camera and tack become one exported sail, and how
 * that sail prints in the situation JSON. Profile and Sags build fixed inputs whose numbers differ
 * by known offsets, so each printed value can be traced to the field it came from. SailJson puts a
 * sail into an otherwise empty situation and keeps only the text from the sail list on. Further
 * tests cover the side chosen from camera and tack, profiles lacking full 3D values, reading
 * values from a measuring tool, and line breaks in comments.
 */
#include "picking/situation_export_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "picking/measurement_tool.h"
#include "picking/situation_json_writer.h"

namespace {

tv::ExportProfile Profile(const std::string& name, float height, float base) {
    tv::ExportProfile p;
    p.name = name;
    p.height = height;
    // The eleven values follow the printed order camber, draft, twist, front, back, entry, exit,
    // girth, x_luff, y_luff, z_luff; with base 8 they print camber 8.00, draft 38.00, twist 3.00,
    // girth 2.000 and y_luff 0.800.
    p.values3D = tv::ProfileValues3D{base,     base + 30, base - 5, base + 1,  base + 2, base + 3,
                                     base + 4, base / 4,  0.25f,    base / 10, -0.5f};
    return p;
}

tv::SagMeasurements Sags() {
    tv::SagMeasurements s;
    s.ok = true;
    s.forestayLongCamber = 0.021f;
    s.forestayLongDraft = 0.45f;
    s.forestayLatCamber = 0.012f;
    s.forestayLatDraft = 0.5f;
    s.luffLongCamber = 0.03f;
    s.luffLongDraft = 0.4f;
    s.luffLatCamber = -0.01f;
    s.luffLatDraft = 0.55f;
    s.headPtLongRel = 0.02f;
    s.headPtLongAbs = 0.312f;
    s.headPtLatRel = 0.01f;
    s.headPtLatAbs = 0.1567f;
    s.headAncLongAbsStraightMast = 0.25f;
    s.headAncLatAbsStraightMast = -0.08f;
    s.headAncLongAbsRotatedMast = 0.2f;
    s.headAncLatAbsRotatedMast = 0.011f;
    return s;
}

std::string SailJson(const t_TWVSailData& sail) {
    t_TWVSituation s;
    s.f_CSVDateTime = 45729.0;
    s.f_TWVSailDataList.ajouter(sail);
    const std::string all = tv::SaveToJSONString(s, false);
    // Cutting at the first "SAILS" key drops every member written before the sail list, so the
    // expected texts hold only the sails and the closing brackets.
    return all.substr(all.find("\"SAILS\""));
}

}  // namespace

TEST(SituationExportEntry, FourProfilesWithSagsGiveTheExpectedSail) {
    // The stripe percent comes from the name when it reads as a number, spaces trimmed ("37.5"
    // gives 37.50 although the height is 0.40, " 80 " gives 80.00), otherwise from the height (""
    // at 0.25 gives 25.00). The profiles at 0.01, 1.01 and -0.5 give no stripe and are not
    // reported as skipped either.
    const std::vector<tv::ExportProfile> profiles = {Profile("", 0.25f, 8),      Profile("37.5", 0.40f, 9),
                                                     Profile("top", 0.75f, 10),  Profile(" 80 ", 0.9f, 11),
                                                     Profile("below", 0.01f, 1), Profile("above", 1.01f, 1),
                                                     Profile("unset", -0.5f, 1)};
    const tv::ExportSailEntry entry =
        tv::BuildExportSailEntry({"Main", "M1", "Starboard tack", "MAIN PORT CAM"}, profiles, Sags());
    EXPECT_TRUE(entry.skippedProfiles.empty());
    // Relative sags print as percentages with two decimals (0.021 gives 2.10) and absolute ones as
    // whole millimetres (0.312 gives 312, 0.1567 rounds to 157, -0.08 gives -80); a port camera on
    // starboard tack gives "lwd".
    const std::string expected =
        R"j("SAILS":[{"sailcat":"Main","sailID":"M1","tack":"Starboard tack","camera":"MAIN PORT CAM","side":"lwd","shape":[)j"
        R"j({"stripe":25.00,"camber":8.00,"draft":38.00,"twist":3.00,"front":9.00,"back":10.00,"entry":11.00,"exit":12.00,"girth":2.000,"x_luff":0.250,"y_luff":0.800,"z_luff":-0.500},)j"
        R"j({"stripe":37.50,"camber":9.00,"draft":39.00,"twist":4.00,"front":10.00,"back":11.00,"entry":12.00,"exit":13.00,"girth":2.250,"x_luff":0.250,"y_luff":0.900,"z_luff":-0.500},)j"
        R"j({"stripe":75.00,"camber":10.00,"draft":40.00,"twist":5.00,"front":11.00,"back":12.00,"entry":13.00,"exit":14.00,"girth":2.500,"x_luff":0.250,"y_luff":1.000,"z_luff":-0.500},)j"
        R"j({"stripe":80.00,"camber":11.00,"draft":41.00,"twist":6.00,"front":12.00,"back":13.00,"entry":14.00,"exit":15.00,"girth":2.750,"x_luff":0.250,"y_luff":1.100,"z_luff":-0.500}],)j"
        R"j("sag forestay":{"F/A Camber":2.10,"F/A Draft":45.00,"Lat Camber":1.20,"Lat Draft":50.00},)j"
        R"j("sag luff":{"F/A Camber":3.00,"F/A Draft":40.00,"Lat Camber":-1.00,"Lat Draft":55.00},)j"
        R"j("sag Head pt":{"F/A Sag":2.00,"F/A Sag mm":312,"Lat Sag":1.00,"Lat Sag mm":157},)j"
        R"j("sag Head anc (ref straight mast)":{"F/A Sag mm":250,"Lat Sag mm":-80},)j"
        R"j("sag Head anc (ref rotated mast)":{"F/A Sag mm":200,"Lat Sag mm":11}}]})j";
    EXPECT_EQ(SailJson(entry.sail), expected);
}

TEST(SituationExportEntry, SideByCameraAndTack) {
    struct Case {
        const char* camera;
        const char* tack;
        const char* side;
    };
    // Camera and tack match ignoring case; "wwd" when camera side and tack agree, "lwd" when they
    // differ, and "" for a camera that is neither main port nor main starboard, or for an empty
    // tack.
    const Case cases[] = {{"MAIN PORT CAM", "Port tack", "wwd"},
                          {"MAIN PORT CAM", "Starboard tack", "lwd"},
                          {"main stbd cam", "port TACK", "lwd"},
                          {"MAIN STBD CAM", "Starboard tack", "wwd"},
                          {"JIB CAM", "Port tack", ""},
                          {"JIB CAM", "Starboard tack", ""},
                          {"MAIN PORT CAM", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.camera) + " / " + c.tack);
        EXPECT_EQ(tv::SideForCamera(c.camera, c.tack), c.side);
    }
}

TEST(SituationExportEntry, ProfilesWithoutValid3DValuesAreSkippedAndNamed) {
    tv::ExportProfile missing = Profile("P2", 0.5f, 9);
    // A profile without 3D values is left out and named, and the stripes after it move up: P3
    // becomes stripe 1 at 75 %.
    missing.values3D.reset();
    tv::SagMeasurements noSags = Sags();
    // With ok false the sag fields stay zero and no "sag" group is written, which the search for
    // the word below checks.
    noSags.ok = false;
    const tv::ExportSailEntry entry =
        tv::BuildExportSailEntry({"Jib", "J1", "Port tack", "JIB CAM"},
                                 {Profile("P1", 0.25f, 8), missing, Profile("P3", 0.75f, 10)}, noSags);
    EXPECT_EQ(entry.skippedProfiles, (std::vector<std::string>{"P2"}));
    ASSERT_EQ(entry.sail.f_TWVStripeDataList.Count(), 2);
    EXPECT_FLOAT_EQ(entry.sail.f_TWVStripeDataList.GetTWVStripeData(1)->f_stripeHeightPercent, 75.0f);
    EXPECT_FALSE(entry.sail.f_SagDataOk);
    EXPECT_EQ(entry.sail.f_SagHeadPtFA_mm, 0.0f);
    EXPECT_EQ(SailJson(entry.sail).find("sag"), std::string::npos);
}

TEST(SituationExportEntry, ValuesReadFromAProfilesValueList) {
    // withAll false drops the value at index 7 (read back as devLength), luffZOk false marks index
    // 10 (luffZ) as not valid, and camber can be NaN; each alone leaves values3D empty.
    auto tool = [](bool withAll, bool luffZOk, float camber) {
        t_outilMesure p;
        p.f_typeOutil = t_outilMesure::type_profil;
        p.f_NomOutil = "P";
        p.f_hauteur = 0.5f;
        // A plain "Camber" of 99 comes first; camber reads back as 7.5, so a name outside the 3D
        // list is not taken for it.
        p.AjouterValeur("Camber", "%", 99.0f, true, "", 0, false);
        for (std::size_t i = 0; i < tv::kExportedValueNames3D.size(); ++i) {
            if (!withAll && i == 7) continue;
            const bool ok = i != 10 || luffZOk;
            // Names are found ignoring case.
            const std::string name = i == 0 ? "3d-CAMBER" : tv::kExportedValueNames3D[i];
            // Every value but camber equals its index, so devLength 7 and luffZ 10 below show each
            // name lands in its own field.
            p.AjouterValeur(name, "", i == 0 ? camber : static_cast<float>(i), ok, "", 0, false);
        }
        return tv::ExportProfileFromTool(p);
    };
    const tv::ExportProfile all = tool(true, true, 7.5f);
    ASSERT_TRUE(all.values3D.has_value());
    EXPECT_EQ(all.values3D->camber, 7.5f);
    EXPECT_EQ(all.values3D->devLength, 7.0f);
    EXPECT_EQ(all.values3D->luffZ, 10.0f);
    EXPECT_EQ(all.height, 0.5f);
    EXPECT_FALSE(tool(false, true, 7.5f).values3D.has_value());
    EXPECT_FALSE(tool(true, false, 7.5f).values3D.has_value());
    EXPECT_FALSE(tool(true, true, std::numeric_limits<float>::quiet_NaN()).values3D.has_value());
}

TEST(SituationExportEntry, CommentLineBreaksBecomeBackslashN) {
    // Only the "\r\n" pair becomes backslash and n; a lone "\r" or "\n" passes through unchanged.
    EXPECT_EQ(tv::CommentForExport("gusty\r\nreefed\r\n"), "gusty\\nreefed\\n");
    EXPECT_EQ(tv::CommentForExport("a\rb\nc"), "a\rb\nc");
}
