// Reading DXF files into the drawing model.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "geometry/dxf_model.h"
#include "geometry/dxf_reader.h"
#include "geometry/polygon_3d.h"
#include "geometry/tests/dxf_test_helpers.h"
#include "testsupport/approx.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/temp_dir.h"

using tv::test::DxfPairs;
using tv::test::DxfSection;
using tv::test::operator+;
using tv::test::ObjectNear;

// Fuzz entry point on raw bytes. It is passed to ReplayCorpus in the last test, which must report
// at least 13 inputs.
int tv_fuzz_dxf_reader(const uint8_t* data, size_t size);

namespace {

// Reads the lines into a new drawing and returns its element i of the
// default block.
struct Read {
    // Reads the lines into dxf, expects success and fills report. Both members are built before
    // the constructor body runs. Element references from operator[] live as long as this object.
    explicit Read(const t_liste_lignes& lines) { EXPECT_TRUE(dxf.LireDXFFromStringList(&lines, &report)); }
    t_elementDxf2005& operator[](int i) const { return *dxf.blocDefaut().get_elementDxf2005(i); }
    t_fichierDxf2005 dxf;
    tv::DxfReadReport report;
};

// Returns a copy of the points. It dereferences f_listePoint, so the element must have a point
// list.
std::vector<t_vect3> Points(const t_elementDxf2005& e) {
    return e.f_listePoint->points();
}

}  // namespace

TEST(DxfReader, EntitiesBlocksAndInsertions) {
    const auto lines =
        DxfSection("HEADER",
                   DxfPairs({{9, "$ACADVER"}, {1, "AC1009"}, {9, "$EXTMIN"}, {10, "0"}, {20, "0"}})) +
        DxfSection(
            "BLOCKS",
            DxfPairs({{0, "BLOCK"}, {8, "blocks"}, {2, "B"},      {70, "0"},    {10, "1"}, {20, "2"},
                      {30, "3"},    {3, "B"},      {0, "POINT"},  {8, "p"},     {10, "4"}, {20, "5"},
                      {30, "6"},    {0, "INSERT"}, {8, "nested"}, {2, "Later"}, {10, "1"}, {0, "ENDBLK"},
                      {0, "BLOCK"}, {2, "later"},  {0, "LINE"},   {0, "ENDBLK"}})) +
        DxfSection("ENTITIES",
                   DxfPairs({{0, "LINE"}, {8, "lines"}, {10, "1"},     {20, "2"}, {30, "3"},  {11, "4"},
                             {21, "5"},   {31, "6"},    {0, "INSERT"}, {2, "b"},  {8, "ins"}, {10, "10"},
                             {20, "20"},  {30, "30"},   {41, "2"},     {42, "3"}, {43, "4"},  {50, "90"},
                             {210, "0"},  {220, "0"},   {230, "-1"}})) +
        DxfPairs({{0, "EOF"}});
    // The top-level INSERT goes to f_listeInstanceBloc, not into the default block, which
    // therefore holds only the LINE.
    Read r(lines);
    ASSERT_EQ(r.dxf.blocDefaut().Count(), 1);
    EXPECT_EQ(r[0].f_fonction, F_LINE2005);
    EXPECT_EQ(r[0].f_layer, "lines");
    EXPECT_EQ(r[0].f_pt1, (t_vect3{1, 2, 3}));
    EXPECT_EQ(r[0].f_pt2, (t_vect3{4, 5, 6}));

    // Three definitions: the default block, B, and "later".
    ASSERT_EQ(r.dxf.f_listeBloc.Count(), 3);
    t_blocDxf2005* b = r.dxf.f_listeBloc.get_instanceBloc(1)->bloc();
    EXPECT_EQ(b->f_identificateur, "B");
    EXPECT_EQ(b->f_layer, "blocks");
    EXPECT_EQ(b->f_BasePoint, (t_vect3{1, 2, 3}));
    ASSERT_EQ(b->Count(), 2);
    EXPECT_EQ(b->get_elementDxf2005(0)->f_pt1, (t_vect3{4, 5, 6}));
    // The nested insertion names a block defined after it: found at the end.
    const t_elementDxf2005& nested = *b->get_elementDxf2005(1);
    EXPECT_EQ(nested.f_fonction, F_INSTANCEBLOC2005);
    EXPECT_EQ(nested.f_instanceBlocName, "Later");
    EXPECT_EQ(nested.f_layer, "nested");
    // "Later" resolves to the block written "later", so names match ignoring case even when the
    // block is defined later in the file.
    EXPECT_EQ(nested.f_instanceBloc->bloc(), r.dxf.f_listeBloc.get_instanceBloc(2)->bloc());
    // Only code 10 was given; y and z default to 0.
    EXPECT_EQ(nested.f_instanceBloc->f_translation, (t_vect3{1, 0, 0}));

    ASSERT_EQ(r.dxf.f_listeInstanceBloc.Count(), 1);
    const t_instanceBloc& ins = *r.dxf.f_listeInstanceBloc.get_instanceBloc(0);
    // The name "b" resolves to B as well. Codes 41 to 43 give the per-axis scale, 50 the rotation
    // in degrees, and 210 to 230 the extrusion, whose presence sets the defined flag.
    EXPECT_EQ(ins.bloc(), b);
    EXPECT_FALSE(ins.isBlocOriginal());
    EXPECT_EQ(ins.f_layer, "ins");
    EXPECT_EQ(ins.f_translation, (t_vect3{10, 20, 30}));
    EXPECT_EQ(ins.f_echelle, (t_vect3{2, 3, 4}));
    EXPECT_EQ(ins.f_rotation, 90.0f);
    EXPECT_TRUE(ins.f_instanceExtrusionDirDefined);
    EXPECT_EQ(ins.f_instanceExtrusionDir, (t_vect3{0, 0, -1}));
    // Every insertion name found its block, so none is counted as unresolved.
    EXPECT_EQ(r.report.unresolvedInsertions, 0);
}

