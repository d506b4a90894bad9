// A scene with every element kind rendered at zoom 1 and zoom 20 against
// golden pictures, and the same scene written as an SVG metafile.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/liste_vect2.h"
#include "geometry/courbe_two_parabola.h"
#include "geometry/spline_natural_2d.h"
#include "testsupport/temp_dir.h"
#include "view/graphic_editor_model.h"
#include "view/tests/view_test_support.h"

namespace tv {
namespace {

// Builds one editor model holding a background photo, a picture layer, a spline, a parabolic
// curve, a filled titled polygon and a dashed titled polyline. Grid, axes, frame and margin are
// turned off, so only the elements and the background show. The elements hold raw pointers to this
// struct's bitmap, spline, curve and point lists, so the struct keeps that data alive alongside
// the model. One test renders the scene at two fixed windows and compares each raster with a
// golden picture. The other writes the scene as SVG and inspects the text.
struct FullScene {
    GraphicEditorModel model;
    std::shared_ptr<Bitmap32> photo = std::make_shared<Bitmap32>(64, 48);
    Bitmap32 layer{16, 16, 0x8000C0FFu};
    T_NaturalSpline2d spline{BT2_FREE};
    t_courbe_parabolik curve{{10, 40, 0}, {90, 40, 0}, {0, 1, 0}};
    t_liste_vect2 polygon, dashed, poles;

    FullScene() {
        test::EnsureGuiApplication();
        // Fills a two-way gradient whose channels stay in byte range: red runs from 60 to 186 and
        // green from 80 to 174 across the 64 by 48 pixels.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                photo->SetAt(
                    x, y,
                    MakeColor32(static_cast<uint8_t>(60 + x * 2), static_cast<uint8_t>(80 + y * 2), 120));
        model.SetRepereRelatif(false);
        model.SetDessinerLaGrille(false);
        model.SetDessinerLesAxes(false);
        model.SetDessinerUnCadre(false);
        model.SetMarge(0);
        // Fixed ranges of 100 by 75 world units on the 400 by 300 view, with a zero margin, give
        // exactly 4 px per unit on both axes.
        model.SetFixedRanges(true);
        model.minXminY = {0, 0};
        model.maxXmaxY = {100, 75};
        model.UseBitmapFond = true;
        // Stretches the 64 by 48 photo over the whole frame: 64 px times 100/64 gives 100 units,
        // and 48 px times 75/48 gives 75 units.
        model.BitmapFond_scaleX = 100.0f / 64;
        model.BitmapFond_scaleY = 75.0f / 48;
        model.SetBitmapFond(photo);

        t_GraphicElement picture = GraphicElementParDefaut;
        // The element takes the struct's bitmap by address, so that bitmap must stay alive as long
        // as the model draws it.
        picture.Bitmap32 = &layer;
        picture.BitmapPosX = 70;
        picture.BitmapPosY = 5;
        picture.BitmapScaleX = picture.BitmapScaleY = 1.5f;
        picture.Selected = true;
        model.ListeElements().ajouter(picture);

        for (const t_vect2& p : {t_vect2{10, 55}, t_vect2{35, 65}, t_vect2{60, 62}, t_vect2{90, 50}})
            poles.Ajouter(p);
        // The poles stay in the struct because the spline is filled from them, and the element
        // points at the spline itself.
        spline.RemplirAvec(poles);
        t_GraphicElement s = GraphicElementParDefaut;
        s.Spline = &spline;
        s.CouleurCourbe = 0x00FFFF;
        s.TailleCourbe = 2;
        s.FormePoint = FP_Diamond;
        s.TaillePoint = 4;
        model.ListeElements().ajouter(s);

        curve.set_vapo(8.0f, 0.4f);
        t_GraphicElement c = GraphicElementParDefaut;
        c.Courbe = &curve;
        c.CourbeAdim = false;
        c.CouleurCourbe = 0xFF00FF;
        c.TailleCourbe = 3;
        c.DessinerCourbeEdges = true;
        c.TaillePoint = 3;
        model.ListeElements().ajouter(c);

