// The gaff sail sheet: the four corners (mast line or aft face, clew by
// circle or boom angle, peak by spheres or gaff angle, gaff twist), the DES
// block with the gaff tube, validation, XML node with malformed values,
// spreadsheet variables and extra information.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/vector_geometry.h"
#include "orders/gaff_sheet.h"
#include "orders/sheet_registry.h"
#include "orders/tests/sheet_test_support.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Multiplying by this turns degrees into radians.
constexpr double kDeg = std::numbers::pi / 180.0;

// No aft face: rake 0, BAS 1, roof 0.5, freeboard 1, mast width 0.2; tack
// to throat 8, tack to clew 4, boom square to the mast, gaff 5 at 45 degrees.
void Boat(t_GaffGenOD& s) {
    // Arguments go by position; those the header comment names are set, and all the others are 0
    // or empty lists. The second empty list is the aft face, which AftFacePlacesTackAndThroat
    // fills.
    s.MAJInfoPositionnementGeometry(1, 0.5f, 0, 0, 0, 0.2f, 0, 0, t_liste_vect3{}, t_liste_vect3{}, 0, 0, 1,
                                    0, 0, 0, 0.8f, 0, 0, 0);
    // The corners come from the luff, the foot with the boom angle, and the gaff length with the
    // gaff angle.
    s.f_B_LuffStraightLength = 8;
    s.f_B_FootStraightLength = 4;
    s.f_B_BoomAngleVsVertDeg = 90;
    s.f_B_HeadStraightLength = 5;
    s.f_B_HeadAngleVsVertDeg = 45;
}

// The four corners CalculateAncPoints computes; each stays zero until it runs.
struct Points {
    t_vect3 tack{}, throat{}, clew{}, peak{};
};

// A failing CalculateAncPoints is reported here, but the points are still returned and the
// caller's checks run on them.
Points Corners(const t_GaffGenOD& s) {
    Points p;
    EXPECT_TRUE(s.CalculateAncPoints(p.tack, p.throat, p.clew, p.peak, false));
    return p;
}

TEST(GaffSheet, TackThroatAndClewOnTheMastLine) {
    t_GaffGenOD s;
    Boat(s);
    Points p = Corners(s);
    // The tack is expected at x −0.2, one mast width aft, and at height 2.5 = BAS 1 + roof 0.5 +
    // freeboard 1. The throat is 8 above it.
    EXPECT_TRUE(ObjectNear(p.tack, t_vect3{-0.2f, 2.5f, 0}, 1e-6));
    EXPECT_TRUE(ObjectNear(p.throat, t_vect3{-0.2f, 10.5f, 0}, 1e-6));
    // A boom at 90 degrees from the vertical: the clew at the tack's height, foot length aft.
    EXPECT_TRUE(ObjectNear(p.clew, t_vect3{-4.2f, 2.5f, 0}, 1e-6));
    // The gaff at 45 degrees from the vertical, aft and up.
    EXPECT_TRUE(ObjectNear(p.peak,
                           t_vect3{static_cast<float>(-0.2 - 5 * std::sin(45 * kDeg)),
                                   static_cast<float>(10.5 + 5 * std::cos(45 * kDeg)), 0},
                           1e-5));

    // A raked mast: the throat aft of the tack by 8 sin 2 degrees, on the mast line.
    s.f_MastRakeDegre = 2;
    // The rake tilts the mast line: the throat moves along it, and the tack itself shifts aft by
    // sin 2°.
    p = Corners(s);
    EXPECT_NEAR(p.throat[0] - p.tack[0], -8 * std::sin(2 * kDeg), 1e-5);
    EXPECT_NEAR(p.throat[1] - p.tack[1], 8 * std::cos(2 * kDeg), 1e-5);
    EXPECT_NEAR(p.tack[0], -0.2 - std::sin(2 * kDeg), 1e-6);

    // The clew-to-throat distance wins over the boom angle: the aft intersection.
    s.f_MastRakeDegre = 0;
    // √80 is the distance from the square-boom clew to the throat, with legs of 8 and 4. The
    // circle round the throat therefore meets the foot circle at the same aft clew.
    s.f_B_ClewThroatStraightLength = std::sqrt(64.0f + 16.0f);
    p = Corners(s);
    EXPECT_TRUE(ObjectNear(p.clew, t_vect3{-4.2f, 2.5f, 0}, 1e-5));
    // A meaningless boom angle changes nothing once the clew-to-throat length is set.
    s.f_B_BoomAngleVsVertDeg = 100000;
    EXPECT_TRUE(ObjectNear(Corners(s).clew, t_vect3{-4.2f, 2.5f, 0}, 1e-5));
}

