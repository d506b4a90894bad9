// The picking machine on a real picture-view model: pick steps, keys,
// wheel, clicks and drags, nearest-profile rules, deletion, layer drags and
// four-point positioning.

#include "picking/pick_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "picking/element_commands.h"
#include "view/graphic_editor_model.h"
#include "view/picture_transform.h"

namespace {

using tv::PickButton;
using tv::PickController;
using tv::PickKey;
using tv::PickModifiers;

// A 400 x 300 view showing the world 0..400 x 0..300 with the study's
// elements built as the display does (profiles' control points tag 3, tools
// tags 6 and 7, layers tag 5).
struct PickFixture {
    t_TWVProject study;
    tv::GraphicEditorModel view;
    PickController pick{[this]() -> t_TWVProject& { return study; }, view};
    int refreshes = 0;
    int popups = 0;
    int pastes = 0;

    PickFixture() {
        view.SetRepereRelatif(false);
        view.SetMarge(0);
        view.SetDessinerLaGrille(false);
        view.SetDessinerLesAxes(false);
        view.SetDessinerUnCadre(false);
        view.minXminY = {0.0f, 0.0f};
        view.maxXmaxY = {400.0f, 300.0f};
        view.SetFixedRanges(true);
        view.RedimensionnerVue(400, 300);
        tv::PickHooks hooks;
        hooks.RefreshDisplay = [this](bool) {
            ++refreshes;
            BuildElements();
        };
        hooks.PopupContextMenu = [this](int, int) { ++popups; };
        hooks.PasteClipboardImage = [this] { ++pastes; };
        pick.SetHooks(std::move(hooks));
    }

    void BuildElements() {
        view.ListeElements().vider();
        for (std::int32_t i = 0; i < study.f_LayerBitmapList.Count(); ++i) {
            view.ListeElements().ajouter(
                tv::LayerGraphicElement(*study.f_LayerBitmapList.get_LayerBitmap(i), i));
        }
        for (std::int32_t i = 0; i < study.f_liste_outils.Count(); ++i) {
            t_GraphicElement e = GraphicElementParDefaut;
            e.Tag1 = tv::kTagToolReference;
            e.Tag2 = i;
            e.ListePoints = &study.f_liste_outils[i]->f_PolyRef;
            view.ListeElements().ajouter(e);
            e.Tag1 = tv::kTagToolMeasure;
            e.ListePoints = &study.f_liste_outils[i]->f_PolyMesure;
            view.ListeElements().ajouter(e);
        }
        for (std::int32_t i = 0; i < study.f_liste_profil.Count(); ++i) {
            t_GraphicElement e = GraphicElementParDefaut;
            e.Tag1 = tv::kTagProfilePoints;
            e.Tag2 = i;
            e.ListePoints = &study.f_liste_profil[i]->f_poly;
            e.RelierPoints = false;
            view.ListeElements().ajouter(e);
        }
    }

    t_outilMesure& AddProfile(std::initializer_list<t_vect2> points) {
        auto p = std::make_unique<t_outilMesure>();
        p->f_typeOutil = t_outilMesure::type_profil;
        for (const t_vect2& v : points) p->f_poly.Ajouter(v);
        t_outilMesure& ref = study.f_liste_profil.ajouter(std::move(p));
        BuildElements();
        return ref;
    }

    t_LayerBitmap& AddLayer(int w, int h, t_vect2 at) {
        auto layer = std::make_unique<t_LayerBitmap>(false);
        layer->f_Bitmap32 = std::make_unique<tv::Bitmap32>(w, h);
        layer->f_scaleX = layer->f_scaleY = 1.0f;
        layer->f_translation = at;
        t_LayerBitmap& ref = study.f_LayerBitmapList.ajouter(std::move(layer));
        BuildElements();
        return ref;
    }

    // Canvas pixel of a world point.
    std::pair<int, int> Px(t_vect2 w) {
        const t_vect2 c = view.ReelToCanvas(w);
        return {static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1]))};
    }
    void Click(t_vect2 w, PickModifiers mods = {}, PickButton b = PickButton::Left) {
        const auto [x, y] = Px(w);
        pick.MouseDown(b, mods, x, y);
        pick.MouseUp(b, mods, x, y);
    }
    void Drag(t_vect2 from, t_vect2 to, PickModifiers mods = {}) {
        const auto [x0, y0] = Px(from);
        const auto [x1, y1] = Px(to);
        pick.MouseDown(PickButton::Left, mods, x0, y0);
        pick.MouseMove(true, false, mods, x1, y1);
        pick.MouseUp(PickButton::Left, mods, x1, y1);
    }
};

