#pragma once
// Window placements kept in the configuration: one slot per window of the
// product family, in a fixed order, and the set of slots that forms a window
// layout (the current one, or a named one).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_value_binding.h"
#include "config/screen_area.h"

// One window's placement. A negative width means no placement is stored: the
// window keeps its own default position and size.
struct t_configWindow {
    bool visible = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t screen = 0;  // monitor index; stored and reloaded only

    friend bool operator==(const t_configWindow&, const t_configWindow&) = default;
};

// A window layout: its name, the one-shot reset request, the names of
// layouts to save into or load from, then the 89 slots.
struct t_confWindows {
    std::string nom;
    bool reset = false;
    bool isreset = false;
    std::string saveConfigInto;
    std::string loadConfigFrom;
    t_configWindow confFormMainTervane2004;
    t_configWindow confFormCoupe;
    t_configWindow confFormActionsTervane2004;
    t_configWindow confFormMouldEditor;
    t_configWindow confFormVisuSkeleton;
    t_configWindow confFormVisuSection;
    t_configWindow confFormOutlineEditor;
    t_configWindow confFormMouldProductor;
    t_configWindow confFormMouldNumbers;
    t_configWindow confFormVoileAPlat;
    t_configWindow confFormCoupeDialog;
    t_configWindow confFormFabricSheet;
    t_configWindow confFormMaterials;
    t_configWindow confFormBattensNumbers;
    t_configWindow confFormMainBateau;
    t_configWindow confFormMainTriangu;
    t_configWindow confFormTrianguCorrectionFromMRU;
    t_configWindow confFormAero;
    t_configWindow confFormShortcut;
    t_configWindow confFormRig;
    t_configWindow ConfFormTWO;
    t_configWindow ConfFormSelectProject;
    t_configWindow confFormProducteurLoi;
    t_configWindow confFormStringSailScriptEditor;
    t_configWindow confFormTWBatch;
    t_configWindow confFormTWBatchOnlineDesign;
    t_configWindow confFormTWWizard;
    t_configWindow confFormHullDesigner;
    t_configWindow confFormAnalyse;
    t_configWindow confFormTXBOFFileEdition;
    t_configWindow confFormTXInterface;
    t_configWindow confFormTXSituationPublish;
    t_configWindow confFormStringSailInfo;
    t_configWindow confFormSlidersScriptEditor;
    t_configWindow confFormCutAwayProperties;
    t_configWindow confFormSailOutlineDrawingProperties;
    t_configWindow confFormPresentation;
    t_configWindow confFormTWPicking;
    t_configWindow confFormMaterialLibrary;
    t_configWindow confFormEditNavadataProperties;
    t_configWindow confFormCamFourreau;
    t_configWindow confFormPreExport;
    t_configWindow confFormBroadseamsCheck;
    t_configWindow confFormDrawingImport;
    t_configWindow confFormSQLFileDialogSave;
    t_configWindow confFormSQLFileDialogOpen;
    t_configWindow confFormFibreMix;
    t_configWindow confFormCSTFileExportOptions;
    t_configWindow confFormIQPEditor;
    t_configWindow confFormFabricSheetPreview;
    t_configWindow confFormDefineSimpleGeometry;
    t_configWindow confFormSailVariables;
    t_configWindow confFormStringSail2DExport;
    t_configWindow confFormDhowSailShaper;
    t_configWindow confFormSunPosParams;
    t_configWindow confFormWorldPosition;
    t_configWindow confFormVerticalCurves;
    t_configWindow confFormBeamStructureCalculation;
    t_configWindow confFormWebPresentation;
    t_configWindow confFormFSIExtractedData;
    t_configWindow confFormShowHideStringScripts;
    t_configWindow confForm3DPointsSelector;
    t_configWindow confFormProductionDetailsTemplateEditor;
    t_configWindow confFormFSIBatch;
    t_configWindow confFormVoileAPlatV2;
    t_configWindow confFormSailEdgeLines;
    t_configWindow confFormVorlaqForm;
    t_configWindow confFormEditCurveParams;
    t_configWindow confFormNestingPreview;
    t_configWindow confFormWolfsonUnitCFDCommands;
    t_configWindow confFormOutlineNumbers;
    t_configWindow confFormSailChart;
    t_configWindow confFormSelectLayers;
    t_configWindow confFormCADToSail;
    t_configWindow confFormEditBattenInternalPoints;
    t_configWindow confFormZOBRN;
    t_configWindow confFormTWViewerAssociatedInformationPanel;
    t_configWindow confFormImportPicture;
    t_configWindow confFormImportHTML;
    t_configWindow confFormAdditionalPanels;
    t_configWindow confFormSpreaderPatchesInfos;
    t_configWindow confFormFSIResultReportSettings;
    t_configWindow confFormEditReefEyelets;
    t_configWindow confFormEditColonnesFSISailData;
    t_configWindow confFormTextureCompo;
    t_configWindow confFormQuickFiberSwitch;
    t_configWindow confFormUnitConverter;
    t_configWindow confFormFSISailAeroParameters;
    t_configWindow confFormCheckRigNames;

    friend bool operator==(const t_confWindows&, const t_confWindows&) = default;
};

namespace tv {

// A slot: its store section name and its field.
struct WindowSlot {
    std::string_view section;
    t_configWindow t_confWindows::*field;
};
inline constexpr std::size_t kWindowSlotCount = 89;
// The slots in their fixed order.
const std::array<WindowSlot, kWindowSlotCount>& WindowSlots();

// The six stored values of one slot, within its section.
const std::vector<ValueBinding<t_configWindow>>& WindowSlotRows();

}  // namespace tv

// Reads the slot table of the open key into `p_windows` (the key of the
// current layout or of a named one): the reset request, the layout to load
// from, then every slot; the main window's and the picking window's slots
// are kept on a monitor.
void LoadConfWindows(tv::ConfigStoreContext& ctx, t_confWindows& p_windows);
// Writes the slot table of `p_windows` into the open key.
void SaveConfWindows(tv::ConfigStoreContext& ctx, const t_confWindows& p_windows);

// One slot; with `p_reset` the slot takes the "no placement" values unread.
void LoadConfigWindow(t_QuendalIniFile& store, t_configWindow& p_slot, const std::string& p_section,
                      bool p_reset);
void SaveConfigWindow(t_QuendalIniFile& store, const t_configWindow& p_slot, const std::string& p_section);

// Moves a placed slot so that its title bar lies in the work area of the
// monitor nearest to its top-left corner; a slot without placement, or an
// empty monitor list, is left alone. Width, height and visibility never change.
void ClampWindowToMonitor(t_configWindow& p_slot, const std::vector<tv::MonitorArea>& monitors);