TEST(GaffSheet, AftFacePlacesTackAndThroat) {
    t_GaffGenOD s;
    Boat(s);
    t_liste_vect3 face;
    face.ajouter({-0.2f, 1.5f, 0});
    face.ajouter({-0.3f, 6.5f, 0});
    face.ajouter({-0.5f, 14.5f, 0});
    // The same geometry as Boat, with a three-point aft face in the face-list slot.
    s.MAJInfoPositionnementGeometry(1, 0.5f, 0, 0, 0, 0.2f, 0, 0, t_liste_vect3{}, face, 0, 0, 1, 0, 0, 0,
                                    0.8f, 0, 0, 0);
    Points p = Corners(s);
    // The tack lies 1 from the face's first point, and the luff of 8 is the straight
    // tack-to-throat distance. The throat ends aft of the face's middle point.
    EXPECT_NEAR(distance_3d(p.tack, {-0.2f, 1.5f, 0}), 1.0f, 1e-5);
    EXPECT_NEAR(distance_3d(p.tack, p.throat), 8.0f, 1e-4);
    EXPECT_LT(p.throat[0], -0.3f);
    // A luff longer than the face: towards its last point.
    s.f_B_LuffStraightLength = 30;
    p = Corners(s);
    // With a luff of 30, the last face point lies on the straight line from tack to throat: the
    // two partial distances add up to the full 30.
    EXPECT_NEAR(distance_3d(p.tack, p.throat), 30.0f, 1e-3);
    const t_vect3 last{-0.5f, 14.5f, 0};
    EXPECT_NEAR(distance_3d(p.tack, last) + distance_3d(last, p.throat), 30.0f, 1e-3);
}

// The three peak constructions are checked in priority order: tack-to-peak, then clew-to-peak,
// then gaff angle. Each length is taken from the angle-built corners, so every construction should
// land on the same peak.
TEST(GaffSheet, PeakConstructionsAndTheirFallbacks) {
    t_GaffGenOD s;
    Boat(s);
    const Points byAngle = Corners(s);
    // Tack to peak: on the sphere of that radius round the tack, gaff length from the throat.
    s.f_B_HeadAngleVsVertDeg = 30;  // a fallback to the angle would show
    // The peak is where the tack-to-peak sphere meets the gaff-length sphere round the throat; the
    // angle of 30 goes unused.
    s.f_B_TackToPeakStraightLength = distance_3d(byAngle.tack, byAngle.peak);
    Points p = Corners(s);
    EXPECT_TRUE(ObjectNear(p.peak, byAngle.peak, 1e-4));
    // Too long for the gaff: the clew-to-peak construction.
    s.f_B_TackToPeakStraightLength = 40;
    s.f_B_LeechStraightLength = distance_3d(byAngle.clew, byAngle.peak);
    // A tack-to-peak of 40 cannot be reached with a gaff of 5, so the leech length places the
    // peak.
    p = Corners(s);
    EXPECT_TRUE(ObjectNear(p.peak, byAngle.peak, 1e-4));
    // Both impossible: the gaff angle.
    s.f_B_LeechStraightLength = 60;
    s.f_B_HeadAngleVsVertDeg = 45;
    p = Corners(s);
    EXPECT_TRUE(ObjectNear(p.peak, byAngle.peak, 1e-5));
}

TEST(GaffSheet, TwistTurnsTheGaffInBothBranches) {
    // kind 1 uses boat measurements and turns f_B_HeadTwistDeg. kind 0 uses sail measurements,
    // with lengths equal to the boat ones, and turns f_S_HEADTWIST.
    for (const int kind : {1, 0}) {
        t_GaffGenOD s;
        Boat(s);
        s.f_ISBOATMEASUREMENT = kind;
        s.f_S_LUFF = 8;
        s.f_S_FOOT = 4;
        s.f_S_HEAD = 5;
        const Points straight = Corners(s);
        (kind == 1 ? s.f_B_HeadTwistDeg : s.f_S_HEADTWIST) = 10;
        const Points twisted = Corners(s);
        const t_vect3 a = vecteur_3d(straight.throat, straight.peak);
        const t_vect3 b = vecteur_3d(twisted.throat, twisted.peak);
        // The horizontal angle of the throat-to-peak vector, measured from aft, grows by 10°,
        // while its vertical component stays the same.
        EXPECT_NEAR(std::atan2(b[2], -b[0]) - std::atan2(a[2], -a[0]), 10 * kDeg, 1e-5) << kind;
        EXPECT_NEAR(a[1], b[1], 1e-5) << kind;
    }
}

