/*
 * Ties each window slot of t_confWindows to a section name in the store, and reads and writes a
 * slot's six values through one shared binding table. LoadConfWindows first reads the layout
 * header from the Misc section (the reset request and the layout to load from). It then reads
 * every slot in table order, giving each the reset values when a reset was requested, and
 * afterwards moves the main and picking windows onto a monitor. SaveConfWindows writes the header,
 * then every slot in the same order. All tables are function-local statics built on first use and
 * returned by reference.
 */
#include "config/config_windows.h"

#include <algorithm>

#include "foundation/text_helpers.h"
#include "foundation/window_placement.h"

namespace tv {

// Section names are the keys in the store and mostly match the field names, but not always:
// "confFormTWO" fills ConfFormTWO, "confFormTWBatch2" fills confFormTWBatchOnlineDesign and
// "confFormTWBatch3" fills confFormTWWizard. Changing a string here leaves values already stored
// under the old name unread. kWindowSlotCount must equal the number of entries: with fewer
// entries, the trailing array elements keep an empty name and a null field pointer, which the load
// and save loops would still use.
const std::array<WindowSlot, kWindowSlotCount>& WindowSlots() {
    static const std::array<WindowSlot, kWindowSlotCount> slots{{
        {"confFormMainTervane2004", &t_confWindows::confFormMainTervane2004},
        {"confFormCoupe", &t_confWindows::confFormCoupe},
        {"confFormActionsTervane2004", &t_confWindows::confFormActionsTervane2004},
        {"confFormMouldEditor", &t_confWindows::confFormMouldEditor},
        {"confFormVisuSkeleton", &t_confWindows::confFormVisuSkeleton},
        {"confFormVisuSection", &t_confWindows::confFormVisuSection},
        {"confFormOutlineEditor", &t_confWindows::confFormOutlineEditor},
        {"confFormMouldProductor", &t_confWindows::confFormMouldProductor},
        {"confFormMouldNumbers", &t_confWindows::confFormMouldNumbers},
        {"confFormVoileAPlat", &t_confWindows::confFormVoileAPlat},
        {"confFormCoupeDialog", &t_confWindows::confFormCoupeDialog},
        {"confFormFabricSheet", &t_confWindows::confFormFabricSheet},
        {"confFormMaterials", &t_confWindows::confFormMaterials},
        {"confFormBattensNumbers", &t_confWindows::confFormBattensNumbers},
        {"confFormMainBateau", &t_confWindows::confFormMainBateau},
        {"confFormMainTriangu", &t_confWindows::confFormMainTriangu},
        {"confFormTrianguCorrectionFromMRU", &t_confWindows::confFormTrianguCorrectionFromMRU},
        {"confFormAero", &t_confWindows::confFormAero},
        {"confFormShortcut", &t_confWindows::confFormShortcut},
        {"confFormRig", &t_confWindows::confFormRig},
        {"confFormTWO", &t_confWindows::ConfFormTWO},
        {"confFormSelectProject", &t_confWindows::ConfFormSelectProject},
        {"confFormProducteurLoi", &t_confWindows::confFormProducteurLoi},
        {"confFormStringSailScriptEditor", &t_confWindows::confFormStringSailScriptEditor},
        {"confFormTWBatch", &t_confWindows::confFormTWBatch},
        {"confFormTWBatch2", &t_confWindows::confFormTWBatchOnlineDesign},
        {"confFormTWBatch3", &t_confWindows::confFormTWWizard},
        {"confFormHullDesigner", &t_confWindows::confFormHullDesigner},
        {"confFormAnalyse", &t_confWindows::confFormAnalyse},
        {"confFormTXBOFFileEdition", &t_confWindows::confFormTXBOFFileEdition},
        {"confFormTXInterface", &t_confWindows::confFormTXInterface},
        {"confFormTXSituationPublish", &t_confWindows::confFormTXSituationPublish},
        {"confFormStringSailInfo", &t_confWindows::confFormStringSailInfo},
        {"confFormSlidersScriptEditor", &t_confWindows::confFormSlidersScriptEditor},
        {"confFormCutAwayProperties", &t_confWindows::confFormCutAwayProperties},
        {"confFormSailOutlineDrawingProperties", &t_confWindows::confFormSailOutlineDrawingProperties},
        {"confFormPresentation", &t_confWindows::confFormPresentation},
        {"confFormTWPicking", &t_confWindows::confFormTWPicking},
        {"confFormMaterialLibrary", &t_confWindows::confFormMaterialLibrary},
        {"confFormEditNavadataProperties", &t_confWindows::confFormEditNavadataProperties},
        {"confFormCamFourreau", &t_confWindows::confFormCamFourreau},
        {"confFormPreExport", &t_confWindows::confFormPreExport},
        {"confFormBroadseamsCheck", &t_confWindows::confFormBroadseamsCheck},
        {"confFormDrawingImport", &t_confWindows::confFormDrawingImport},
        {"confFormSQLFileDialogSave", &t_confWindows::confFormSQLFileDialogSave},
        {"confFormSQLFileDialogOpen", &t_confWindows::confFormSQLFileDialogOpen},
        {"confFormFibreMix", &t_confWindows::confFormFibreMix},
        {"confFormCSTFileExportOptions", &t_confWindows::confFormCSTFileExportOptions},
        {"confFormIQPEditor", &t_confWindows::confFormIQPEditor},
        {"confFormFabricSheetPreview", &t_confWindows::confFormFabricSheetPreview},
        {"confFormDefineSimpleGeometry", &t_confWindows::confFormDefineSimpleGeometry},
        {"confFormSailVariables", &t_confWindows::confFormSailVariables},
        {"confFormStringSail2DExport", &t_confWindows::confFormStringSail2DExport},
        {"confFormDhowSailShaper", &t_confWindows::confFormDhowSailShaper},
        {"confFormSunPosParams", &t_confWindows::confFormSunPosParams},
        {"confFormWorldPosition", &t_confWindows::confFormWorldPosition},
        {"confFormVerticalCurves", &t_confWindows::confFormVerticalCurves},
        {"confFormBeamStructureCalculation", &t_confWindows::confFormBeamStructureCalculation},
        {"confFormWebPresentation", &t_confWindows::confFormWebPresentation},
        {"confFormFSIExtractedData", &t_confWindows::confFormFSIExtractedData},
        {"confFormShowHideStringScripts", &t_confWindows::confFormShowHideStringScripts},
        {"confForm3DPointsSelector", &t_confWindows::confForm3DPointsSelector},
        {"confFormProductionDetailsTemplateEditor", &t_confWindows::confFormProductionDetailsTemplateEditor},
        {"confFormFSIBatch", &t_confWindows::confFormFSIBatch},
        {"confFormVoileAPlatV2", &t_confWindows::confFormVoileAPlatV2},
        {"confFormSailEdgeLines", &t_confWindows::confFormSailEdgeLines},
        {"confFormVorlaqForm", &t_confWindows::confFormVorlaqForm},
        {"confFormEditCurveParams", &t_confWindows::confFormEditCurveParams},
        {"confFormNestingPreview", &t_confWindows::confFormNestingPreview},
        {"confFormWolfsonUnitCFDCommands", &t_confWindows::confFormWolfsonUnitCFDCommands},
        {"confFormOutlineNumbers", &t_confWindows::confFormOutlineNumbers},
        {"confFormSailChart", &t_confWindows::confFormSailChart},
        {"confFormSelectLayers", &t_confWindows::confFormSelectLayers},
        {"confFormCADToSail", &t_confWindows::confFormCADToSail},
        {"confFormEditBattenInternalPoints", &t_confWindows::confFormEditBattenInternalPoints},
        {"confFormZOBRN", &t_confWindows::confFormZOBRN},
        {"confFormTWViewerAssociatedInformationPanel",
         &t_confWindows::confFormTWViewerAssociatedInformationPanel},
        {"confFormImportPicture", &t_confWindows::confFormImportPicture},
        {"confFormImportHTML", &t_confWindows::confFormImportHTML},
        {"confFormAdditionalPanels", &t_confWindows::confFormAdditionalPanels},
        {"confFormSpreaderPatchesInfos", &t_confWindows::confFormSpreaderPatchesInfos},
        {"confFormFSIResultReportSettings", &t_confWindows::confFormFSIResultReportSettings},
        {"confFormEditReefEyelets", &t_confWindows::confFormEditReefEyelets},
        {"confFormEditColonnesFSISailData", &t_confWindows::confFormEditColonnesFSISailData},
        {"confFormTextureCompo", &t_confWindows::confFormTextureCompo},
        {"confFormQuickFiberSwitch", &t_confWindows::confFormQuickFiberSwitch},
        {"confFormUnitConverter", &t_confWindows::confFormUnitConverter},
        {"confFormFSISailAeroParameters", &t_confWindows::confFormFSISailAeroParameters},
        {"confFormCheckRigNames", &t_confWindows::confFormCheckRigNames},
    }};
    return slots;
}

// The last arguments equal the values LoadConfigWindow gives a slot on reset: visible, -1 for
// width, height, top and left, and monitor 0. Load and save share this one table, so each value is
// written and read back under the same key name within the slot's section.
const std::vector<ValueBinding<t_configWindow>>& WindowSlotRows() {
    using W = t_configWindow;
    static const std::vector<ValueBinding<W>> rows{
        BoolValue(&W::visible, "", "visible", true), IntValue(&W::top, "", "top", -1),
        IntValue(&W::left, "", "left", -1),          IntValue(&W::width, "", "width", -1),
        IntValue(&W::height, "", "height", -1),      IntValue(&W::screen, "", "screen", 0),
    };
    return rows;
}

namespace {

// Blanks and control characters trimmed at both ends.
struct LayoutHeader {
    // On load this is copied into both reset and isreset of t_confWindows. When true, every slot
    // takes the reset values instead of its stored ones.
    bool reset = false;
    // Kept as read here. LoadConfWindows trims it with TrimBlanks before it reaches t_confWindows,
    // while SaveConfWindows writes the layout's own value back unchanged.
    std::string loadConfigFrom;
};

// Unlike the slot rows, these bindings name their own section, Misc, so LoadRows and SaveRows are
// called for them without a section argument.
const std::vector<ValueBinding<LayoutHeader>>& LayoutHeaderRows() {
    static const std::vector<ValueBinding<LayoutHeader>> rows{
        BoolValue(&LayoutHeader::reset, "Misc", "ResetPositions", false),
        StringValue(&LayoutHeader::loadConfigFrom, "Misc", "loadConfigFrom", ""),
    };
    return rows;
}

// The slots kept on a monitor when loaded: the family's main window and
// this program's picking window.
bool IsClampedSlot(std::string_view section) {
    // Exact, case-sensitive comparison with names from WindowSlots. Renaming either section there
    // without changing it here stops that slot from being clamped.
    return section == "confFormMainTervane2004" || section == "confFormTWPicking";
}

}  // namespace

}  // namespace tv