TEST(DxfReader, CirclesArcsEllipsesTextsAndFaces) {
    const auto lines = DxfPairs({
        {0, "CIRCLE"}, {10, "1"},  {20, "2"},       {30, "0"},     {40, "3"},    {210, "0"},     {220, "0"},
        {230, "-1"},   {0, "ARC"}, {40, "1"},       {50, "0"},     {51, "90"},   {0, "ELLIPSE"}, {10, "1"},
        {20, "1"},     {11, "2"},  {21, "0"},       {40, "0.5"},   {41, "0.25"}, {0, "TEXT"},    {10, "1"},
        {40, "2.5"},   {50, "30"}, {1, "Jib luff"}, {0, "3DFACE"}, {8, "faces"}, {10, "0"},      {11, "1"},
        {12, "1"},     {22, "1"},  {13, "1"},       {23, "1"},
    });
    Read r(lines);
    ASSERT_EQ(r.dxf.blocDefaut().Count(), 5);
    EXPECT_EQ(r[0].f_fonction, F_CIRCLE2005);
    EXPECT_TRUE(ObjectNear(r[0].f_pt1, t_vect3{-1, 2, 0}, 1e-6));  // the object x axis is (-1, 0, 0)
    // Centre (1, 2) and radius 3 are in object coordinates. With the object x axis (-1, 0, 0), the
    // centre becomes (-1, 2, 0), and the point one radius along object x is (-1 - 3, 2, 0) = (-4,
    // 2, 0).
    EXPECT_TRUE(ObjectNear(r[0].f_pt2, t_vect3{-4, 2, 0}, 1e-6));
    EXPECT_EQ(r[0].f_pt3, r[0].f_pt2);
    EXPECT_EQ(r[0].f_pt4, (t_vect3{0, 0, -1}));

    EXPECT_EQ(r[1].f_fonction, F_ARC2005);
    // The arc has no centre codes, so it is centred at the origin with radius 1. The start at 0
    // degrees gives (1, 0, 0) and the end at 90 degrees gives (0, 1, 0).
    EXPECT_TRUE(ObjectNear(r[1].f_pt2, t_vect3{1, 0, 0}, 1e-6));
    EXPECT_TRUE(ObjectNear(r[1].f_pt3, t_vect3{0, 1, 0}, 1e-6));

    EXPECT_EQ(r[2].f_fonction, F_ELLIPSE2005);
    EXPECT_EQ(r[2].f_pt1, (t_vect3{1, 1, 0}));
    // Codes 11 and 21 give the major axis relative to the centre. It is stored as the end point,
    // centre (1, 1, 0) plus (2, 0, 0).
    EXPECT_EQ(r[2].f_pt2, (t_vect3{3, 1, 0}));
    EXPECT_EQ(r[2].f_param1, 0.5f);
    EXPECT_EQ(r[2].f_param2, 0.25f);
    // Code 40 is the axis ratio and code 41 the start parameter. With no code 42, the end
    // parameter is a full turn, 2π rounded to single.
    EXPECT_EQ(r[2].f_param3, 6.2831855f);

    EXPECT_EQ(r[3].f_fonction, F_TEXT2005);
    EXPECT_EQ(r[3].f_text, "Jib luff");
    EXPECT_EQ(r[3].f_textHeight, 2.5f);
    EXPECT_EQ(r[3].f_textRot, 30.0f);

    EXPECT_EQ(r[4].f_fonction, F_POLYLINE2005);
    // Missing coordinates are 0. The four corners become a polyline with one facet using all four
    // indices, and the repeated last corner is kept as given.
    EXPECT_EQ(Points(r[4]), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}));
    EXPECT_EQ(r[4].f_listeFacette->items(), (std::vector<t_facette>{{0, 1, 2, 3}}));
}

