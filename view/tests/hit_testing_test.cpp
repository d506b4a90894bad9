// Hit testing: radii, single and list modes, priorities, pictures, the
// preferred element, stale handles and undefined geometry.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "foundation/liste_vect2.h"
#include "geometry/courbe_two_parabola.h"
#include "view/graphic_editor_model.h"

namespace tv {
namespace {

// A view where world units are canvas pixels (y down from the top margin
// aside): fixed 0..100 on a 100 x 100 canvas without margin.
struct HitScene {
    GraphicEditorModel model;
    std::vector<std::unique_ptr<t_liste_vect2>> lists;
    HitScene() {
        model.SetRepereRelatif(false);
        model.SetMarge(0);
        model.SetFixedRanges(true);
        model.minXminY = {0, 0};
        model.maxXmaxY = {100, 100};
        model.RedimensionnerVue(100, 100);
    }
    // Points given in canvas pixels.
    t_GraphicElement& Add(std::initializer_list<t_vect2> pts, float taillePoint = 2, bool relier = false) {
        lists.push_back(std::make_unique<t_liste_vect2>());
        for (const t_vect2& p : pts) lists.back()->Ajouter(p);
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = lists.back().get();
        e.UseCanvasCoordinates = true;
        e.TaillePoint = taillePoint;
        e.RelierPoints = relier;
        model.ListeElements().ajouter(e);
        return *model.ListeElements().Handle(model.ListeElements().Count() - 1).get();
    }
    t_selectionGraphicEditor Pick(int x, int y, int threshold = 3, bool priority = true, int prefer = -1) {
        return model.PointEn(x, y, threshold, true, priority, prefer);
    }
};

TEST(HitTesting, RadiusIsTheLargerOfThresholdAndPointSize) {
    struct Case {
        float size;
        float distance;
        bool hit;
    };
    for (const Case c :
         {Case{5, 4, true}, Case{2, 4, false}, Case{2, 3, true}, Case{5, 5, true}, Case{5, 5.5f, false}}) {
        HitScene s;
        s.Add({{50 + c.distance, 50}}, c.size);
        EXPECT_EQ(s.Pick(50, 50).idElement == 0, c.hit) << c.size << " at " << c.distance;
    }
}

TEST(HitTesting, SingleModeTakesTheClosestListModeTheFirstFound) {
    HitScene s;
    s.Add({{52, 50}, {51, 50}});
    const t_selectionGraphicEditor single = s.Pick(50, 50);
    EXPECT_EQ(single.idElement, 0);
    EXPECT_EQ(single.idPoint, 1);
    t_liste_selectionGraphicEditor list;
    s.model.SelectionEn(50, 50, 3, true, true, list, false);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.get_element(0).idPoint, 0);
}

TEST(HitTesting, PointPriorityOverSegmentsAndFlaggedElements) {
    HitScene s;
    s.Add({{40, 50.5f}, {60, 50.5f}}, 2, true);  // segment 0.5 px away
    s.Add({{53, 50}});                           // point 3 px away
    EXPECT_EQ(s.Pick(50, 50, 3, true).idElement, 1);
    EXPECT_EQ(s.Pick(50, 50, 3, false).idElement, 0);

    HitScene p;
    p.Add({{51, 50}});
    p.Add({{53, 50}}).SelectionnerEnPriorite = true;
    EXPECT_EQ(p.Pick(50, 50, 3, false).idElement, 1);
    HitScene q;
    q.Add({{53, 50}}).SelectionnerEnPriorite = true;
    q.Add({{47, 50}});  // as close: the flagged one stays
    EXPECT_EQ(q.Pick(50, 50, 3, false).idElement, 0);
    q.Add({{48, 50}});  // strictly closer: it wins
    EXPECT_EQ(q.Pick(50, 50, 3, false).idElement, 2);
}

TEST(HitTesting, LimitsOnlyAndHiddenPoints) {
    HitScene s;
    t_GraphicElement& e = s.Add({{10, 10}, {50, 50}, {90, 90}}, 2, true);
    e.EditerSeulementLimites = true;
    const t_selectionGraphicEditor inner = s.Pick(50, 50);
    EXPECT_EQ(inner.idElement, 0);
    EXPECT_EQ(inner.idPoint, -1);  // only the segment
    EXPECT_EQ(s.Pick(90, 90).idPoint, 2);
    s.model.ListeElements().Handle(0).get()->Editer = false;
    EXPECT_EQ(s.Pick(90, 90).idElement, -1);
}

TEST(HitTesting, PictureCoversThePointAndPreferredElement) {
    HitScene s;
    s.Add({{20, 80}});
    Bitmap32 picture(40, 40);
    t_GraphicElement pic = GraphicElementParDefaut;
    pic.Bitmap32 = &picture;  // world 0..39 on both axes: canvas y 61..100
    s.model.ListeElements().ajouter(pic);
    const t_selectionGraphicEditor hit = s.Pick(21, 80);
    EXPECT_EQ(hit.idElement, 1);
    EXPECT_EQ(hit.idPoint, -1);
    EXPECT_EQ(s.Pick(21, 80, 3, true, 0).idElement, 0);
    EXPECT_EQ(s.Pick(21, 80, 3, true, 1).idElement, 1);
    EXPECT_EQ(s.Pick(21, 80, 3, true, 2).idElement, 0);  // none of 2: the first
}

// A picture is found within the point radius of where it is drawn, as a
// point is, however small it is shown: a 500 x 500 picture at scale 0.002
// is one pixel across. A picture covering the point, its outer pixels
// included, is found as before: a line drawn over it wins there.
TEST(HitTesting, APictureIsFoundWithinThePointRadiusOfItsOutline) {
    Bitmap32 picture(500, 500);
    const auto add = [&picture](HitScene& s, float scale, t_vect2 at) {
        t_GraphicElement e = GraphicElementParDefaut;
        e.Bitmap32 = &picture;
        e.BitmapScaleX = e.BitmapScaleY = scale;
        e.BitmapPosX = at[0];
        e.BitmapPosY = at[1];
        s.model.ListeElements().ajouter(e);
    };
    struct Case {
        const char* name;
        float scale;
        int x, y;  // canvas; world y = 100 - canvas y
        int threshold;
        bool found;
        // A line drawn after the picture through the click, from 10 px left
        // of it to 10 px right: it is found, and wins.
        bool line = false;
    };
    const Case cases[] = {
        {"tiny, on it", 0.002f, 50, 50, 3, true},
        {"tiny, 2 px right", 0.002f, 53, 50, 3, true},
        {"tiny, 3 px below", 0.002f, 50, 53, 3, true},
        {"tiny, 4 px right", 0.002f, 55, 50, 3, false},
        {"tiny, 4 px right, radius 4", 0.002f, 55, 50, 4, true},
        {"big, inside", 0.08f, 70, 40, 3, true},
        {"big, 3 px left of it", 0.08f, 47, 40, 3, true},
        {"big, 4 px above it", 0.08f, 60, 6, 3, false},
        {"big, on its last column", 0.08f, 90, 30, 3, true},
        {"big, inside, a line over it", 0.08f, 70, 30, 3, true, true},
        {"big, on its last column, a line across it", 0.08f, 90, 30, 3, true, true},
        {"big, on its first column, a line across it", 0.08f, 50, 30, 3, true, true},
        {"big, on its last row, a line along it", 0.08f, 70, 50, 3, true, true},
        {"big, 2 px right of it, a line across its edge", 0.08f, 92, 30, 3, true, true},
        {"tiny, on it, a line across it", 0.002f, 50, 50, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HitScene s;
        add(s, c.scale, {50, 50});  // tiny: world 50..51; big: 50..90
        if (c.line)
            s.Add({{c.x - 10.0f, static_cast<float>(c.y)}, {c.x + 10.0f, static_cast<float>(c.y)}}, 2, true);
        const t_selectionGraphicEditor hit = s.Pick(c.x, c.y, c.threshold);
        EXPECT_EQ(hit.idElement, c.line ? 1 : c.found ? 0 : -1);
        EXPECT_EQ(hit.idPoint, -1);
        t_liste_selectionGraphicEditor list;
        s.model.SelectionEn(c.x, c.y, c.threshold, true, true, list, false);
        EXPECT_EQ(list.Count(), (c.found ? 1 : 0) + (c.line ? 1 : 0));
    }

    // A tiny picture drawn over a big one is found by a click on it; a point
    // near it still wins.
    HitScene s;
    add(s, 0.08f, {10, 10});
    add(s, 0.002f, {30, 30});
    EXPECT_EQ(s.Pick(31, 70).idElement, 1);
    EXPECT_EQ(s.Pick(20, 80).idElement, 0);
    s.Add({{32, 70}});
    EXPECT_EQ(s.Pick(31, 70).idElement, 2);
}

TEST(HitTesting, EmptyViewAndStaleSelections) {
    HitScene s;
    const t_selectionGraphicEditor none = s.Pick(10, 10);
    EXPECT_EQ(none.idElement, -1);
    EXPECT_EQ(none.idPoint, -1);
    EXPECT_EQ(none.idCotation, -1);
    EXPECT_EQ(none.ptrGraphicElement.get(), nullptr);
    EXPECT_EQ(none.GraphicElement.Tag1, GraphicElementParDefaut.Tag1);

    s.Add({{10, 10}});
    const t_selectionGraphicEditor hit = s.Pick(10, 10);
    ASSERT_NE(hit.ptrGraphicElement.get(), nullptr);
    hit.ptrGraphicElement.get()->Tag1 = 5;
    EXPECT_EQ(s.model.ListeElements().get_element(0).Tag1, 5);
    // The owner rebuilds the list on refresh: the old selection is refused.
    s.model.ListeElements().vider();
    s.Add({{10, 10}});
    EXPECT_EQ(hit.ptrGraphicElement.get(), nullptr);
}

TEST(HitTesting, UndefinedGeometryIsNeverReturned) {
    HitScene s;
    s.Add({{std::nanf(""), 10}, {10, std::nanf("")}}, 2, true);
    for (bool single : {true, false}) {
        t_liste_selectionGraphicEditor list;
        s.model.SelectionEn(10, 10, 5, true, true, list, single);
        for (std::int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.get_element(i).idElement, -1);
    }
    // World geometry whose conversion gives NaN or infinities.
    HitScene z;
    t_liste_vect2 pts;
    const float inf = std::numeric_limits<float>::infinity();
    pts.Ajouter({inf, inf});
    pts.Ajouter({-inf, 50});
    pts.Ajouter({inf, 50});
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = &pts;
    e.TaillePoint = 200;
    z.model.ListeElements().ajouter(e);
    for (bool single : {true, false}) {
        t_liste_selectionGraphicEditor list;
        z.model.SelectionEn(50, 50, 100, true, true, list, single);
        for (std::int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.get_element(i).idElement, -1);
    }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST(HitTesting, WorldGeometryAtTheRadiusAndCurves) {
    HitScene s;  // one world unit per pixel, y up
    t_GraphicElement& e = s.Add({{55, 50}, {90, 90}}, 5);
    e.UseCanvasCoordinates = false;
    EXPECT_EQ(s.Pick(50, 50).idPoint, 0);  // exactly 5 px away
    EXPECT_EQ(s.Pick(49, 50).idElement, -1);

    t_courbe_parabolik curve({10, 20, 0}, {90, 20, 0}, {0, 1, 0});
    curve.set_vapo(10, 0.5f);
    t_GraphicElement c = GraphicElementParDefaut;
    c.Courbe = &curve;
    c.CourbeAdim = false;
    c.DessinerPointControle = false;
    s.model.ListeElements().ajouter(c);
    // The top of the camber (world y 30) is canvas y 70.
    const t_selectionGraphicEditor top = s.Pick(50, 71);
    EXPECT_EQ(top.idElement, 1);
    EXPECT_EQ(top.idPoint, -1);
    EXPECT_EQ(s.Pick(50, 60).idElement, -1);
}

}  // namespace
}  // namespace tv
