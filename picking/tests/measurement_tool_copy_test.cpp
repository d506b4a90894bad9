// A measurement tool's TransfererFrom copies every field: the tool's field
// table, each field given distinct values (testsupport/field_table.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "geometry/spline_polar.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "testsupport/field_table.h"

namespace {

using tv::test::Field;
using tv::test::MemberField;
using tv::test::SameItems;
using Tool = t_outilMesure;

// A point list of round n: n + 1 points off the origin.
template <class Points>
void SetPoints2(Points& p, int n) {
    // Round n gives the points (n + i, 2n - i) for i from 0 to n. For example, round 2 gives (2,
    // 4), (3, 3), (4, 2). Since the first point is (n, 2n), lists of different rounds never match.
    for (int i = 0; i <= n; ++i) p.Ajouter({static_cast<float>(n + i), static_cast<float>(2 * n - i)});
}

// The setter fills the chosen polygon or vector list with SetPoints2 of the round, and the
// comparer checks the two tools' lists item by item with SameItems. The member pointer is captured
// by value, so the returned Field works after this call returns.
template <class Points>
Field<Tool> PointsField(std::string name, Points Tool::*member) {
    return {std::move(name), [member](Tool& o, int n) { SetPoints2(o.*member, n); },
            [member](const Tool& a, const Tool& b) { return SameItems(a.*member, b.*member); }};
}

// Round n appends n reals starting at first + n, so first 10 and round 2 give 12 and 13. The two
// callers use starting values 10 and 20, so at the same round f_listeValeurs and f_listeTargets
// never hold the same values.
template <class List>
Field<Tool> ListField(std::string name, List Tool::*member, float first) {
    return {std::move(name),
            [member, first](Tool& o, int n) {
                for (int i = 0; i < n; ++i) (o.*member).ajouter(first + static_cast<float>(n + i));
            },
            [member](const Tool& a, const Tool& b) { return a.*member == b.*member; }};
}

// Round n appends n booleans alternating true, false, beginning with true, so round 1 gives {true}
// and round 2 gives {true, false}. The length is what tells rounds apart.
Field<Tool> BooleansField(std::string name, t_liste_Boolean Tool::*member) {
    return {std::move(name),
            [member](Tool& o, int n) {
                for (int i = 0; i < n; ++i) (o.*member).ajouter(i % 2 == 0);
            },
            [member](const Tool& a, const Tool& b) { return a.*member == b.*member; }};
}

// Two absent splines count as the same, but one absent and one present do not. Otherwise the
// dynamic type, the pole count and every pole must match. The type check catches a copy that
// rebuilt the spline as another t_Spline subclass.
bool SameSpline(const std::unique_ptr<t_Spline>& a, const std::unique_ptr<t_Spline>& b) {
    if (!a || !b) return !a && !b;
    if (typeid(*a) != typeid(*b) || a->nbPoles() != b->nbPoles()) return false;
    for (std::int32_t i = 0; i < a->nbPoles(); ++i)
        if (a->ListePoints(i) != b->ListePoints(i)) return false;
    return true;
}

// The inline entries below cover fields that no generic helper fills. These are a vector of
// polygons, the owned spline and the 3D profile.
std::vector<Field<Tool>> ToolFields() {
    return {
        MemberField("f_typeOutil", &Tool::f_typeOutil),
        MemberField("f_NomOutil", &Tool::f_NomOutil),
        PointsField("f_PolyRef", &Tool::f_PolyRef),
        PointsField("f_PolyMesure", &Tool::f_PolyMesure),
        MemberField("f_Perpendicular", &Tool::f_Perpendicular),
        MemberField("f_bluePtOnRef", &Tool::f_bluePtOnRef),
        MemberField("f_RefLength", &Tool::f_RefLength),
        PointsField("f_poly", &Tool::f_poly),
        MemberField("f_hauteur", &Tool::f_hauteur),
        MemberField("f_tiltRd", &Tool::f_tiltRd),
        MemberField("f_autoCalcTilt", &Tool::f_autoCalcTilt),
        MemberField("f_listeNomValeurs", &Tool::f_listeNomValeurs),
        ListField("f_listeValeurs", &Tool::f_listeValeurs, 10.0f),
        MemberField("f_listeUnitValeurs", &Tool::f_listeUnitValeurs),
        BooleansField("f_listeValeursOk", &Tool::f_listeValeursOk),
        ListField("f_listeTargets", &Tool::f_listeTargets, 20.0f),
        BooleansField("f_listeTargetsOk", &Tool::f_listeTargetsOk),
        MemberField("f_listeNomExport", &Tool::f_listeNomExport),
        {"f_ListPolyCotes",
         [](Tool& o, int n) {
             // Polygon i gets round n + i, so the polygons differ in length. Round 2 gives two
             // polygons of 3 and 4 points.
             for (int i = 0; i < n; ++i) SetPoints2(o.f_ListPolyCotes.emplace_back(), n + i);
         },
         [](const Tool& a, const Tool& b) {
             // The sizes are compared first so that the index loop stays in range for both
             // vectors.
             if (a.f_ListPolyCotes.size() != b.f_ListPolyCotes.size()) return false;
             for (std::size_t i = 0; i < a.f_ListPolyCotes.size(); ++i)
                 if (!SameItems(a.f_ListPolyCotes[i], b.f_ListPolyCotes[i])) return false;
             return true;
         }},
        PointsField("f_listPosText", &Tool::f_listPosText),
        PointsField("f_listDirText", &Tool::f_listDirText),
        MemberField("f_listText", &Tool::f_listText),
        {"f_spline",
         [](Tool& o, int n) {
             t_liste_vect2 poles;
             // The poles come from round n + 2, so even round 1 feeds the spline four points.
             SetPoints2(poles, n + 2);
             // A fresh T_Spolaire replaces whatever spline the tool held before.
             o.f_spline = std::make_unique<T_Spolaire>();
             o.f_spline->RemplirAvec(poles);
         },
         [](const Tool& a, const Tool& b) { return SameSpline(a.f_spline, b.f_spline); }},
        MemberField("f_splineMode", &Tool::f_splineMode),
        PointsField("f_polySpline", &Tool::f_polySpline),
        MemberField("f_autoCalcTiltError", &Tool::f_autoCalcTiltError),
        {"f_Profile3D",
         [](Tool& o, int n) {
             // Round n gives n + 1 points (n, i, n - i).
             for (int i = 0; i <= n; ++i)
                 o.f_Profile3D.ajouter(
                     {static_cast<float>(n), static_cast<float>(i), static_cast<float>(n - i)});
         },
         [](const Tool& a, const Tool& b) { return SameItems(a.f_Profile3D, b.f_Profile3D); }},
    };
}

// The tool's fields by type, in order: a field added to t_outilMesure
// changes its size; add it to ToolFields (and to TransfererFrom) and here.
struct ToolLayout {
    // The members are grouped by type rather than in table order: splineMode sits beside toolType,
    // and autoCalcTiltError beside autoCalcTilt. The size check relies only on their total size
    // with padding.
    std::int32_t toolType, splineMode;
    std::string toolName;
    t_polygone_2d polyRef, polyMesure;
    bool perpendicular, bluePtOnRef;
    float refLength;
    t_polygone_2d poly;
    float hauteur, tiltRd;
    bool autoCalcTilt, autoCalcTiltError;
    std::vector<std::string> valueNameList;
    t_liste_reels valueList;
    std::vector<std::string> unitValueList;
    t_liste_Boolean valueListOk;
    t_liste_reels listTargets;
    t_liste_Boolean listTargetsOk;
    std::vector<std::string> exportNameList;
    std::vector<t_polygone_2d> listPolySides;
    t_liste_vect2 listPosText, listDirText;
    std::vector<std::string> listText;
    // This has the same type as the tool's owned spline, so it contributes the same size.
    std::unique_ptr<t_Spline> spline;
    t_polygone_2d polySpline;
    t_polygone_3d profile3D;
};

}  // namespace