void ExpectNear(t_vect2 a, t_vect2 b, float tol) {
    EXPECT_NEAR(a[0], b[0], tol);
    EXPECT_NEAR(a[1], b[1], tol);
}

TEST(PickController, NewProfileStepsThroughStartMidEndAndFindStripe) {
    PickFixture f;
    f.pick.PickItemClick(1, true);  // "New profile"
    ASSERT_EQ(f.study.f_liste_profil.Count(), 1);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 0);
    EXPECT_EQ(f.study.f_liste_profil[0]->f_typeOutil, t_outilMesure::type_profil);
    EXPECT_TRUE(f.pick.Items().newProfile && f.pick.Items().pickStart && f.pick.Items().newProfileToolbar);

    // Three clicks without Space move the start point.
    f.Click({50, 100});
    f.Click({60, 110});
    f.Click({70, 120});
    const t_polygone_2d& poly = f.study.f_liste_profil[0]->f_poly;
    ASSERT_EQ(poly.Count(), 1);
    ExpectNear(poly[0], {70, 120}, 1.0f);

    ASSERT_TRUE(f.pick.KeyDown(PickKey::Space, false));
    EXPECT_TRUE(f.pick.Items().pickMid);
    f.Click({200, 150});
    f.pick.KeyDown(PickKey::Space, false);
    EXPECT_TRUE(f.pick.Items().pickEnd);
    f.Click({350, 130});
    ASSERT_EQ(poly.Count(), 3);
    ExpectNear(poly[1], {200, 150}, 1.0f);
    ExpectNear(poly[2], {350, 130}, 1.0f);
    EXPECT_GT(f.study.f_liste_profil[0]->f_polySpline.Count(), 0);  // refitted at two points

    // The next Space runs "Find stripe" (no picture: only the spline is refitted)
    // and returns to step 0.
    f.pick.KeyDown(PickKey::Space, false);
    EXPECT_EQ(f.pick.PickStep(), 0);
    EXPECT_TRUE(f.pick.Items().select);
    EXPECT_FALSE(f.pick.Items().newProfileToolbar);
    EXPECT_EQ(poly.Count(), 3);
    EXPECT_EQ(f.study.f_liste_profil[0]->f_polySpline.Count(), 50);
    EXPECT_EQ(f.study.f_liste_profil.Count(), 1);  // Space from step 4 creates nothing
}

TEST(PickController, PickMidOnAFreshProfileAppendsAtIndexZero) {
    PickFixture f;
    f.pick.PickItemClick(1, true);
    f.pick.PickItemClick(2, true);  // "Pick mid": no new profile
    ASSERT_EQ(f.study.f_liste_profil.Count(), 1);
    f.Click({120, 80});
    ASSERT_EQ(f.study.f_liste_profil[0]->f_poly.Count(), 1);
    // Unchecking an item returns to step 0.
    f.pick.PickItemClick(2, false);
    EXPECT_EQ(f.pick.PickStep(), 0);
}

TEST(PickController, StatusTextsByModeStepAndPositioningPoints) {
    const std::string general = tv::kGeneralHint;
    struct Case {
        int mode, step, points;
        std::string hint;
    } cases[] = {
        {0, 0, 0, tv::kPickKeyHelp},
        {0, 3, 0, tv::kPickKeyHelp},
        {0, 4, 0, general},
        {1, 0, 0, "Bitmap translation/rotation: Select origin 1"},
        {1, 0, 1, "Bitmap translation/rotation: Select origin 2"},
        {1, 0, 2, "Bitmap translation/rotation: Select target 1"},
        {1, 0, 3, "Bitmap translation/rotation: Select target 2"},
        {1, 0, 4, general},
        {1, 0, 5, ""},
        {2, 0, 0, general},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tv::PickStatusText({12.345f, -3.0f}, c.mode, c.step, c.points),
                  "X:12.3  Y:-3.0   " + c.hint)
            << c.mode << " " << c.step << " " << c.points;
    }
    EXPECT_EQ(general, "Right-clic on the profiles, tools or bitmaps for more options...");
}

