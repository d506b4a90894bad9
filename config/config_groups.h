#pragma once
// The groups of the configuration record as steps of the load and the save.
// Each group is bound in its own file (config_group_<name>.cpp) by one table
// of its stored values; the load and save procedures call the steps in their
// own orders (which differ).

#include <string_view>

#include "config/config_record.h"
#include "config/config_value_binding.h"

namespace tv {

struct ConfigGroupBinding {
    std::string_view name;
    void (*load)(ConfigStoreContext&, t_configRecord&);
    void (*save)(ConfigStoreContext&, const t_configRecord&);
};

// Binds a group table (a function returning it) to its field of the record:
//   BindGroup<&t_configRecord::Misc, &MiscTable>("Misc")
template <auto Field, auto Table>
ConfigGroupBinding BindGroup(std::string_view name) {
    return {name, [](ConfigStoreContext& ctx, t_configRecord& r) { LoadGroup(ctx, Table(), r.*Field); },
            [](ConfigStoreContext& ctx, const t_configRecord& r) { SaveGroup(ctx, Table(), r.*Field); }};
}

// One step per group (the rig column layouts take a step of their own).
const ConfigGroupBinding& BroadseamsWindowGroup();
const ConfigGroupBinding& PanelExportGroup();
const ConfigGroupBinding& UnitsGroup();
const ConfigGroupBinding& MiscGroup();
const ConfigGroupBinding& PresentationPropertiesGroup();
const ConfigGroupBinding& ThumbNailGroup();
const ConfigGroupBinding& Param3DScreenShotOptionsGroup();
const ConfigGroupBinding& FormCoupeGroup();
const ConfigGroupBinding& View3DGroup();
const ConfigGroupBinding& EvolutionRulesCreatorGroup();
const ConfigGroupBinding& StringSailsGroup();
const ConfigGroupBinding& StringSail2DGroup();
const ConfigGroupBinding& AdminGroup();
const ConfigGroupBinding& PanelLayoutGroup();
const ConfigGroupBinding& TervaneRemoteDataBaseGroup();
const ConfigGroupBinding& EmailSettingsGroup();
const ConfigGroupBinding& TWWizardGroup();
const ConfigGroupBinding& PathsGroup();
const ConfigGroupBinding& FabrikSheetGroup();
const ConfigGroupBinding& RecentGroup();
const ConfigGroupBinding& ExcelSettingsGroup();
const ConfigGroupBinding& TolixaGroup();
const ConfigGroupBinding& FormRigGroup();
const ConfigGroupBinding& FormRigColumnsGroup();  // the column layouts, a step of their own
const ConfigGroupBinding& FormMaterialLibraryGroup();
const ConfigGroupBinding& GPSSceneGroup();
const ConfigGroupBinding& FSIGroup();
const ConfigGroupBinding& OFSIGroup();
const ConfigGroupBinding& SunPosParamsGroup();
const ConfigGroupBinding& ImageMappingCalcGroup();
const ConfigGroupBinding& PersonalInformationGroup();
const ConfigGroupBinding& VorlaqConnectionGroup();
const ConfigGroupBinding& VorlaqDefaultValuesGroup();
const ConfigGroupBinding& VorlaqMobileGroup();
const ConfigGroupBinding& TWActionsGroup();
const ConfigGroupBinding& HVGroup();
const ConfigGroupBinding& ZOBRNGroup();
const ConfigGroupBinding& FSIResultReportSettingsGroup();
const ConfigGroupBinding& PositionnementCamAdvancedGroup();
const ConfigGroupBinding& VDNGroup();
const ConfigGroupBinding& ThirdPartiesModulesGroup();
const ConfigGroupBinding& WindowsGroup();  // current slots and named layouts
const ConfigGroupBinding& ConfVisuGroup();

// The tables of the bound groups, for tests and tools that walk them.
const GroupTable<t_configMisc>& MiscTable();
const GroupTable<t_configPaths>& PathsTable();
const GroupTable<t_configBroadseamsWindow>& BroadseamsWindowTable();
const GroupTable<t_configUnits>& UnitsTable();
const GroupTable<t_configView3D>& View3DTable();
const std::vector<ValueBinding<t_visuViewPoint>>& ViewPointRows();
const GroupTable<t_configPresentationProperties>& PresentationPropertiesTable();
const GroupTable<t_configThumbNail>& ThumbNailTable();
const GroupTable<t_configParam3DScreenShotOptions>& Param3DScreenShotOptionsTable();
const GroupTable<t_configFormCoupe>& FormCoupeTable();
const GroupTable<t_configEvolutionRulesCreator>& EvolutionRulesCreatorTable();
const GroupTable<t_configStringSails>& StringSailsTable();
const GroupTable<t_configStringSail2D>& StringSail2DTable();  // the loop settings included
const GroupTable<t_configPanelLayout>& PanelLayoutTable();
const GroupTable<t_configAdmin>& AdminTable();
const std::vector<ValueBinding<t_configRecord>>& PanelExportRecordRows();  // index and display switch

}  // namespace tv