TEST(DxfReader, LightWeightPolylines) {
    // A bulge of 1 between (0, 0) and (1, 0): a half circle of 180 segments.
    Read half(DxfPairs(
        {{0, "LWPOLYLINE"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "1"}, {20, "0"}}));
    // A bulge of 1 is a half turn. It is drawn as 180 segments, so 181 points from (0, 0) to (1,
    // 0).
    ASSERT_EQ(half[0].f_listePoint->Count(), 181);
    EXPECT_EQ(half[0].f_listePoint->premier(), (t_vect3{0, 0, 0}));
    EXPECT_TRUE(ObjectNear(half[0].f_listePoint->dernier(), t_vect3{1, 0, 0}, 1e-6));
    // Point 90 is halfway round. The centre is (0.5, 0) and the radius 0.5, and a positive bulge
    // from (0, 0) to (1, 0) passes below, at (0.5, -0.5).
    EXPECT_TRUE(ObjectNear(half[0].f_listePoint->get_element(90), t_vect3{0.5f, -0.5f, 0}, 1e-6));
    // A polyline made only from vertices carries no facet list.
    EXPECT_EQ(half[0].f_listeFacette, nullptr);

    // Closed, the last vertex bulged: the closing segment is that arc.
    Read closed(
        DxfPairs({{0, "LWPOLYLINE"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {42, "-1"}}));
    const auto pts = Points(closed[0]);
    // The straight first segment gives 2 points. The closing arc adds 180 more, ending on the
    // first vertex, 182 in all. Index 91 is 90 segments into the arc.
    ASSERT_EQ(pts.size(), 182u);
    EXPECT_EQ(pts.back(), (t_vect3{0, 0, 0}));
    EXPECT_TRUE(ObjectNear(pts[91], t_vect3{0.5f, -0.5f, 0}, 1e-5));  // clockwise from (1,0) back to (0,0)

    // Elevation 38 and an extrusion given after the vertices, as CAD
    // programs write them: object (x, y, elevation) through the arbitrary axis.
    Read elevated(DxfPairs({{0, "LWPOLYLINE"},
                            {38, "5"},
                            {10, "1"},
                            {20, "2"},
                            {10, "3"},
                            {20, "4"},
                            {210, "0"},
                            {220, "0"},
                            {230, "-1"}}));
    // Object points (1, 2, 5) and (3, 4, 5) map through x → (-1, 0, 0), y → (0, 1, 0), z → (0, 0,
    // -1). The extrusion, read after the vertices, still applies to all of them.
    EXPECT_EQ(Points(elevated[0]), (std::vector<t_vect3>{{-1, 2, -5}, {-3, 4, -5}}));
}

TEST(DxfReader, PolylinesAndPolyfaceMeshes) {
    const auto lines = DxfPairs({
        {0, "POLYLINE"}, {66, "1"},       {70, "64"},      {71, "4"},     {72, "3"},
        {0, "VERTEX"},   {70, "192"},     {10, "0"},       {20, "0"},     {0, "VERTEX"},
        {70, "192"},     {10, "1"},       {20, "0"},       {0, "VERTEX"}, {70, "192"},
        {10, "1"},       {20, "1"},       {0, "VERTEX"},   {70, "192"},   {10, "0"},
        {20, "1"},       {0, "VERTEX"},   {70, "128"},     {71, "1"},     {72, "2"},
        {73, "3"},       {0, "VERTEX"},   {70, "128"},     {71, "1"},     {72, "3"},
        {73, "-4"},      {0, "VERTEX"},   {70, "128"},     {71, "1"},     {72, "3"},
        {73, "9"},  // names a point that is not there
        {0, "SEQEND"},   {0, "POLYLINE"}, {70, "9"},       {0, "VERTEX"}, {10, "0"},
        {20, "0"},       {42, "1"},       {0, "VERTEX"},   {10, "1"},     {20, "0"},
        {42, "1"},       {0, "SEQEND"},   {0, "POLYLINE"}, {70, "8"},  // no SEQEND before the next entity
        {0, "VERTEX"},   {10, "5"},       {20, "5"},       {30, "5"},     {0, "LINE"},
    });
    Read r(lines);
    ASSERT_EQ(r.dxf.blocDefaut().Count(), 4);
    EXPECT_EQ(r[0].f_listePoint->Count(), 4);
    // Face {1, 2, 3} becomes {0, 1, 2}. In {1, 3, -4}, the negative index is taken by its absolute
    // value, so it becomes {0, 2, 3}. The face naming point 9 of 4 is left out and counted.
    EXPECT_EQ(r[0].f_listeFacette->items(), (std::vector<t_facette>{{0, 1, 2, -1}, {0, 2, 3, -1}}));
    EXPECT_EQ(r.report.droppedFacets, 1);
    // Closed with bulges on both vertices: two half circles.
    const auto ring = Points(r[1]);
    // Flag 9 includes 1, closed. Both vertices have bulge 1, so there are two half circles of 180
    // segments: 361 points, ending back at the start.
    ASSERT_EQ(ring.size(), 361u);
    EXPECT_TRUE(ObjectNear(ring[90], t_vect3{0.5f, -0.5f, 0}, 1e-5));
    EXPECT_TRUE(ObjectNear(ring[270], t_vect3{0.5f, 0.5f, 0}, 1e-5));
    EXPECT_EQ(ring.back(), (t_vect3{0, 0, 0}));
    // Without SEQEND, the third polyline ends at the next entity with its single vertex, and that
    // LINE is still read.
    EXPECT_EQ(Points(r[2]), (std::vector<t_vect3>{{5, 5, 5}}));
    EXPECT_EQ(r[3].f_fonction, F_LINE2005);
}

TEST(DxfReader, LayerTableColours) {
    const auto lines = DxfSection("TABLES", DxfPairs({{0, "TABLE"},
                                                      {2, "LTYPE"},
                                                      {0, "LTYPE"},
                                                      {2, "CONTINUOUS"},
                                                      {62, "3"},
                                                      {0, "ENDTAB"},
                                                      {0, "TABLE"},
                                                      {2, "LAYER"},
                                                      {70, "3"},
                                                      {0, "LAYER"},
                                                      {2, "HIDDEN"},
                                                      {62, "-5"},
                                                      {0, "LAYER"},
                                                      {2, " plain "},
                                                      {0, "ENDTAB"}})) +
                       DxfSection("ENTITIES", DxfPairs({{0, "POINT"},
                                                        {8, "hidden"},
                                                        {0, "POINT"},
                                                        {8, "hidden"},
                                                        {62, "1"},
                                                        {62, "2"},
                                                        {0, "POINT"},
                                                        {8, "plain"}}));
    Read r(lines);
    // The 62 in the LTYPE table adds no layer. " plain " is stored trimmed.
    EXPECT_EQ(r.dxf.f_liste_Layers, (std::vector<std::string>{"HIDDEN", "plain"}));
    ASSERT_EQ(r.dxf.f_listeColor.Count(), 2);
    EXPECT_EQ(r.dxf.f_listeColor[0], -5);
    // Layers and colours stay aligned by position, so a layer without code 62 still gets an entry.
    EXPECT_EQ(r.dxf.f_listeColor[1], 7);  // an entry without a colour is white
    EXPECT_FALSE(r[0].f_visible);
    // By layer on "hidden" takes -5: invisible and blue.
    EXPECT_EQ(r[0].f_color, (t_coulRGB{0, 0, 255}));
    EXPECT_TRUE(r[1].f_visible);  // its own colour, the first one given
    EXPECT_EQ(r[1].f_color, (t_coulRGB{255, 0, 0}));
    // The "plain" layer's colour 7 gives white.
    EXPECT_EQ(r[2].f_color, (t_coulRGB{255, 255, 255}));
}

TEST(DxfReader, KeywordsAndGroupCodes) {
    const struct {
        const char* name;
        t_liste_lignes lines;
        int elements;
    } cases[] = {
        {"lower case keyword", DxfPairs({{0, "line"}}), 1},
        {"keyword with a trailing blank", DxfPairs({{0, "LINE "}}), 0},
        {"code with a trailing blank", {"  0 ", "LINE"}, 0},
        {"code without leading blanks", {"0", "LINE"}, 1},
        {"CR LF lines given as a list", {"  0\r", "LINE\r", " 10\r", "2\r"}, 1},
        {"unknown entity", DxfPairs({{0, "SPLINE"}, {10, "1"}}), 0},
        {"empty", {}, 0},
        {"dangling code", {"  0"}, 0},
    };
    for (const auto& c : cases) {
        t_fichierDxf2005 dxf;
        EXPECT_TRUE(dxf.LireDXFFromStringList(&c.lines)) << c.name;
        EXPECT_EQ(dxf.blocDefaut().Count(), c.elements) << c.name;
    }
    t_fichierDxf2005 dxf;
    // A null list gives false rather than an error.
    EXPECT_FALSE(dxf.LireDXFFromStringList(nullptr));
}

TEST(DxfReader, MalformedValuesFailWithTheLineAndChangeNothing) {
    const struct {
        const char* name;
        t_liste_lignes lines;
        std::int64_t line;
    } cases[] = {
        {"decimal comma", DxfPairs({{0, "LINE"}, {10, "1,5"}}), 4},
        // Characters just below and above the digits, in the words of a long
        // real.
        {"slash in the decimals", DxfPairs({{0, "POINT"}, {10, "12.34/678"}}), 4},
        {"colon in the digits", DxfPairs({{0, "POINT"}, {10, "1234:67.125"}}), 4},
        {"second point", DxfPairs({{0, "POINT"}, {10, "12.3.5678"}}), 4},
        {"byte above ASCII",
         DxfPairs({{0, "POINT"},
                   {10,
                    "12.345\xB9"
                    "678"}}),
         4},
        {"not a number", DxfPairs({{0, "POINT"}, {10, "1"}, {20, "nan"}}), 6},
        {"beyond single precision", DxfPairs({{0, "POINT"}, {30, "1e300"}}), 4},
        {"colour", DxfPairs({{0, "LINE"}, {62, "red"}}), 4},
        {"face index", DxfPairs({{0, "POLYLINE"}, {0, "VERTEX"}, {70, "128"}, {71, "1.5"}}), 8},
        {"layer colour",
         DxfSection("TABLES", DxfPairs({{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {62, "x"}})), 12},
    };
    // Each drawing starts with one layer, one colour and one element, so the asserts after the
    // catch show that a failed read leaves the drawing as it was.
    for (const auto& c : cases) {
        t_fichierDxf2005 dxf;
        dxf.f_liste_Layers = {"kept"};
        dxf.f_listeColor.ajouter(3);
        dxf.blocDefaut().ajouter(std::make_unique<t_elementDxf2005>());
        try {
            dxf.LireDXFFromStringList(&c.lines);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const tv::DxfReadError& e) {
            EXPECT_EQ(e.Line(), std::optional<std::uint64_t>(c.line)) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos)
                << c.name;
        }
        EXPECT_EQ(dxf.blocDefaut().Count(), 1) << c.name;
        EXPECT_EQ(dxf.f_liste_Layers, std::vector<std::string>{"kept"}) << c.name;
        EXPECT_EQ(dxf.f_listeBloc.Count(), 1) << c.name;
    }
    // The lenient mode takes such a real as 1.0e9.
    const t_liste_lignes lines = DxfPairs({{0, "LINE"}, {10, "1,5"}});
    // The views point into lines, which must outlive the read.
    std::vector<std::string_view> views(lines.begin(), lines.end());
    t_fichierDxf2005 dxf;
    EXPECT_TRUE(dxf.LireDXFFromLines(views, true));
    EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_pt1[0], 1.0e9f);
}