TEST(MeasurementToolCopy, TransfererFromCopiesEveryField) {
    // This size comparison flags a member added to t_outilMesure even when the field table was not
    // updated to cover it.
    EXPECT_EQ(sizeof(Tool), sizeof(ToolLayout)) << "a field of t_outilMesure is missing from its table";
    tv::test::ExpectCopyCarriesEveryField<Tool>(
        ToolFields(), [] { return std::make_unique<Tool>(); },
        [](Tool& destination, const Tool& source) { destination.TransfererFrom(source); });

    // The spline is the copy's own.
    Tool source, copy;
    // An empty polar spline is enough here: what matters is the address of the copy's spline, not
    // its poles.
    source.f_spline = std::make_unique<T_Spolaire>();
    copy.TransfererFrom(source);
    ASSERT_TRUE(copy.f_spline);
    // Different addresses show the copy holds its own spline object rather than the source's.
    EXPECT_NE(copy.f_spline.get(), source.f_spline.get());
}

// A list's copy makes each tool anew from the source's: every field comes
// over whether it was set alone or with all the others, and a tool left as
// new is copied as new.
TEST(MeasurementToolCopy, ListCopyCarriesEveryFieldOfEachTool) {
    // The source list holds one tool left new, then one tool per field with only that field set at
    // round 1, then one tool with every field set at round 2. With the 27 fields of the table,
    // that makes 29 tools.
    const std::vector<Field<Tool>> fields = ToolFields();
    t_outilMesureList source;
    source.ajouter(std::make_unique<Tool>());
    for (const Field<Tool>& f : fields) f.set(source.ajouter(std::make_unique<Tool>()), 1);
    Tool& all = source.ajouter(std::make_unique<Tool>());
    for (const Field<Tool>& f : fields) f.set(all, 2);

    t_outilMesureList copy;
    copy.TransfererFrom(source);
    ASSERT_EQ(copy.Count(), source.Count());
    for (std::int32_t i = 0; i < source.Count(); ++i) {
        // The stored tools differ from the source's, so each was made anew rather than shared.
        EXPECT_NE(copy[i], source[i]);
        for (const Field<Tool>& f : fields)
            EXPECT_TRUE(f.same(*copy[i], *source[i])) << "tool " << i << ", field " << f.name;
    }
}

