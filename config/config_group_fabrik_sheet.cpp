// Production sheets (group key "FabrikSheet") and their named
// configurations, one sub-key of "FabrikSheet\FabrikSheetConfig" each.

#include "config/config_named_lists.h"
#include "config/config_production_tables.h"

namespace tv {

namespace {

const std::string kConfigSection = "FabrikSheetConfig";
// Each sub-key of this path holds one named configuration. Inside the open "FabrikSheet" key the
// bare section kConfigSection also carries the selection row, so both share one place in the
// store.
const std::string kConfigListKey = "FabrikSheet\\" + kConfigSection;

// Default of the global-ID numbering flags. With UseZoneNumbering true the global ID defaults to
// false and the zone ID, which takes UseZoneNumbering itself, to true; when it is false the
// defaults are the reverse.
ConfigValue NotZoneNumbering(bool useZoneNumbering) {
    return ConfigValue(!useZoneNumbering);
}

// The selection is stored in the list's own key, beside its sub-keys.
const ValueBinding<t_configFabrikSheetGroup>& SelectionRow() {
    // Binds FabrikSheetConfigEnCour to "indexFabrikSheetConfEnCour", with -1 when the value is
    // absent. It is built once and shared by load and save.
    static const ValueBinding<t_configFabrikSheetGroup> row = IntValue(
        &t_configFabrikSheetGroup::FabrikSheetConfigEnCour, kConfigSection, "indexFabrikSheetConfEnCour", -1);
    return row;
}

// Reads into a StoredFabrikSheet, the derived type the row list is written for, then assigns it to
// element, which keeps only its t_configFabrikSheet part.
void LoadConfig(ConfigStoreContext& ctx, t_configFabrikSheet& element) {
    StoredFabrikSheet stored;
    LoadRows(ctx.store, FabrikSheetConfigRows(), stored);
    element = stored;
}

void SaveConfig(ConfigStoreContext& ctx, const t_configFabrikSheet& element) {
    StoredFabrikSheet stored;
    // The element is copied into the base part of a fresh StoredFabrikSheet, so members that only
    // the derived type has are written with their default-constructed values.
    static_cast<t_configFabrikSheet&>(stored) = element;
    SaveRows(ctx.store, FabrikSheetConfigRows(), stored);
}

// Order is the table's own fields, then the selection inside the open "FabrikSheet" key, then the
// named configurations under kConfigListKey. The key is closed before the list, which is given its
// own full key path.
void LoadFabrikSheet(ConfigStoreContext& ctx, t_configRecord& r) {
    t_configFabrikSheetGroup& g = r.FabrikSheet;
    LoadGroup(ctx, FabrikSheetTable(), g);
    ctx.OpenGroupKey("FabrikSheet");
    LoadRows(ctx.store, {SelectionRow()}, g);
    ctx.CloseGroupKey();
    LoadNamedList<t_configFabrikSheet>(ctx, kConfigListKey, g.configArray, &t_configFabrikSheet::nom,
                                       &LoadConfig);
}

// The configurations are written anew: those no longer in the list go.
void SaveFabrikSheet(ConfigStoreContext& ctx, const t_configRecord& r) {
    const t_configFabrikSheetGroup& g = r.FabrikSheet;
    SaveGroup(ctx, FabrikSheetTable(), g);
    ctx.OpenGroupKey("FabrikSheet");
    // The selection is written into this same section right after the erase, so swapping the two
    // steps would delete the selection just saved. The erase also clears every stored
    // configuration sub-key before SaveNamedList writes the current ones.
    ctx.store.EraseSection(kConfigSection);
    SaveRows(ctx.store, {SelectionRow()}, g);
    ctx.CloseGroupKey();
    SaveNamedList<t_configFabrikSheet>(ctx, kConfigListKey, g.configArray, &t_configFabrikSheet::nom,
                                       &SaveConfig);
}

}  // namespace

// Rows of the group's own fields, read and written in the order listed. The flags whose defaults
// come from UseZoneNumbering sit after it for that reason.
const GroupTable<t_configFabrikSheetGroup>& FabrikSheetTable() {
    using G = t_configFabrikSheetGroup;
    static const GroupTable<G> table{
        "FabrikSheet",
        {
            BoolValue(TV_FIELD_SECTION(RegistrySaveValid)).SavedAs(true),
            StringValue(TV_FIELD_SECTION(DesignersName)),
            StringValue(TV_FIELD_SECTION(FabricsName)),
            StringValue(TV_FIELD_SECTION(LogoPath)),
            BoolValue(TV_FIELD_SECTION(UseMaterialName)),
            BoolValue(TV_FIELD_SECTION(OneLineForOnePatchGroup), true),
            BoolValue(TV_FIELD_SECTION(DisplayPatchesAliasInPatchLayoutView)),
            BoolValue(TV_FIELD_SECTION(DisplayPatchesNumbersOnDrawing)),
            BoolValue(TV_FIELD_SECTION(DisplayPatchesAliasOnDrawing)),
            BoolValue(TV_FIELD_SECTION(NoIdNumbersOnlyDrawings)),
            BoolValue(TV_FIELD_SECTION(HideLuffLeechRoachAfterBroadseamingValues)),
            BoolValue(TV_FIELD_SECTION(UseZoneNumbering)),
            BoolValue(TV_FIELD_SECTION(PanelsNumbering_UseAlias)),
            BoolValue(TV_FIELD_SECTION(PanelsNumbering_UseGlobalID)).DefaultBy([](const G& g) {
                // UseZoneNumbering is listed above this row, so when the default is taken the
                // record already holds the value just loaded. For example, a store with
                // UseZoneNumbering true and no PanelsNumbering_UseGlobalID yields false.
                return NotZoneNumbering(g.UseZoneNumbering);
            }),
            BoolValue(TV_FIELD_SECTION(PanelsNumbering_UseZoneID)).DefaultFrom(&G::UseZoneNumbering),
            BoolValue(TV_FIELD_SECTION(PatchesNumbering_UseAlias)),
            BoolValue(TV_FIELD_SECTION(PatchesNumbering_UseGlobalID)).DefaultBy([](const G& g) {
                // Same rule for patches: the default is the negation of the UseZoneNumbering
                // loaded above.
                return NotZoneNumbering(g.UseZoneNumbering);
            }),
            BoolValue(TV_FIELD_SECTION(PatchesNumbering_UseZoneID)).DefaultFrom(&G::UseZoneNumbering),
            BoolValue(TV_FIELD_SECTION(FlipGlobalView)),
            BoolValue(TV_FIELD_SECTION(FlipPatchesView)),
            BoolValue(TV_FIELD_SECTION(DisplayZoneID), true),
            BoolValue(TV_FIELD_SECTION(DrawSeamWidth)),
            BoolValue(TV_FIELD_SECTION(DrawZoneSeamWidth), true),
            BoolValue(TV_FIELD_SECTION(DispPanelMat), true),
            BoolValue(TV_FIELD_SECTION(DispPatchMat), true),
            BoolValue(TV_FIELD_SECTION(InsertVedaVavmentsBeforeNotes)),
            BoolValue(TV_FIELD_SECTION(DisplayOutlineModifications)),
            BoolValue(TV_FIELD_SECTION(UseRealLayoutForLuffBeforeBroadseaming)),
        }};
    return table;
}

// The element defaults of DisplayZoneID and DrawZoneSeamWidth are false,
// unlike the group's own fields of the same names.
const std::vector<ValueBinding<StoredFabrikSheet>>& FabrikSheetConfigRows() {
    using G = StoredFabrikSheet;
    // Rows for one named configuration. They run in list order on both load and save. This order
    // lets the LoadOnly and SaveOnly rows split PanelGeometryNbPointParPince between two
    // positions, and lets a default read fields from rows above it.
    static const std::vector<ValueBinding<G>> rows{
        BoolValue<G>(TV_FIELD_VALUE(NoIdNumbersOnlyDrawings)),
        BoolValue<G>(TV_FIELD_VALUE(UseZoneNumbering)),
        BoolValue<G>(TV_FIELD_VALUE(PanelsNumbering_UseAlias)),
        BoolValue<G>(TV_FIELD_VALUE(PanelsNumbering_UseGlobalID)).DefaultBy([](const G& e) {
            return NotZoneNumbering(e.UseZoneNumbering);
        }),
        BoolValue<G>(TV_FIELD_VALUE(PanelsNumbering_UseZoneID)).DefaultBy([](const G& e) {
            // The element rows spell this default as a lambda, while the group table uses
            // DefaultFrom for the same rule.
            return ConfigValue(e.UseZoneNumbering);
        }),
        BoolValue<G>(TV_FIELD_VALUE(PatchesNumbering_UseAlias)),
        BoolValue<G>(TV_FIELD_VALUE(PatchesNumbering_UseGlobalID)).DefaultBy([](const G& e) {
            return NotZoneNumbering(e.UseZoneNumbering);
        }),
        BoolValue<G>(TV_FIELD_VALUE(PatchesNumbering_UseZoneID)).DefaultBy([](const G& e) {
            return ConfigValue(e.UseZoneNumbering);
        }),
        BoolValue<G>(TV_FIELD_VALUE(FlipGlobalView)),
        BoolValue<G>(TV_FIELD_VALUE(FlipPatchesView)),
        IntValue<G>(TV_FIELD_VALUE(PenWidth), 3),
        BoolValue<G>(TV_FIELD_VALUE(BlackAndWhite), true).LoadOnly(),
        // Older sheets chose black and white with a Boolean: true is mode 0.
        IntValue<G>(TV_FIELD_VALUE(ColorMode)).DefaultBy([](const G& e) {
            // Worked case: a sheet with no ColorMode and BlackAndWhite false gives mode 1. With
            // neither value stored, BlackAndWhite takes its default true and ColorMode becomes 0.
            // Because the BlackAndWhite row is LoadOnly, only ColorMode is written back.
            return ConfigValue(std::int32_t{e.BlackAndWhite ? 0 : 1});
        }),
        BoolValue<G>(TV_FIELD_VALUE(FillPanelsWithMaterialColors)),
        BoolValue<G>(TV_FIELD_VALUE(FillTextBackgroundPanelLayout)),
        BoolValue<G>(TV_FIELD_VALUE(ShowYarnsInPanelView)),
        BoolValue<G>(TV_FIELD_VALUE(OneLineForOnePatchGroup)),
        BoolValue<G>(TV_FIELD_VALUE(DisplayPatchesAliasInPatchLayoutView)),
        BoolValue<G>(TV_FIELD_VALUE(DrawSeamWidth)),
        BoolValue<G>(TV_FIELD_VALUE(DrawZoneSeamWidth)),
        BoolValue<G>(TV_FIELD_VALUE(DisplayPatchesNumber)),
        BoolValue<G>(TV_FIELD_VALUE(DisplayPatchesAlias)),
        BoolValue<G>(TV_FIELD_VALUE(DisplayZoneID)),
        // Read here but written after LogoFilePath (the row below).
        IntValue<G>(TV_FIELD_VALUE(PanelGeometryNbPointParPince), 5).LoadOnly(),
        BoolValue<G>(TV_FIELD_VALUE(DispPanelMat), true),
        BoolValue<G>(TV_FIELD_VALUE(DispPatchMat), true),
        BoolValue<G>(TV_FIELD_VALUE(InsertVedaVavmentsBeforeNotes)),
        BoolValue<G>(TV_FIELD_VALUE(DisplayOutlineModifications)),
        BoolValue<G>(TV_FIELD_VALUE(UseRealLayoutForLuffBeforeBroadseaming)),
        StringValue<G>(TV_FIELD_VALUE(DesignerName), "?"),
        StringValue<G>(TV_FIELD_VALUE(CompanyName), "?"),
        StringValue<G>(TV_FIELD_VALUE(LogoFilePath), "?"),
        // Written here; for the loader its "default" is the value just read.
        IntValue<G>(TV_FIELD_VALUE(PanelGeometryNbPointParPince)).SaveOnly().DefaultBy([](const G& e) {
            // A sheet without the value gets 5 from the LoadOnly row above, and this row writes
            // that 5 back after LogoFilePath.
            return ConfigValue(e.PanelGeometryNbPointParPince);
        }),
        IntValue<G>(TV_FIELD_VALUE(MeasurementUnit), 1),
        BoolValue<G>(TV_FIELD_VALUE(MeasurementHideLuffLeechRoachAfterBroadseamingValues)),
        StringValue<G>(TV_FIELD_VALUE(MeasurementSizeMinDefTetiere), "0.1"),
        IntValue<G>(TV_FIELD_VALUE(CV_SailView)),
        IntValue<G>(TV_FIELD_VALUE(CV_SailViewMode), 1),
        StringValue<G>(TV_FIELD_VALUE(CV_Options)),
        BoolValue<G>(TV_FIELD_VALUE(CV_DisplayAllYarnsInsteadOfPasses)),
        BoolValue<G>(TV_FIELD_VALUE(CV_FillPanelsAndPatches)),
        BoolValue<G>(TV_FIELD_VALUE(CV_FillTextBackground)),
        StringValue<G>(TV_FIELD_VALUE(CV_TextOut)),
        StringValue<G>(TV_FIELD_VALUE(CV_MaterialNamesOut)),
        BoolValue<G>(TV_FIELD_VALUE(PagePanelLayout), true),
        BoolValue<G>(TV_FIELD_VALUE(PagePatchLayout), true),
        BoolValue<G>(TV_FIELD_VALUE(PageMeasurementCheckList), true),
        BoolValue<G>(TV_FIELD_VALUE(PageDesigner2), true),
        BoolValue<G>(TV_FIELD_VALUE(PagePanelsNumber)),
        BoolValue<G>(TV_FIELD_VALUE(PageStringSail)),
        BoolValue<G>(TV_FIELD_VALUE(PageCustom)),
        BoolValue<G>(TV_FIELD_VALUE(PageProdDetails)),
    };
    return rows;
}

// Uses the hand-written LoadFabrikSheet and SaveFabrikSheet rather than BindGroup, because the
// selection row and the named list lie outside FabrikSheetTable.
const ConfigGroupBinding& FabrikSheetGroup() {
    static const ConfigGroupBinding binding{"FabrikSheet", &LoadFabrikSheet, &SaveFabrikSheet};
    return binding;
}

}  // namespace tv
