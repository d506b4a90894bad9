// The measurements list, its drawing and its in-place export-name editor.

#include "picking/qt/measurements_list.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "picking/measurement_tool.h"
#include "picking/prompter.h"
#include "picking/study_project.h"

namespace {

const QColor kSelected(0xA6, 0xCA, 0xF0);  // $F0CAA6 as a BGR value
const QColor kHeader(0x80, 0x80, 0x80);
constexpr int kRowRole = Qt::UserRole + 1;
// Room around a cell's text: 3 pixels before it (as drawn) and some after.
constexpr int kCellPadding = 9;
constexpr int kLeastRowsShown = 6;

// Draws the rows as the list shows them: header rows as one grey (or, when
// selected, light blue) band with the caption across the whole width; value
// rows white (light blue when selected), each column's text cut with an
// ellipsis, with a grey line at the left of every later column that has text.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(TMeasurementsList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QTreeWidgetItem* item = list_->itemFromIndex(index);
        if (item == nullptr) return;
        const bool header = item->data(0, kRowRole).toBool();
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        QRect r = option.rect;
        if (header) {
            painter->fillRect(r, selected ? kSelected : kHeader);
            painter->setPen(selected ? Qt::black : Qt::white);
            painter->drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                              item->text(0));
        } else {
            painter->fillRect(r, selected ? kSelected : Qt::white);
            const QString text = item->text(index.column());
            if (index.column() > 0 && !text.isEmpty()) {
                painter->setPen(Qt::gray);
                painter->drawLine(r.topLeft(), r.bottomLeft());
            }
            painter->setPen(Qt::black);
            const QRect textRect = r.adjusted(3, 0, 0, 0);
            painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                              option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(list_->RowHeight());
        return s;
    }

private:
    TMeasurementsList* list_;
};

// The export-name editor: an editable combo box whose loss of the keyboard
// chooses nothing. Qt's, losing the keyboard, chooses the entry of its text
// and says so as an activation, which would store it; here the list decides
// what each loss means.
class ExportNameEditor : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void(Qt::FocusReason)> OnKeyboardLost;

protected:
    void focusOutEvent(QFocusEvent* event) override {
        {
            const QSignalBlocker quiet(this);
            const QSignalBlocker quietText(lineEdit());
            QComboBox::focusOutEvent(event);
        }
        if (OnKeyboardLost) OnKeyboardLost(event->reason());
    }
};

}  // namespace

