// Writing a drawing and reading it back gives the same drawing; an
// independent reader (python3-ezdxf, when installed) reads what is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "geometry/dxf_model.h"
#include "geometry/polygon_lists.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"
#include "testsupport/temp_dir.h"

using tv::test::ObjectNear;

namespace {

// Builds an element of the given kind on the given layer; every other field keeps its default, so
// each caller sets only the fields its kind uses.
std::unique_ptr<t_elementDxf2005> Element(t_fonction2005 kind, const std::string& layer) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = kind;
    e->f_layer = layer;
    return e;
}

// Appends seven elements in a fixed order: LINE, POINT, TEXT, CIRCLE, ARC, an open POLYLINE and a
// POLYLINE with facets. The round trip compares elements by index, checks the colour of element 0,
// and expects ezdxf to count POLYLINE:2, so reordering or adding elements changes those checks.
void Fill(t_blocDxf2005& b) {
    auto line = Element(F_LINE2005, "lines");
    line->f_pt1 = {0.125f, -2.5f, 3.75f};
    // A large value with a fraction, a very small value and a negative whole number test that six
    // written decimals are enough for the comparison to hold.
    line->f_pt2 = {1234.5677f, 0.000123f, -7};
    line->f_color = {255, 0, 0};
    b.ajouter(std::move(line));
    auto point = Element(F_POINT2005, "points");
    point->f_pt1 = {4, 5, 6};
    b.ajouter(std::move(point));
    auto text = Element(F_TEXT2005, "notes");
    text->f_pt1 = {1, 1, 0};
    text->f_text = "Main 2/3";
    text->f_textHeight = 0.25f;
    text->f_textRot = 15;
    b.ajouter(std::move(text));
    auto circle = Element(F_CIRCLE2005, "curves");
    circle->f_pt1 = {1, 2, 3};
    // The centre is pt1 and a point on the circle is pt2, also pt3, so the radius is the distance
    // 2 between them. The direction pt4 is (0, 0, -1), which makes the writer use flipped object
    // coordinates.
    circle->f_pt2 = circle->f_pt3 = {-1, 2, 3};
    circle->f_pt4 = {0, 0, -1};
    b.ajouter(std::move(circle));
    auto arc = Element(F_ARC2005, "curves");
    // The extrusion (0.8, 0, 0.6) has length 1 and is not an axis, so both the writer and the
    // reader must convert object coordinates. The start (0.6, 0, 0.2) and the end (0, 1, 1) each
    // lie at distance 1 from the centre (0, 0, 1): 0.36 + 0.64 = 1.
    arc->f_pt1 = {0, 0, 1};
    arc->f_pt2 = {0.6f, 0, 0.2f};
    arc->f_pt3 = {0, 1, 1};
    arc->f_pt4 = {0.8f, 0, 0.6f};
    b.ajouter(std::move(arc));
    auto poly = Element(F_POLYLINE2005, "stripes");
    poly->f_listePoint = std::make_unique<t_liste_vect3>();
    for (const t_vect3& p : {t_vect3{0, 0, 0}, t_vect3{1, 0.5f, 0.25f}, t_vect3{2, 0.75f, 1}})
        poly->f_listePoint->ajouter(p);
    b.ajouter(std::move(poly));
    auto mesh = Element(F_POLYLINE2005, "mesh");
    mesh->f_listePoint = std::make_unique<t_liste_vect3>();
    for (const t_vect3& p : {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{1, 1, 0}, t_vect3{0, 1, 0}})
        mesh->f_listePoint->ajouter(p);
    mesh->f_listeFacette = std::make_unique<t_liste_facette>();
    // A fourth index of -1 marks a triangle. These two triangles cover the unit square of the four
    // points.
    mesh->f_listeFacette->ajouter({0, 1, 2, -1});
    mesh->f_listeFacette->ajouter({0, 2, 3, -1});
    b.ajouter(std::move(mesh));
}

