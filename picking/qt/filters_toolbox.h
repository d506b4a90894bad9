#pragma once
// TBXToolWindowFilters: the floating "Filters toolbox" of the main window.
// It filters the background picture in place and steps through the picture
// history; the filtering, the history and its rules are the model's
// (bitmap_history.h), the window reads its controls and shows the result.

#include <QDockWidget>
#include <functional>
#include <memory>

#include "picking/bitmap_history.h"
#include "platform/bitmap32.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QPoint;
class QScreen;
class QToolBar;

class TFiltersToolbox : public QDockWidget {
public:
    // The history and the two pictures are the main window's: the picture
    // shown (filtered in place) and the picture as loaded. p_refresh redraws
    // the view after the picture changed.
    TFiltersToolbox(tv::BitmapHistory& p_history, std::shared_ptr<tv::Bitmap32>& p_bitmap,
                    std::shared_ptr<tv::Bitmap32>& p_loadedBitmap, std::function<void()> p_refresh,
                    QWidget* parent = nullptr);

    // "Filter image": fills the filter list, chooses "BLUR" and shows the
    // window floating.
    void OpenToolbox();
    // The history's controls as the history stands (after every refresh).
    void UpdateBitmapHistoryControls();

    void ComboBoxFilterTypeChange();
    void TBXItemTestFilterClick();
    void TBXItemPrevClick();
    void TBXItemNextClick();
    void ListBoxActionsClick();

    QComboBox* ComboBoxFilterType = nullptr;
    QSpinBox* SpinEditFilterSize = nullptr;
    QCheckBox* CheckBoxNormalizedFilter = nullptr;
    QCheckBox* CheckBoxUseInitialImage = nullptr;
    QLineEdit* EditParam = nullptr;
    QToolBar* ToolbarFilters = nullptr;
    QAction* TBXItemTestFilter = nullptr;
    QAction* TBXItemPrev = nullptr;
    QAction* TBXItemNext = nullptr;
    QLabel* TBXLabelItemPos = nullptr;
    QListWidget* ListBoxActions = nullptr;
    QLabel* LabelTime = nullptr;
    QLabel* LabelMemory = nullptr;
    QLabel* LabelKernelNote = nullptr;

private:
    // The first opening places the window beside the main window, on screen;
    // a later one where it was closed, brought back on screen.
    void PlaceBesideMainWindow();
    void MoveOnScreen(QPoint p_at, const QScreen* p_screen);
    void RestoreAndRefresh();
    void UpdateKernelNote();

    tv::BitmapHistory& history_;
    std::shared_ptr<tv::Bitmap32>& bitmap_;
    std::shared_ptr<tv::Bitmap32>& loaded_;
    std::function<void()> refresh_;
    bool updating_ = false;
    bool placed_ = false;
};