TMeasurementsList::TMeasurementsList(QWidget* p_parent) : QTreeWidget(p_parent) {
    setObjectName(QStringLiteral("ListViewProperties"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new RowDelegate(this));
    setHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Value"), QStringLiteral("Export as")});
    header()->setStretchLastSection(false);
    setColumnWidth(0, 80);
    setColumnWidth(1, 60);
    setColumnWidth(2, 56);
    // Several rows stay in sight however small the window.
    setMinimumHeight(header()->sizeHint().height() + kLeastRowsShown * RowHeight() + 2 * frameWidth());

    auto* editor = new ExportNameEditor(viewport());
    ComboBoxExportAs = editor;
    ComboBoxExportAs->setObjectName(QStringLiteral("ComboBoxExportAs"));
    ComboBoxExportAs->setEditable(true);
    ComboBoxExportAs->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxExportAs->hide();
    ComboBoxExportAs->installEventFilter(this);
    ComboBoxExportAs->lineEdit()->installEventFilter(this);
    // A line edit holds 32,767 characters unless told otherwise: a longer
    // name would be shown cut and stored cut by Enter.
    ComboBoxExportAs->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // The drop-down's list as well (after the combo box's own filter on it,
    // so that this one sees its keys first): Alt+Up closes it.
    ComboBoxExportAs->view()->installEventFilter(this);
    QObject::connect(ComboBoxExportAs, &QComboBox::activated, this,
                     [this] { CloseExportNameEditor(EditorExit::Store); });
    QObject::connect(ComboBoxExportAs->lineEdit(), &QLineEdit::returnPressed, this,
                     [this] { CloseExportNameEditor(EditorExit::Store); });
    editor->OnKeyboardLost = [this](Qt::FocusReason p_reason) {
        // Another window or a dialog activated, or a drop-down opened (such
        // as the editor's own): the editor waits as it was, and has the
        // keyboard again when the user comes back.
        if (p_reason == Qt::ActiveWindowFocusReason || p_reason == Qt::PopupFocusReason) return;
        // Nor does the keyboard leave it for its drop-down's entries.
        for (const QObject* part = QApplication::focusWidget(); part != nullptr; part = part->parent())
            if (part == ComboBoxExportAs) return;
        // The keyboard went elsewhere in the window (a click on another
        // control): no editor stays shown without it.
        CloseExportNameEditor(EditorExit::Discard);
    };
}

int TMeasurementsList::RowHeight() const {
    return tv::MeasurementRowHeight(fontMetrics().boundingRect(QStringLiteral("X")).height());
}

QSize TMeasurementsList::minimumSizeHint() const {
    // Every column title and every value whole beside the vertical scroll
    // bar: the list is never narrower.
    int least = leastColumnsWidth_;
    if (least == 0)
        for (int c = 0; c < columnCount(); ++c) least += header()->sectionSizeHint(c);
    QSize s = QTreeWidget::minimumSizeHint();
    s.setWidth(std::max(s.width(), least + verticalScrollBar()->sizeHint().width() + 2 * frameWidth()));
    return s;
}

QSize TMeasurementsList::sizeHint() const {
    QSize s = QTreeWidget::sizeHint();
    if (preferredHeight_ > 0) s.setHeight(preferredHeight_);
    return s;
}

void TMeasurementsList::FillMeasurementsList(t_TWVProject* p_study, bool p_mode3d,
                                             const t_SagMeasurements* p_sags) {
    study_ = p_study;
    mode3d_ = p_mode3d;
    sags_ = p_sags;
    const QTreeWidgetItem* top = itemAt(QPoint(10, 1));
    f_topIndexListViewProperties =
        top != nullptr ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(top)) : -1;
    // The current row is found again after the refill when it is a row of
    // the selected element: by its caption, and by its rank among the
    // element's rows of that caption.
    const t_outilMesure* selected = SelectedElement ? SelectedElement() : nullptr;
    const auto rankOf = [this, selected](std::size_t p_row) {
        int rank = 0;
        for (std::size_t i = 0; i < p_row; ++i)
            if (rows_[i].element == selected && rows_[i].caption == rows_[p_row].caption) ++rank;
        return rank;
    };
    std::string keptCaption;
    int keptRank = -1;
    if (const QTreeWidgetItem* current = currentItem(); current != nullptr && selected != nullptr) {
        const auto row = static_cast<std::size_t>(current->data(0, Qt::UserRole).toInt());
        if (row < rows_.size() && rows_[row].element == selected) {
            keptCaption = rows_[row].caption;
            keptRank = rankOf(row);
        }
    }

    setUpdatesEnabled(false);
    CloseExportNameEditor(EditorExit::Discard);
    clear();
    if (p_mode3d) {
        if (columnCount() == 3) {
            setColumnCount(4);
            headerItem()->setText(3, QStringLiteral("Target"));
            updateGeometry();
        }
    } else if (columnCount() > 3) {
        setColumnCount(3);
        updateGeometry();
    }
    rows_ = p_study != nullptr ? tv::BuildMeasurementRows(*p_study, p_mode3d, p_sags)
                               : std::vector<tv::MeasurementRow>{};
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const tv::MeasurementRow& row = rows_[i];
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromStdString(row.caption));
        for (std::size_t k = 0; k < row.subItems.size() && k + 1 < static_cast<std::size_t>(columnCount());
             ++k)
            item->setText(
                static_cast<int>(k + 1),
                QString::fromStdString(k == 1 ? row.subItems[k] : tv::ListedValueText(row.subItems[k])));
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        item->setData(0, kRowRole, row.IsHeader());
        // A note may be longer than the list is wide: whole in its tip.
        if (row.note) item->setToolTip(0, QString::fromStdString(row.caption));
        items.append(item);
    }
    addTopLevelItems(items);
    for (int i = 0; i < items.size(); ++i)
        if (rows_[static_cast<std::size_t>(i)].IsHeader()) setFirstColumnSpanned(i, QModelIndex(), true);

    preferredHeight_ = RowHeight() * (static_cast<int>(rows_.size()) + 1) + 20;
    updateGeometry();
    const bool any =
        p_study != nullptr && (p_study->f_liste_outils.Count() + p_study->f_liste_profil.Count()) > 0;
    setVisible(any);
    FitColumnsToContents();
    setUpdatesEnabled(true);
    // Up, Down and Delete go on from the selected element's row, as the
    // user left it.
    QTreeWidgetItem* current = nullptr;
    for (std::size_t i = 0; selected != nullptr && i < rows_.size(); ++i) {
        if (rows_[i].element != selected) continue;
        const bool kept = keptRank >= 0 && rows_[i].caption == keptCaption && rankOf(i) == keptRank;
        if (current == nullptr || kept) current = topLevelItem(static_cast<int>(i));
        if (kept) break;
    }
    if (current != nullptr) SetCurrentRowInPlace(current);
    if (f_topIndexListViewProperties >= 0 && f_topIndexListViewProperties < topLevelItemCount())
        scrollToItem(topLevelItem(f_topIndexListViewProperties), QAbstractItemView::PositionAtTop);
}