void LoadConfigWindow(t_QuendalIniFile& store, t_configWindow& p_slot, const std::string& p_section,
                      bool p_reset) {
    if (p_reset) {
        // Fields in order are visible, width, height, top and left, then screen. The slot
        // therefore becomes visible with width -1, which ClampWindowToMonitor treats as having no
        // placement.
        p_slot = t_configWindow{true, -1, -1, -1, -1, 0};
        return;
    }
    tv::LoadRows(store, tv::WindowSlotRows(), p_slot, p_section);
}

void SaveConfigWindow(t_QuendalIniFile& store, const t_configWindow& p_slot, const std::string& p_section) {
    tv::SaveRows(store, tv::WindowSlotRows(), p_slot, p_section);
}

void ClampWindowToMonitor(t_configWindow& p_slot, const std::vector<tv::MonitorArea>& monitors) {
    // Height is checked as well as width, so a negative value in either one leaves the slot
    // unmoved. This also makes both values non-negative for the std::min calls below.
    if (p_slot.width < 0 || p_slot.height < 0) return;
    // The nearest monitor is chosen by the stored top-left corner. A null result leaves the slot
    // as stored.
    const tv::MonitorArea* monitor = tv::NearestMonitor(monitors, p_slot.left, p_slot.top);
    if (monitor == nullptr) return;
    // Stored values are not trusted: bring them into a range where the
    // placement arithmetic cannot overflow (the work area is far smaller).
    constexpr int kFar = 1 << 29;
    // Example: a stored left of 2147483647 enters the placement call as 536870912. Width and
    // height need only the upper bound, because negative values have already returned.
    int top = std::clamp(p_slot.top, -kFar, kFar);
    int left = std::clamp(p_slot.left, -kFar, kFar);
    const tv::ScreenRect& a = monitor->workArea;
    // Argument order is top, left, height, width. Only the locals top and left are copied back
    // into the slot afterwards, so a size cut to kFar for this call never changes the stored size.
    garder_fenetre_dans_ecran(tv::WorkArea{a.left, a.top, a.right, a.bottom}, top, left,
                              std::min(p_slot.height, kFar), std::min(p_slot.width, kFar));
    p_slot.top = top;
    p_slot.left = left;
}