// Reals of the plain form -ddd.ddd are read by a shortcut: they must give
// the same single as the general reading (the double from_chars gives, then
// rounded to single), also where the shortcut does not apply: more than 19
// digits, a mantissa beyond 2^53, more than 22 decimals.
TEST(DxfReader, PlainRealsReadAsTheGeneralReadingDoes) {
    std::vector<std::string> texts = {
        "0", "-0.000000", "0.000001", "007.250", "-100.000000", "9007199254740993", "9007199254740992.5",
        "0.1000000000000000055511151231257827", "1.00000005960464477539062", "1.000000059604644775390625",
        "123456789012345678901234", "0.0000000000000000000000012345", "3.4028234e38", "1e5", " 2.5 ", "+1.5",
        "16777217.000000",
        // Near a halfway between two singles, with a
        // mantissa beyond 2^53: one wrong last bit of the
        // double changes the single.
        "3.59038722515106201", "1968.4608764648437", "59.790258407592772", "59.7902584075927734",
        // Eight bytes or more, read a word at a time where the form allows:
        // the widest such forms, one digit more on either side, and texts
        // whose other characters sit where the digits are looked for.
        "1234567.12345678", "-1234567.12345678", "12345678.1234567", "1234567.123456789", "0.12345678",
        "-0.00000001", "9999999.99999999", "1.2345e7", "-1234567.5e-3", "12.5E+01", "1234567e1"};
    // The seed is fixed, so the random texts are the same on every run.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 5000; ++i) {
        // Each text has an optional minus sign, 1 to 12 whole digits and 0 to 25 decimals. This
        // covers forms both inside and beyond the shortcut's limits.
        std::string t = random() % 3 == 0 ? "-" : "";
        const int whole = 1 + static_cast<int>(random() % 12), decimals = static_cast<int>(random() % 26);
        for (int k = 0; k < whole; ++k) t += static_cast<char>('0' + random() % 10);
        if (decimals > 0) t += '.';
        for (int k = 0; k < decimals; ++k) t += static_cast<char>('0' + random() % 10);
        texts.push_back(t);
    }
    t_liste_lignes lines;
    // Each text becomes one POINT with its x in code 10, so element i holds text i.
    for (const std::string& t : texts) lines.insert(lines.end(), {"  0", "POINT", " 10", t});
    t_fichierDxf2005 dxf;
    ASSERT_TRUE(dxf.LireDXFFromStringList(&lines));
    ASSERT_EQ(dxf.blocDefaut().Count(), static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string_view t = texts[i];
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        if (t.front() == '+') t.remove_prefix(1);
        double expected = 0;
        // Expected values must come from reading the whole text, so a partial parse cannot set
        // them.
        ASSERT_EQ(std::from_chars(t.data(), t.data() + t.size(), expected).ptr, t.data() + t.size()) << t;
        const float got = dxf.blocDefaut().get_elementDxf2005(static_cast<int>(i))->f_pt1[0];
        // The bits are compared, so a sign on zero, as in "-0.000000", or a difference in the last
        // bit counts as a mismatch.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got),
                  std::bit_cast<std::uint32_t>(static_cast<float>(expected)))
            << texts[i];
    }
}

