// The main window's element list built from a known study: tags, colours,
// labels and their placement, the selected profile drawn last, measurer
// elements after the profiles, the calibration marks and the positioning
// points.

#include <gtest/gtest.h>

#include <memory>

#include "picking/boat_settings.h"
#include "picking/display_elements.h"
#include "picking/measurement_tool.h"
#include "picking/study_project.h"

namespace tv {
namespace {

// Builds a profile-type tool whose polyline keeps the points in the given order. That order
// decides where BuildDisplayElements puts the label.
std::unique_ptr<t_outilMesure> Profile(std::initializer_list<t_vect2> points, float height,
                                       const std::string& name) {
    auto o = std::make_unique<t_outilMesure>();
    o->f_typeOutil = t_outilMesure::type_profil;
    o->f_hauteur = height;
    o->f_NomOutil = name;
    for (const t_vect2& p : points) o->f_poly.Ajouter(p);
    return o;
}

// Three profiles (an unnamed stripe, a named one drawn right to left with
// automatic tilt in error, the twist reference with automatic tilt), one
// profile without points, one measurer.
struct KnownStudy {
    // The study that BuildDisplayElements reads; elements refer back into its profiles.
    t_TWVProject study;
    // Filled by BuildDisplayElements with geometry the elements point to, such as the picture
    // frame.
    DisplayOutlines outlines;
    t_liste_GraphicElement elements;

    // The fourth profile has no points and yields no elements at all, which is why the expected
    // table skips it.
    KnownStudy() {
        study.f_liste_profil.ajouter(Profile({{10, 10}, {50, 12}, {90, 10}}, 0.1234f, ""));
        auto named = Profile({{90, 40}, {50, 42}, {10, 40}}, 0.5f, "S2");
        named->f_autoCalcTilt = true;
        named->f_autoCalcTiltError = true;
        study.f_liste_profil.ajouter(std::move(named));
        auto ref = Profile({{10, 70}, {50, 72}, {90, 70}}, 0.75f, "");
        ref->f_autoCalcTilt = true;
        study.f_liste_profil.ajouter(std::move(ref));
        study.f_liste_profil.ajouter(Profile({}, 0.9f, "empty"));
        // Profile index 2 is the twist reference; its 12.345 degrees show as "12.3" on the second
        // label line.
        study.f_indexProfileTwistRef = 2;
        study.f_twistRefDeg = 12.345f;
        // The measurer has a 100-long horizontal reference, a vertical measure segment, one
        // dimension line and one text. The text is at (60, 10) with its direction point at (50,
        // 20).
        auto tool = std::make_unique<t_outilMesure>();
        tool->f_PolyRef.Ajouter({0, 0});
        tool->f_PolyRef.Ajouter({100, 0});
        tool->f_PolyMesure.Ajouter({20, 0});
        tool->f_PolyMesure.Ajouter({20, 30});
        tool->f_ListPolyCotes.resize(1);
        tool->f_ListPolyCotes[0].Ajouter({0, -5});
        tool->f_ListPolyCotes[0].Ajouter({100, -5});
        tool->f_listText = {"50.00%"};
        tool->f_listPosText.Ajouter({60, 10});
        tool->f_listDirText.Ajouter({50, 20});
        study.f_liste_outils.ajouter(std::move(tool));
    }