void LoadConfWindows(tv::ConfigStoreContext& ctx, t_confWindows& p_windows) {
    tv::LayoutHeader header;
    tv::LoadRows(ctx.store, tv::LayoutHeaderRows(), header);
    p_windows.reset = header.reset;
    // Both flags start from the stored request. SaveConfWindows writes only reset back, so isreset
    // keeps the value as loaded even if reset is changed later.
    p_windows.isreset = header.reset;
    p_windows.loadConfigFrom = tv::TrimBlanks(header.loadConfigFrom);
    // These two names are never read from the store, so every load leaves them empty whatever they
    // held before.
    p_windows.nom.clear();
    p_windows.saveConfigInto.clear();
    for (const tv::WindowSlot& slot : tv::WindowSlots()) {
        t_configWindow& w = p_windows.*slot.field;
        LoadConfigWindow(ctx.store, w, std::string(slot.section), p_windows.reset);
        // Clamping runs after the slot is read. A reset slot has width -1, so it returns unmoved
        // from ClampWindowToMonitor.
        if (tv::IsClampedSlot(slot.section)) ClampWindowToMonitor(w, ctx.env.monitors);
    }
}

void SaveConfWindows(tv::ConfigStoreContext& ctx, const t_confWindows& p_windows) {
    // Only reset and loadConfigFrom are written. A true reset is stored as it is, so the next load
    // resets every slot again unless the caller clears it first.
    const tv::LayoutHeader header{p_windows.reset, p_windows.loadConfigFrom};
    tv::SaveRows(ctx.store, tv::LayoutHeaderRows(), header);
    // Slots are written in the same table order used by LoadConfWindows.
    for (const tv::WindowSlot& slot : tv::WindowSlots())
        SaveConfigWindow(ctx.store, p_windows.*slot.field, std::string(slot.section));
}