        for (const t_vect2& p : {t_vect2{15, 10}, t_vect2{45, 8}, t_vect2{50, 30}, t_vect2{20, 28}})
            polygon.Ajouter(p);
        t_GraphicElement l = GraphicElementParDefaut;
        l.ListePoints = &polygon;
        l.Remplir = true;
        l.CouleurRemplissage = 0x00C000;
        l.TransparenceRemplissage = 120;
        l.CouleurCourbe = 0x000000;
        l.FormePoint = FP_Croix;
        l.TaillePoint = 3;
        l.DessinerCentre = true;
        // The centre mark and the two-line title share one anchor, and that anchor lies inside the
        // zoom-20 window of the first test.
        l.Centre = {32, 19};
        l.CentrePointCouleurCourbe = true;
        l.DessinerTitre = true;
        l.Titre = "Stripe 1\ncamber 12.3 %";
        l.PosTitre = {32, 19};
        l.CentrageTitreHoriz = CTH_Center;
        l.CentrageTitreVerti = CTV_Center;
        l.TitreCouleurCourbe = false;
        l.CouleurTitre = 0xFFFFFF;
        l.FillFondTitre = true;
        model.ListeElements().ajouter(l);

        for (const t_vect2& p : {t_vect2{55, 15}, t_vect2{65, 30}, t_vect2{80, 25}}) dashed.Ajouter(p);
        t_GraphicElement d = GraphicElementParDefaut;
        d.ListePoints = &dashed;
        d.PenStyleCourbe = psDash;
        d.CouleurCourbe = 0x0080FF;
        d.DessinerTitre = true;
        d.Titre = "turned";
        d.PosTitre = {85, 20};
        // A 45 degree title on the dashed polyline makes the scene include rotated text.
        d.AngleTitreDeg = 45;
        d.TailleTitre = 10;
        model.ListeElements().ajouter(d);
    }
};

TEST(SceneGolden, EveryElementKindAtZoomOneAndTwenty) {
    FullScene s;
    // Sizing the view renders the scene at 4 px per unit, which is the zoom-1 picture.
    s.model.RedimensionnerVue(400, 300);
    EXPECT_TRUE(test::MatchesGolden(s.model.Bitmap(), "scene_zoom1"));
    // A 5 by 3.75 unit window on the same 400 by 300 canvas gives 80 px per unit. That is twenty
    // times the first render, centred near the polygon's anchor at (32, 19).
    s.model.minXminY = {30, 18};
    s.model.maxXmaxY = {35, 21.75f};
    // Retracer(true) is called after the range change so that the bitmap shows the new window
    // before it is compared.
    s.model.Retracer(true);
    EXPECT_TRUE(test::MatchesGolden(s.model.Bitmap(), "scene_zoom20"));
}

TEST(SceneGolden, MetafileIsWellFormedSvgWithTheScenesPaths) {
    FullScene s;
    s.model.RedimensionnerVue(400, 300);
    test::TempDir dir;
    const auto file = dir.path() / "scene.svg";
    // Writes the scene at 96 dpi and 400 by 300 into the test's temporary directory.
    s.model.DessinerGraphicEditorDansMetaFile(file, 96, 400, 300);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    ASSERT_NE(svg.find("<svg"), std::string::npos);
    // Pictures are not drawn on a vector canvas: no image element.
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    size_t shapes = 0;
    // Counts each occurrence by restarting the search one character past the last hit. Paths and
    // polylines together must number more than ten.
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++shapes;
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++shapes;
    EXPECT_GT(shapes, 10u);
    // The in-process checks above have already run, so only the external well-formedness check is
    // skipped when xmllint is absent.
    if (std::system("command -v xmllint > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
    const std::string cmd = "xmllint --noout '" + file.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace tv