    // The 200 × 100 picture sizes the frame, and pointSize and stripeWidth become the point and
    // curve sizes. The two tags select an element; -1 selects nothing.
    void Build(std::int32_t tag1, std::int32_t tag2, bool mode3d) {
        DisplayInputs in;
        in.study = &study;
        in.pictureWidth = 200;
        in.pictureHeight = 100;
        in.pointSize = 4.0f;
        in.stripeWidth = 2.5f;
        in.selectionTag1 = tag1;
        in.selectionTag2 = tag2;
        in.mode3d = mode3d;
        BuildDisplayElements(in, outlines, elements);
    }
};

// One expected row of the element table, compared field by field in order.
struct Expected {
    std::int32_t tag1, tag2;
    TColor colour;
    std::string label;
};

// Each profile with points yields a curve (Tag1 2) and its control points (Tag1 3), with Tag2 the
// profile index. The measurer's dimension line and text follow, then its reference (6) and measure
// (7) polylines, both named "tool_1". Height 0.1234 prints as "H=12.34%". "(a)" marks automatic
// tilt in 3D mode, and "-ERROR" its error.
TEST(DisplayElements, KnownStudyGivesTheExpectedTable) {
    KnownStudy k;
    k.Build(-1, -1, true);
    const t_outilMesureList& p = k.study.f_liste_profil;
    const TColor unassigned = TColorOf(p.f_couleurProfileNonSelectionneSansNom);
    const TColor error = TColorOf(p.f_couleurProfileNonSelectionneAvecErreurAutoTilt);
    const TColor white = GraphicElementParDefaut.CouleurCourbe;
    const TColor measurer = TColorOf(k.study.f_liste_outils.f_couleurOutilMesure);
    const std::vector<Expected> expected = {
        {-1, -1, white, ""},             // picture frame
        {2, 0, unassigned, "H=12.34%"},  // unnamed stripe
        {3, 0, white, ""},               // its control points
        {2, 1, error, "S2(a-ERROR)"},    // automatic tilt in error
        {3, 1, white, ""},
        {2, 2, unassigned, "H=75.00%(a)\r\nTw. Ref. 12.3\xC2\xB0"},
        {3, 2, white, ""},
        {-1, -1, measurer, ""},        // dimension line
        {-1, -1, measurer, "50.00%"},  // dimension text
        {6, 0, kColorBlue, "tool_1"},  // reference polyline
        {7, 0, kColorRed, "tool_1"},   // measure polyline (label not drawn)
    };
    ASSERT_EQ(k.elements.Count(), static_cast<std::int32_t>(expected.size()));
    for (std::int32_t i = 0; i < k.elements.Count(); ++i) {
        const t_GraphicElement& e = k.elements.Ref(i);
        const Expected& x = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.Tag1, x.tag1) << i;
        EXPECT_EQ(e.Tag2, x.tag2) << i;
        EXPECT_EQ(e.CouleurCourbe, x.colour) << i;
        EXPECT_EQ(e.Titre, x.label) << i;
    }
    // Frame of the picture's size.
    EXPECT_EQ(k.outlines.frame.Count(), 5);
    EXPECT_EQ(k.outlines.frame[2], (t_vect2{200, 100}));
    EXPECT_FALSE(k.elements.Ref(0).DessinerPointControle);

