// Membrane mesh checks of the structural model (isolated edges, the pairing
// against the plain pairwise search, details and placement) and the ASCII
// STL of a branch.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/mat44.h"
#include "foundation/user_message.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "rig/model_types.h"
#include "rig/structural_entities.h"
#include "rig/tests/structural_test_support.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::AddEntity;
using tv::test::AddPTS;
using tv::test::ExpectVec;

// Adds a T3L to the given branch and links its three corners, which may be null. It returns the
// entity so that callers can set flags such as the reinforcement mark or the name.
t_CST_T3L* Triangle(t_CST_listeObject& p_branch, t_element3D* a, t_element3D* b, t_element3D* c) {
    auto* t = AddEntity<t_CST_T3L>(p_branch);
    t->lienP1 = a;
    t->lienP2 = b;
    t->lienP3 = c;
    return t;
}

// The fixture collects every user message through a hook set in SetUp. TearDown clears the hook so
// that later tests do not push into a destroyed fixture's vector.
struct MeshCheck : testing::Test {
    t_CST_listeObject root;
    std::vector<std::string> messages;
    void SetUp() override {
        // Makes the root branch the top of its own tree.
        root.topliste = &root;
        tv::SetUserMessageHook([this](const std::string& m) { messages.push_back(m); });
    }
    void TearDown() override { tv::SetUserMessageHook(nullptr); }
    // Runs the counting overload of CheckMaillage and optionally hands back its details text. n
    // starts at -1, so a call that never sets the count cannot pass as zero.
    int Isolated(std::string* p_details = nullptr) {
        int n = -1;
        std::string details;
        t_liste_polygone_3d polys;
        root.CheckMaillage(n, details, polys, mat44_identite);
        // Each isolated edge must yield exactly one polyline, so the count and the list size must
        // agree.
        EXPECT_EQ(polys.Count(), n);
        if (p_details != nullptr) *p_details = details;
        return n;
    }
};

TEST_F(MeshCheck, SharedEdgesBoundaryTypesAndReinforcements) {
    EXPECT_EQ(Isolated(), 0);
    auto* a = AddPTS(root, "A", {0, 0, 0});
    auto* b = AddPTS(root, "B", {1, 0, 0});
    auto* c = AddPTS(root, "C", {0, 1, 0});
    auto* d = AddPTS(root, "D", {1, 1, 0});
    Triangle(root, a, b, c)->IsTriangleRenfort = true;
    EXPECT_EQ(Isolated(), 0);  // a reinforcement gives no edge
    auto* branch = new t_CST_listeObject();
    root.AjouterCST(branch);
    Triangle(root, a, b, c);
    Triangle(*branch, b, d, c);  // shares b-c (in the other direction)
    // Trace: a-b-c in root gives a-b, b-c and c-a, and b-d-c in the sub-branch gives b-d, d-c and
    // c-b. The pair b-c and c-b cancels across branches and directions, which leaves 4 edges; the
    // reinforcement is still ignored.
    EXPECT_EQ(Isolated(), 4);
    for (t_CST_PTS* n : {a, b, c, d}) n->typePointTWAero = 0;
    EXPECT_EQ(Isolated(), 0);
    // Only edges whose two nodes are on a boundary go.
    const std::pair<std::int32_t, int> types[] = {{-5, 0}, {-4, 0}, {-2, 0}, {3, 0},   {-1, 4},
                                                  {4, 4},  {-6, 4}, {99, 4}, {-999, 4}};
    // Each row puts all four nodes on one type. An expected 0 means that type counts as boundary
    // and its edges are dropped, while 4 means the four edges stay.
    for (auto [type, expected] : types) {
        a->typePointTWAero = b->typePointTWAero = c->typePointTWAero = d->typePointTWAero = type;
        EXPECT_EQ(Isolated(), expected) << type;
    }
    d->typePointTWAero = 1;
    a->typePointTWAero = b->typePointTWAero = c->typePointTWAero = 2;
    // a-b, c-a, b-d and d-c: all on the boundary but nothing else.
    EXPECT_EQ(Isolated(), 0);
    // With c at -1, only edges touching c can survive; c-a and d-c are unpaired, while b-c was
    // already cancelled.
    c->typePointTWAero = -1;
    EXPECT_EQ(Isolated(), 2);  // c-a and d-c
}