TEST(PickController, KeysAndTheMemoException) {
    PickFixture f;
    f.pick.SetPickStep(2);
    EXPECT_FALSE(f.pick.KeyDown(PickKey::Space, true));  // the memo gets it
    EXPECT_EQ(f.pick.PickStep(), 2);
    EXPECT_TRUE(f.pick.KeyDown(PickKey::Escape, false));
    EXPECT_EQ(f.pick.PickStep(), 0);
    EXPECT_TRUE(f.pick.KeyDown(PickKey::N, false));
    EXPECT_TRUE(f.pick.KeyDown(PickKey::CtrlV, false));
    EXPECT_EQ(f.pastes, 1);
    EXPECT_FALSE(f.pick.KeyDown(PickKey::Other, false));

    f.AddProfile({{10, 10}, {50, 10}});
    f.pick.SelectProfile(0);
    EXPECT_TRUE(f.pick.KeyDown(PickKey::Delete, false));
    EXPECT_EQ(f.study.f_liste_profil.Count(), 0);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), -1);
    // Nothing selected: Delete does nothing.
    const int refreshes = f.refreshes;
    f.pick.KeyDown(PickKey::Delete, false);
    EXPECT_EQ(f.refreshes, refreshes);
}

TEST(PickController, WheelZoomsAboutTheCursorOnlyOverTheView) {
    const auto span = [](PickFixture& f) { return f.view.maxXmaxY[0] - f.view.minXminY[0]; };
    for (const bool inverted : {false, true}) {
        PickFixture f;
        f.AddProfile({{0, 0}, {400, 300}});  // content filling the view
        f.pick.SetInvertMouseWheelZoom(inverted);
        const t_vect2 before = f.view.CanvasToReel({100, 100});
        const float full = span(f);
        // Wheel down zooms in, unless inverted.
        ASSERT_TRUE(f.pick.MouseWheel(!inverted, 100, 100));
        EXPECT_NEAR(span(f), full * 5.0f / 6.0f, 0.1f);
        ExpectNear(f.view.CanvasToReel({100, 100}), before, 0.5f);  // about the cursor
        ASSERT_TRUE(f.pick.MouseWheel(inverted, 100, 100));
        EXPECT_GT(span(f), full * 5.0f / 6.0f + 1.0f);
    }
    PickFixture f;
    const t_vect2 min = f.view.minXminY;
    EXPECT_FALSE(f.pick.MouseWheel(true, 401, 100));
    EXPECT_FALSE(f.pick.MouseWheel(true, 10, -1));
    ExpectNear(f.view.minXminY, min, 0.0f);
}

TEST(PickController, ShiftClickInsertsIntoTheNearestControlPolygonWhateverIsSelected) {
    PickFixture f;
    f.AddProfile({{10, 100}, {200, 100}, {390, 100}});
    f.AddProfile({{10, 200}, {390, 200}});
    f.pick.SelectProfile(1);
    f.Click({100, 110}, {true, false});
    EXPECT_EQ(f.study.f_liste_profil[0]->f_poly.Count(), 4);
    ExpectNear(f.study.f_liste_profil[0]->f_poly[1], {100, 110}, 1.0f);
    EXPECT_EQ(f.study.f_liste_profil[1]->f_poly.Count(), 2);

    // A one-point profile nearest to the click receives nothing.
    f.AddProfile({{300, 280}});
    f.Click({300, 275}, {true, false});
    EXPECT_EQ(f.study.f_liste_profil[2]->f_poly.Count(), 1);
    EXPECT_EQ(f.study.f_liste_profil[0]->f_poly.Count(), 4);
}

TEST(PickController, CtrlClickDeletesProfilePointsOnly) {
    PickFixture f;
    f.AddProfile({{10, 100}, {200, 100}, {390, 100}});
    f.study.f_liste_outils.ajouter(tv::NewMeasurerTool({0, 0}, {400, 300}));
    f.BuildElements();
    f.Click({200, 100}, {false, true});
    EXPECT_EQ(f.study.f_liste_profil[0]->f_poly.Count(), 2);

    const t_vect2 toolPoint = f.study.f_liste_outils[0]->f_PolyRef[0];
    f.Click(toolPoint, {false, true});
    EXPECT_EQ(f.study.f_liste_outils[0]->f_PolyRef.Count(), 2);
    EXPECT_EQ(f.study.f_liste_outils[0]->f_PolyMesure.Count(), 2);
}

TEST(PickController, DraggingAPointMovesItAndKeepsTheFrame) {
    PickFixture f;
    f.AddProfile({{100, 100}, {300, 100}});
    f.Drag({100, 100}, {120, 150});
    ExpectNear(f.study.f_liste_profil[0]->f_poly[0], {120, 150}, 1.0f);
    EXPECT_EQ(f.pick.Selection().idPoint, -1);  // cleared at mouse-up
    EXPECT_EQ(f.pick.PermanentSelection().GraphicElement.Tag1, tv::kTagProfilePoints);
}