// A list's copy carries what an empty polygon of a tool still holds (sort
// key, frame, measures, developed-length table), in each of its polygons.
TEST(MeasurementToolCopy, ListCopyCarriesWhatEmptyPolygonsHold) {
    // These are the four polygon members of a tool, each checked in turn.
    t_polygone_2d Tool::*const polygons[] = {&Tool::f_PolyRef, &Tool::f_PolyMesure, &Tool::f_poly,
                                             &Tool::f_polySpline};
    t_outilMesureList source;
    // Each polygon member yields three tools. The first has only a sort key. The second had a
    // point added and its frame computed before being emptied. The third had its developed-length
    // table computed while still empty. That gives 12 tools in all.
    for (t_polygone_2d Tool::*member : polygons) {
        Tool& keyed = source.ajouter(std::make_unique<Tool>());
        (keyed.*member).SetCritereTri(4.5f);
        Tool& framed = source.ajouter(std::make_unique<Tool>());
        (framed.*member).Ajouter({3, 7});
        (framed.*member).cadre(false);
        (framed.*member).vider();
        Tool& tabled = source.ajouter(std::make_unique<Tool>());
        (tabled.*member).CalculerLongueursDevAuxPoints();
    }
    t_outilMesureList copy;
    copy.TransfererFrom(source);
    ASSERT_EQ(copy.Count(), source.Count());
    for (std::int32_t i = 0; i < source.Count(); ++i) {
        for (t_polygone_2d Tool::*member : polygons) {
            const t_polygone_2d& a = (*copy[i]).*member;
            const t_polygone_2d& b = (*source[i]).*member;
            EXPECT_EQ(a.CritereTri(), b.CritereTri()) << "tool " << i;
            // Only the presence of the developed-length table is compared, not its contents.
            EXPECT_EQ(a.LongueursDevAuxPoints() != nullptr, b.LongueursDevAuxPoints() != nullptr)
                << "tool " << i;
            EXPECT_EQ(a.cadre(false).MaxY, b.cadre(false).MaxY) << "tool " << i;
            // EstCommeNeuf is compared too, so a copy must keep a polygon's as-new state exactly
            // as the source has it.
            EXPECT_EQ(a.EstCommeNeuf(), b.EstCommeNeuf()) << "tool " << i;
        }
    }
}