    // The first profile runs left to right, so its label sits at its first point (10, 10). It is
    // right-aligned and shifted 5 pixels left, clear of the stripe.
    const t_GraphicElement& left = k.elements.Ref(1);
    EXPECT_EQ(left.PosTitre, (t_vect2{10, 10}));
    EXPECT_EQ(left.CentrageTitreHoriz, CTH_Right);
    EXPECT_EQ(left.DecTitreHoriz, -5);
    EXPECT_EQ(left.CentrageTitreVerti, CTV_Center);
    EXPECT_FLOAT_EQ(left.TailleCourbe, 2.5f);
    EXPECT_TRUE(left.TitreCouleurCourbe);
    // This profile starts at its right end (90, 40), so the label is left-aligned and shifted 5
    // pixels right.
    const t_GraphicElement& rightToLeft = k.elements.Ref(3);
    EXPECT_EQ(rightToLeft.CentrageTitreHoriz, CTH_Left);
    EXPECT_EQ(rightToLeft.DecTitreHoriz, 5);
    // The twist reference's label is drawn in red instead of the curve colour.
    const t_GraphicElement& twistRef = k.elements.Ref(5);
    EXPECT_FALSE(twistRef.TitreCouleurCourbe);
    EXPECT_EQ(twistRef.CouleurTitre, kColorRed);
    // The control points are drawn 4 pixels wide and not joined, the first blue and the rest
    // yellow. They point straight at the profile's own polyline, not at a copy.
    const t_GraphicElement& points = k.elements.Ref(2);
    EXPECT_FLOAT_EQ(points.TaillePoint, 4.0f);
    EXPECT_FALSE(points.RelierPoints);
    EXPECT_EQ(points.CouleurDebut, kColorBlue);
    EXPECT_EQ(points.CouleurPoints, kColorYellow);
    EXPECT_EQ(points.ListePoints, &k.study.f_liste_profil[0]->f_poly);
    // Only the reference polyline shows the tool's name; the measure polyline carries it undrawn.
    EXPECT_TRUE(k.elements.Ref(9).DessinerTitre);
    EXPECT_FALSE(k.elements.Ref(10).DessinerTitre);
    const t_GraphicElement& text = k.elements.Ref(8);
    EXPECT_EQ(text.CentrageTitreHoriz, CTH_Left);  // right of its direction point
    EXPECT_EQ(text.CentrageTitreVerti, CTV_Top);   // below it
    EXPECT_EQ(text.DecTitreVerti, 1);
}

// Outside 3D mode the automatic-tilt marks disappear, the error included, while the twist line
// stays.
TEST(DisplayElements, WithoutThe3DModeNoTiltMarks) {
    KnownStudy k;
    k.Build(-1, -1, false);
    EXPECT_EQ(k.elements.Ref(3).Titre, "S2");
    EXPECT_EQ(k.elements.Ref(5).Titre, "H=75.00%\r\nTw. Ref. 12.3\xC2\xB0");
}

// Selecting profile 0, by its curve (2) or its points (3), moves its pair after the other profiles
// but still before the measurer's elements. Its curve then lands at index 5 in the selected
// colour.
TEST(DisplayElements, TheSelectedProfileComesAfterTheOthers) {
    KnownStudy k;
    for (const std::int32_t tag : {2, 3}) {
        k.Build(tag, 0, false);
        std::vector<std::pair<std::int32_t, std::int32_t>> order;
        for (std::int32_t i = 0; i < k.elements.Count(); ++i)
            order.emplace_back(k.elements.Ref(i).Tag1, k.elements.Ref(i).Tag2);
        const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {
            {-1, -1}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {2, 0}, {3, 0}, {-1, -1}, {-1, -1}, {6, 0}, {7, 0}};
        EXPECT_EQ(order, expected) << tag;
        EXPECT_EQ(k.elements.Ref(5).CouleurCourbe,
                  TColorOf(k.study.f_liste_profil.f_couleurProfileSelectionneStd));
    }
    // Selected with an automatic-tilt error: the selected error colour.
    k.Build(2, 1, true);
    EXPECT_EQ(k.elements.Ref(5).Tag2, 1);
    EXPECT_EQ(k.elements.Ref(5).CouleurCourbe,
              TColorOf(k.study.f_liste_profil.f_couleurProfileSelectionneAvecErreurAutoTilt));
}

// Labels in order of precedence: a name wins over the height; a negative height falls back to
// "stripe_" plus index + 1 (index 4 gives "stripe_5"). The twist flag adds a second line with one
// decimal, so -2.26 prints as -2.3.
TEST(DisplayElements, ProfileLabels) {
    t_outilMesure o;
    o.f_typeOutil = t_outilMesure::type_profil;
    o.f_hauteur = 0.1234f;
    EXPECT_EQ(ProfileLabel(o, 0, false, false, 0), "H=12.34%");
    o.f_autoCalcTilt = true;
    EXPECT_EQ(ProfileLabel(o, 0, true, false, 0), "H=12.34%(a)");
    o.f_hauteur = -0.5f;  // no height: the display name
    EXPECT_EQ(ProfileLabel(o, 4, false, true, -2.26f), "stripe_5\r\nTw. Ref. -2.3\xC2\xB0");
    o.f_NomOutil = "Top";
    o.f_hauteur = 0.3f;
    EXPECT_EQ(ProfileLabel(o, 4, false, false, 0), "Top");
}

// A single point gives no direction, so the label stays at the point with the default centring and
// no shift. A reference polyline of zero length gets neither label text nor drawing.
TEST(DisplayElements, SinglePointProfileAndZeroLengthTool) {
    t_TWVProject study;
    study.f_liste_profil.ajouter(Profile({{5, 6}}, 0.2f, ""));
    auto tool = std::make_unique<t_outilMesure>();
    tool->f_PolyRef.Ajouter({3, 3});
    tool->f_PolyRef.Ajouter({3, 3});
    study.f_liste_outils.ajouter(std::move(tool));
    DisplayInputs in;
    in.study = &study;
    DisplayOutlines outlines;
    t_liste_GraphicElement elements;
    BuildDisplayElements(in, outlines, elements);
    ASSERT_EQ(elements.Count(), 5);
    EXPECT_EQ(elements.Ref(1).PosTitre, (t_vect2{5, 6}));
    EXPECT_EQ(elements.Ref(1).CentrageTitreHoriz, GraphicElementParDefaut.CentrageTitreHoriz);
    EXPECT_EQ(elements.Ref(1).DecTitreHoriz, 0);
    EXPECT_EQ(elements.Ref(3).Tag1, 6);
    EXPECT_FALSE(elements.Ref(3).DessinerTitre);  // no length: no label
    EXPECT_EQ(elements.Ref(3).Titre, "");
}

// The layer element (Tag1 5) carries the bitmap pointer and its rotation, scale and translation
// unchanged. The two calibration marks follow, one purple at 80 transparency and one yellow
// excluded from framing, and then the positioning points.
TEST(DisplayElements, LayersCalibrationMarksAndPositioningPoints) {
    t_TWVProject study;
    auto layer = std::make_unique<t_LayerBitmap>(true);
    layer->f_Bitmap32 = std::make_unique<Bitmap32>(4, 4);
    layer->f_angle = 30.0f;
    layer->f_scaleX = 2.0f;
    layer->f_scaleY = 3.0f;
    layer->f_translation = {7.0f, 8.0f};
    const Bitmap32* picture = layer->f_Bitmap32.get();
    study.f_LayerBitmapList.ajouter(std::move(layer));
    t_TWPicking3DSettings settings;
    auto cam = std::make_unique<t_TWPicking3DSettingsCam>();
    cam->f_RefPtA_Image = {100.0f, 30.0f};
    cam->f_RefPtB_Image = {200.0f, 60.0f};
    cam->f_ImageHeight = 1000;
    settings.f_CamSettingsList.push_back(std::move(cam));
    t_liste_vect2 positioning;
    positioning.Ajouter({1, 1});

    DisplayInputs in;
    in.study = &study;
    in.mode3d = true;
    in.settings = &settings;
    in.idCam = 0;
    in.positioningPoints = &positioning;
    DisplayOutlines outlines;
    t_liste_GraphicElement elements;
    BuildDisplayElements(in, outlines, elements);
    ASSERT_EQ(elements.Count(), 5);
    const t_GraphicElement& l = elements.Ref(1);
    EXPECT_EQ(l.Tag1, 5);
    EXPECT_EQ(l.Tag2, 0);
    EXPECT_EQ(l.Bitmap32, picture);
    EXPECT_FLOAT_EQ(l.BitmapRotation, 30.0f);
    EXPECT_FLOAT_EQ(l.BitmapScaleY, 3.0f);
    EXPECT_FLOAT_EQ(l.BitmapPosX, 7.0f);
    // Mark y is flipped against the image height: 1000 − 30 = 970 and 1000 − 60 = 940.
    EXPECT_EQ(outlines.calibrationMarks[0], (t_vect2{100, 970}));
    EXPECT_EQ(outlines.calibrationMarks[1], (t_vect2{200, 940}));
    EXPECT_EQ(elements.Ref(2).CouleurCourbe, kColorPurple);
    EXPECT_EQ(elements.Ref(2).TransparenceContour, 80);
    EXPECT_EQ(elements.Ref(3).CouleurCourbe, kColorYellow);
    EXPECT_FALSE(elements.Ref(3).UtilisePourCadrage);
    // A copy the outlines own: the view never points into the controller's list.
    EXPECT_EQ(elements.Ref(4).ListePoints, &outlines.positioningPoints);
    ASSERT_EQ(outlines.positioningPoints.Count(), 1);
    EXPECT_EQ(outlines.positioningPoints[0], (t_vect2{1, 1}));
    EXPECT_FALSE(elements.Ref(4).RelierPoints);

    // No marks outside the 3D mode, with marks hidden or with no such camera.
    for (int variant = 0; variant < 3; ++variant) {
        in.mode3d = variant != 0;
        in.showCalibrationMarks = variant != 1;
        in.idCam = variant == 2 ? 1 : 0;
        BuildDisplayElements(in, outlines, elements);
        EXPECT_EQ(elements.Count(), 3) << variant;
    }
}

}  // namespace
}  // namespace tv