TEST(DxfReader, FilesWithCrLfOrLfLineEnds) {
    tv::test::TempDir dir;
    const std::string body = "  0|SECTION|  2|ENTITIES|  0|LINE|  8|L|  10|1.5|  11|-2|  0|ENDSEC|  0|EOF|";
    for (const char* eol : {"\r\n", "\n"}) {
        std::string text;
        // Each '|' becomes the line end under test, giving the same pairs with CR LF and with LF
        // alone.
        for (char c : body) text += c == '|' ? std::string(eol) : std::string(1, c);
        tv::test::WriteFileBytes(dir / "f.dxf", text);
        t_fichierDxf2005 dxf;
        ASSERT_TRUE(dxf.LireDXFFromFile((dir / "f.dxf").string()));
        ASSERT_EQ(dxf.blocDefaut().Count(), 1);
        EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_layer, "L");
        // Only x is given for each point; y and z are 0.
        EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_pt1, (t_vect3{1.5f, 0, 0}));
        EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_pt2, (t_vect3{-2, 0, 0}));
    }
    t_fichierDxf2005 dxf;
    // A missing file gives false rather than an error.
    EXPECT_FALSE(dxf.LireDXFFromFile((dir / "missing.dxf").string()));
    tv::test::WriteFileBytes(dir / "bad.dxf", "  0\nPOINT\n 10\nx\n");
    try {
        dxf.LireDXFFromFile((dir / "bad.dxf").string());
        ADD_FAILURE() << "no error";
    } catch (const tv::DxfReadError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.dxf"), std::string::npos);
        // The same as a file-format error, for callers that point at the place.
        const tv::FileFormatError& format = e;
        EXPECT_EQ(format.File(), (dir / "bad.dxf").string());
        // "x" sits on the fourth line of bad.dxf, and the error gives both the file and that line.
        EXPECT_EQ(format.Line(), std::optional<std::uint64_t>(4));
    }
}

