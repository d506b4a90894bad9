// The main window's picture view paints the document's picture as it is now,
// after every command that changes it, each triggered as the user does: the
// flips of the menu, every filter of the toolbox with its options, the steps
// through the filter history, a photograph loaded and loaded again, and a
// picture pasted from the clipboard. The commands change the picture in
// place, and a change may give it a new buffer and free the old one; a view
// that kept what it prepared before paints the old picture, or crashes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "picking/bitmap_history.h"
#include "picking/image_filters.h"
#include "picking/qt/filters_toolbox.h"
#include "picking/qt/main_window.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "platform/png_codec.h"
#include "view/qt/graphic_editor_widget.h"
#include "view/raster_target.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// The side of a block of the test pictures, in pixels.
constexpr int kBlock = 32;

// Blocks of one colour each, laid out with no symmetry, over 1024 x 768
// pixels (3 MiB): a flip or a filter changes the colour of most places, and
// the inside of a block is uniform, so the view shows its exact colour there
// whatever the zoom.
Bitmap32 BlockPicture(int p_width, int p_height, int p_seed) {
    Bitmap32 b(p_width, p_height);
    for (int y = 0; y < p_height; ++y)
        for (int x = 0; x < p_width; ++x) {
            const int i = x / kBlock, j = y / kBlock;
            b.Pixel(x, y) = MakeColor32(static_cast<uint8_t>(i * 37 + j * 11 + p_seed),
                                        static_cast<uint8_t>(i * i * 3 + j * 53),
                                        static_cast<uint8_t>(i * j * 7 + 90 + p_seed * 3));
        }
    return b;
}

// A toolbox filter's result on a copy of the shown picture, or of the
// loaded one when asked, as the model computes it.
Bitmap32 Filtered(const Bitmap32& p_shown, const Bitmap32& p_loaded, int p_index, bool p_normalized,
                  bool p_initialImage, const std::string& p_param) {
    Bitmap32 result = p_shown.Clone();
    BitmapHistory scratch;
    ApplyToolboxFilter(result, p_loaded, scratch, {p_index, p_normalized, p_initialImage, p_param});
    return result;
}

// How many blocks of two pictures of blocks differ in colour, taken at the
// blocks' centres.
int DifferingBlocks(const Bitmap32& p_a, const Bitmap32& p_b) {
    int differing = 0;
    for (int y = kBlock / 2; y < p_a.Height(); y += kBlock)
        for (int x = kBlock / 2; x < p_a.Width(); x += kBlock)
            if (test::ChannelDistance(p_a.Pixel(x, y), p_b.Pixel(x, y)) > 5) ++differing;
    return differing;
}

class ShownPicture : public testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TFormTWPicking>(env.Services());
        w->SetPickingMode(false, "Tervane", "TW", false, "", 0, -1, -1, true, true, 77);
        w->resize(1000, 700);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        first = env.temp.path() / "first.png";
        second = env.temp.path() / "second.png";
        WritePngFile(first, BlockPicture(1024, 768, 0));
        WritePngFile(second, BlockPicture(900, 800, 71));
    }
    void TearDown() override {
        env.prompter.messageAnswers = {ModalResult::No, ModalResult::No};
        if (w) w->close();
        w.reset();
    }

    const Bitmap32& Picture() const { return *w->Document().f_Bitmap; }
    // "Load image" on a file; a loaded photograph is replaced, and its
    // study is not saved.
    void LoadImage(const fs::path& p_file) {
        env.prompter.fileAnswers = {p_file.string()};
        env.prompter.messageAnswers = {ModalResult::Yes, ModalResult::No, ModalResult::No};
        test::Ui(*w).TBXItemLoadImage->trigger();
        env.prompter.messageAnswers.clear();
    }

    TFiltersToolbox& Toolbox() const { return *test::Ui(*w).TBXToolWindowFilters; }
    void Press(QAction* p_item) {
        QWidget* button = Toolbox().ToolbarFilters->widgetForAction(p_item);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The view against the document's picture after p_step; returns how
    // many painted places changed since p_before.
    int ExpectThePaintingShowsThePicture(const std::string& p_step, const QImage& p_before) {
        int changed = 0;
        EXPECT_TRUE(test::PaintsTheDocumentPicture(*w, p_before, &changed)) << p_step;
        return changed;
    }

    test::WindowEnvironment env;
    std::unique_ptr<TFormTWPicking> w;
    fs::path first, second;
};

