// The tube block of the sheets: read back by the rig's own parameter reader
// and built as a tube element, its far end placed by the element's position
// lands on the point it was written to, whatever the direction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "foundation/mat44.h"
#include "orders/sheet_tube.h"
#include "rig/mast_element.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// The block's lines read back into a new parameter record, each line by the
// code whose writer keyword starts it.
std::unique_ptr<t_pMat> ReadBack(const std::vector<std::string>& lines) {
    std::map<std::string, t_parametre> codes;
    for (int i = 0; i < k_nbParametres; ++i) {
        const auto code = static_cast<t_parametre>(i);
        std::string keyword = StrParametre(code);
        if (!keyword.empty() && keyword.back() == '=') keyword.pop_back();
        if (!keyword.empty()) codes.emplace(keyword, code);
    }
    auto params = std::make_unique<t_pMat>();
    for (const std::string& l : lines) {
        const auto it = codes.find(l.substr(0, l.find('=')));
        if (it == codes.end()) continue;
        std::string line = l;
        bool continued = false;
        params->LireParamValueFromLigneFichierDES(it->second, line, continued);
    }
    return params;
}

t_vect3 PlacedEnd(const t_Mat& tube) {
    t_vect3 end = tube.GetEndTubeCoord();
    mat44_transformer_point(tube.position(), end, end);
    return end;
}

TEST(SheetTube, PlacedEndReachesTheTargetInEveryOctant) {
    const t_vect3 P1{1.0f, 0.5f, 0.0f};
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                const t_vect3 P2{P1[0] + 2.0f * sx, P1[1] + 3.0f * sy, P1[2] + 1.5f * sz};
                std::vector<std::string> lines;
                tv::AppendDesTubeBlock(lines, tv::DesTube("Pole", P1, P2, 0.05f));
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.front(), "[MAT");
                t_Mat tube(ReadBack(lines));
                EXPECT_TRUE(ObjectNear(PlacedEnd(tube), P2, 1e-4)) << sx << " " << sy << " " << sz;
                EXPECT_TRUE(ObjectNear(tube.pMat().posi, P1, 1e-6));
            }
        }
    }
}

TEST(SheetTube, AxisDirectionsAndDegenerateTube) {
    // Along the axes (where the in-plane angles meet their zero-vector cases).
    const t_vect3 P1{0.0f, 1.0f, 0.0f};
    for (const t_vect3& d : {t_vect3{0, 4, 0}, t_vect3{0, -4, 0}, t_vect3{4, 0, 0}, t_vect3{-4, 0, 0},
                             t_vect3{0, 0, 4}, t_vect3{0, 0, -4}}) {
        const t_vect3 P2{P1[0] + d[0], P1[1] + d[1], P1[2] + d[2]};
        std::vector<std::string> lines;
        tv::AppendDesTubeBlock(lines, tv::DesTube("T", P1, P2, 0.01f));
        t_Mat tube(ReadBack(lines));
        EXPECT_TRUE(ObjectNear(PlacedEnd(tube), P2, 1e-4)) << d[0] << " " << d[1] << " " << d[2];
    }
    // A tube of zero length is written without a non-number.
    std::vector<std::string> lines;
    tv::AppendDesTubeBlock(lines, tv::DesTube("T", P1, P1, 0.01f));
    for (const std::string& l : lines) EXPECT_EQ(l.find("NAN"), std::string::npos) << l;
}

TEST(SheetTube, SectionsOffsetsReferenceAndInducedAnchorage) {
    std::vector<std::string> lines;
    tv::DesTube gaff("Gaff", {0, 0, 0}, {0, 3, 0}, 0.04f);
    gaff.refPt1 = "MAST_GaffAnc";
    gaff.sectionOffsetX = -0.04f;
    gaff.inducedAnchorages = {{"PeakAnc", {0, 0, 3}}};
    tv::AppendDesTubeBlock(lines, gaff);
    std::unique_ptr<t_pMat> p = ReadBack(lines);
    EXPECT_EQ(p->nom, "Gaff");
    ASSERT_EQ(p->f_sectionsTube.Count(), 2);
    EXPECT_TRUE(ObjectNear(p->f_sectionsTube.get_element(0), t_vect3{0.04f, 0.04f, 0.0f}));
    EXPECT_TRUE(ObjectNear(p->f_sectionsTube.get_element(1), t_vect3{0.04f, 0.04f, 3.0f}));
    EXPECT_TRUE(ObjectNear(p->f_OffsetSectionsTube.get_element(1), t_vect2{-0.04f, 0.0f}));
    ASSERT_EQ(p->listeNoms.size(), 1u);
    EXPECT_EQ(p->listeNoms[0], "PEAKANC");  // the reader upper-cases anchorage names
    EXPECT_TRUE(ObjectNear(p->listePoints.get_element(0), t_vect3{0, 0, 3}));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("MAST_GaffAnc") != std::string::npos;
    }));
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "couleur=(50,50,50,255)") != lines.end());
}

}  // namespace
