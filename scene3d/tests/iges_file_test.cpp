// The IGES writer: record layout, sections, pointers and counts, the
// Global parameters, and curves placed by the frames of the tree.

#include <gtest/gtest.h>

#include "foundation/mat44.h"
#include "foundation/stream.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "scene3d/composite_element.h"
#include "scene3d/iges_file.h"
#include "scene3d/mesh_element.h"

namespace {

class IgesTest : public testing::Test {
protected:
    void SetUp() override {
        SetHorlogeIGES([] {
            std::tm t{};
            t.tm_year = 2026 - 1900;
            t.tm_mon = 11;
            t.tm_mday = 12;
            t.tm_hour = 15;
            t.tm_min = 4;
            t.tm_sec = 9;
            return t;
        });
    }
    void TearDown() override { SetHorlogeIGES(nullptr); }
};

std::unique_ptr<t_polygone_3d> Poly(int n, float z = 0) {
    auto p = std::make_unique<t_polygone_3d>();
    for (int i = 0; i < n; ++i) p->ajouter({static_cast<float>(i), static_cast<float>(i) / 3.0f, z});
    return p;
}

std::vector<std::string> Section(const t_liste_lignes& l, char lettre) {
    std::vector<std::string> s;
    for (const std::string& ligne : l)
        if (ligne.size() == 80 && ligne[72] == lettre) s.push_back(ligne);
    return s;
}

TEST_F(IgesTest, RecordsSectionsAndPointers) {
    t_liste_polygone_3d polys;
    polys.ajouter(Poly(3));
    polys.ajouter(Poly(1));  // too short for a curve: skipped
    polys.ajouter(Poly(4));
    const t_liste_lignes l = LignesFichierIGES(polys, "rig.igs");
    for (const std::string& ligne : l) EXPECT_EQ(ligne.size(), 80u) << ligne;
    // Sections in order, sequence numbers from 1 in each, right-aligned.
    const std::string ordre = "SGDPT";
    std::size_t section = 0;
    int attendu = 0;
    for (const std::string& ligne : l) {
        const char lettre = ligne[72];
        if (lettre != ordre[section]) {
            ++section;
            attendu = 0;
            ASSERT_EQ(lettre, ordre[section]) << ligne;
        }
        EXPECT_EQ(std::stoi(ligne.substr(73)), ++attendu) << ligne;
        EXPECT_NE(ligne[79], ' ');
    }
    EXPECT_EQ(Section(l, 'S').front().substr(0, 26), "Tervane-Vision IGES export");

    const auto G = Section(l, 'G');
    ASSERT_EQ(G.size(), 20u);
    EXPECT_TRUE(G[0].starts_with(",,7HTERVANE,"));
    EXPECT_TRUE(G[1].starts_with("8H\\rig.igs,"));
    EXPECT_TRUE(G[11].starts_with("6,"));  // metres
    EXPECT_TRUE(G[12].starts_with("1HM,"));
    EXPECT_TRUE(G[15].starts_with("15H20261212.150409,"));
    EXPECT_TRUE(G[19].starts_with("1H ;"));

    const auto D = Section(l, 'D');
    ASSERT_EQ(D.size(), 4u);
    EXPECT_EQ(D[0].substr(0, 72), "     126       1       0       0       0       0       0       000000000");
    EXPECT_EQ(D[1].substr(0, 72), "     126       0       0      14       0                               0");
    EXPECT_EQ(D[2].substr(8, 8), "      15");  // 1 + 3 x 3 + 5
    EXPECT_EQ(D[3].substr(24, 8), "      17");

    const auto P = Section(l, 'P');
    ASSERT_EQ(P.size(), 14u + 17u);
    EXPECT_TRUE(P[0].starts_with("126,2,1,0,0,0,0,"));
    EXPECT_EQ(P[0].substr(64, 8), "       1");  // the directory pointer ends in column 72
    EXPECT_TRUE(P[1].starts_with("0.0000000,"));
    EXPECT_TRUE(P[3].starts_with("0.5000000,"));
    EXPECT_TRUE(P[5].starts_with("1.0000000,"));
    EXPECT_TRUE(P[11].starts_with("2.0000000,0.6666667,0.0000000,"));
    EXPECT_TRUE(P[12].starts_with("0.0,1.0,"));
    EXPECT_TRUE(P[13].starts_with("0.0,0.0,1.0;"));
    EXPECT_TRUE(P[14].starts_with("126,3,1,0,0,0,0,"));
    EXPECT_EQ(P[14].substr(64, 8), "       3");
    EXPECT_EQ(l.back(), "S      1G     20D      4P     31" + ChaineEspaces(40) + "T      1");
}

TEST_F(IgesTest, EmptyListAndLongFileName) {
    t_liste_polygone_3d polys;
    const std::string nom(100, 'n');
    const t_liste_lignes l = LignesFichierIGES(polys, nom);
    const auto G = Section(l, 'G');
    ASSERT_EQ(G.size(), 21u);  // the file name continues on the next line
    EXPECT_EQ(G[1].substr(0, 72), "101H\\" + std::string(67, 'n'));
    EXPECT_EQ(G[2].substr(0, 34), std::string(33, 'n') + ",");
    EXPECT_TRUE(Section(l, 'D').empty());
    EXPECT_TRUE(l.back().starts_with("S      1G     21D      0P      0"));

    // Hollerith counts are output bytes (Windows-1252).
    // (the line is given back in UTF-8, so it is 81 bytes here)
    EXPECT_TRUE(LignesFichierIGES(polys, "mât.igs")[2].starts_with("8H\\m\xC3\xA2t.igs,"));
}

TEST_F(IgesTest, SceneCurvesArePlacedByTheirParents) {
    t_elt3d_complexe racine;
    t_mat44 t;
    mat44_translation({0, 0, 10}, t);
    racine.set_position(t);
    auto* m = new t_3dFilaire();
    const int a = m->Allouer_Noeud({1, 2, 0}), b = m->Allouer_Noeud({3, 4, 0});
    const std::int32_t ligne[] = {a, b};
    m->Allouer_maille(ligne);
    racine.ajouter_element(m);
    auto* cache = new t_3dFilaire();
    cache->set_exportable(false);
    cache->Allouer_maille(ligne);
    racine.ajouter_element(cache);
    tv::MemoryStream s;
    t_liste_polygone_3d courbes;
    racine.EcrireIGS3D(s, true, courbes, "scene.igs");
    const std::string texte(s.Bytes().begin(), s.Bytes().end());
    EXPECT_NE(texte.find("1.0000000,2.0000000,10.0000000,"), std::string::npos);
    EXPECT_NE(texte.find("D      2P     11"), std::string::npos);
    EXPECT_EQ(courbes.Count(), 0);
    EXPECT_EQ(texte.size() % 82, 0u);  // 80 columns and CR LF
}

}  // namespace
