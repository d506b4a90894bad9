/*
 * Runs the floating filters window over a picture history and two pictures owned by the main
 * window. The window reads its controls into a filter choice and has the model filter the shown
 * picture in place. Each filter's defaults and the kernel note come from model functions keyed by
 * the combo index. Any change of the picture, by filtering or by a step through the history, ends
 * with the refresh callback and then UpdateBitmapHistoryControls. That call rebuilds the step
 * buttons, position label and action list from the history. OpenToolbox fills the filter list,
 * places the window beside the main window the first time, and on later openings brings it back on
 * screen.
 */
#include "picking/qt/filters_toolbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "picking/filter_toolbox_notes.h"
#include "picking/image_filters.h"

namespace {

// QString::fromStdString reads the std::string as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The history and both shared_ptr are held by reference, so the toolbox follows whatever picture
// the main window later assigns to them; those objects must outlive the toolbox.
TFiltersToolbox::TFiltersToolbox(tv::BitmapHistory& p_history, std::shared_ptr<tv::Bitmap32>& p_bitmap,
                                 std::shared_ptr<tv::Bitmap32>& p_loadedBitmap,
                                 std::function<void()> p_refresh, QWidget* parent)
    : QDockWidget(QStringLiteral("Filters toolbox"), parent),
      history_(p_history),
      bitmap_(p_bitmap),
      loaded_(p_loadedBitmap),
      refresh_(std::move(p_refresh)) {
    setObjectName(QStringLiteral("TBXToolWindowFilters"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);

    ComboBoxFilterType = new QComboBox(body);
    ComboBoxFilterType->setMaxVisibleItems(30);
    layout->addWidget(ComboBoxFilterType);

    auto* form = new QFormLayout;
    SpinEditFilterSize = new QSpinBox(body);
    // Starting at 3 with a step of 2, the arrows give 1, 3, 5 … 21.
    SpinEditFilterSize->setRange(1, 21);
    SpinEditFilterSize->setSingleStep(2);
    SpinEditFilterSize->setValue(3);
    form->addRow(QStringLiteral("Filter size"), SpinEditFilterSize);
    EditParam = new QLineEdit(QStringLiteral("0"), body);
    form->addRow(QStringLiteral("Param"), EditParam);
    layout->addLayout(form);
    CheckBoxNormalizedFilter = new QCheckBox(QStringLiteral("Normalized filter"), body);
    CheckBoxUseInitialImage = new QCheckBox(QStringLiteral("Use initial image"), body);
    layout->addWidget(CheckBoxNormalizedFilter);
    layout->addWidget(CheckBoxUseInitialImage);
    LabelKernelNote = new QLabel(body);
    LabelKernelNote->setWordWrap(true);
    LabelKernelNote->setVisible(false);
    layout->addWidget(LabelKernelNote);

    ToolbarFilters = new QToolBar(body);
    TBXItemTestFilter = ToolbarFilters->addAction(QStringLiteral("Filter"));
    TBXItemPrev = ToolbarFilters->addAction(QStringLiteral("<<"));
    TBXItemNext = ToolbarFilters->addAction(QStringLiteral(">>"));
    // Both start disabled; UpdateBitmapHistoryControls at the end of the constructor sets them
    // from the history.
    TBXItemPrev->setEnabled(false);
    TBXItemNext->setEnabled(false);
    TBXLabelItemPos = new QLabel(QStringLiteral("0 / 0"), body);
    ToolbarFilters->addWidget(TBXLabelItemPos);
    layout->addWidget(ToolbarFilters);

    ListBoxActions = new QListWidget(body);
    layout->addWidget(ListBoxActions, 1);
    LabelTime = new QLabel(QStringLiteral("Time :"), body);
    layout->addWidget(LabelTime);
    LabelMemory = new QLabel(body);
    layout->addWidget(LabelMemory);
    setWidget(body);
    hide();  // before it floats, or it would be shown as a window at once
    setFloating(true);

    QObject::connect(ComboBoxFilterType, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_) ComboBoxFilterTypeChange();
    });
    // Toggling normalisation changes only the note, not the filter's defaults.
    QObject::connect(CheckBoxNormalizedFilter, &QCheckBox::toggled, this, [this] { UpdateKernelNote(); });
    QObject::connect(TBXItemTestFilter, &QAction::triggered, this, [this] { TBXItemTestFilterClick(); });
    QObject::connect(TBXItemPrev, &QAction::triggered, this, [this] { TBXItemPrevClick(); });
    QObject::connect(TBXItemNext, &QAction::triggered, this, [this] { TBXItemNextClick(); });
    QObject::connect(ListBoxActions, &QListWidget::itemClicked, this, [this] { ListBoxActionsClick(); });
    UpdateBitmapHistoryControls();
}