TEST_F(MeshCheck, EdgeOfThreeTrianglesKeepsOneCopy) {
    auto* a = AddPTS(root, "A", {0, 0, 0});
    auto* b = AddPTS(root, "B", {1, 0, 0});
    Triangle(root, a, b, AddPTS(root, "C", {0, 1, 0}));
    Triangle(root, b, a, AddPTS(root, "D", {0, -1, 0}));
    Triangle(root, a, b, AddPTS(root, "E", {0, 0, 1}));
    std::string details;
    // Trace: the nine edges are a-b, b-C, C-a, b-a, a-D, D-b, a-b, b-E and E-a. The first a-b
    // pairs with b-a and both go, so the third a-b stays and 7 remain.
    EXPECT_EQ(Isolated(&details), 7);
    // The copy that stays is the last one, in its own direction and place.
    t_liste_polygone_3d polys;
    int n = 0;
    root.CheckMaillage(n, details, polys, mat44_identite);
    ASSERT_EQ(n, 7);
    // After the removals the order is b-C, C-a, a-D, D-b, a-b, b-E, E-a, so index 4 is the
    // surviving a-b, running from (0,0,0) to (1,0,0).
    ExpectVec(polys.get_element(4)->get_element(0), {0, 0, 0});
    ExpectVec(polys.get_element(4)->get_element(1), {1, 0, 0});
}

TEST_F(MeshCheck, DetailsMessageAndPlacement) {
    auto* a = AddPTS(root, "A", {1, 2, 3});
    a->typePointTWAero = 2;
    auto* b = AddEntity<t_CST_PTD>(root, "B");
    b->lienP = a;
    b->f_Pos = {0.5f, -0.25f, 0};
    b->typePointTWAero = 5;
    // A PTS shows its own position with "[PTS:type]", while a PTD shows its f_Pos offset with
    // "[PTD<type>]". Null gets a fixed text.
    EXPECT_EQ(DescriptionPointCST(a), "1.00000;2.00000;3.00000;[PTS:2]");
    EXPECT_EQ(DescriptionPointCST(b), "0.50000;-0.25000;0.00000;[PTD5]");
    EXPECT_EQ(DescriptionPointCST(nullptr), "not a PTS or PTD");
    // The third corner is null, so all three edges are unpaired. The details list them joined by
    // CRLF, with no trailing line break.
    Triangle(root, a, b, nullptr);
    const t_mat44 P = MatriceMiseEnPlaceCST(MT_EF, false);
    int n = 0;
    std::string details;
    t_liste_polygone_3d polys;
    root.CheckMaillage(n, details, polys, P);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(details,
              "(1.00000;2.00000;3.00000;[PTS:2]);(0.50000;-0.25000;0.00000;[PTD5])\r\n"
              "(0.50000;-0.25000;0.00000;[PTD5]);(not a PTS or PTD)\r\n"
              "(not a PTS or PTD);(1.00000;2.00000;3.00000;[PTS:2])");
    // The polylines are in the frame the model was placed from.
    t_vect3 expected{};
    t_mat44 inverse = mat44_identite;
    mat44_inverser(P, inverse);
    // The PTD's point is its PTS plus f_Pos, here (1,2,3) + (0.5,-0.25,0) = (1.5,1.75,3). It is
    // then taken back through the inverse of the placement.
    mat44_transformer_point(inverse, {1.5f, 1.75f, 3}, expected);
    ExpectVec(polys.get_element(0)->get_element(1), expected);
    // The null corner comes out at the origin.
    ExpectVec(polys.get_element(1)->get_element(1), {0, 0, 0});

    tv::test::TempDir dir;
    // This overload reports through the message hook: the count, the identifier and then the
    // details. It also writes the details plus a final CRLF to <identifier>_IsolatedEdges.txt in
    // the given folder.
    root.CheckMaillage("Main", dir.path().string(), true, P);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error: 3 triangle edges are isolated! (Main)\r\n" + details);
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "Main_IsolatedEdges.txt"), details + "\r\n");
    // A missing folder still raises the message and does not throw.
    root.CheckMaillage("Main", (dir / "absent").string(), true, P);  // no folder: the message only
    EXPECT_EQ(messages.size(), 2u);
    t_liste_polygone_3d edges;
    // The extraction also yields three polylines for this branch.
    root.ExtrairePolyTrianglesMaillage(edges, mat44_identite);
    EXPECT_EQ(edges.Count(), 3);

    t_CST_listeObject empty;
    empty.CheckMaillage("Jib", dir.path().string(), true, P);
    // An empty branch has nothing isolated, so it neither messages nor needs the folder.
    EXPECT_EQ(messages.size(), 2u);  // nothing isolated: silent
}