TEST_F(ShownPicture, EveryCommandThatChangesThePictureIsPaintedAsTheDocumentHasIt) {
    QImage before = test::PaintPictureView(*w);
    LoadImage(first);
    ASSERT_EQ(Picture().Width(), 1024);
    EXPECT_GT(ExpectThePaintingShowsThePicture("load image", before), 0);

    const auto step = [&](const std::string& p_name, const std::function<void()>& p_command,
                          bool p_changesThePainting) {
        before = test::PaintPictureView(*w);
        p_command();
        const int changed = ExpectThePaintingShowsThePicture(p_name, before);
        if (p_changesThePainting) {
            EXPECT_GT(changed, 0) << p_name;
        }
    };
    step(
        "flip vs X", [&] { test::Ui(*w).TBXItemFlipVsX->trigger(); }, true);
    step(
        "flip vs Y", [&] { test::Ui(*w).TBXItemFlipVsY->trigger(); }, true);

    test::Ui(*w).TBXItemFilterImage->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Toolbox().isVisible());
    // Every filter, the two options taken in turn in their four states. The
    // document's picture is the filter's own result, and a filter that
    // changes the colour of blocks changes the painting.
    for (int index = 0; index < kLinePickingFilterCount; ++index) {
        const bool normalized = index % 2 == 1;
        const bool initialImage = (index / 2) % 2 == 1;
        const std::string name = Toolbox().ComboBoxFilterType->itemText(index).toStdString() +
                                 (normalized ? " normalized" : "") +
                                 (initialImage ? " on the initial image" : "");
        Toolbox().ComboBoxFilterType->setCurrentIndex(index);
        Toolbox().CheckBoxNormalizedFilter->setChecked(normalized);
        Toolbox().CheckBoxUseInitialImage->setChecked(initialImage);
        const Bitmap32 expected = Filtered(Picture(), *w->Document().f_LoadedBitmap, index, normalized,
                                           initialImage, Toolbox().EditParam->text().toStdString());
        step(
            name, [&] { Press(Toolbox().TBXItemTestFilter); }, DifferingBlocks(Picture(), expected) > 0);
        EXPECT_TRUE(Picture().SamePixels(expected)) << name;
    }
    step(
        "<<", [&] { Press(Toolbox().TBXItemPrev); }, false);
    step(
        "<< again", [&] { Press(Toolbox().TBXItemPrev); }, false);
    step(
        ">>", [&] { Press(Toolbox().TBXItemNext); }, false);
    step(
        "the first entry of the history",
        [&] {
            QListWidget* list = Toolbox().ListBoxActions;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0)).center());
        },
        true);
    step(
        "a filter after going back",
        [&] {
            Toolbox().ComboBoxFilterType->setCurrentIndex(LinePickingFilterIndex("BINARISE S128"));
            Press(Toolbox().TBXItemTestFilter);
        },
        true);
    // The flip mirrors the filtered picture, and a filter on the initial
    // image then starts from the mirrored one.
    Bitmap32 mirrored = Picture().Clone();
    mirrored.FlipVertical();
    step(
        "flip vs X after the filters", [&] { test::Ui(*w).TBXItemFlipVsX->trigger(); }, true);
    EXPECT_TRUE(Picture().SamePixels(mirrored));
    const int lighten = LinePickingFilterIndex("LIGHTEN 20");
    const Bitmap32 lightened = Filtered(mirrored, mirrored, lighten, false, true, "0");
    step(
        "a filter on the initial image after the flip",
        [&] {
            Toolbox().ComboBoxFilterType->setCurrentIndex(lighten);
            Toolbox().CheckBoxNormalizedFilter->setChecked(false);
            Toolbox().CheckBoxUseInitialImage->setChecked(true);
            Press(Toolbox().TBXItemTestFilter);
        },
        true);
    EXPECT_TRUE(Picture().SamePixels(lightened));
    Toolbox().CheckBoxUseInitialImage->setChecked(false);

    step(
        "another photograph", [&] { LoadImage(second); }, true);
    ASSERT_EQ(Picture().Width(), 900);
    step(
        "flip vs Y on it", [&] { test::Ui(*w).TBXItemFlipVsY->trigger(); }, true);
    step(
        "the first photograph again", [&] { LoadImage(first); }, true);
    step(
        "a filter on it",
        [&] {
            Toolbox().ComboBoxFilterType->setCurrentIndex(LinePickingFilterIndex("LIGHTEN 20"));
            Press(Toolbox().TBXItemTestFilter);
        },
        true);

    QImage pasted = WrapForReading(BlockPicture(1024, 768, 140), true).copy();
    QGuiApplication::clipboard()->setImage(pasted);
    step(
        "a picture pasted in its place",
        [&] {
            env.prompter.messageAnswers = {ModalResult::Yes, ModalResult::No, ModalResult::No};
            QTest::keyClick(w.get(), Qt::Key_V, Qt::ControlModifier);
            env.prompter.messageAnswers.clear();
        },
        true);
    EXPECT_EQ(w->Document().f_imageFileName.rfind("Clipboard", 0), 0u) << w->Document().f_imageFileName;
    step(
        "flip vs X on the pasted picture", [&] { test::Ui(*w).TBXItemFlipVsX->trigger(); }, true);
}

// A refresh, a zoom, a pan and picks only read the picture: its change count
// stays, so the view prepares nothing again and the refresh stays as cheap
// as it was.
TEST_F(ShownPicture, RefreshesZoomAndPicksLeaveThePictureUnchanged) {
    LoadImage(first);
    test::PaintPictureView(*w);
    const std::uint64_t changes = Picture().ChangeCount();
    TGraphicEditor32* view = test::Ui(*w).GraphicEditor32Picture;
    const QPoint centre(view->width() / 2, view->height() / 2);
    w->RefreshDisplay(true);
    QWheelEvent wheel(QPointF(centre), QPointF(view->mapToGlobal(centre)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    test::Ui(*w).TBXItemNewProfile->trigger();
    for (const QPoint at : {centre - QPoint(100, 0), centre, centre + QPoint(100, 0)}) {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
        QTest::keyClick(w.get(), Qt::Key_Space);
    }
    test::PaintPictureView(*w);
    EXPECT_EQ(Picture().ChangeCount(), changes);
}

}  // namespace
}  // namespace tv
