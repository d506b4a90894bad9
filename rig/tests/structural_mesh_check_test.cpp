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

using tv::test::Ajouter;
using tv::test::AjouterPTS;
using tv::test::ExpectVec;

t_CST_T3L* Triangle(t_CST_listeObject& p_branche, t_element3D* a, t_element3D* b, t_element3D* c) {
    auto* t = Ajouter<t_CST_T3L>(p_branche);
    t->lienP1 = a;
    t->lienP2 = b;
    t->lienP3 = c;
    return t;
}

struct Maillage : testing::Test {
    t_CST_listeObject racine;
    std::vector<std::string> messages;
    void SetUp() override {
        racine.topliste = &racine;
        tv::SetUserMessageHook([this](const std::string& m) { messages.push_back(m); });
    }
    void TearDown() override { tv::SetUserMessageHook(nullptr); }
    int Isolees(std::string* p_details = nullptr) {
        int n = -1;
        std::string details;
        t_liste_polygone_3d polys;
        racine.CheckMaillage(n, details, polys, mat44_identite);
        EXPECT_EQ(polys.Count(), n);
        if (p_details != nullptr) *p_details = details;
        return n;
    }
};

TEST_F(Maillage, SharedEdgesBoundaryTypesAndReinforcements) {
    EXPECT_EQ(Isolees(), 0);
    auto* a = AjouterPTS(racine, "A", {0, 0, 0});
    auto* b = AjouterPTS(racine, "B", {1, 0, 0});
    auto* c = AjouterPTS(racine, "C", {0, 1, 0});
    auto* d = AjouterPTS(racine, "D", {1, 1, 0});
    Triangle(racine, a, b, c)->IsTriangleRenfort = true;
    EXPECT_EQ(Isolees(), 0);  // a reinforcement gives no edge
    auto* branche = new t_CST_listeObject();
    racine.AjouterCST(branche);
    Triangle(racine, a, b, c);
    Triangle(*branche, b, d, c);  // shares b-c (in the other direction)
    EXPECT_EQ(Isolees(), 4);
    for (t_CST_PTS* n : {a, b, c, d}) n->typePointTWAero = 0;
    EXPECT_EQ(Isolees(), 0);
    // Only edges whose two nodes are on a boundary go.
    const std::pair<std::int32_t, int> types[] = {{-5, 0}, {-4, 0}, {-2, 0}, {3, 0},   {-1, 4},
                                                  {4, 4},  {-6, 4}, {99, 4}, {-999, 4}};
    for (auto [type, attendu] : types) {
        a->typePointTWAero = b->typePointTWAero = c->typePointTWAero = d->typePointTWAero = type;
        EXPECT_EQ(Isolees(), attendu) << type;
    }
    d->typePointTWAero = 1;
    a->typePointTWAero = b->typePointTWAero = c->typePointTWAero = 2;
    // a-b, c-a, b-d and d-c: all on the boundary but nothing else.
    EXPECT_EQ(Isolees(), 0);
    c->typePointTWAero = -1;
    EXPECT_EQ(Isolees(), 2);  // c-a and d-c
}

TEST_F(Maillage, EdgeOfThreeTrianglesKeepsOneCopy) {
    auto* a = AjouterPTS(racine, "A", {0, 0, 0});
    auto* b = AjouterPTS(racine, "B", {1, 0, 0});
    Triangle(racine, a, b, AjouterPTS(racine, "C", {0, 1, 0}));
    Triangle(racine, b, a, AjouterPTS(racine, "D", {0, -1, 0}));
    Triangle(racine, a, b, AjouterPTS(racine, "E", {0, 0, 1}));
    std::string details;
    EXPECT_EQ(Isolees(&details), 7);
    // The copy that stays is the last one, in its own direction and place.
    t_liste_polygone_3d polys;
    int n = 0;
    racine.CheckMaillage(n, details, polys, mat44_identite);
    ASSERT_EQ(n, 7);
    ExpectVec(polys.get_element(4)->get_element(0), {0, 0, 0});
    ExpectVec(polys.get_element(4)->get_element(1), {1, 0, 0});
}