// Compares the kind, the layer, the first three points within 1e-6, the text fields exactly, the
// point lists and the facets. pt4 and the colour are not compared here, and the test checks the
// colour of element 0 on its own.
void ExpectSameElement(const t_elementDxf2005& a, const t_elementDxf2005& b) {
    EXPECT_EQ(a.f_fonction, b.f_fonction);
    EXPECT_EQ(a.f_layer, b.f_layer);
    for (const auto& [p, q] :
         {std::pair{&a.f_pt1, &b.f_pt1}, std::pair{&a.f_pt2, &b.f_pt2}, std::pair{&a.f_pt3, &b.f_pt3}})
        EXPECT_TRUE(ObjectNear(*p, *q, 1e-6));
    EXPECT_EQ(a.f_text, b.f_text);
    EXPECT_EQ(a.f_textHeight, b.f_textHeight);
    EXPECT_EQ(a.f_textRot, b.f_textRot);
    // An ASSERT in a void helper returns from the helper, so the loop below never reads b's list
    // when only a has one.
    ASSERT_EQ(a.f_listePoint != nullptr, b.f_listePoint != nullptr);
    if (a.f_listePoint) {
        ASSERT_EQ(a.f_listePoint->Count(), b.f_listePoint->Count());
        for (std::int32_t i = 0; i < a.f_listePoint->Count(); ++i)
            EXPECT_TRUE(ObjectNear((*a.f_listePoint)[i], (*b.f_listePoint)[i], 1e-6));
    }
    // A missing facet list counts as an empty one, so it compares equal to an element that has no
    // facets.
    const auto facets = [](const t_elementDxf2005& e) {
        return e.f_listeFacette ? e.f_listeFacette->items() : std::vector<t_facette>{};
    };
    EXPECT_EQ(facets(a), facets(b));
}

// Requires the interpreter at a fixed path and a successful import of ezdxf. Output is discarded,
// so only the exit status counts.
bool HaveEzdxf() {
    return std::filesystem::exists("/usr/bin/python3") &&
           std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// Entity counts of the model space as ezdxf reads the file, "TYPE:count ...".
int EzdxfCounts(const std::filesystem::path& file, const std::string& expected) {
    // The script counts model-space entities by DXF type, sorts the type names, joins them as
    // "TYPE:count" separated by spaces, prints the result and exits 0 only when it equals argv[2].
    // The file and the expected string are passed as arguments.
    const std::string cmd =
        "/usr/bin/python3 -c \"import ezdxf,sys,collections; d=ezdxf.readfile(sys.argv[1]); "
        "c=collections.Counter(e.dxftype() for e in d.modelspace()); "
        "s=' '.join(k+':'+str(c[k]) for k in sorted(c)); print(s); sys.exit(0 if s==sys.argv[2] else 1)\" " +
        file.string() + " '" + expected + "'";
    // std::system returns the shell's status: 0 when the script matched, and nonzero on a mismatch
    // or a read failure.
    return std::system(cmd.c_str());
}

}  // namespace

