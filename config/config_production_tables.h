#pragma once
// The binding tables of the production, exchange and integration groups,
// for the group files and for tests and tools that walk them.

#include "config/config_groups.h"

// Most of these groups store a field in the section named after it, under
// the value name "Value"; the production-sheet configurations store it as a
// value named after it. Both expect the record type aliased as G.
#define TV_FIELD_SECTION(Field) &G::Field, #Field, "Value"
#define TV_FIELD_VALUE(Field) &G::Field, "", #Field

// A group bound by the table NameTable() to the record's field of the same name.
#define TV_BIND_TABLE_GROUP(Name)                                                                        \
    const ConfigGroupBinding& Name##Group() {                                                            \
        static const ConfigGroupBinding binding = BindGroup<&t_configRecord::Name, &Name##Table>(#Name); \
        return binding;                                                                                  \
    }

namespace tv {

// A production-sheet configuration as read from its sub-key: the older
// Boolean "BlackAndWhite" (read, never written) gives ColorMode its default.
struct StoredFabrikSheet : t_configFabrikSheet {
    bool BlackAndWhite = true;
};

const GroupTable<t_configFabrikSheetGroup>& FabrikSheetTable();
const std::vector<ValueBinding<StoredFabrikSheet>>& FabrikSheetConfigRows();

const GroupTable<t_TolixaImportParameters>& TolixaTable();

const GroupTable<t_configFormRig>& FormRigTable();
// The four strings of a column layout, as values of the open key (section empty).
const std::vector<ValueBinding<t_configColonnesFSISailDataRecord>>& ColumnLayoutRows();
const GroupTable<t_configFormMaterialLibrary>& FormMaterialLibraryTable();

const GroupTable<t_configFSI>& FSITable();
const GroupTable<t_configOFSI>& OFSITable();
const GroupTable<t_configFSIResultReportSettings>& FSIResultReportSettingsTable();

const GroupTable<t_configZOBRN>& ZOBRNTable();

const GroupTable<t_configTervaneRemoteDataBase>& TervaneRemoteDataBaseTable();
const GroupTable<t_configEmailSettings>& EmailSettingsTable();
const GroupTable<t_configPersonalInformation>& PersonalInformationTable();
const GroupTable<t_configVorlaqConnection>& VorlaqConnectionTable();
const GroupTable<t_configVorlaqDefaultValues>& VorlaqDefaultValuesTable();
const GroupTable<t_configVorlaqMobile>& VorlaqMobileTable();
const GroupTable<t_configHV>& HVTable();
const GroupTable<t_configVDN>& VDNTable();
const GroupTable<t_configThirdPartiesModules>& ThirdPartiesModulesTable();

const GroupTable<t_configTWWizard>& TWWizardTable();
const GroupTable<t_configGPSScene>& GPSSceneTable();
const GroupTable<t_configSunPosParams>& SunPosParamsTable();
const GroupTable<t_configImageMappingCalc>& ImageMappingCalcTable();
const GroupTable<t_configTWActions>& TWActionsTable();
const GroupTable<t_configPositionnementCamAdvanced>& PositionnementCamAdvancedTable();

}  // namespace tv