void TMeasurementsList::FitColumnsToContents() {
    // Header rows span the list: only the value rows and the column titles
    // count. A column the user made wider stays so, as long as the columns
    // fit the list's width: the list never scrolls sideways, the widest
    // columns give up room and their texts end in an ellipsis.
    const QFontMetrics metrics = fontMetrics();
    std::vector<int> needed;
    std::vector<int> wanted;
    std::vector<int> titles;
    for (int c = 0; c < columnCount(); ++c) {
        int texts = 0;
        for (int i = 0; i < topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = topLevelItem(i);
            if (item->data(0, kRowRole).toBool()) continue;
            const QString text = item->text(c);
            if (!text.isEmpty()) texts = std::max(texts, metrics.horizontalAdvance(text) + kCellPadding);
        }
        needed.push_back(texts);
        // The values and the targets are kept whole with the titles: the
        // names and the export names give way first.
        const bool values = c == 1 || c == 3;
        titles.push_back(std::max(header()->sectionSizeHint(c), values ? texts : 0));
        wanted.push_back(std::max({texts, titles.back(), columnWidth(c)}));
    }
    int least = 0;
    for (const int title : titles) least += title;
    if (least != leastColumnsWidth_) {
        leastColumnsWidth_ = least;
        updateGeometry();
    }
    // The room of the rows, less the vertical scroll bar's: it comes and
    // goes with the rows. A list not shown has no width of its own yet: it
    // is fitted once shown (filled or resized).
    const int available = maximumViewportSize().width() - verticalScrollBar()->sizeHint().width();
    const std::vector<int> widths =
        isVisible() ? tv::FitColumnWidths(needed, wanted, available, header()->minimumSectionSize(), titles)
                    : wanted;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        if (columnWidth(c) != widths[static_cast<std::size_t>(c)])
            setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

void TMeasurementsList::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitColumnsToContents();
}

void TMeasurementsList::mousePressEvent(QMouseEvent* event) {
    // A press while another button is held belongs to that button's press:
    // it selects nothing and opens no menu, which the held button's release
    // could otherwise choose an entry of.
    if (event->buttons() & ~event->button()) return;
    dragging_ = event->button() == Qt::LeftButton;
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(QPoint(10, at.y()));
    if (item == nullptr) {
        CloseExportNameEditor(EditorExit::Discard);
        QTreeWidget::mousePressEvent(event);
        return;
    }
    const int index = item->data(0, Qt::UserRole).toInt();
    // A copy: selecting the element refills the rows.
    const tv::MeasurementRow row = rows_[static_cast<std::size_t>(index)];
    // Only the left press, and the right one on an element's row, select:
    // any other press highlights nothing, so that the highlighted row stays
    // the one of the element the picture and Delete act on.
    if (event->button() == Qt::RightButton) {
        if (row.element != nullptr && OnElementContextMenu) {
            HighlightRowUnderPointer(index);
            OnElementContextMenu(row, event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        CloseExportNameEditor(EditorExit::Discard);
        return;
    }
    item = HighlightRowUnderPointer(index);
    const int left = columnViewportPosition(2);
    if (item == nullptr || row.IsHeader() || !(at.x() > left && at.x() < left + columnWidth(2))) {
        CloseExportNameEditor(EditorExit::Discard);
        return;
    }
    ShowExportNameEditor(item);
}

void TMeasurementsList::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // A drag with the left button highlights the row under the pointer and
    // selects its element, as the keyboard does, and only while the pointer
    // is over the rows. Qt's own drag would also take the row past the
    // list's edge and scroll it in, or scroll on its own while the
    // selection refills the list: the highlight would leave the pointer. A
    // left press that belongs to another button's press drags nothing.
    const QPoint at = event->position().toPoint();
    if (!dragging_ || !viewport()->rect().contains(at)) return;
    const QTreeWidgetItem* item = itemAt(QPoint(10, at.y()));
    if (item == nullptr || item == currentItem()) return;
    const int index = item->data(0, Qt::UserRole).toInt();
    // The export-name editor the press opened belongs to the row it left.
    CloseExportNameEditor(EditorExit::Discard);
    HighlightRowUnderPointer(index);
}

void TMeasurementsList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QTreeWidget::mouseReleaseEvent(event);
}

