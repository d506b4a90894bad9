#pragma once
// The "Measurements" list of the side panel: every measurer tool and stripe
// profile of the study with its values, their export names and, in the 3D
// profile mode, their targets, then the sags. The export name of a value is
// edited in place with a combo box offering every export name in use, opened
// on the row's own name, of any length: Up, Down, PageUp and PageDown step
// through the names, storing nothing, whatever modifier is held but Alt on
// Up and Down (Alt+Down and F4 open the drop-down, Alt+Up closes it
// choosing nothing); Enter, an entry chosen, Tab and Shift+Tab store the
// name as Enter does; Escape, a click elsewhere, the wheel over it and a
// refill close it unchanged. The wheel elsewhere over the list scrolls the
// list, the editor open and moving with its row. Closed while it holds the
// keyboard, the editor hands it to the list on its row, scrolled into
// sight.
// The rows and the rules come from picking/measurements_rows.h.

#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "picking/measurements_rows.h"

class QComboBox;
class t_TWVProject;
class t_outilMesure;
struct t_SagMeasurements;

namespace tv {
class Prompter;
}

class TMeasurementsList : public QTreeWidget {
public:
    explicit TMeasurementsList(QWidget* p_parent = nullptr);

    // Rebuilds the rows from the study (null: no study), keeping the scroll
    // position when the previous top row still exists. The sags are listed
    // when given and computed. The selected element's row is the current
    // one afterwards: the row that was current when it is still there and
    // of that element, else the element's title row; none without one.
    void FillMeasurementsList(t_TWVProject* p_study, bool p_mode3d, const t_SagMeasurements* p_sags);

    const std::vector<tv::MeasurementRow>& Rows() const { return rows_; }
    // With the export-name editor open, stores the name it shows on the row
    // it was opened for, as Enter does, and closes it: before the study is
    // saved, exported or closed, what the editor shows is what it holds.
    void StoreOpenExportName();
    // Whether the highlighted row is a sag row, of no element to act on.
    bool HighlightsRowOfNoElement() const;
    // The row height for the list's font, and the height the rows ask for.
    int RowHeight() const;
    int PreferredHeight() const { return preferredHeight_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Every export name in use, sorted: the combo box's entries.
    std::vector<std::string> f_listeGlobaleNomsExport;
    int f_topIndexListViewProperties = -1;
    QComboBox* ComboBoxExportAs = nullptr;

    // A right click on a row of an element, once it is selected (through
    // OnElementSelected) and its row highlighted: the window pops the
    // element's context menu up at the global position.
    std::function<void(const tv::MeasurementRow& row, QPoint globalPos)> OnElementContextMenu;
    // A row of an element highlighted by a click, a drag or a key: the
    // window makes it the selection (and refills the list).
    std::function<void(const tv::MeasurementRow& row)> OnElementSelected;
    // An export name was stored (the study changed).
    std::function<void()> OnExportNameChanged;
    // The element the picture and Delete act on (null: none), whose row is
    // made current at each refill.
    std::function<const t_outilMesure*()> SelectedElement;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Highlights the row at p_index and makes its element, when it has one,
    // the selection; the row's item after the refill that follows.
    QTreeWidgetItem* SelectElementOfRow(int p_index);
    // The same for the row under the pointer, without scrolling the list.
    QTreeWidgetItem* HighlightRowUnderPointer(int p_index);
    void ShowExportNameEditor(QTreeWidgetItem* item);
    // How the export-name editor is left: Store for Enter, an entry chosen,
    // Tab and Shift+Tab; Discard for Escape, a click or a drag elsewhere, the
    // wheel over the editor, a refill and the keyboard taken elsewhere in
    // the window.
    enum class EditorExit { Store, Discard };
    // Hides the export-name editor, the keyboard it held kept in the list
    // on the current row, scrolled into sight;
    // on Store, the name shown becomes the export name of the row the
    // editor was opened for, and the list is refilled.
    void CloseExportNameEditor(EditorExit p_exit);
    // Shows the next (p_down) or previous name of the editor's list in it.
    void StepExportNameEditor(bool p_down);
    // Makes the row current and highlighted without scrolling the list.
    void SetCurrentRowInPlace(QTreeWidgetItem* item);
    // Widens each column that is narrower than its title or its texts, then
    // fits the columns to the list's width, titles and values whole.
    void FitColumnsToContents();

    std::vector<tv::MeasurementRow> rows_;
    t_TWVProject* study_ = nullptr;
    bool mode3d_ = false;
    const t_SagMeasurements* sags_ = nullptr;
    int preferredHeight_ = 0;
    // A left press in the list is being dragged.
    bool dragging_ = false;
    // The row the export-name editor was opened for, -1 while it is closed,
    // and whether it is being closed.
    int editedRow_ = -1;
    bool closingEditor_ = false;
    // The columns' titles and values side by side: the list's least width.
    int leastColumnsWidth_ = 0;
};

namespace tv {

// "Ref length" of a measurer tool: asks "Enter new ref. length" with its
// current length ("%0.3f"); true when a valid real was entered and stored
// (the caller refreshes the display without autoscale).
bool AskToolRefLength(t_outilMesure& p_tool, Prompter& p_prompter);

}  // namespace tv