void TFiltersToolbox::OpenToolbox() {
    std::vector<std::string> names;
    FillLinePickingFilterNames(names);
    {
        // The blocker keeps clear, addItem and setCurrentIndex from emitting currentIndexChanged,
        // so the defaults are applied once, by the direct call after the block.
        const QSignalBlocker block(ComboBoxFilterType);
        ComboBoxFilterType->clear();
        for (const std::string& name : names) ComboBoxFilterType->addItem(Q(name));
        ComboBoxFilterType->setCurrentIndex(1);
    }
    ComboBoxFilterTypeChange();
    // Read before show(): true when the window was closed or never shown. Together with placed_,
    // this tells a reopening apart from a window that is already open and is only raised.
    const bool reopened = isHidden();
    // Made floating once more, a floating window would be put back at the
    // screen's corner: only a docked one is made floating.
    if (!isFloating()) setFloating(true);
    show();
    // placed_ is set only once PlaceBesideMainWindow finds the main window's screen, so a first
    // placement that could not be made is tried again at the next opening.
    if (!placed_) {
        PlaceBesideMainWindow();
    } else if (reopened) {
        // Closed and opened again: where it was, brought back on screen.
        MoveOnScreen(pos(), screen());
    }
    raise();
}

// Example: main frame spanning x 100..899, toolbox 300 wide, work area 0..1279. left = 900, and
// 900 + 300 ≤ 1280, so it goes right. With the main frame spanning 100..1099, 1100 + 300 overflows
// and 100 − 300 < 0, so left stays 1100 and MoveOnScreen pulls it back to 980.
void TFiltersToolbox::PlaceBesideMainWindow() {
    const QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (main == nullptr || main->screen() == nullptr) return;
    placed_ = true;
    // Right of the main window when it fits, else left of it, and in any
    // case on the main window's screen.
    const QRect frame = main->frameGeometry();
    const QRect area = main->screen()->availableGeometry();
    // The toolbox's own frame size, meaningful because OpenToolbox calls show() first.
    const QSize size = frameGeometry().size();
    int left = frame.right() + 1;
    if (left + size.width() > area.right() + 1 && frame.left() - size.width() >= area.left())
        left = frame.left() - size.width();
    MoveOnScreen(QPoint(left, frame.top()), main->screen());
}

void TFiltersToolbox::MoveOnScreen(QPoint p_at, const QScreen* p_screen) {
    // The screen under the place, else the one given.
    const QScreen* under = QGuiApplication::screenAt(p_at);
    if (under == nullptr) under = p_screen;
    // With no screen at all, the point is used as given.
    if (under == nullptr) {
        move(p_at);
        return;
    }
    // Wholly inside the screen's work area, frame included: the top and
    // left edges win for a window larger than the area.
    const QRect area = under->availableGeometry();
    const QSize size = frameGeometry().size();
    // QRect::right() is left + width − 1, hence the +1. Example: work area x 0..1919, frame 300
    // wide, x = 1800 gives min(1800, 1620) = 1620. For a frame wider than the area the min is
    // below area.left(), and the max puts the left edge there.
    const int left = std::max(std::min(p_at.x(), area.right() + 1 - size.width()), area.left());
    const int top = std::max(std::min(p_at.y(), area.bottom() + 1 - size.height()), area.top());
    move(left, top);
}