TEST_F(Maillage, DetailsMessageAndPlacement) {
    auto* a = AjouterPTS(racine, "A", {1, 2, 3});
    a->typePointTWAero = 2;
    auto* b = Ajouter<t_CST_PTD>(racine, "B");
    b->lienP = a;
    b->f_Pos = {0.5f, -0.25f, 0};
    b->typePointTWAero = 5;
    EXPECT_EQ(DescriptionPointCST(a), "1.00000;2.00000;3.00000;[PTS:2]");
    EXPECT_EQ(DescriptionPointCST(b), "0.50000;-0.25000;0.00000;[PTD5]");
    EXPECT_EQ(DescriptionPointCST(nullptr), "not a PTS or PTD");
    Triangle(racine, a, b, nullptr);
    const t_mat44 P = MatriceMiseEnPlaceCST(MT_EF, false);
    int n = 0;
    std::string details;
    t_liste_polygone_3d polys;
    racine.CheckMaillage(n, details, polys, P);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(details,
              "(1.00000;2.00000;3.00000;[PTS:2]);(0.50000;-0.25000;0.00000;[PTD5])\r\n"
              "(0.50000;-0.25000;0.00000;[PTD5]);(not a PTS or PTD)\r\n"
              "(not a PTS or PTD);(1.00000;2.00000;3.00000;[PTS:2])");
    // The polylines are in the frame the model was placed from.
    t_vect3 attendu{};
    t_mat44 inverse = mat44_identite;
    mat44_inverser(P, inverse);
    mat44_transformer_point(inverse, {1.5f, 1.75f, 3}, attendu);
    ExpectVec(polys.get_element(0)->get_element(1), attendu);
    ExpectVec(polys.get_element(1)->get_element(1), {0, 0, 0});

    tv::test::TempDir dir;
    racine.CheckMaillage("Main", dir.path().string(), true, P);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error: 3 triangle edges are isolated! (Main)\r\n" + details);
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "Main_IsolatedEdges.txt"), details + "\r\n");
    racine.CheckMaillage("Main", (dir / "absent").string(), true, P);  // no folder: the message only
    EXPECT_EQ(messages.size(), 2u);
    t_liste_polygone_3d aretes;
    racine.ExtrairePolyTrianglesMaillage(aretes, mat44_identite);
    EXPECT_EQ(aretes.Count(), 3);

    t_CST_listeObject vide;
    vide.CheckMaillage("Jib", dir.path().string(), true, P);
    EXPECT_EQ(messages.size(), 2u);  // nothing isolated: silent
}

// A grid of n x m squares of two triangles each, nodes at (i, j, 0).
struct Grille {
    std::vector<t_CST_PTS*> noeuds;
    int n = 0, m = 0;
    Grille(t_CST_listeObject& p_branche, int p_n, int p_m) : n(p_n), m(p_m) {
        for (int j = 0; j <= m; ++j)
            for (int i = 0; i <= n; ++i) noeuds.push_back(AjouterPTS(p_branche, "", {float(i), float(j), 0}));
    }
    t_CST_PTS* N(int i, int j) const { return noeuds[std::size_t(j * (n + 1) + i)]; }
    // The two triangles of square k: (a, b, c) and (b, d, c).
    std::array<t_element3D*, 3> Tri(int t) const {
        const int k = t / 2, i = k % n, j = k / n;
        if (t % 2 == 0) return {N(i, j), N(i + 1, j), N(i, j + 1)};
        return {N(i + 1, j), N(i + 1, j + 1), N(i, j + 1)};
    }
};

using t_paire = std::pair<const t_element3D*, const t_element3D*>;

