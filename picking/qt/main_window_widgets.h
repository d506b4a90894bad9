#pragma once
// The main window's small helpers around its controls: where the keyboard
// goes (when a control holding it is hidden, on Tab and Shift+Tab, on an
// arrow key on a button, after a close backed out of), the parameters
// grid's cell editor, and the status bar panel that elides its text.

#include <QLabel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <vector>

class QAbstractItemView;

namespace tv {

// Keeps the keyboard where the user works. When the window hides a control
// that holds it (a panel, or the measurements list, made hidden by a command
// or a refresh), Qt hands it to the next control of the focus chain, such as
// "View point" or the comments, where the next key would change the study:
// the picture takes it instead, before the control goes. Only hides the
// window makes count; a window minimised keeps its focus.
class FocusKeeper : public QObject {
public:
    FocusKeeper(QWidget* p_window, QWidget* p_picture);

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    QWidget* window_;
    QWidget* picture_;
};

// Where the keyboard is in a window, to give it back once a command that
// moved it has not gone on (the close the user backed out of). Given back,
// it goes to the control that held it or, for a cell editor closed as the
// keyboard left it, to the editor's grid or list; that control gone, hidden
// or disabled since, to p_fallback.
class HeldKeyboard {
public:
    explicit HeldKeyboard(const QWidget* p_window);
    void GiveBack(QWidget* p_fallback) const;

private:
    QPointer<QWidget> holder_;
    // The grid or list the holder edits a cell of, if any.
    QPointer<QWidget> view_;
};

// The cells of a form's grid of values (the parameters grid), as a grid in
// a form works: Tab and Shift+Tab go from value to value (the edited value
// stored, the next one open for typing with its text selected) and leave
// the grid for the window's next control only from the last value (the
// first for Shift+Tab); Qt's own Tab walks every cell, names included, and
// goes back from the last one to the first for ever. Entered by Tab, the
// grid opens its first value (its last by Shift+Tab): the walk back is the
// walk forth reversed.
class FormCellDelegate : public QStyledItemDelegate {
public:
    explicit FormCellDelegate(QAbstractItemView* p_view);

    // Makes the first value (the last one backwards) the current cell and
    // opens it for typing; false when the grid holds no value.
    bool OpenEdgeValue(bool p_forwards);
    // Stores the text of the cell being edited, the editor left open: what
    // the grid shows is what is saved or exported.
    void CommitOpenEditor();

    QWidget* createEditor(QWidget* p_parent, const QStyleOptionViewItem& p_option,
                          const QModelIndex& p_index) const override;
    void destroyEditor(QWidget* p_editor, const QModelIndex& p_index) const override;

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    // Opens the value after (before) the current cell; false when there is
    // none: the Tab leaves the grid.
    bool OpenNeighbourValue(bool p_forwards);
    // The first value from the cell numbered p_cell in reading order, that
    // cell included; invalid when none.
    QModelIndex ValueFrom(int p_cell, bool p_forwards) const;
    void OpenValue(const QModelIndex& p_cell);

    QAbstractItemView* view_;
    mutable QPointer<QWidget> editor_;
};

// The round that Tab and Shift+Tab walk through a window's controls, in
// order: from a control of the walk (or a part of one, such as a grid's cell
// editor) to the next or previous one that can take the keyboard now
// (shown, enabled, reached by Tab). Controls gone are skipped.
class TabWalk {
public:
    TabWalk() = default;
    explicit TabWalk(const std::vector<QWidget*>& p_order);

    // The control the keyboard goes to from p_from; null when p_from is no
    // control of the walk or no other control can take the keyboard.
    QWidget* Next(const QWidget* p_from, bool p_forwards) const;

private:
    std::vector<QPointer<QWidget>> order_;
};

// Arrow keys on the buttons of p_panel leave the keyboard on the button. Qt
// moves it to the next or previous control of the focus chain, where the
// next arrow would turn a box (the sail category, the camera) or a slider
// the user never chose.
void KeepArrowKeysOnButtons(QWidget* p_panel);

// A status bar panel whose text ends in an ellipsis where the panel is
// narrower than it: a long text never widens the window. The whole text
// stays the label's.
class ElidedLabel : public QLabel {
public:
    // The text is plain, whatever markup it looks like.
    explicit ElidedLabel(QWidget* p_parent);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The lines as a tip shows them: each on a line of its own and as typed,
// whatever markup their text looks like (a camera comment "<b>Top</b>"). A
// line wider than p_width in the tip's font goes on over further lines,
// broken at blanks (a word wider than p_width alone where it overflows);
// with p_width zero or less, each line is given whole.
QString PlainTextTip(const QStringList& p_lines, const QFontMetrics& p_metrics, int p_width);

}  // namespace tv
