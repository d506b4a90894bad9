// The filter toolbox on real widgets over the main window's picture history.

#include "picking/qt/filters_toolbox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include "picking/filter_toolbox_notes.h"
#include "picking/image_filters.h"
#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

// Channels stay within 0..255: x * 10 reaches 230 at x = 23, y * 15 reaches 225 at y = 15, and the
// product is taken modulo 256.
Bitmap32 Gradient() {
    Bitmap32 b(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) b.Pixel(x, y) = MakeColor32(x * 10, y * 15, (x * y) % 256);
    return b;
}

// Pictures of different sizes are unequal before any pixel is compared. Otherwise every raw pixel
// word must match.
bool SamePixels(const Bitmap32& a, const Bitmap32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    return std::equal(a.Bits(), a.Bits() + a.PixelCount(), b.Bits());
}

struct FiltersToolbox : testing::Test {
    // `loaded` keeps the original picture, and `bitmap` is the working copy the toolbox changes.
    // The history starts with one load entry at position 0, and the refresh callback counts window
    // refreshes.
    void SetUp() override {
        test::EnsureQtApplication();
        loaded = std::make_shared<Bitmap32>(Gradient());
        bitmap = std::make_shared<Bitmap32>(loaded->Clone());
        history.PushBitmapHistoryAt(*bitmap, 0, LoadImageActionName("IMG_0001.jpg"));
        toolbox = std::make_unique<TFiltersToolbox>(history, bitmap, loaded, [this] { ++refreshes; });
        toolbox->OpenToolbox();
    }

    // Selects a filter by its name through the combo box index, which triggers the toolbox's
    // reaction to the change.
    void Choose(const char* name) {
        toolbox->ComboBoxFilterType->setCurrentIndex(LinePickingFilterIndex(name));
    }
    // Clicks the toolbar button bound to the action, so the test goes through the widget as a user
    // would.
    void Press(QAction* action) {
        QTest::mouseClick(toolbox->ToolbarFilters->widgetForAction(action), Qt::LeftButton);
    }
    std::vector<std::string> Actions() const {
        std::vector<std::string> names;
        for (int i = 0; i < toolbox->ListBoxActions->count(); ++i)
            names.push_back(toolbox->ListBoxActions->item(i)->text().toStdString());
        return names;
    }

    BitmapHistory history;
    std::shared_ptr<Bitmap32> loaded, bitmap;
    std::unique_ptr<TFiltersToolbox> toolbox;
    int refreshes = 0;
};

TEST_F(FiltersToolbox, OpensFloatingOnBlurWithItsControls) {
    EXPECT_EQ(toolbox->windowTitle().toStdString(), "Filters toolbox");
    EXPECT_TRUE(toolbox->isFloating());
    EXPECT_TRUE(toolbox->isVisible());
    EXPECT_EQ(toolbox->ComboBoxFilterType->count(), kLinePickingFilterCount);
    EXPECT_EQ(toolbox->ComboBoxFilterType->currentText().toStdString(), "BLUR");
    EXPECT_EQ(toolbox->ComboBoxFilterType->maxVisibleItems(), 30);
    EXPECT_TRUE(toolbox->CheckBoxNormalizedFilter->isChecked());
    EXPECT_EQ(toolbox->SpinEditFilterSize->minimum(), 1);
    EXPECT_EQ(toolbox->SpinEditFilterSize->maximum(), 21);
    EXPECT_EQ(toolbox->SpinEditFilterSize->singleStep(), 2);
    EXPECT_EQ(toolbox->SpinEditFilterSize->value(), 3);
    EXPECT_EQ(toolbox->EditParam->text().toStdString(), "0");
    EXPECT_EQ(toolbox->LabelTime->text().toStdString(), "Time :");
    EXPECT_EQ(toolbox->TBXLabelItemPos->text().toStdString(), " 1 / 1");
    EXPECT_FALSE(toolbox->TBXItemPrev->isEnabled());
    EXPECT_FALSE(toolbox->TBXItemNext->isEnabled());

    // Choosing a filter sets its defaults: BINARISE S64 unchecks normalisation, FLUORED sets the
    // parameter to 45. Back on BLUR, normalisation is checked again but the parameter stays at 45.
    Choose("BINARISE S64");
    EXPECT_FALSE(toolbox->CheckBoxNormalizedFilter->isChecked());
    Choose("FLUORED");
    EXPECT_EQ(toolbox->EditParam->text().toStdString(), "45");
    Choose("BLUR");
    EXPECT_TRUE(toolbox->CheckBoxNormalizedFilter->isChecked());
    EXPECT_EQ(toolbox->EditParam->text().toStdString(), "45");  // other filters leave it
}