// A grid of n x m squares of two triangles each, nodes at (i, j, 0).
struct Grid {
    // Nodes are stored row by row with j outer, so N(i, j) sits at j*(n+1)+i; with n = 100, N(1,
    // 1) is index 102.
    std::vector<t_CST_PTS*> nodes;
    int n = 0, m = 0;
    Grid(t_CST_listeObject& p_branch, int p_n, int p_m) : n(p_n), m(p_m) {
        for (int j = 0; j <= m; ++j)
            for (int i = 0; i <= n; ++i) nodes.push_back(AddPTS(p_branch, "", {float(i), float(j), 0}));
    }
    t_CST_PTS* N(int i, int j) const { return nodes[std::size_t(j * (n + 1) + i)]; }
    // The two triangles of square k: (a, b, c) and (b, d, c).
    std::array<t_element3D*, 3> Sort(int t) const {
        // Triangles 2k and 2k+1 belong to square k, counted along rows. For example, with n = 100,
        // t = 3 gives k = 1, i = 1, j = 0, which is (N(2,0), N(2,1), N(1,1)).
        const int k = t / 2, i = k % n, j = k / n;
        if (t % 2 == 0) return {N(i, j), N(i + 1, j), N(i, j + 1)};
        return {N(i + 1, j), N(i + 1, j + 1), N(i, j + 1)};
    }
};

using NodePair = std::pair<const t_element3D*, const t_element3D*>;

