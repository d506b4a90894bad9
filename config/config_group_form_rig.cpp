// The rig window (group key "FormRig") with its column layouts of the FSI
// sail data, and the column widths of the material library window (group
// key "FormMaterialLibrary"). The column layouts are read and written in a
// step of their own, after the material library.

#include "config/config_named_lists.h"
#include "config/config_production_tables.h"

namespace tv {

namespace {

// Section inside the "FormRig" key that holds the four column rows of the default layout, kept
// apart from the named layouts.
const std::string kDefaultLayoutSection = "FormRigConfigColonnesFSISailDataDefault";
const std::string kLayoutsSection = "FormRigConfigColonnesFSISailData";
// kLayoutsSection is used twice: as a section of the open "FormRig" key for the selection id, and
// in this full path, whose sub-keys are the named layouts.
const std::string kLayoutsKey = "FormRig\\" + kLayoutsSection;

// The selection is stored in the layouts' own key, beside their sub-keys.
const ValueBinding<t_configFormRig>& SelectionRow() {
    // Binds ConfigColonnesFSISailDataId to the value of the same name, with -1 when it is absent.
    static const ValueBinding<t_configFormRig> row = IntValue(
        &t_configFormRig::ConfigColonnesFSISailDataId, kLayoutsSection, "ConfigColonnesFSISailDataId", -1);
    return row;
}

// Per-layout callback for the named list. It reads the four column strings from the store's
// current key, while the list helper handles the name through nom.
void LoadLayout(ConfigStoreContext& ctx, t_configColonnesFSISailDataRecord& layout) {
    LoadRows(ctx.store, ColumnLayoutRows(), layout);
}

void SaveLayout(ConfigStoreContext& ctx, const t_configColonnesFSISailDataRecord& layout) {
    SaveRows(ctx.store, ColumnLayoutRows(), layout);
}

// The default layout's name is not stored.
void LoadColumns(ConfigStoreContext& ctx, t_configRecord& r) {
    t_configFormRig& g = r.FormRig;
    ctx.OpenGroupKey("FormRig");
    // The extra argument reads the default layout's rows from kDefaultLayoutSection instead of the
    // rows' own sections.
    LoadRows(ctx.store, ColumnLayoutRows(), g.DefaultConfigColonnesFSISailData, kDefaultLayoutSection);
    LoadRows(ctx.store, {SelectionRow()}, g);
    ctx.CloseGroupKey();
    LoadNamedList<t_configColonnesFSISailDataRecord>(ctx, kLayoutsKey, g.ListeConfigColonnesFSISailDataRecord,
                                                     &t_configColonnesFSISailDataRecord::nom, &LoadLayout);
}

// The layouts are written anew: those no longer in the list go.
void SaveColumns(ConfigStoreContext& ctx, const t_configRecord& r) {
    const t_configFormRig& g = r.FormRig;
    ctx.OpenGroupKey("FormRig");
    // Written before the erase below, because it lies in kDefaultLayoutSection, which erasing
    // kLayoutsSection leaves alone.
    SaveRows(ctx.store, ColumnLayoutRows(), g.DefaultConfigColonnesFSISailData, kDefaultLayoutSection);
    // Removes the selection and every stored layout sub-key. The selection is rewritten on the
    // next line, so swapping these two steps would lose it.
    ctx.store.EraseSection(kLayoutsSection);
    SaveRows(ctx.store, {SelectionRow()}, g);
    ctx.CloseGroupKey();
    SaveNamedList<t_configColonnesFSISailDataRecord>(ctx, kLayoutsKey, g.ListeConfigColonnesFSISailDataRecord,
                                                     &t_configColonnesFSISailDataRecord::nom, &SaveLayout);
}

}  // namespace

// Defaults apply when a value is absent. RightPanelWidth is 460 and PanelVedaVavmentsHeight is 72.
// The CSV pressure export takes 10 slices of 25 points with a vector scale of 1.0.
const GroupTable<t_configFormRig>& FormRigTable() {
    using G = t_configFormRig;
    static const GroupTable<G> table{
        "FormRig",
        {
            IntValue(TV_FIELD_SECTION(RightPanelWidth), 460),
            IntValue(TV_FIELD_SECTION(PanelVedaVavmentsHeight), 72),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryGenoa3)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryGenoa4)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryGenoa5)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryGenoa6)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryMain3)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryMain4)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryAncrage)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryCorde)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryCordeAsy)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryAsy2)),
            StringValue(TV_FIELD_SECTION(DefaultSettingsGeometryWindsurf)),
            BoolValue(TV_FIELD_SECTION(ApplyModifToAllRuvuridaResults)),
            BoolValue(TV_FIELD_SECTION(ApplyModifToAllIQResults)),
            BoolValue(TV_FIELD_SECTION(DisplayRawCurve)),
            BoolValue(TV_FIELD_SECTION(DisplaySmoothedCurve), true),
            BoolValue(TV_FIELD_SECTION(GroupBoxGlobalForcesExpanded)),
            BoolValue(TV_FIELD_SECTION(GroupBoxAeroForcesExpanded)),
            BoolValue(TV_FIELD_SECTION(GroupBoxRigWindageForcesExpanded)),
            BoolValue(TV_FIELD_SECTION(GroupBoxAeroForcesAppPointExpanded)),
            BoolValue(TV_FIELD_SECTION(GroupBoxClCdHMExpanded)),
            IntValue(TV_FIELD_SECTION(AdjustProfilesFromMeshNbPtsPerProfile), 21),
            IntValue(TV_FIELD_SECTION(CSVPressureExportNbSlices), 10),
            IntValue(TV_FIELD_SECTION(CSVPressureExportNbPtsPerSlice), 25),
            RealValue(TV_FIELD_SECTION(CSVPressureExportDXFVectorsScale), 1.0f),
        }};
    return table;
}

// Shared by the default layout and by each named layout, for both load and save, so a row added
// here is stored in every layout at once.
const std::vector<ValueBinding<t_configColonnesFSISailDataRecord>>& ColumnLayoutRows() {
    using G = t_configColonnesFSISailDataRecord;
    static const std::vector<ValueBinding<G>> rows{
        StringValue(TV_FIELD_VALUE(listeColonnesId)),
        StringValue(TV_FIELD_VALUE(listeColonnesCouleur)),
        StringValue(TV_FIELD_VALUE(listeColonnes)),
        StringValue(TV_FIELD_VALUE(versionColonnes)),
    };
    return rows;
}

// Every column width defaults to -10 when no value is stored.
const GroupTable<t_configFormMaterialLibrary>& FormMaterialLibraryTable() {
    using G = t_configFormMaterialLibrary;
    static const GroupTable<G> table{"FormMaterialLibrary",
                                     {
                                         IntValue(TV_FIELD_SECTION(ColSize_Fullname), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_Company), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_Material), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_Category), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_Width), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_Color), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_Desc), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_SurfaceWeight), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_Thickness), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_Stiffness), -10),
                                         IntValue(TV_FIELD_SECTION(ColSize_Archive), -10),
                                     }};
    return table;
}

TV_BIND_TABLE_GROUP(FormRig)
TV_BIND_TABLE_GROUP(FormMaterialLibrary)

const ConfigGroupBinding& FormRigColumnsGroup() {
    // Registered as a group of its own so the column layouts form a separate step. LoadColumns and
    // SaveColumns open "FormRig" and the layouts' key themselves.
    static const ConfigGroupBinding binding{"FormRigColumns", &LoadColumns, &SaveColumns};
    return binding;
}

}  // namespace tv