TEST(PickController, LayerDragsTranslateTurnScaleUnlessFixed) {
    struct Case {
        PickModifiers mods;
        bool fixed;
    } cases[] = {{{false, false}, false}, {{true, false}, false}, {{false, true}, false},
                 {{false, false}, true},  {{true, false}, true},  {{false, true}, true}};
    for (const Case& c : cases) {
        PickFixture f;
        t_LayerBitmap& layer = f.AddLayer(100, 100, {100, 100});
        layer.f_Fixed = c.fixed;
        f.Drag({150, 150}, {160, 140}, c.mods);  // canvas dy = +10
        if (c.fixed) {
            ExpectNear(layer.f_translation, {100, 100}, 0.0f);
            EXPECT_EQ(layer.f_angle, 0.0f);
            EXPECT_EQ(layer.f_scaleX, 1.0f);
            continue;
        }
        if (c.mods.shift) {
            EXPECT_NEAR(layer.f_angle, 2.0f, 1e-4f);
        } else if (c.mods.ctrl) {
            EXPECT_NEAR(layer.f_scaleX, 1.05f, 1e-4f);
            EXPECT_NEAR(layer.f_scaleY, 1.05f, 1e-4f);
        } else {
            ExpectNear(layer.f_translation, {110, 90}, 1.0f);
        }
    }
}

// A Ctrl drag scales by 1 + dy/200 per move: a move that would leave the
// picture less than a pixel across is not taken, or the layer could never
// be seen, picked or deleted again.
TEST(PickController, CtrlDragNeverScalesALayerBelowAPixel) {
    const struct {
        int dy;  // canvas pixels of the one move, upwards negative
        float scale;
    } cases[] = {{-200, 1.0f}, {-199, 1.0f}, {-190, 0.05f}, {-250, -0.25f}, {100, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dy);
        PickFixture f;
        t_LayerBitmap& layer = f.AddLayer(100, 100, {100, 100});
        const auto [x, y] = f.Px({150, 150});
        const PickModifiers ctrl{false, true};
        f.pick.MouseDown(PickButton::Left, ctrl, x, y);
        f.pick.MouseMove(true, false, ctrl, x, y + c.dy);
        f.pick.MouseUp(PickButton::Left, ctrl, x, y + c.dy);
        EXPECT_NEAR(layer.f_scaleX, c.scale, 1e-6f);
        EXPECT_NEAR(layer.f_scaleY, c.scale, 1e-6f);
    }
}

TEST(PickController, RightClickSelectsTheNearProfileAndPopsUpOnlyWithoutDrag) {
    PickFixture f;
    f.AddProfile({{10, 100}, {390, 100}});
    f.AddProfile({{10, 200}, {390, 200}});
    f.study.f_liste_profil[0]->f_polySpline.Ajouter({10, 100});
    f.study.f_liste_profil[0]->f_polySpline.Ajouter({390, 100});
    f.study.f_liste_profil[1]->f_polySpline.Ajouter({10, 200});
    f.study.f_liste_profil[1]->f_polySpline.Ajouter({390, 200});
    f.Click({200, 197}, {}, PickButton::Right);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 1);
    EXPECT_EQ(f.popups, 1);
    f.Click({200, 150}, {}, PickButton::Right);  // too far from both
    EXPECT_EQ(f.pick.SelectedProfileIndex(), -1);
    EXPECT_EQ(f.popups, 2);

    // Dragging with the right button pans; no menu, selection unchanged.
    f.pick.SelectProfile(0);
    const auto [x, y] = f.Px({200, 197});
    f.pick.MouseDown(PickButton::Right, {}, x, y);
    f.pick.MouseMove(false, true, {}, x + 3, y);
    f.pick.MouseUp(PickButton::Right, {}, x + 3, y);
    EXPECT_EQ(f.popups, 2);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 0);
}

