// Groups whose stored values are not bound yet: their steps do nothing, so
// the record keeps their fields as they are. Each moves to its own file
// (config_group_<name>.cpp) with its table.

#include "config/config_groups.h"

namespace tv {

namespace {

ConfigGroupBinding Pending(std::string_view name) {
    return {name, [](ConfigStoreContext&, t_configRecord&) {},
            [](ConfigStoreContext&, const t_configRecord&) {}};
}

}  // namespace

#define TV_PENDING_GROUP(function, name)                         \
    const ConfigGroupBinding& function() {                       \
        static const ConfigGroupBinding binding = Pending(name); \
        return binding;                                          \
    }

TV_PENDING_GROUP(TervaneRemoteDataBaseGroup, "TervaneRemoteDataBase")
TV_PENDING_GROUP(EmailSettingsGroup, "EmailSettings")
TV_PENDING_GROUP(TWWizardGroup, "TWWizard")
TV_PENDING_GROUP(FabrikSheetGroup, "FabrikSheet")
TV_PENDING_GROUP(RecentGroup, "Recent")
TV_PENDING_GROUP(ExcelSettingsGroup, "ExcelSettings")
TV_PENDING_GROUP(TolixaGroup, "Tolixa")
TV_PENDING_GROUP(FormRigGroup, "FormRig")
TV_PENDING_GROUP(FormRigColumnsGroup, "FormRigColumns")
TV_PENDING_GROUP(FormMaterialLibraryGroup, "FormMaterialLibrary")
TV_PENDING_GROUP(GPSSceneGroup, "GPSScene")
TV_PENDING_GROUP(FSIGroup, "FSI")
TV_PENDING_GROUP(OFSIGroup, "OFSI")
TV_PENDING_GROUP(SunPosParamsGroup, "SunPosParams")
TV_PENDING_GROUP(ImageMappingCalcGroup, "ImageMappingCalc")
TV_PENDING_GROUP(PersonalInformationGroup, "PersonalInformation")
TV_PENDING_GROUP(VorlaqConnectionGroup, "VorlaqConnection")
TV_PENDING_GROUP(VorlaqDefaultValuesGroup, "VorlaqDefaultValues")
TV_PENDING_GROUP(VorlaqMobileGroup, "VorlaqMobile")
TV_PENDING_GROUP(TWActionsGroup, "TWActions")
TV_PENDING_GROUP(HVGroup, "HV")
TV_PENDING_GROUP(ZOBRNGroup, "ZOBRN")
TV_PENDING_GROUP(FSIResultReportSettingsGroup, "FSIResultReportSettings")
TV_PENDING_GROUP(PositionnementCamAdvancedGroup, "PositionnementCamAdvanced")
TV_PENDING_GROUP(VDNGroup, "VDN")
TV_PENDING_GROUP(ThirdPartiesModulesGroup, "ThirdPartiesModules")

#undef TV_PENDING_GROUP

}  // namespace tv