// The pairing done the plain way: each edge against every later edge.
std::vector<NodePair> PairsByPairwiseSearch(const std::vector<std::array<t_element3D*, 3>>& p_triangles) {
    // Lists every triangle's three edges in triangle order, keeping each edge's direction.
    std::vector<NodePair> l;
    for (const auto& t : p_triangles) {
        l.emplace_back(t[0], t[1]);
        l.emplace_back(t[1], t[2]);
        l.emplace_back(t[2], t[0]);
    }
    // For each edge, this finds the first later edge with the same two nodes in either direction
    // and erases both. j is erased first because j > i, which leaves i valid, and i is then
    // rechecked without advancing. The unmatched edges stay in their original order, so an odd
    // multiplicity leaves its last copy.
    for (std::size_t i = 0; i < l.size();) {
        std::size_t j = i + 1;
        while (j < l.size() && !((l[j].first == l[i].first && l[j].second == l[i].second) ||
                                 (l[j].first == l[i].second && l[j].second == l[i].first)))
            ++j;
        if (j < l.size()) {
            l.erase(l.begin() + std::ptrdiff_t(j));
            l.erase(l.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    return l;
}

// The isolated edges found, as node pairs, from the polylines' points.
std::vector<NodePair> PairsFound(t_CST_listeObject& p_branch, const Grid& p_grid) {
    // The polylines only hold points, so integer grid coordinates map them back to nodes. This
    // holds only with the identity placement, and at() throws if a point is not a grid node.
    std::map<std::pair<int, int>, const t_element3D*> byPosition;
    for (const t_CST_PTS* p : p_grid.nodes) byPosition[{int(p->Pos[0]), int(p->Pos[1])}] = p;
    int n = 0;
    std::string details;
    t_liste_polygone_3d polys;
    p_branch.CheckMaillage(n, details, polys, mat44_identite);
    std::vector<NodePair> result;
    for (int i = 0; i < polys.Count(); ++i) {
        const t_vect3 a = polys.get_element(i)->get_element(0), b = polys.get_element(i)->get_element(1);
        result.emplace_back(byPosition.at({int(a[0]), int(a[1])}), byPosition.at({int(b[0]), int(b[1])}));
    }
    return result;
}

TEST(MaillageGrille, HundredByHundredSail) {
    t_CST_listeObject root;
    Grid g(root, 100, 100);
    // There are 2*100*100 triangles. Each inner edge is shared by two triangles running opposite
    // ways, so only the 4*100 outer edges remain.
    for (int t = 0; t < 20000; ++t) {
        const auto c = g.Sort(t);
        Triangle(root, c[0], c[1], c[2]);
    }
    int n = 0;
    std::string details;
    t_liste_polygone_3d polys;
    root.CheckMaillage(n, details, polys, mat44_identite);
    EXPECT_EQ(n, 400);
}

TEST(MaillageGrille, SameResultAsThePairwiseSearch) {
    // A 2,000-triangle strip of the grid, and 2,000 triangles drawn with
    // repeats from a small grid (every multiplicity, both directions).
    for (int cases = 0; cases < 2; ++cases) {
        t_CST_listeObject root;
        // In case 0 the first 2000 triangles cover the whole 100 x 10 grid, leaving 2*(100+10) =
        // 220 outer edges. In case 1 the 6 x 6 grid has 72 triangles, drawn with repeats.
        Grid g(root, cases == 0 ? 100 : 6, cases == 0 ? 10 : 6);
        std::vector<std::array<t_element3D*, 3>> triangles;
        // A fixed seed keeps the drawn triangles and the flips the same on every run.
        std::mt19937 random(12345);
        for (int t = 0; t < 2000; ++t) {
            const int k = cases == 0 ? t : int(random() % 72u);
            auto c = g.Sort(k);
            // Swapping two corners reverses the triangle's edge directions.
            if (cases == 1 && random() % 2u == 0) std::swap(c[1], c[2]);
            triangles.push_back(c);
            Triangle(root, c[0], c[1], c[2]);
        }
        const std::vector<NodePair> expected = PairsByPairwiseSearch(triangles);
        if (cases == 0) {
            EXPECT_EQ(expected.size(), 220u);
        } else {
            EXPECT_GT(expected.size(), 10u);
        }
        // Vectors compare in order, so CheckMaillage must match the pairwise search in which edges
        // remain, which copy stays, its direction and the output order.
        EXPECT_EQ(PairsFound(root, g), expected) << cases;
    }
}

bool Available(const std::string& p_command) {
    // The command counts as available when the shell returns 0; its output is discarded.
    return std::system((p_command + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(MeshCheck, AsciiStl) {
    auto* a = AddPTS(root, "A", {0, 0, 0});
    auto* b = AddPTS(root, "B", {1.5f, 0, 0});
    auto* c = AddPTS(root, "C", {0, 0.25f, 0});
    Triangle(root, a, b, c);
    // Trace of the normals: (b-a)x(c-a) = (1.5,0,0)x(0,0.25,0) = (0,0,0.375), which normalises to
    // (0,0,1) for a-b-c. Reversing the corner order gives (0,0,-1).
    auto* r = Triangle(root, a, c, b);  // a reinforcement is written too
    r->IsTriangleRenfort = true;
    r->lienP4 = AddPTS(root, "D", {5, 5, 5});  // a fourth corner is not
    // Two equal corners give a zero cross product, and the facet is written with a 0E0 normal
    // rather than skipped.
    Triangle(root, a, a, b);                   // degenerate
    auto* branch = new t_CST_listeObject();
    root.AjouterCST(branch);
    // Only the branch's own triangles are written, so this triangle never appears in lines.
    Triangle(*branch, a, b, c);  // in a sub-branch: not written
    t_liste_lignes lines;
    root.SaveAsciiSTL(lines, "Main", mat44_identite);
    const t_liste_lignes expected{"solid Main",
                                  "facet normal 0E0 0E0 1E0",
                                  "outer loop",
                                  "vertex 0E0 0E0 0E0",
                                  "vertex 1.5E0 0E0 0E0",
                                  "vertex 0E0 2.5E-1 0E0",
                                  "endloop",
                                  "endfacet",
                                  "facet normal 0E0 0E0 -1E0",
                                  "outer loop",
                                  "vertex 0E0 0E0 0E0",
                                  "vertex 0E0 2.5E-1 0E0",
                                  "vertex 1.5E0 0E0 0E0",
                                  "endloop",
                                  "endfacet",
                                  "facet normal 0E0 0E0 0E0",
                                  "outer loop",
                                  "vertex 0E0 0E0 0E0",
                                  "vertex 0E0 0E0 0E0",
                                  "vertex 1.5E0 0E0 0E0",
                                  "endloop",
                                  "endfacet",
                                  "endsolid Main"};
    EXPECT_EQ(lines, expected);
    t_liste_lignes alone;
    t_CST_listeObject upper;
    auto* sub = new t_CST_listeObject();
    upper.AjouterCST(sub);
    Triangle(*sub, a, b, c);
    upper.SaveAsciiSTL(alone, "X", mat44_identite);
    // A branch whose triangles are all in sub-branches writes only the header and footer lines.
    EXPECT_EQ(alone, (t_liste_lignes{"solid X", "endsolid X"}));
    // The placement is applied and numbers keep four decimals.
    t_liste_lignes turned;
    t_CST_listeObject b2;
    auto* p = AddPTS(b2, "P", {0.70710678f, 12, 0});
    Triangle(b2, p, p, p);
    b2.SaveAsciiSTL(turned, "R", MatriceMiseEnPlaceCST(MT_EF, false));
    // The placement sends this point's y to z. Numbers are written in E form with at most four
    // decimals and no trailing zeros, so 0.70710678 becomes 7.0711E-1.
    EXPECT_EQ(turned[3], "vertex 7.0711E-1 0E0 1.2E1");

    // This part needs Python 3 with the stl module importable; otherwise the test is skipped after
    // the checks above.
    if (!Available("/usr/bin/python3 -c 'import stl'")) GTEST_SKIP() << "python3-stl not installed";
    tv::test::TempDir dir;
    std::string text;
    // The lines are joined with CRLF. The script then requires exactly three facets and a second
    // vertex at x = 1.5, exiting nonzero if an assertion fails.
    for (const auto& l : lines) text += l + "\r\n";
    tv::test::WriteFileBytes(dir / "main.stl", text);
    tv::test::WriteFileBytes(dir / "check.py", R"(import sys, warnings
warnings.simplefilter('ignore')
from stl import mesh
m = mesh.Mesh.from_file(sys.argv[1])
assert len(m.vectors) == 3, len(m.vectors)
assert abs(m.vectors[0][1][0] - 1.5) < 1e-6
)");
    EXPECT_EQ(std::system(("/usr/bin/python3 " + (dir / "check.py").string() + " " +
                           (dir / "main.stl").string() + " >/dev/null 2>&1")
                              .c_str()),
              0);
}

// A corner that is not a finite number, before or after the placement: the
// triangle is named in the error and the caller's lines stay as they were.
TEST_F(MeshCheck, AsciiStlRefusesNonFiniteCorners) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    t_mat44 enlarged = mat44_identite;
    // Scaling x by 10 turns the finite 3e38 into float infinity only after placement, so the check
    // must run on placed coordinates too.
    enlarged[0][0] = 10;
    const struct {
        t_vect3 corner;
        t_mat44 frame;
    } cases[] = {{{nan, 0, 0}, mat44_identite},
                 {{0, inf, 0}, mat44_identite},
                 {{0, 0, -inf}, mat44_identite},
                 {{3e38f, 0, 0}, enlarged}};
    for (const auto& c : cases) {
        t_CST_listeObject branch;
        auto* a = AddPTS(branch, "A", {0, 0, 0});
        auto* b = AddPTS(branch, "B", {1, 0, 0});
        Triangle(branch, a, b, AddPTS(branch, "C", {0, 1, 0}));
        // The bad corner sits in the second triangle, so the first triangle's lines are already
        // formed when the error arises.
        Triangle(branch, a, b, AddPTS(branch, "D", c.corner))->nomCST = "T3L_Voile_12";
        // The list is pre-filled so the test can see that nothing is added or removed when
        // SaveAsciiSTL throws.
        t_liste_lignes lines{"avant"};
        try {
            branch.SaveAsciiSTL(lines, "X", c.frame);
            ADD_FAILURE() << "no error for " << c.corner[0] << " " << c.corner[1] << " " << c.corner[2];
        } catch (const tv::NonFiniteCoordinateError& e) {
            EXPECT_NE(std::string(e.what()).find("T3L_Voile_12"), std::string::npos) << e.what();
        }
        EXPECT_EQ(lines, t_liste_lignes{"avant"});
    }
}

TEST_F(MeshCheck, DiagnosticFileIsNamedFromTheCleanedIdentifier) {
    Triangle(root, AddPTS(root, "A", {0, 0, 0}), AddPTS(root, "B", {1, 0, 0}), AddPTS(root, "C", {0, 1, 0}));
    tv::test::TempDir dir;
    const std::filesystem::path project = dir / "project";
    std::filesystem::create_directory(project);
    // The identifier holds '/', ':' and a space. Each becomes '_' in the file name while the dots
    // stay, so "../up/main: jib" gives ".._up_main__jib".
    root.CheckMaillage("../up/main: jib", project.string(), true, mat44_identite);
    // The file stays in the project folder, whatever the identifier holds.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(project)) files.push_back(e.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{".._up_main__jib_IsolatedEdges.txt"});
    // No folder is created above the project folder from the identifier's path parts.
    EXPECT_FALSE(std::filesystem::exists(dir / "up"));
    // The message names the element as it is.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("(../up/main: jib)"), std::string::npos);
}

}  // namespace