TEST(DxfReader, ReadingAddsToTheDrawing) {
    t_fichierDxf2005 dxf;
    dxf.blocDefaut().ajouter(std::make_unique<t_elementDxf2005>());
    const auto first = DxfSection("BLOCKS", DxfPairs({{0, "BLOCK"}, {2, "A"}, {0, "ENDBLK"}}));
    ASSERT_TRUE(dxf.LireDXFFromStringList(&first));
    // A second file inserts the block the first one defined.
    const auto second = DxfSection(
        "ENTITIES", DxfPairs({{0, "POINT"}, {0, "INSERT"}, {2, "a"}, {0, "INSERT"}, {2, "nowhere"}}));
    tv::DxfReadReport report;
    // The second read resolves "a" against block A from the first read, ignoring case.
    ASSERT_TRUE(dxf.LireDXFFromStringList(&second, &report));
    // The element added before reading is kept and the POINT is added after it.
    EXPECT_EQ(dxf.blocDefaut().Count(), 2);
    ASSERT_EQ(dxf.f_listeInstanceBloc.Count(), 2);
    EXPECT_EQ(dxf.f_listeInstanceBloc.get_instanceBloc(0)->bloc(),
              dxf.f_listeBloc.get_instanceBloc(1)->bloc());
    // The insertion of "nowhere" is kept with no block and counted as unresolved.
    EXPECT_EQ(dxf.f_listeInstanceBloc.get_instanceBloc(1)->bloc(), nullptr);
    EXPECT_EQ(report.unresolvedInsertions, 1);
}