void TMeasurementsList::keyPressEvent(QKeyEvent* event) {
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem* item = currentItem();
    // A row highlighted from the keyboard is selected as a clicked one is.
    if (item != nullptr && item != before) SelectElementOfRow(item->data(0, Qt::UserRole).toInt());
}

QTreeWidgetItem* TMeasurementsList::SelectElementOfRow(int p_index) {
    QTreeWidgetItem* item = topLevelItem(p_index);
    if (item == nullptr) return nullptr;
    setCurrentItem(item);
    // A copy: selecting the element refills the rows.
    const tv::MeasurementRow row = rows_[static_cast<std::size_t>(p_index)];
    if (row.element != nullptr && OnElementSelected) {
        // The row the user highlights is what the picture, the panels and
        // Delete act on. The refill keeps the rows in place: the same row
        // is the current one again.
        OnElementSelected(row);
        item = topLevelItem(p_index);
        if (item != nullptr) setCurrentItem(item);
    }
    return item;
}

void TMeasurementsList::SetCurrentRowInPlace(QTreeWidgetItem* item) {
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentItem(item);
    setAutoScroll(scrolls);
}

QTreeWidgetItem* TMeasurementsList::HighlightRowUnderPointer(int p_index) {
    // The row is under the pointer, in sight: the list stays still, as Qt
    // keeps it for a press, so that a row shown in part does not scroll
    // away from the pointer, which would then lie over another row.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    QTreeWidgetItem* item = SelectElementOfRow(p_index);
    setAutoScroll(scrolls);
    return item;
}

bool TMeasurementsList::HighlightsRowOfNoElement() const {
    const QTreeWidgetItem* item = currentItem();
    if (item == nullptr) return false;
    const auto index = static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt());
    return index < rows_.size() && rows_[index].element == nullptr;
}