TEST(GaffSheet, DesBlockWithTheGaffTube) {
    t_GaffGenOD s;
    Boat(s);
    std::vector<std::string> lines;
    // Names are prefixed with the block name given. The gaff is written as a tube between mast
    // anchors with its length 5, and the peak as an induced anchor.
    s.SaveToDES("GAFF", lines);
    const auto has = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    EXPECT_TRUE(has("nom=REF_GAFF"));
    EXPECT_TRUE(has("nom=MAST_GaffAnc"));
    EXPECT_TRUE(has("nom=Gaff"));
    EXPECT_TRUE(
        has("description=(MAST_TackAnc, MAST_GaffAnc, BOOM_ClewAnc,5,0,0,0,0,0,0,0, , , ,0, ,0,0,0,0, Gaff, "
            "PeakAnc,0,0,0,0,1)"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        // The peak anchor name is accepted in either letter case.
        return l.rfind("ancragesinduits=(PeakAnc,0,0,5", 0) == 0 ||
               l.rfind("ancragesinduits=(PEAKANC,0,0,5", 0) == 0;
    }));
    // The block must end with a closing brace, then one empty line.
    EXPECT_EQ(lines[lines.size() - 2], "}");
    EXPECT_EQ(lines.back(), "");

    // A sheet whose corners are not numbers writes nothing.
    t_GaffGenOD bad;
    Boat(bad);
    // With an infinite luff, SaveToDES writes nothing and reports one message, which
    // RecordedMessages captures.
    bad.f_B_LuffStraightLength = std::numeric_limits<float>::infinity();
    tv::test::RecordedMessages messages;
    std::vector<std::string> none;
    bad.SaveToDES("GAFF", none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST(GaffSheet, Validation) {
    t_GaffGenOD s;
    std::string errors;
    // A default sheet fails every boat-measurement check; the failures are listed in a fixed order
    // and joined with "; ".
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_EQ(
        errors,
        "Tack to throat; Tack to clew; Clew to throat or boom angle; Throat to peak; Gaff angle or clew "
        "to peak or tack to peak");
    // A twist of −400 degrees is out of range, and its entry sits between clew-to-throat and
    // throat-to-peak.
    s.f_B_HeadTwistDeg = -400;
    errors.clear();
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_NE(errors.find("Clew to throat or boom angle; Gaff twist; Throat to peak"), std::string::npos);

    // Switching to sail measurements swaps the whole list for the sail edge names.
    s.f_ISBOATMEASUREMENT = 0;
    errors.clear();
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_EQ(errors, "Luff; Foot; Clew-Throat; Leech; Head");

    t_GaffGenOD good;
    Boat(good);
    errors.clear();
    EXPECT_TRUE(good.IsValid(errors)) << errors;
}

TEST(GaffSheet, XmlNodeWithMalformedValues) {
    t_GaffGenOD s;
    Boat(s);
    tv::test::SetSailSheetHeader(s, "gaff", "GF-1");
    s.f_S_HEADTWIST = 12;
    // The save, load, save text must stay the same with the header and a sail twist set.
    EXPECT_EQ(tv::test::ReloadedNodeText(s), tv::test::NodeText(s));
    pugi::xml_document doc;
    s.SaveToNodeXML(doc.append_child("sheet"));
    // The node has 20 children.
    EXPECT_EQ(std::distance(doc.child("sheet").children().begin(), doc.child("sheet").children().end()), 20);
    // The eighth element after info must be named B_BoomAngleVsHoriz.
    EXPECT_STREQ(doc.child("sheet")
                     .child("info")
                     .next_sibling()
                     .next_sibling()
                     .next_sibling()
                     .next_sibling()
                     .next_sibling()
                     .next_sibling()
                     .next_sibling()
                     .attribute("name")
                     .value(),
                 "B_BoomAngleVsHoriz");

    t_GaffGenOD loaded;
    Boat(loaded);
    pugi::xml_document bad;
    // Each bad entry is checked against the value held first. The non-numeric flag leaves it at 1,
    // the empty foot keeps 4 and the comma decimal keeps 5. The unreadable ModeIJPE reads 0, and
    // the valid luff after these is still read.
    loaded.LoadFromNodeXML(tv::test::SheetNode(bad, {{"ISBOATMEASUREMENT", "yes"},
                                                     {"B_FootStraightLength", ""},
                                                     {"B_HeadStraightLength", "4,5"},
                                                     {"ModeIJPE", "z"},
                                                     {"B_LuffStraightLength", "7.5"}}));
    EXPECT_EQ(loaded.f_ISBOATMEASUREMENT, 1);
    EXPECT_EQ(loaded.f_B_FootStraightLength, 4.0f);
    EXPECT_EQ(loaded.f_B_HeadStraightLength, 5.0f);
    EXPECT_EQ(loaded.f_ModeIJPE, 0);
    EXPECT_EQ(loaded.f_B_LuffStraightLength, 7.5f);
}

TEST(GaffSheet, SpreadsheetVariablesInformationAndEdges) {
    t_GaffGenOD s;
    Boat(s);
    s.f_B_ClewThroatStraightLength = 2.5f;
    std::vector<std::string> names;
    s.FillListeExcelVarsPriseCotes(names);
    // There are 20 spreadsheet names, and what some indexes give depends on which construction is
    // in force.
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[9], "BoatMeasurement_GaffTwist");
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(7), tv::SheetValue(tv::AnsiText{}));
    // The clew-to-throat length comes back at index 8, while index 7 is empty text.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(8), tv::SheetValue(2.5));
    // Only the peak construction in force is exported. The gaff angle sits at 11 until a leech
    // length is set, then the leech at 12 until a tack-to-peak is set, then that at 13; the others
    // become empty text.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(11), tv::SheetValue(45.0));
    s.f_B_LeechStraightLength = 6;
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(11), tv::SheetValue(tv::AnsiText{}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(12), tv::SheetValue(6.0));
    s.f_B_TackToPeakStraightLength = 9;
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(12), tv::SheetValue(tv::AnsiText{}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(13), tv::SheetValue(9.0));
    // Index 14 is empty here.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(14), tv::SheetValue(tv::AnsiText{}));

    s.f_ISBOATMEASUREMENT = 0;
    s.f_S_LUFF = 123.4567f;
    s.f_S_HEAD = 0.5f;
    s.f_S_HEADTWIST = 7;
    s.f_COMMENT = "c";
    std::vector<std::string> info;
    s.SaveInfoComplementaires(info);
    // Six information lines: the comment first, then the sail measurements.
    ASSERT_EQ(info.size(), 6u);
    EXPECT_EQ(info[0], "Comment: c");
    // 123.4567 is written with two decimals and 0.5 with three.
    EXPECT_EQ(info[1], "Sails measurements - Luff: 123.46");
    EXPECT_EQ(info[5], "Sails measurements - Head: 0.500");
    const t_sailEdgesMeasurements e = s.getSailEdgesMeasurements();
    // In sail mode the edge measurements report mode 1 and a geometric luff and head, with the
    // twist and head length taken from the sail fields.
    EXPECT_EQ(e.mode, 1);
    EXPECT_TRUE(e.luffGeo);
    EXPECT_TRUE(e.headGeo);
    EXPECT_EQ(e.headTwist, 7.0f);
    EXPECT_EQ(e.headLength, 0.5f);

    std::unique_ptr<t_PriseCotesOD> copy = s.GetCopie();
    auto* gaff = dynamic_cast<t_GaffGenOD*>(copy.get());
    ASSERT_NE(gaff, nullptr);
    // The copy keeps the positioning geometry, as the mast width 0.2 from Boat shows, and the sail
    // fields.
    EXPECT_EQ(gaff->f_MastWidth, 0.2f);
    EXPECT_EQ(gaff->f_S_LUFF, s.f_S_LUFF);
    EXPECT_EQ(gaff->typeVoile(), "Gaff sail");
    registerAllSheets();
    EXPECT_NE(tv::CreateSheetByClassName("t_GaffGenOD"), nullptr);
}

}  // namespace
