#include "picking/qt/main_window_widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextDocument>
#include <limits>

namespace tv {

FocusKeeper::FocusKeeper(QWidget* p_window, QWidget* p_picture)
    : QObject(p_window), window_(p_window), picture_(p_picture) {}

bool FocusKeeper::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() != QEvent::Hide || p_event->spontaneous() || !p_watched->isWidgetType()) return false;
    auto* hidden = static_cast<QWidget*>(p_watched);
    if (hidden->isWindow() || hidden->window() != window_ || !window_->isVisible()) return false;
    const QWidget* focus = window_->focusWidget();
    if (focus == nullptr || (focus != hidden && !hidden->isAncestorOf(focus))) return false;
    if (hidden == picture_ || hidden->isAncestorOf(picture_)) return false;
    picture_->setFocus(Qt::OtherFocusReason);
    return false;
}

HeldKeyboard::HeldKeyboard(const QWidget* p_window) : holder_(p_window->focusWidget()) {
    for (QWidget* w = holder_ != nullptr ? holder_->parentWidget() : nullptr; w != nullptr && w != p_window;
         w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w) != nullptr) {
            view_ = w;
            break;
        }
    }
}

void HeldKeyboard::GiveBack(QWidget* p_fallback) const {
    const auto takes = [](const QWidget* w) { return w != nullptr && w->isVisible() && w->isEnabled(); };
    QWidget* to = p_fallback;
    if (takes(holder_))
        to = holder_;
    else if (takes(view_))
        to = view_;
    if (to != nullptr) to->setFocus(Qt::OtherFocusReason);
}

FormCellDelegate::FormCellDelegate(QAbstractItemView* p_view) : QStyledItemDelegate(p_view), view_(p_view) {
    // Tab on the grid itself, no cell being edited, comes here too.
    view_->installEventFilter(this);
}

QWidget* FormCellDelegate::createEditor(QWidget* p_parent, const QStyleOptionViewItem& p_option,
                                        const QModelIndex& p_index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(p_parent, p_option, p_index);
    // A line edit holds 32,767 characters unless told otherwise: a longer
    // value (written by another tool or by hand) would be stored cut as its
    // cell is left.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(std::numeric_limits<int>::max());
    editor_ = editor;
    return editor;
}

void FormCellDelegate::destroyEditor(QWidget* p_editor, const QModelIndex& p_index) const {
    if (editor_ == p_editor) editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(p_editor, p_index);
}

void FormCellDelegate::CommitOpenEditor() {
    if (editor_ != nullptr) emit commitData(editor_);
}

QModelIndex FormCellDelegate::ValueFrom(int p_cell, bool p_forwards) const {
    // The cells in reading order, the names included: from a row's name,
    // Tab goes to the row's value.
    const QAbstractItemModel* model = view_->model();
    if (model == nullptr) return {};
    const QModelIndex root = view_->rootIndex();
    const int columns = model->columnCount(root);
    const int cells = model->rowCount(root) * columns;
    for (int i = p_cell; i >= 0 && i < cells; i += p_forwards ? 1 : -1) {
        const QModelIndex cell = model->index(i / columns, i % columns, root);
        const Qt::ItemFlags flags = model->flags(cell);
        if ((flags & Qt::ItemIsEditable) && (flags & Qt::ItemIsEnabled)) return cell;
    }
    return {};
}

void FormCellDelegate::OpenValue(const QModelIndex& p_cell) {
    // Made current, the cell opens (the grid edits its current cell as it
    // changes; one current already is opened here); the editor takes the
    // keyboard with its text selected, to be typed over.
    view_->setCurrentIndex(p_cell);
    if (editor_ == nullptr) view_->edit(p_cell);
}

bool FormCellDelegate::OpenEdgeValue(bool p_forwards) {
    const QAbstractItemModel* model = view_->model();
    if (model == nullptr) return false;
    const QModelIndex root = view_->rootIndex();
    const QModelIndex value =
        ValueFrom(p_forwards ? 0 : model->rowCount(root) * model->columnCount(root) - 1, p_forwards);
    if (!value.isValid()) return false;
    OpenValue(value);
    return true;
}

bool FormCellDelegate::OpenNeighbourValue(bool p_forwards) {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) return OpenEdgeValue(p_forwards);
    const int columns = view_->model()->columnCount(view_->rootIndex());
    const QModelIndex value =
        ValueFrom(current.row() * columns + current.column() + (p_forwards ? 1 : -1), p_forwards);
    if (!value.isValid()) return false;
    OpenValue(value);
    return true;
}