TEST(DxfRoundTrip, EntitiesComeBackAsWritten) {
    tv::test::TempDir dir;
    t_fichierDxf2005 dxf;
    Fill(dxf.blocDefaut());
    const auto file = dir / "round.dxf";
    // No blocks, precision 6 and forced, so every real keeps six decimals whatever its magnitude.
    dxf.SaveToDXFFile(file.string(), false, 6, true);
    t_fichierDxf2005 back;
    ASSERT_TRUE(back.LireDXFFromFile(file.string()));
    // The counts must match before the indexed loop can read both lists.
    ASSERT_EQ(back.blocDefaut().Count(), dxf.blocDefaut().Count());
    for (std::int32_t i = 0; i < dxf.blocDefaut().Count(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameElement(*dxf.blocDefaut().get_elementDxf2005(i), *back.blocDefaut().get_elementDxf2005(i));
    }
    // Element 0 is the red line. The colour is written as a colour number and must read back as
    // the same RGB.
    EXPECT_EQ(back.blocDefaut().get_elementDxf2005(0)->f_color, (t_coulRGB{255, 0, 0}));

    // The model checks above run first, so they are still made when ezdxf is absent.
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf not installed";
    // Written in sorted order, as the script prints it.
    EXPECT_EQ(EzdxfCounts(file, "ARC:1 CIRCLE:1 LINE:1 POINT:1 POLYLINE:2 TEXT:1"), 0);
}

// Leaf holds a full set of elements plus an ellipse. Outer holds a rotated, scaled insertion of
// Leaf, and model space holds one point and two insertions of Outer. Nested blocks are checked by
// comparing the flattened geometry rather than element by element.
TEST(DxfRoundTrip, BlocksAndInsertionsLoseNothing) {
    tv::test::TempDir dir;
    t_fichierDxf2005 dxf;
    // Block contents are not in model space, so ezdxf sees only this point and the two INSERTs.
    dxf.blocDefaut().ajouter(Element(F_POINT2005, "model"));
    const auto addBlock = [&](const std::string& name, const t_vect3& base) {
        return tv::test::AddDxfBlock(dxf, name, base);
    };
    t_blocDxf2005* leaf = addBlock("Leaf", {0.5f, 0.25f, 0});
    Fill(*leaf);
    auto ellipse = Element(F_ELLIPSE2005, "curves");
    ellipse->f_pt1 = {1, 1, 0};
    ellipse->f_pt2 = ellipse->f_pt3 = {3, 2, 0};
    ellipse->f_pt4 = {0, 0, 1};
    ellipse->f_param1 = 0.4f;
    ellipse->f_param2 = 5.5f;
    ellipse->f_param3 = 1.0f;
    leaf->ajouter(std::move(ellipse));
    t_blocDxf2005* outer = addBlock("Outer", {1, 0, 0});
    auto ref = Element(F_INSTANCEBLOC2005, "refs");
    // Unlike the block owners in the writer test, this insertion is built with false and only
    // points at Leaf through setBloc.
    ref->f_instanceBloc = std::make_unique<t_instanceBloc>(false);
    ref->f_instanceBloc->setBloc(leaf);
    ref->f_instanceBloc->f_translation = {3, 0, 0};
    ref->f_instanceBloc->f_rotation = 45;
    ref->f_instanceBloc->f_echelle = {0.5f, 0.5f, 0.5f};
    outer->ajouter(std::move(ref));
    // Each rotation also serves as the y translation, so the two placements differ. Only the -30
    // one marks its extrusion (0, 0.6, 0.8), of length 1, as defined, so both paths of the
    // extrusion flag are tested.
    for (const float rotation : {90.0f, -30.0f}) {
        auto ins = std::make_unique<t_instanceBloc>(false);
        ins->setBloc(outer);
        ins->f_layer = "placed";
        ins->f_translation = {10, rotation, 1};
        ins->f_rotation = rotation;
        ins->f_echelle = {2, 3, 1};
        ins->f_instanceExtrusionDir = {0, 0.6f, 0.8f};
        ins->f_instanceExtrusionDirDefined = rotation < 0;
        dxf.f_listeInstanceBloc.Ajouter(std::move(ins));
    }
    const auto file = dir / "blocks.dxf";
    // Written with blocks, so Leaf and Outer go to the BLOCKS section and the insertions refer to
    // them by name.
    dxf.SaveToDXFFile(file.string(), true, 6, true);
    t_fichierDxf2005 back;
    ASSERT_TRUE(back.LireDXFFromFile(file.string()));

    // Flattening resolves every insertion into world polylines. Equal point lists before and after
    // show that block contents, base points, rotations, scales and extrusions all survived the
    // file.
    t_liste_polygone_3d before, after;
    std::vector<std::string> layersBefore, layersAfter;
    dxf.ExtraireListePolyLines3DEtListeFacettes(before, &layersBefore, nullptr, nullptr, nullptr, nullptr);
    back.ExtraireListePolyLines3DEtListeFacettes(after, &layersAfter, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(after.Count(), before.Count());
    EXPECT_EQ(layersAfter, layersBefore);
    for (std::int32_t i = 0; i < before.Count(); ++i) {
        // ASSERT stops at the first mismatch, and the streamed indexes locate it.
        ASSERT_EQ(after[i]->Count(), before[i]->Count()) << i;
        for (std::int32_t k = 0; k < before[i]->Count(); ++k)
            ASSERT_TRUE(ObjectNear((*after[i])[k], (*before[i])[k], 1e-5)) << i << " " << k;
    }
    // The layer of the top-level insertion is read back as well.
    EXPECT_EQ(back.f_listeInstanceBloc.get_instanceBloc(0)->f_layer, "placed");

    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf not installed";
    EXPECT_EQ(EzdxfCounts(file, "INSERT:2 POINT:1"), 0);
}