// A press of another button while a drag is live belongs to the drag: no
// hit test, no new selection, no menu, and its release does nothing; the
// moves, with both buttons held, go on dragging, and the drag ends with the
// left release.
TEST(PickController, AnotherButtonDuringADragBelongsToTheDrag) {
    struct Case {
        const char* name;
        bool layer;  // else a profile's control point
        PickButton other;
    };
    const Case cases[] = {
        {"right during a point drag", false, PickButton::Right},
        {"middle during a point drag", false, PickButton::Middle},
        {"right during a layer drag", true, PickButton::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickFixture f;
        f.AddProfile({{100, 100}, {300, 100}});
        f.study.f_liste_profil[0]->f_polySpline.Ajouter({100, 100});
        f.study.f_liste_profil[0]->f_polySpline.Ajouter({300, 100});
        t_LayerBitmap& layer = f.AddLayer(60, 60, {250, 200});
        const t_vect2 from = c.layer ? t_vect2{280, 230} : t_vect2{100, 100};
        const auto [x, y] = f.Px(from);
        const bool right = c.other == PickButton::Right;
        f.pick.MouseDown(PickButton::Left, {}, x, y);
        f.pick.MouseMove(true, false, {}, x + 10, y);
        const t_selectionGraphicEditor dragged = f.pick.PermanentSelection();
        f.pick.MouseDown(c.other, {}, x + 10, y);
        f.pick.MouseMove(true, right, {}, x + 20, y);
        f.pick.MouseUp(c.other, {}, x + 20, y);
        EXPECT_EQ(f.popups, 0);
        f.pick.MouseMove(true, false, {}, x + 30, y + 10);
        f.pick.MouseUp(PickButton::Left, {}, x + 30, y + 10);
        EXPECT_EQ(f.popups, 0);
        EXPECT_EQ(f.pick.PermanentSelection().GraphicElement.Tag1, dragged.GraphicElement.Tag1);
        EXPECT_EQ(f.pick.PermanentSelection().idPoint, dragged.idPoint);
        if (c.layer) {
            ExpectNear(layer.f_translation, {280, 190}, 1.0f);
        } else {
            ExpectNear(f.study.f_liste_profil[0]->f_poly[0], {130, 90}, 1.0f);
        }
    }

    // A left press during a right click: the right release pops no menu
    // while the left is held, and the left release picks no point.
    PickFixture f;
    f.AddProfile({{10, 100}, {390, 100}});
    f.study.f_liste_profil[0]->f_polySpline.Ajouter({10, 100});
    f.study.f_liste_profil[0]->f_polySpline.Ajouter({390, 100});
    f.pick.PickItemClick(1, true);  // a new profile: a left release picks its start
    const auto [x, y] = f.Px({200, 100});
    f.pick.MouseDown(PickButton::Right, {}, x, y);
    f.pick.MouseDown(PickButton::Left, {}, x, y);
    f.pick.MouseUp(PickButton::Right, {}, x, y);
    EXPECT_EQ(f.popups, 0);
    f.pick.MouseUp(PickButton::Left, {}, x, y);
    EXPECT_EQ(f.study.f_liste_profil[1]->f_poly.Count(), 0);
    EXPECT_EQ(f.popups, 0);

    // A press whose release never came (a dialog took it) gives way to the
    // next press of another button once the window says its button is up.
    f.pick.MouseDown(PickButton::Left, {}, x, y);
    f.pick.MouseDown(PickButton::Right, {}, x, y, tv::PickButtonsHeld{false, true, false});
    f.pick.MouseUp(PickButton::Right, {}, x, y, tv::PickButtonsHeld{});
    EXPECT_EQ(f.popups, 1);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 0);
}

