// Panel-export configurations (group key "PanelExport"): the index of the
// selected named set ("configs"), the calculation-time switch ("params"), the
// named sets one sub-key each below "PanelExport\configs", and the current set.

#include "config/config_groups.h"
#include "config/config_named_lists.h"

namespace tv {

namespace {

const std::string kGroupKey = "PanelExport";
const std::string kSetsKey = "PanelExport\\configs";

void LoadPanelExport(ConfigStoreContext& ctx, t_configRecord& r) {
    ctx.OpenGroupKey(kGroupKey);
    LoadRows(ctx.store, PanelExportRecordRows(), r);
    ctx.CloseGroupKey();

    const bool includeDatFib = r.Misc.ExportDatFibDescriptionFile;
    LoadNamedList<t_configPanelExport>(ctx, kSetsKey, r.PanelExportConfigArray, &t_configPanelExport::nom,
                                       [includeDatFib](ConfigStoreContext& c, t_configPanelExport& set) {
                                           set.IncludeDATFIBFiles = includeDatFib;
                                           LoadPanelExportSet(c.store, PanelExportListRows(), set, "");
                                           set.IsConfigFromExternalFile = false;
                                       });

    ctx.OpenGroupKey(kGroupKey);
    r.PanelExport.IncludeDATFIBFiles = includeDatFib;
    LoadPanelExportSet(ctx.store, PanelExportCurrentRows(), r.PanelExport, "");
    ctx.CloseGroupKey();
}

// The named sets are rewritten from scratch: sets no longer in the list go.
void SavePanelExport(ConfigStoreContext& ctx, const t_configRecord& r) {
    ctx.OpenGroupKey("");
    ctx.store.EraseSection(kSetsKey);
    ctx.CloseGroupKey();

    ctx.OpenGroupKey(kGroupKey);
    SaveRows(ctx.store, PanelExportRecordRows(), r);
    ctx.CloseGroupKey();

    SaveNamedList<t_configPanelExport>(ctx, kSetsKey, r.PanelExportConfigArray, &t_configPanelExport::nom,
                                       [](ConfigStoreContext& c, const t_configPanelExport& set) {
                                           SaveRows(c.store, PanelExportListRows(), set);
                                       });

    ctx.OpenGroupKey(kGroupKey);
    SaveRows(ctx.store, PanelExportCurrentRows(), r.PanelExport);
    ctx.CloseGroupKey();
}

}  // namespace

const std::vector<ValueBinding<t_configRecord>>& PanelExportRecordRows() {
    using R = t_configRecord;
    static const std::vector<ValueBinding<R>> rows{
        BoolValue(&R::PanelExportShowCalculationTime, "params", "ShowCalculationTime"),
        // In the key of the named sets, beside them: the sets are sub-keys, so the
        // index is never taken for one.
        IntValue(&R::PanelExportConfigPanelExportEnCours, "configs", "ConfigPanelExportEnCours", -1),
    };
    return rows;
}

const ConfigGroupBinding& PanelExportGroup() {
    static const ConfigGroupBinding binding{"PanelExport", &LoadPanelExport, &SavePanelExport};
    return binding;
}

}  // namespace tv