TEST_F(FiltersToolbox, StepsBackThroughTheHistoryAndAFilterDropsTheUndoneEntries) {
    // Two filter passes make three history entries. Stepping back twice then returns the original
    // pixels, at a total of four refreshes for the four presses.
    Press(toolbox->TBXItemTestFilter);
    Press(toolbox->TBXItemTestFilter);
    EXPECT_EQ(history.Count(), 3);
    EXPECT_FALSE(SamePixels(*bitmap, *loaded));
    EXPECT_TRUE(toolbox->LabelTime->text().startsWith(QStringLiteral("Time : ")));
    EXPECT_EQ(toolbox->TBXLabelItemPos->text().toStdString(), " 3 / 3");

    Press(toolbox->TBXItemPrev);
    Press(toolbox->TBXItemPrev);
    EXPECT_EQ(toolbox->TBXLabelItemPos->text().toStdString(), " 1 / 3");
    EXPECT_FALSE(toolbox->TBXItemPrev->isEnabled());
    EXPECT_TRUE(toolbox->TBXItemNext->isEnabled());
    EXPECT_TRUE(SamePixels(*bitmap, *loaded));
    EXPECT_EQ(toolbox->ListBoxActions->currentRow(), 0);
    EXPECT_EQ(refreshes, 4);

    Press(toolbox->TBXItemPrev);  // beyond the start: nothing
    EXPECT_EQ(refreshes, 4);

    // A filter applied while stepped back at position 1 drops the two later entries, leaving the
    // load step and the new filter.
    Choose("DETECT EDGES");
    Press(toolbox->TBXItemTestFilter);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Load image: IMG_0001.jpg", "Filter: DETECT EDGES"}));
    EXPECT_EQ(toolbox->TBXLabelItemPos->text().toStdString(), " 2 / 2");

    // A click in the list shows that entry.
    QListWidgetItem* first = toolbox->ListBoxActions->item(0);
    QTest::mouseClick(toolbox->ListBoxActions->viewport(), Qt::LeftButton, {},
                      toolbox->ListBoxActions->visualItemRect(first).center());
    EXPECT_EQ(history.Position(), 0);
    EXPECT_TRUE(SamePixels(*bitmap, *loaded));
}

TEST_F(FiltersToolbox, InitialImageAndThresholdsNameTheirStepsAndKeepTheTimes) {
    toolbox->LabelTime->setText(QStringLiteral("Time : 7 / 9"));
    // With "use initial image" on, each pass starts from the loaded picture. Two presses therefore
    // equal one lightening of the original, while still adding two history entries.
    Choose("LIGHTEN 20");
    toolbox->CheckBoxUseInitialImage->setChecked(true);
    Press(toolbox->TBXItemTestFilter);
    Press(toolbox->TBXItemTestFilter);
    Bitmap32 once = loaded->Clone();
    FilterLighten(once, 20);
    EXPECT_TRUE(SamePixels(*bitmap, once));
    EXPECT_EQ(Actions().back(), "Filter: LIGHTEN 20 / Initial image used");
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(toolbox->LabelTime->text().toStdString(), "Time : 7 / 9");

    // A threshold that is not a whole number leaves the picture, and is recorded.
    toolbox->CheckBoxUseInitialImage->setChecked(false);
    Choose("FLUORED");
    // "4x" is not a whole number, so the picture is left as it was, yet the step is still added to
    // the action list.
    toolbox->EditParam->setText(QStringLiteral("4x"));
    Press(toolbox->TBXItemTestFilter);
    EXPECT_TRUE(SamePixels(*bitmap, once));
    EXPECT_EQ(Actions().back(), "Filter: FLUORED");
}

TEST_F(FiltersToolbox, ShowsTheHistoryCapAndTheZeroSumKernelRule) {
    EXPECT_EQ(toolbox->LabelMemory->text().toStdString(), "History: 0 MB of 1024 MB");
    // The zero-sum note appears only while normalisation is checked for a zero-sum kernel, and it
    // disappears for BLUR.
    Choose("DETECT EDGES");  // coefficients summing to 0
    EXPECT_FALSE(toolbox->LabelKernelNote->isVisible());
    toolbox->CheckBoxNormalizedFilter->setChecked(true);
    EXPECT_TRUE(toolbox->LabelKernelNote->isVisible());
    EXPECT_EQ(toolbox->LabelKernelNote->text().toStdString(),
              "The coefficients of this filter sum to 0: it is applied without normalisation.");
    Choose("BLUR");
    EXPECT_FALSE(toolbox->LabelKernelNote->isVisible());

    // A budget of two pictures drops the oldest steps after the loaded one.
    BitmapHistory small(2 * Gradient().ByteCount());
    small.PushBitmapHistory(Gradient(), "Load image: a");
    small.PushBitmapHistory(Gradient(), "b");
    small.PushBitmapHistory(Gradient(), "c");
    EXPECT_EQ(HistoryMemoryNote(small), "History: 0 MB of 0 MB, 1 earlier step dropped");
    // The note is empty when normalisation is off, and also for BINARISE S64 even with it on.
    EXPECT_EQ(KernelNormalisationNote(LinePickingFilterIndex("DETECT EDGES"), false), "");
    EXPECT_EQ(KernelNormalisationNote(LinePickingFilterIndex("BINARISE S64"), true), "");
}

}  // namespace
}  // namespace tv