// A button pressed during another's press moves nothing, also once that
// press has ended, until it is released: the still-held left button drags
// no layer and no point after the right release, the still-held right
// button pans nothing after the left release. The next press starts fresh.
TEST(PickController, AButtonPressedDuringAnothersPressMovesNothingUntilItsRelease) {
    struct Case {
        const char* name;
        bool layer;  // else a profile's control point
        PickButton first;
        bool windowTellsButtons;
    };
    const Case cases[] = {
        {"right press on a layer, then the left", true, PickButton::Right, false},
        {"right press on a point, then the left", false, PickButton::Right, false},
        {"left press on a layer, then the right", true, PickButton::Left, false},
        {"right press on a layer, then the left, buttons told", true, PickButton::Right, true},
        {"left press on a point, then the right, buttons told", false, PickButton::Left, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickFixture f;
        f.AddProfile({{100, 100}, {300, 100}});
        t_LayerBitmap& layer = f.AddLayer(60, 60, {250, 200});
        const t_vect2 from = c.layer ? t_vect2{280, 230} : t_vect2{100, 100};
        const auto [x, y] = f.Px(from);
        const bool leftFirst = c.first == PickButton::Left;
        const PickButton second = leftFirst ? PickButton::Right : PickButton::Left;
        const auto held = [&c](bool left, bool right) {
            return c.windowTellsButtons ? std::optional<tv::PickButtonsHeld>({left, right, false})
                                        : std::nullopt;
        };
        const auto placed = [&] {
            return std::vector<float>{layer.f_translation[0],
                                      layer.f_translation[1],
                                      f.study.f_liste_profil[0]->f_poly[0][0],
                                      f.study.f_liste_profil[0]->f_poly[0][1],
                                      f.view.minXminY[0],
                                      f.view.minXminY[1]};
        };
        const std::vector<float> before = placed();
        f.pick.MouseDown(c.first, {}, x, y, held(leftFirst, !leftFirst));
        f.pick.MouseDown(second, {}, x, y, held(true, true));
        f.pick.MouseUp(c.first, {}, x, y, held(!leftFirst, leftFirst));
        f.pick.MouseMove(!leftFirst, leftFirst, {}, x + 20, y + 10);
        f.pick.MouseMove(!leftFirst, leftFirst, {}, x + 40, y + 20);
        EXPECT_EQ(placed(), before);
        f.pick.MouseUp(second, {}, x + 40, y + 20, held(false, false));
        EXPECT_EQ(placed(), before);
        EXPECT_EQ(f.popups, 0);

        // The next left press drags again.
        f.pick.MouseDown(PickButton::Left, {}, x, y, held(true, false));
        f.pick.MouseMove(true, false, {}, x + 10, y - 10);
        f.pick.MouseUp(PickButton::Left, {}, x + 10, y - 10, held(false, false));
        if (c.layer) {
            ExpectNear(layer.f_translation, {260, 210}, 1.0f);
        } else {
            ExpectNear(f.study.f_liste_profil[0]->f_poly[0], {110, 110}, 1.0f);
        }
    }
}

// A press on a point or on a layer keeps the view's frame while it lasts,
// and its release gives the frame back as it was; a press on nothing
// leaves it alone.
TEST(PickController, APressFreezesTheFrameUntilItsRelease) {
    const struct {
        const char* name;
        t_vect2 at;
        bool frozen;
    } cases[] = {{"a point", {100, 100}, true}, {"a layer", {280, 230}, true}, {"nothing", {150, 50}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PickFixture f;
        f.AddProfile({{100, 100}, {300, 100}});
        f.AddLayer(60, 60, {250, 200});
        f.view.SetFixedRanges(false);
        const auto [x, y] = f.Px(c.at);
        f.pick.MouseDown(PickButton::Left, {}, x, y);
        EXPECT_EQ(f.view.FixedRanges(), c.frozen);
        f.pick.MouseMove(true, false, {}, x + 5, y + 5);
        f.pick.MouseUp(PickButton::Left, {}, x + 5, y + 5);
        EXPECT_FALSE(f.view.FixedRanges());
    }
}

// Delete acts on the profile the last left or middle press showed as
// selected, not on the one an earlier right click chose; a press on nothing
// leaves nothing to delete; a pick click while picking keeps the profile
// being picked.
TEST(PickController, APressSelectsTheProfileDeleteRemoves) {
    struct Case {
        const char* name;
        PickButton button;
        t_vect2 at;
        std::int32_t selected;  // after the press
        std::int32_t left;      // profiles after Delete
    };
    const Case cases[] = {
        {"left on a point of the first", PickButton::Left, {10, 100}, 0, 1},
        {"middle on a point of the first", PickButton::Middle, {390, 100}, 0, 1},
        {"left on nothing", PickButton::Left, {200, 150}, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickFixture f;
        f.AddProfile({{10, 100}, {390, 100}});
        f.AddProfile({{10, 200}, {390, 200}});
        for (std::int32_t i = 0; i < 2; ++i) {
            t_outilMesure& profile = *f.study.f_liste_profil[i];
            profile.f_NomOutil = i == 0 ? "20" : "40";
            for (std::int32_t k = 0; k < 2; ++k) profile.f_polySpline.Ajouter(profile.f_poly[k]);
        }
        f.Click({10, 200}, {}, PickButton::Right);  // the second, by its point
        ASSERT_EQ(f.pick.SelectedProfileIndex(), 1);
        const auto [x, y] = f.Px(c.at);
        f.pick.MouseDown(c.button, {}, x, y);
        EXPECT_EQ(f.pick.SelectedProfileIndex(), c.selected);
        f.pick.MouseUp(c.button, {}, x, y);
        f.pick.KeyDown(PickKey::Delete, false);
        ASSERT_EQ(f.study.f_liste_profil.Count(), c.left);
        EXPECT_EQ(f.study.f_liste_profil[c.left - 1]->f_NomOutil, "40");
    }

    // While a new profile is picked, a click on another profile's point
    // sets the new profile's point.
    PickFixture f;
    f.AddProfile({{10, 100}, {390, 100}});
    f.pick.PickItemClick(1, true);
    ASSERT_EQ(f.pick.SelectedProfileIndex(), 1);
    f.Click({10, 100});
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 1);
    EXPECT_EQ(f.study.f_liste_profil[1]->f_poly.Count(), 1);
    EXPECT_EQ(f.study.f_liste_profil[0]->f_poly.Count(), 2);
}

TEST(PickController, NearestProfileTiesKeepTheFirstAndEmptyProfilesNeverWin) {
    PickFixture f;
    f.AddProfile({});
    f.AddProfile({{0, 10}, {100, 10}});
    f.AddProfile({{0, -10}, {100, -10}});
    std::int32_t segment = -1;
    EXPECT_EQ(f.pick.FindNearestProfile({50, 0}, segment, -1.0f, false), 1);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(f.pick.FindNearestProfile({50, 0}, segment, 5.0f, false), -1);
}

TEST(PickController, FourPointPositioningPlacesTheLayerPixelsOnTheTargets) {
    PickFixture f;
    t_LayerBitmap& layer = f.AddLayer(120, 80, {50, 40});
    f.pick.SelectElement(tv::kTagLayer, 0);
    f.pick.StartFourPointPositioning();
    ASSERT_EQ(f.pick.PickMode(), 1);
    EXPECT_NE(f.pick.StatusText().find("Select origin 1"), std::string::npos);

    const t_vect2 w1{70, 60}, w2{150, 100}, T1{220, 150}, T2{250, 260};
    const t_GraphicElement before = tv::LayerGraphicElement(layer, 0);
    const t_vect2 o1 = ReelToPixelBitmap(before, w1);
    const t_vect2 o2 = ReelToPixelBitmap(before, w2);
    for (const t_vect2& p : {w1, w2, T1, T2}) f.Click(p);
    EXPECT_EQ(f.pick.PickMode(), 0);
    EXPECT_EQ(f.pick.PositioningPoints().Count(), 0);

    // The clicks are rounded to canvas pixels; compare through the layer's
    // own placement with the exact points.
    t_LayerBitmap exact(false);
    exact.f_Bitmap32 = std::make_unique<tv::Bitmap32>(120, 80);
    ASSERT_TRUE(tv::PlaceLayerByFourPoints(exact, o1, o2, T1, T2));
    const auto toWorld = [](const t_LayerBitmap& l, t_vect2 o) {
        const QPointF q =
            PreparerTransformationBitmap(tv::LayerGraphicElement(l, 0)).matrix.map(QPointF(o[0], o[1]));
        return t_vect2{static_cast<float>(q.x()), static_cast<float>(q.y())};
    };
    ExpectNear(toWorld(exact, o1), T1, 0.5f);
    ExpectNear(toWorld(exact, o2), T2, 0.5f);
    ExpectNear(toWorld(layer, o1), T1, 2.0f);
    ExpectNear(toWorld(layer, o2), T2, 2.0f);

    // Equal origins leave the layer unchanged.
    t_LayerBitmap same(false);
    same.f_Bitmap32 = std::make_unique<tv::Bitmap32>(10, 10);
    same.f_scaleX = same.f_scaleY = 1.0f;
    EXPECT_FALSE(tv::PlaceLayerByFourPoints(same, {3, 3}, {3, 3}, T1, T2));
    EXPECT_FALSE(tv::PlaceLayerByFourPoints(same, {3, 3}, {5, 3}, T1, T1));
    EXPECT_EQ(same.f_scaleX, 1.0f);
    EXPECT_EQ(same.f_angle, 0.0f);
    ExpectNear(same.f_translation, {0, 0}, 0.0f);
}

TEST(PickController, DeleteAllMoveAndAddMeasurer) {
    PickFixture f;
    f.AddProfile({{10, 10}, {20, 10}});
    f.AddProfile({{10, 50}, {20, 50}});
    f.pick.SelectProfile(0);
    f.pick.MoveSelectedInList(true);  // first stays first
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 0);
    f.pick.MoveSelectedInList(false);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 1);
    EXPECT_EQ(f.study.f_liste_profil[1]->f_poly[0][1], 10.0f);

    f.pick.AddMeasurerTool();
    ASSERT_EQ(f.study.f_liste_outils.Count(), 1);
    const t_outilMesure& tool = *f.study.f_liste_outils[0];
    const float d = 500.0f;  // diagonal of 400 x 300
    ExpectNear(tool.f_PolyRef[0], {200 - d / 4, 150}, 1e-3f);
    ExpectNear(tool.f_PolyRef[1], {200 + d / 4, 150}, 1e-3f);
    ExpectNear(tool.f_PolyMesure[0], {200, 150 - d / 8}, 1e-3f);
    ExpectNear(tool.f_PolyMesure[1], {200, 150 + d / 8}, 1e-3f);

    // Moving a tool clears the selection.
    f.pick.SelectElement(tv::kTagToolMeasure, 0);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), -1);
    f.pick.MoveSelectedInList(true);
    EXPECT_EQ(f.pick.PermanentSelection().GraphicElement.Tag1, -1);

    f.pick.SetPickStep(2);
    f.pick.DeleteAllProfiles();
    EXPECT_EQ(f.study.f_liste_profil.Count(), 0);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), -1);
    EXPECT_EQ(f.pick.PickStep(), 0);
}