void TMeasurementsList::ShowExportNameEditor(QTreeWidgetItem* item) {
    editedRow_ = item->data(0, Qt::UserRole).toInt();
    const QRect r = visualItemRect(item);
    ComboBoxExportAs->clear();
    for (const std::string& name : f_listeGlobaleNomsExport)
        ComboBoxExportAs->addItem(QString::fromStdString(name));
    // The row's own name is the current entry (none when the row has no
    // name, or one no longer listed): Up and Down step on from it.
    const QString name = item->text(2);
    ComboBoxExportAs->setCurrentIndex(
        ComboBoxExportAs->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ComboBoxExportAs->setEditText(name);
    ComboBoxExportAs->setGeometry(columnViewportPosition(1), r.top() - 3, columnWidth(1) + columnWidth(2),
                                  ComboBoxExportAs->sizeHint().height());
    ComboBoxExportAs->show();
    ComboBoxExportAs->setFocus();
}

void TMeasurementsList::StoreOpenExportName() {
    if (ComboBoxExportAs->isHidden()) return;
    // Enter's own way, as the editor has it: an inline completion shown
    // becomes the listed name it completes, then the name is stored.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(ComboBoxExportAs, &enter);
    CloseExportNameEditor(EditorExit::Store);
}

void TMeasurementsList::StepExportNameEditor(bool p_down) {
    // The neighbouring entry of the list, shown in the editor: Qt's combo
    // box would store it at once (as an activation).
    const int from = ComboBoxExportAs->currentIndex();
    const int to = p_down ? from + 1 : from - 1;
    if (to < 0 || to >= ComboBoxExportAs->count()) return;
    ComboBoxExportAs->setCurrentIndex(to);
}

void TMeasurementsList::CloseExportNameEditor(EditorExit p_exit) {
    // Every way out of the editor comes here. Hidden, the editor would hand
    // the keyboard it holds to the window's next control: it goes to the
    // list first, on the row edited. Its signals are held meanwhile: the
    // editor's loss of the keyboard must choose nothing.
    if (closingEditor_ || ComboBoxExportAs->isHidden()) return;
    const int row = std::exchange(editedRow_, -1);
    const std::string name = ComboBoxExportAs->currentText().toStdString();
    {
        closingEditor_ = true;
        const QSignalBlocker quiet(ComboBoxExportAs);
        const QWidget* focus = window()->focusWidget();
        if (focus != nullptr && (focus == ComboBoxExportAs || ComboBoxExportAs->isAncestorOf(focus))) {
            // The row the keys will act on (Delete removes its element) is
            // brought into sight first: the wheel may have taken it away.
            if (QTreeWidgetItem* current = currentItem()) scrollToItem(current);
            setFocus(Qt::OtherFocusReason);
        }
        ComboBoxExportAs->hide();
        closingEditor_ = false;
    }
    if (p_exit != EditorExit::Store) return;
    const auto index = static_cast<std::size_t>(row);
    if (row < 0 || index >= rows_.size() || rows_[index].element == nullptr) return;
    const tv::MeasurementRow edited = rows_[index];
    tv::ApplyExportName(*edited.element, edited.caption, name, f_listeGlobaleNomsExport);
    FillMeasurementsList(study_, mode3d_, sags_);
    if (OnExportNameChanged) OnExportNameChanged();
}

bool TMeasurementsList::eventFilter(QObject* watched, QEvent* event) {
    if (ComboBoxExportAs->isHidden()) return QTreeWidget::eventFilter(watched, event);
    if (watched == ComboBoxExportAs->view()) {
        // The drop-down open: Alt+Up closes it choosing nothing, as Alt+Down
        // and F4 do; its other keys are its own.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Up && (key->modifiers() & Qt::AltModifier)) {
                ComboBoxExportAs->hidePopup();
                return true;
            }
        }
        return QTreeWidget::eventFilter(watched, event);
    }
    // The list also filters its own scroll bars, as Qt's scroll area does
    // (its viewport has a filter of Qt's own, not this one): their events
    // are theirs. A wheel turn over the rows or a scroll bar scrolls the
    // rows, the editor open on its row (the tree moves its viewport's
    // children with them; a wheel turn scrolls a page at most).
    if (watched != ComboBoxExportAs && watched != ComboBoxExportAs->lineEdit())
        return QTreeWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            CloseExportNameEditor(EditorExit::Discard);
            return true;
        }
        // Tab and Shift+Tab store the name shown as Enter does, as a grid
        // stores its cell, then go on in the window's walk: the list is the
        // control before the editor, the next one comes after it.
        const bool backwards = key->key() == Qt::Key_Backtab ||
                               (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            StoreOpenExportName();
            if (!backwards && hasFocus()) focusNextPrevChild(true);
            return true;
        }
        // Up and Down (PageUp and PageDown as well, with any modifier) step
        // through the list, storing nothing until the name is confirmed: Qt
        // would store each step. Alt+Down opens the drop-down as Qt does;
        // Alt+Up, the drop-down closed, does nothing.
        const bool up = key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp;
        const bool down = key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown;
        const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
        if (key->key() == Qt::Key_Down && alt) return QTreeWidget::eventFilter(watched, event);
        if (key->key() == Qt::Key_Up && alt) return true;
        if (up || down) {
            StepExportNameEditor(down);
            return true;
        }
    } else if (event->type() == QEvent::Wheel) {
        // The wheel over the editor scrolls the list, as anywhere on it,
        // and changes no name: the editor closes unstored, never left over
        // another row than its own.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        CloseExportNameEditor(EditorExit::Discard);
        QWheelEvent scroll(viewport()->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                           wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                           wheel->phase(), wheel->inverted(), wheel->source());
        QCoreApplication::sendEvent(viewport(), &scroll);
        return true;
    }
    return QTreeWidget::eventFilter(watched, event);
}

namespace tv {

bool AskToolRefLength(t_outilMesure& p_tool, Prompter& p_prompter) {
    std::string value = RefLengthText(p_tool.f_RefLength);
    if (!demander_valeur(p_prompter, "Ref. Length", "Enter new ref. length", value, 180, nullptr, true, ""))
        return false;
    const std::optional<float> length = ParseRefLength(value);
    if (!length) return false;
    p_tool.f_RefLength = *length;
    return true;
}

}  // namespace tv