bool FormCellDelegate::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(p_event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool forwards = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // Not taken on the grid, the key leaves it through the window's
            // Tab walk.
            if (p_watched == view_) return OpenNeighbourValue(forwards);
            if (p_watched->isWidgetType()) {
                auto* editor = static_cast<QWidget*>(p_watched);
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                // The grid, holding the keyboard again, goes on from the
                // cell edited.
                QKeyEvent step(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(view_, &step);
                return true;
            }
        }
    }
    // Every other event of the grid is the grid's own.
    if (p_watched == view_) return false;
    return QStyledItemDelegate::eventFilter(p_watched, p_event);
}

TabWalk::TabWalk(const std::vector<QWidget*>& p_order) : order_(p_order.begin(), p_order.end()) {}

QWidget* TabWalk::Next(const QWidget* p_from, bool p_forwards) const {
    // The control of the walk that holds the keyboard: the one given, or
    // the nearest of its parents in the walk.
    const auto n = static_cast<std::ptrdiff_t>(order_.size());
    std::ptrdiff_t at = -1;
    for (const QWidget* w = p_from; w != nullptr && at < 0; w = w->isWindow() ? nullptr : w->parentWidget())
        for (std::ptrdiff_t i = 0; i < n && at < 0; ++i)
            if (order_[static_cast<std::size_t>(i)] == w) at = i;
    if (at < 0) return nullptr;
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        QWidget* w = order_[static_cast<std::size_t>((at + (p_forwards ? step : n - step)) % n)];
        if (w != nullptr && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
    }
    return nullptr;
}

namespace {

class ArrowKeysStay : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        if (p_event->type() != QEvent::KeyPress) return QObject::eventFilter(p_watched, p_event);
        switch (static_cast<QKeyEvent*>(p_event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
                // Taken here: let through, the key would go on to the
                // panel and the window.
                p_event->accept();
                return true;
            default:
                return QObject::eventFilter(p_watched, p_event);
        }
    }
};

}  // namespace

void KeepArrowKeysOnButtons(QWidget* p_panel) {
    auto* stay = new ArrowKeysStay(p_panel);
    for (QAbstractButton* button : p_panel->findChildren<QAbstractButton*>())
        button->installEventFilter(stay);
}

ElidedLabel::ElidedLabel(QWidget* p_parent) : QLabel(p_parent) {
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

namespace {

// The line in runs no wider than p_width, broken at blanks (the blank of
// each break dropped); a word wider than p_width alone is broken where it
// overflows. Only the text of the run being made is measured, so that the
// time grows with the line's length, not with its square.
QStringList BrokenAtBlanks(const QString& p_line, const QFontMetrics& p_metrics, int p_width) {
    // No room at all (a tip not laid out yet): the line whole, as there is
    // no run to make it into.
    if (p_width <= 0) return {p_line};
    // The width of the `count` characters from `from`, measured as a text
    // of its own (the rest of the line is not laid out).
    const auto advance = [&p_line, &p_metrics](qsizetype from, qsizetype count) {
        return p_metrics.horizontalAdvance(QString::fromRawData(p_line.constData() + from, count));
    };
    QStringList runs;
    qsizetype start = 0;
    const qsizetype size = p_line.size();
    for (;;) {
        // The most characters from `start` that fit, one at least: a width
        // that doubles until the rest fits or a prefix overflows, then
        // halved between the two.
        const qsizetype left = size - start;
        qsizetype fit = 1;
        qsizetype over = 2;
        while (over <= left && advance(start, over) <= p_width) {
            fit = over;
            over *= 2;
        }
        if (over > left) {
            if (advance(start, left) <= p_width) break;
            over = left;
        }
        while (over - fit > 1) {
            const qsizetype mid = (fit + over) / 2;
            if (advance(start, mid) <= p_width)
                fit = mid;
            else
                over = mid;
        }
        // The last blank among them, or the one right after them.
        const qsizetype blank = QStringView(p_line).mid(start, fit + 1).lastIndexOf(QLatin1Char(' '));
        const qsizetype end = blank > 0 ? blank : fit;
        runs.append(p_line.mid(start, end));
        start += blank > 0 ? blank + 1 : fit;
    }
    runs.append(p_line.mid(start));
    return runs;
}

}  // namespace

QString PlainTextTip(const QStringList& p_lines, const QFontMetrics& p_metrics, int p_width) {
    QStringList shown;
    for (const QString& line : p_lines) shown.append(BrokenAtBlanks(line, p_metrics, p_width));
    // A tip is taken as markup when its first line looks like a tag: the
    // lines go as markup of their escaped text, spaces kept unbroken, so
    // that each line breaks only where it is broken here.
    return Qt::convertFromPlainText(shown.join(QLatin1Char('\n')), Qt::WhiteSpacePre);
}

}  // namespace tv