void TFiltersToolbox::ComboBoxFilterTypeChange() {
    // The spin box and the checkbox always take the filter's defaults, but the param text is
    // replaced only when the defaults carry a param; otherwise what was typed stays.
    const tv::ToolboxFilterDefaults defaults = tv::ToolboxFilterSelected(ComboBoxFilterType->currentIndex());
    // A filter without kernel shows the smallest size.
    SpinEditFilterSize->setValue(defaults.size);
    CheckBoxNormalizedFilter->setChecked(defaults.normalized);
    if (defaults.param) EditParam->setText(Q(*defaults.param));
    // Called directly because setChecked emits toggled only when the state actually changes.
    UpdateKernelNote();
}

void TFiltersToolbox::UpdateKernelNote() {
    const std::string note = tv::KernelNormalisationNote(ComboBoxFilterType->currentIndex(),
                                                         CheckBoxNormalizedFilter->isChecked());
    LabelKernelNote->setText(Q(note));
    LabelKernelNote->setVisible(!note.empty());
}

void TFiltersToolbox::TBXItemTestFilterClick() {
    // Nothing happens until both the shown and the loaded picture exist.
    if (!bitmap_ || !loaded_) return;
    tv::ToolboxFilterChoice choice;
    choice.index = ComboBoxFilterType->currentIndex();
    choice.normalized = CheckBoxNormalizedFilter->isChecked();
    choice.useInitialImage = CheckBoxUseInitialImage->isChecked();
    choice.param = EditParam->text().toStdString();
    // The spin box is set back to the filter's default size; the choice filled above takes nothing
    // from the spin box.
    const tv::ToolboxFilterDefaults defaults = tv::ToolboxFilterSelected(choice.index);
    SpinEditFilterSize->setValue(defaults.size);
    setCursor(Qt::WaitCursor);
    const tv::ToolboxFilterResult result = tv::ApplyToolboxFilter(*bitmap_, *loaded_, history_, choice);
    unsetCursor();
    // An untimed result leaves the previous time on the label.
    if (result.timed) LabelTime->setText(Q(result.TimeLabel()));
    // The view is redrawn before the controls are rebuilt from the history the filter just
    // extended.
    if (refresh_) refresh_();
    UpdateBitmapHistoryControls();
}

// Shared by the three history moves: copies the history's current entry into the shown picture,
// then redraws and updates the controls.
void TFiltersToolbox::RestoreAndRefresh() {
    if (bitmap_) history_.RestoreBitmapFromHistory(*bitmap_);
    if (refresh_) refresh_();
    UpdateBitmapHistoryControls();
}

void TFiltersToolbox::TBXItemPrevClick() {
    // Step returns false when no move is made, and then nothing is restored or redrawn.
    if (history_.Step(-1)) RestoreAndRefresh();
}

void TFiltersToolbox::TBXItemNextClick() {
    if (history_.Step(+1)) RestoreAndRefresh();
}

void TFiltersToolbox::ListBoxActionsClick() {
    // currentRow is −1 when no row is current; whether SelectEntry accepts that is the history's
    // rule.
    if (history_.SelectEntry(ListBoxActions->currentRow())) RestoreAndRefresh();
}

void TFiltersToolbox::UpdateBitmapHistoryControls() {
    TBXItemPrev->setEnabled(history_.PrevEnabled());
    TBXItemNext->setEnabled(history_.NextEnabled());
    // An empty history shows "0 / 0", as at construction.
    TBXLabelItemPos->setText(history_.Count() > 0 ? Q(history_.PositionLabel()) : QStringLiteral("0 / 0"));
    // While the list is cleared, refilled and given its current row, no signal leaves it.
    const QSignalBlocker block(ListBoxActions);
    ListBoxActions->clear();
    for (const std::string& action : history_.Actions()) ListBoxActions->addItem(Q(action));
    ListBoxActions->setCurrentRow(history_.Position());
    LabelMemory->setText(Q(tv::HistoryMemoryNote(history_)));
}