TEST(DxfReader, ModelAndPaperSpaceAreNotOrdinaryBlocks) {
    const auto block = [](const std::string& name, const t_liste_lignes& body) {
        return DxfPairs({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {3, name}}) + body +
               DxfPairs({{0, "ENDBLK"}});
    };
    const auto lines =
        DxfSection("BLOCKS", block("*Model_Space", DxfPairs({{0, "LINE"}, {8, "model"}})) +
                                 block("*Paper_Space", DxfPairs({{0, "POINT"}, {0, "INSERT"}, {2, "B"}})) +
                                 block("*Paper_Space0", DxfPairs({{0, "POINT"}})) +
                                 block("$MODEL_SPACE", {}) + block("$PAPER_SPACE", {}) +
                                 block("DEFAULT_BLOC", DxfPairs({{0, "CIRCLE"}})) +
                                 block("B", DxfPairs({{0, "POINT"}, {8, "in B"}}))) +
        DxfSection("ENTITIES", DxfPairs({{0, "INSERT"}, {2, "B"}}));
    Read r(lines);
    // *Model_Space, the paper spaces, $MODEL_SPACE and $PAPER_SPACE never become definitions. A
    // block named DEFAULT_BLOC is merged into the default block.
    ASSERT_EQ(r.dxf.f_listeBloc.Count(), 2);  // the default block and B
    EXPECT_EQ(r.dxf.f_listeBloc.get_instanceBloc(1)->bloc()->f_identificateur, "B");
    ASSERT_EQ(r.dxf.blocDefaut().Count(), 2);  // the model-space line and the default block's circle
    EXPECT_EQ(r[0].f_layer, "model");
    EXPECT_EQ(r[1].f_fonction, F_CIRCLE2005);
    // The two paper-space POINTs and the INSERT inside *Paper_Space are dropped and counted.
    EXPECT_EQ(r.report.paperSpaceEntities, 3);
    EXPECT_EQ(r.dxf.f_listeInstanceBloc.get_instanceBloc(0)->bloc(),
              r.dxf.f_listeBloc.get_instanceBloc(1)->bloc());

    // Written with blocks and read again: still the default block and B.
    t_liste_lignes written;
    r.dxf.SaveToDXFStringList(written, true, 6, false);
    // Two write-and-read rounds keep two definitions and two default-block elements, so neither
    // the default block nor B is duplicated by a round.
    for (int round = 0; round < 2; ++round) {
        Read again(written);
        EXPECT_EQ(again.dxf.f_listeBloc.Count(), 2);
        EXPECT_EQ(again.dxf.blocDefaut().Count(), 2);
        written.clear();
        again.dxf.SaveToDXFStringList(written, true, 6, false);
    }
}

TEST(DxfReader, MinsertGridsGiveOneInsertionPerCell) {
    const auto lines =
        DxfSection("BLOCKS", DxfPairs({{0, "BLOCK"},
                                       {2, "Cell"},
                                       {0, "POINT"},
                                       {0, "ENDBLK"},
                                       // Nested in a block: 2 columns 3 apart, one row.
                                       {0, "BLOCK"},
                                       {2, "Row"},
                                       {0, "INSERT"},
                                       {2, "Cell"},
                                       {8, "grid"},
                                       {10, "1"},
                                       {70, "2"},
                                       {44, "3"},
                                       {0, "ENDBLK"}})) +
        DxfSection("ENTITIES", DxfPairs({{0, "INSERT"},
                                         {2, "Later"},
                                         {10, "10"},
                                         {20, "20"},
                                         {50, "90"},
                                         {70, "3"},
                                         {71, "2"},
                                         {44, "2"},
                                         {45, "5"}})) +
        DxfSection("BLOCKS", DxfPairs({{0, "BLOCK"}, {2, "Later"}, {0, "POINT"}, {0, "ENDBLK"}}));
    Read r(lines);
    ASSERT_EQ(r.dxf.f_listeInstanceBloc.Count(), 6);
    const std::vector<t_vect3> cells{{10, 20, 0}, {10, 22, 0}, {10, 24, 0},
                                     {5, 20, 0},  {5, 22, 0},  {5, 24, 0}};
    // Cells come row by row, columns first within a row. Each points at "Later", which is defined
    // in a later BLOCKS section and sits at index 3, after the default block, Cell and Row.
    for (std::int32_t i = 0; i < 6; ++i) {
        const t_instanceBloc& cell = *r.dxf.f_listeInstanceBloc.get_instanceBloc(i);
        EXPECT_TRUE(ObjectNear(cell.f_translation, cells[static_cast<std::size_t>(i)], 1e-5)) << i;
        EXPECT_EQ(cell.bloc(), r.dxf.f_listeBloc.get_instanceBloc(3)->bloc()) << i;  // found at the end
        EXPECT_EQ(cell.f_rotation, 90.0f);
    }
    const t_blocDxf2005& row = *r.dxf.f_listeBloc.get_instanceBloc(2)->bloc();
    ASSERT_EQ(row.Count(), 2);
    // Inside Row the grid becomes two insertion elements, the second at x = 4, both on "grid".
    EXPECT_EQ(row.get_elementDxf2005(1)->f_instanceBloc->f_translation, (t_vect3{4, 0, 0}));
    EXPECT_EQ(row.get_elementDxf2005(1)->f_layer, "grid");

    // A grid of four million cells is refused.
    const auto huge = DxfSection(
        "ENTITIES", DxfPairs({{0, "INSERT"}, {2, "Cell"}, {70, "2000"}, {71, "2000"}, {0, "EOF"}}));
    t_fichierDxf2005 dxf;
    // 2000 by 2000 is four million cells. The read fails and keeps no insertion.
    EXPECT_THROW(dxf.LireDXFFromStringList(&huge), tv::DxfReadError);
    EXPECT_EQ(dxf.f_listeInstanceBloc.Count(), 0);
}