// The pairing done the plain way: each edge against every later edge.
std::vector<t_paire> PairesQuadratiques(const std::vector<std::array<t_element3D*, 3>>& p_triangles) {
    std::vector<t_paire> l;
    for (const auto& t : p_triangles) {
        l.emplace_back(t[0], t[1]);
        l.emplace_back(t[1], t[2]);
        l.emplace_back(t[2], t[0]);
    }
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
std::vector<t_paire> PairesTrouvees(t_CST_listeObject& p_branche, const Grille& p_grille) {
    std::map<std::pair<int, int>, const t_element3D*> parPosition;
    for (const t_CST_PTS* p : p_grille.noeuds) parPosition[{int(p->Pos[0]), int(p->Pos[1])}] = p;
    int n = 0;
    std::string details;
    t_liste_polygone_3d polys;
    p_branche.CheckMaillage(n, details, polys, mat44_identite);
    std::vector<t_paire> res;
    for (int i = 0; i < polys.Count(); ++i) {
        const t_vect3 a = polys.get_element(i)->get_element(0), b = polys.get_element(i)->get_element(1);
        res.emplace_back(parPosition.at({int(a[0]), int(a[1])}), parPosition.at({int(b[0]), int(b[1])}));
    }
    return res;
}

TEST(MaillageGrille, HundredByHundredSail) {
    t_CST_listeObject racine;
    Grille g(racine, 100, 100);
    for (int t = 0; t < 20000; ++t) {
        const auto c = g.Tri(t);
        Triangle(racine, c[0], c[1], c[2]);
    }
    int n = 0;
    std::string details;
    t_liste_polygone_3d polys;
    racine.CheckMaillage(n, details, polys, mat44_identite);
    EXPECT_EQ(n, 400);
}

TEST(MaillageGrille, SameResultAsThePairwiseSearch) {
    // A 2,000-triangle strip of the grid, and 2,000 triangles drawn with
    // repeats from a small grid (every multiplicity, both directions).
    for (int cas = 0; cas < 2; ++cas) {
        t_CST_listeObject racine;
        Grille g(racine, cas == 0 ? 100 : 6, cas == 0 ? 10 : 6);
        std::vector<std::array<t_element3D*, 3>> triangles;
        std::mt19937 hasard(12345);
        for (int t = 0; t < 2000; ++t) {
            const int k = cas == 0 ? t : int(hasard() % 72u);
            auto c = g.Tri(k);
            if (cas == 1 && hasard() % 2u == 0) std::swap(c[1], c[2]);
            triangles.push_back(c);
            Triangle(racine, c[0], c[1], c[2]);
        }
        const std::vector<t_paire> attendu = PairesQuadratiques(triangles);
        if (cas == 0) {
            EXPECT_EQ(attendu.size(), 220u);
        } else {
            EXPECT_GT(attendu.size(), 10u);
        }
        EXPECT_EQ(PairesTrouvees(racine, g), attendu) << cas;
    }
}

bool Disponible(const std::string& p_commande) {
    return std::system((p_commande + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(Maillage, AsciiStl) {
    auto* a = AjouterPTS(racine, "A", {0, 0, 0});
    auto* b = AjouterPTS(racine, "B", {1.5f, 0, 0});
    auto* c = AjouterPTS(racine, "C", {0, 0.25f, 0});
    Triangle(racine, a, b, c);
    auto* r = Triangle(racine, a, c, b);  // a reinforcement is written too
    r->IsTriangleRenfort = true;
    r->lienP4 = AjouterPTS(racine, "D", {5, 5, 5});  // a fourth corner is not
    Triangle(racine, a, a, b);                       // degenerate
    auto* branche = new t_CST_listeObject();
    racine.AjouterCST(branche);
    Triangle(*branche, a, b, c);  // in a sub-branch: not written
    t_liste_lignes lignes;
    racine.SaveAsciiSTL(lignes, "Main", mat44_identite);
    const t_liste_lignes attendu{"solid Main",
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
    EXPECT_EQ(lignes, attendu);
    t_liste_lignes seul;
    t_CST_listeObject haut;
    auto* sous = new t_CST_listeObject();
    haut.AjouterCST(sous);
    Triangle(*sous, a, b, c);
    haut.SaveAsciiSTL(seul, "X", mat44_identite);
    EXPECT_EQ(seul, (t_liste_lignes{"solid X", "endsolid X"}));
    // The placement is applied and numbers keep four decimals.
    t_liste_lignes tourne;
    t_CST_listeObject b2;
    auto* p = AjouterPTS(b2, "P", {0.70710678f, 12, 0});
    Triangle(b2, p, p, p);
    b2.SaveAsciiSTL(tourne, "R", MatriceMiseEnPlaceCST(MT_EF, false));
    EXPECT_EQ(tourne[3], "vertex 7.0711E-1 0E0 1.2E1");

    if (!Disponible("/usr/bin/python3 -c 'import stl'")) GTEST_SKIP() << "python3-stl not installed";
    tv::test::TempDir dir;
    std::string texte;
    for (const auto& l : lignes) texte += l + "\r\n";
    tv::test::WriteFileBytes(dir / "main.stl", texte);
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
TEST_F(Maillage, AsciiStlRefusesNonFiniteCorners) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    t_mat44 agrandi = mat44_identite;
    agrandi[0][0] = 10;
    const struct {
        t_vect3 coin;
        t_mat44 repere;
    } cas[] = {{{nan, 0, 0}, mat44_identite},
               {{0, inf, 0}, mat44_identite},
               {{0, 0, -inf}, mat44_identite},
               {{3e38f, 0, 0}, agrandi}};
    for (const auto& c : cas) {
        t_CST_listeObject branche;
        auto* a = AjouterPTS(branche, "A", {0, 0, 0});
        auto* b = AjouterPTS(branche, "B", {1, 0, 0});
        Triangle(branche, a, b, AjouterPTS(branche, "C", {0, 1, 0}));
        Triangle(branche, a, b, AjouterPTS(branche, "D", c.coin))->nomCST = "T3L_Voile_12";
        t_liste_lignes lignes{"avant"};
        try {
            branche.SaveAsciiSTL(lignes, "X", c.repere);
            ADD_FAILURE() << "no error for " << c.coin[0] << " " << c.coin[1] << " " << c.coin[2];
        } catch (const tv::NonFiniteCoordinateError& e) {
            EXPECT_NE(std::string(e.what()).find("T3L_Voile_12"), std::string::npos) << e.what();
        }
        EXPECT_EQ(lignes, t_liste_lignes{"avant"});
    }
}

TEST_F(Maillage, DiagnosticFileIsNamedFromTheCleanedIdentifier) {
    Triangle(racine, AjouterPTS(racine, "A", {0, 0, 0}), AjouterPTS(racine, "B", {1, 0, 0}),
             AjouterPTS(racine, "C", {0, 1, 0}));
    tv::test::TempDir dir;
    const std::filesystem::path projet = dir / "project";
    std::filesystem::create_directory(projet);
    racine.CheckMaillage("../up/main: jib", projet.string(), true, mat44_identite);
    // The file stays in the project folder, whatever the identifier holds.
    std::vector<std::string> fichiers;
    for (const auto& e : std::filesystem::directory_iterator(projet)) fichiers.push_back(e.path().filename());
    EXPECT_EQ(fichiers, std::vector<std::string>{".._up_main__jib_IsolatedEdges.txt"});
    EXPECT_FALSE(std::filesystem::exists(dir / "up"));
    // The message names the element as it is.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("(../up/main: jib)"), std::string::npos);
}

}  // namespace
