// A whole pick in the real main window on the bundled sample's photograph:
// "New profile", a click on the start, Space, a click on the middle, Space,
// a click on the end, and the next Space runs "Find stripe", which leaves
// six control points on the stripe.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "picking/qt/main_window.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/sample_picture.h"
#include "tools/sample/sample_scene.h"
#include "tools/sample/tests/stripe_truth_support.h"
#include "view/qt/graphic_editor_widget.h"

using namespace tv::sample;

namespace {

TEST(SamplePickWindow, NewProfileThreeClicksAndSpaceFindTheStripe) {
    tv::test::WindowEnvironment env;
    const SampleScene scene = BuildScene(SampleOptions{});
    const StripeTruth& truth = scene.truth[1];

    TFormTWPicking window(env.Services());
    // Wide enough that the photograph, drawn at its proportions, fills the
    // view's height: a click then lands within about two picture pixels.
    window.resize(1400, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Document().f_imageFileName = "sail.png";
    window.Document().f_Bitmap = std::make_shared<tv::Bitmap32>(RenderPhotograph(scene));
    window.Document().f_LoadedBitmap = std::make_shared<tv::Bitmap32>(window.Document().f_Bitmap->Clone());
    window.RefreshDisplay(true);

    TGraphicEditor32* view = tv::test::Ui(window).GraphicEditor32Picture;
    const auto click = [&](const Point2& p) {
        const t_vect2 c = view->Model().ReelToCanvas({static_cast<float>(p.x), static_cast<float>(p.y)});
        QTest::mouseClick(view, Qt::LeftButton, {},
                          QPoint(static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1]))));
    };
    const auto space = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); };

    QTest::mouseClick(
        tv::test::Ui(window).ToolbarMain->widgetForAction(tv::test::Ui(window).TBXItemNewProfile),
        Qt::LeftButton);
    ASSERT_EQ(window.Study().f_liste_profil.Count(), 1);
    EXPECT_TRUE(tv::test::Ui(window).TBXItemPickPoint1->isChecked());
    EXPECT_TRUE(tv::test::Ui(window).ToolbarNewProfile->isVisible());

    const std::size_t last = truth.projected.size() - 1;
    click(Along(truth, 0, 3.0));
    space();
    EXPECT_TRUE(tv::test::Ui(window).TBXItemPickPoint2->isChecked());
    click(Along(truth, last / 2, -3.0));
    space();
    click(Along(truth, last, -2.0));
    const t_outilMesure& profile = *window.Study().f_liste_profil[0];
    ASSERT_EQ(profile.f_poly.Count(), 3);

    space();  // "Find stripe"
    ASSERT_EQ(profile.f_poly.Count(), 6);
    for (std::int32_t i = 0; i < profile.f_poly.Count(); ++i) {
        EXPECT_LT(DistanceToStripe(truth, profile.f_poly[i]), 2.0) << "point " << i;
    }
    EXPECT_EQ(window.Picking().Controller().PickStep(), 0);
    EXPECT_TRUE(tv::test::Ui(window).TBXItemSelect->isChecked());
    EXPECT_FALSE(tv::test::Ui(window).ToolbarNewProfile->isVisible());
    window.close();
}

}  // namespace