TEST(DxfReader, StreamedFilesReadAsFilesLoadedWhole) {
    // A drawing with blocks, insertions, polylines and bulges, CR LF ended.
    t_fichierDxf2005 source;
    for (int i = 0; i < 40; ++i) {
        auto poly = std::make_unique<t_elementDxf2005>();
        poly->f_fonction = F_POLYLINE2005;
        poly->f_layer = "layer " + std::to_string(i % 3);
        poly->f_listePoint = std::make_unique<t_liste_vect3>();
        // 40 polylines of 30 points on three layers make a file large enough to cross the 1000 set
        // in streamAbove below.
        for (int k = 0; k < 30; ++k) poly->f_listePoint->ajouter({float(k) * 0.5f, float(i), float(k % 4)});
        source.blocDefaut().ajouter(std::move(poly));
    }
    tv::test::TempDir dir;
    const auto file = (dir / "big.dxf").string();
    source.SaveToDXFFile(file, true, 6, true);
    t_fichierDxf2005 whole;
    ASSERT_TRUE(whole.LireDXFFromFile(file));
    // Chunks of 1 and 7 bytes split line ends and numbers between chunks. The streamed drawing
    // must match the one read whole, element by element.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        SCOPED_TRACE(chunk);
        tv::DxfFileReading reading;
        reading.streamAbove = 1000;
        reading.chunkBytes = chunk;
        t_fichierDxf2005 streamed;
        ASSERT_TRUE(tv::ReadDxfFile(streamed, file, nullptr, reading));
        ASSERT_EQ(streamed.blocDefaut().Count(), whole.blocDefaut().Count());
        for (std::int32_t i = 0; i < whole.blocDefaut().Count(); ++i) {
            EXPECT_EQ(Points(*streamed.blocDefaut().get_elementDxf2005(i)),
                      Points(*whole.blocDefaut().get_elementDxf2005(i)));
            EXPECT_EQ(streamed.blocDefaut().get_elementDxf2005(i)->f_layer,
                      whole.blocDefaut().get_elementDxf2005(i)->f_layer);
        }
        EXPECT_EQ(streamed.f_liste_Layers, whole.f_liste_Layers);
    }
    // An error names the same line either way.
    std::string bytes = tv::test::ReadFileBytes(file);
    // 7 bytes after the match start, past "\r\n 10\r\n", is the first byte of the last x value.
    // Replacing it with 'x' puts the error near the end of the file.
    const std::size_t at = bytes.rfind("\r\n 10\r\n");
    bytes.replace(at + 7, 1, "x");
    tv::test::WriteFileBytes(file, bytes);
    std::int64_t lines[2] = {0, 0};
    for (int streamedRead = 0; streamedRead < 2; ++streamedRead) {
        tv::DxfFileReading reading;
        if (streamedRead) {
            // The second pass streams with 13-byte chunks, so the same error is met through the
            // chunked path.
            reading.streamAbove = 0;
            reading.chunkBytes = 13;
        }
        t_fichierDxf2005 dxf;
        try {
            tv::ReadDxfFile(dxf, file, nullptr, reading);
            ADD_FAILURE() << "no error";
        } catch (const tv::DxfReadError& e) {
            lines[streamedRead] = static_cast<std::int64_t>(e.Line().value_or(0));
        }
        // Either way, the failed read leaves no element in the drawing.
        EXPECT_EQ(dxf.blocDefaut().Count(), 0);
    }
    EXPECT_EQ(lines[0], lines[1]);
    // Both paths name the same line, and the line lies past 1000, near the end of the file.
    EXPECT_GT(lines[0], 1000);
}

TEST(DxfReader, FuzzCorpusReplays) {
    // Every replayed corpus input is passed to the fuzz entry point, and at least 13 must be
    // found.
    EXPECT_GE(tv::test::ReplayCorpus("dxf_reader", tv_fuzz_dxf_reader), 13);
}