TEST(PickController, PointSizeAndThicknessAreClamped) {
    EXPECT_EQ(tv::ClampPointSize(0), 1);
    EXPECT_EQ(tv::ClampPointSize(-7), 1);
    EXPECT_EQ(tv::ClampPointSize(5), 5);
    EXPECT_EQ(tv::ClampPointSize(100000), 100);
    EXPECT_EQ(tv::ClampStripeWidth(0.0f, 1.5f), 0.01f);
    EXPECT_EQ(tv::ClampStripeWidth(-2.0f, 1.5f), 0.01f);
    EXPECT_EQ(tv::ClampStripeWidth(2.5f, 1.5f), 2.5f);
    EXPECT_EQ(tv::ClampStripeWidth(NAN, 1.5f), 1.5f);

    // What the window sets is kept within the same bounds.
    PickFixture f;
    f.pick.SetPointSize(0);
    EXPECT_EQ(f.pick.PointSize(), 1);
    f.pick.SetStripeWidth(1000.0f);
    EXPECT_EQ(f.pick.StripeWidth(), 100.0f);
    f.pick.SetStripeWidth(NAN);
    EXPECT_EQ(f.pick.StripeWidth(), 1.5f);
}

// The window changes the selection only through these operations.
TEST(PickController, SelectionOperations) {
    PickFixture f;
    f.AddProfile({{10, 10}, {50, 10}});
    f.AddProfile({{10, 90}, {50, 90}});
    f.AddLayer(20, 20, {100, 100});
    f.AddLayer(20, 20, {200, 100});
    f.AddLayer(20, 20, {300, 100});

    f.pick.SelectElement(tv::kTagProfileSpline, 1);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 1);
    EXPECT_EQ(f.pick.SelectedProfile(), f.study.f_liste_profil[1]);
    f.pick.SelectElement(tv::kTagProfilePoints, 0);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 0);

    // Another element leaves no profile selected.
    f.pick.SelectElement(tv::kTagLayer, 0);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), -1);
    ASSERT_EQ(f.pick.SelectedLayer(), f.study.f_LayerBitmapList.get_LayerBitmap(0));

    // The selection follows its layer to the front.
    const t_LayerBitmap* layer = f.pick.SelectedLayer();
    const int refreshes = f.refreshes;
    f.pick.MoveSelectedLayer(2);
    EXPECT_EQ(f.study.f_LayerBitmapList.get_LayerBitmap(2), layer);
    EXPECT_EQ(f.pick.PermanentSelection().GraphicElement.Tag2, 2);
    EXPECT_EQ(f.pick.SelectedLayer(), layer);
    EXPECT_EQ(f.refreshes, refreshes + 1);

    // SelectProfile keeps the element selection.
    f.pick.SelectProfile(1);
    EXPECT_EQ(f.pick.SelectedLayer(), layer);
    EXPECT_EQ(f.pick.SelectedProfileIndex(), 1);

    f.pick.Deselect();
    EXPECT_EQ(f.pick.SelectedProfileIndex(), -1);
    EXPECT_EQ(f.pick.SelectedLayer(), nullptr);
    EXPECT_EQ(f.pick.PermanentSelection().GraphicElement.Tag1, -1);
    // Without a selected layer nothing moves.
    f.pick.MoveSelectedLayer(0);
    EXPECT_EQ(f.study.f_LayerBitmapList.get_LayerBitmap(2), layer);
    EXPECT_EQ(f.refreshes, refreshes + 1);
}

}  // namespace
