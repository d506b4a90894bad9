#pragma once
// The main window's export commands and tool windows: "Html export", "Excel
// export", the 3D
// DXF exports, "Export jpeg (admin)", "Export curve to DXF", the JSON
// export, the filter toolbox, the parameter list editor and grid, and
// "Manage variables". Each handler reads the window's state through
// PickingExportSources and calls the command of the picking model
// (picking/export_commands.h), which asks through the prompter; the handler
// shows what it returns (the browser through the desktop services).

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picking/export_commands.h"
#include "picking/qt/parameters_windows.h"
#include "picking/qt/window_services.h"
#include "picking/sail_id_assignment.h"
#include "picking/situation_export_entry.h"
#include "picking/spreadsheet_backend.h"

class QAction;
class TFiltersToolbox;
class TFormTWPicking;
class TFormTWVJSONExport;
class t_TWVProject;
class t_outilMesureList;
class t_SailConfigLibrary;
struct t_SagMeasurements;

namespace tv {
class GraphicEditorModel;

// What the exports read of the window. The constructor reads the main
// window's own state; a test or an embedding program may replace a source.
// A missing source makes its export say so and do nothing.
struct PickingExportSources {
    std::function<t_TWVProject*()> study;
    // The measurements list's lines; by default read from ListViewProperties.
    std::function<std::vector<MeasurementListItem>()> measurements;
    std::function<std::optional<Dxf3DSources>()> dxf3D;
    std::function<std::optional<JsonExportSources>()> json;
    std::function<int()> selectedProfile;
    std::function<void(bool autoscale)> refresh;
    // A host program's DXF loading, raised after a 3D DXF export when
    // "Import DXF in Tervane" is shown and ticked.
    std::function<void(const Export3DDXFResult&)> loadDxfFiles;
};

// The 300 x 200 picture of the view's world 0..300 x 0..200 at one unit per
// pixel, drawn over white of zero alpha.
Bitmap32 RenderJpegExportPicture(const GraphicEditorModel& p_model);

}  // namespace tv

namespace tv::test {
struct MainWindowTestAccess;
}

class TPickingExports : public QObject {
public:
    TPickingExports(TFormTWPicking& p_window, tv::WindowServices p_services);
    ~TPickingExports() override;

    tv::PickingExportSources sources;
    // How modal windows are shown (exec for the program, scripted in tests).
    tv::DialogRunner runDialog = tv::ExecDialog;
    // The smart-batten sail ID picker; empty: the "Select Sail ID" window.
    tv::SailIdPicker pickSailId;
    // The running LibreOffice Calc: its open spreadsheets and the connection
    // to its current one (replaced in tests).
    std::function<std::vector<std::string>()> openCalcSpreadsheets;
    std::function<std::unique_ptr<tv::SpreadsheetBackend>()> connectToCurrentCalcDocument;

    // "Html export": beside the photograph named after it, else
    // "HTMLExport.htm" in the Temp folder; opened in the browser. False,
    // with the reason shown, when it could not be written.
    void TBXItemExportHtmlClick();
    bool ExportHTML(bool p_useTempFolder, const std::string& p_fileName);
    void Export3DDXF(bool p_stripes, bool p_elems);
    void TBXItemExportJPEGClick();
    void TBXItemExportCurveToDXFClick();
    void ExportJSON();
    void TBXItemParametersListClick();
    // "Excel export": the study's line into the spreadsheet open in Calc
    // (when the user says so; left open and unsaved there) or into a
    // workbook file the user chooses (saved). Says how many values were
    // written, or that nothing was and why. False when nothing was written.
    void TBXItemExcelOneSailClick();
    bool ExportExcel();

private:
    friend struct tv::test::MainWindowTestAccess;

    // The menu items and tool windows added to the main window.
    QAction* TBXItemExportHtml = nullptr;
    QAction* TBXItemExport3DRebuildElements = nullptr;
    QAction* TBXItemFilterImage = nullptr;
    QAction* TBXItemParametersList = nullptr;
    QAction* TBXItemManageVariables = nullptr;
    QAction* TBXItemExportCurveToDXF = nullptr;
    TFiltersToolbox* TBXToolWindowFilters = nullptr;
    TManageVariablesWindow* TBXToolWindowManageVariable = nullptr;

    // The sources read from the main window's own fields and controls.
    void ReadWindowState();
    std::filesystem::path Documents() const;
    std::vector<tv::MeasurementListItem> MeasurementsFromList() const;

    TFormTWPicking& window_;
    tv::WindowServices services_;
};
