/*
 * Loads and saves the whole configuration record by running a fixed list of group bindings against
 * one store. Each call picks its own store: the XML settings file, or else the registry hive from
 * the environment, falling back to the current user's. Each group opens its own key below the root
 * path, reads or writes its rows and closes the key again. A load reads the store in first, loads
 * Misc before the others because they take defaults from it, and then tidies the spreadsheet
 * settings. A save writes every group in list order and flushes the store once at the end.
 */
#include "config/config_tervane2004.h"

#include <memory>

#include "config/config_groups.h"
#include "config/quendal_registry_ini_file.h"
#include "config/quendal_xml_ini_file.h"

namespace {

using tv::ConfigGroupBinding;
using GroupStep = const ConfigGroupBinding& (*)();

// The groups in the order they are saved, which is the order of their keys
// in a new settings file.
constexpr GroupStep kGroupOrder[] = {
    tv::BroadseamsWindowGroup,
    tv::PanelExportGroup,
    tv::UnitsGroup,
    tv::MiscGroup,
    tv::View3DGroup,
    tv::PresentationPropertiesGroup,
    tv::ThumbNailGroup,
    tv::Param3DScreenShotOptionsGroup,
    tv::FormCoupeGroup,
    tv::EvolutionRulesCreatorGroup,
    tv::StringSailsGroup,
    tv::StringSail2DGroup,
    tv::PanelLayoutGroup,
    tv::AdminGroup,
    tv::PathsGroup,
    tv::FabrikSheetGroup,
    tv::RecentGroup,
    tv::ExcelSettingsGroup,
    tv::TolixaGroup,
    tv::TervaneRemoteDataBaseGroup,
    tv::EmailSettingsGroup,
    tv::TWWizardGroup,
    tv::FormRigGroup,
    tv::FormMaterialLibraryGroup,
    tv::FormRigColumnsGroup,
    tv::GPSSceneGroup,
    tv::FSIGroup,
    tv::OFSIGroup,
    tv::SunPosParamsGroup,
    tv::ImageMappingCalcGroup,
    tv::PersonalInformationGroup,
    tv::VorlaqConnectionGroup,
    tv::VorlaqDefaultValuesGroup,
    tv::VorlaqMobileGroup,
    tv::TWActionsGroup,
    tv::HVGroup,
    tv::ZOBRNGroup,
    tv::FSIResultReportSettingsGroup,
    tv::PositionnementCamAdvancedGroup,
    tv::VDNGroup,
    tv::ThirdPartiesModulesGroup,
    tv::WindowsGroup,
    tv::ConfVisuGroup,
};

// The caller's unique_ptr owns the store, and the store lives for a single load or save.
std::unique_ptr<t_QuendalIniFile> CreateStore(const tv::ConfigEnvironment& env, bool fromFile,
                                              const std::string& filePath) {
    if (fromFile) return std::make_unique<t_QuendalXMLIniFile>(filePath);
    return std::make_unique<t_QuendalRegistryIniFile>(
        "", env.registry ? env.registry : tv::RegistryHive::CurrentUser());
}

}  // namespace

t_configTervane2004::t_configTervane2004() : t_configTervane2004(tv::ConfigEnvironment::Default()) {}

t_configTervane2004::t_configTervane2004(tv::ConfigEnvironment env) : f_env(std::move(env)) {
    // The -1 marks the scale factor as not yet measured. Any other field starts zero, false or
    // empty.
    f_config.Misc.PrimaryMonitorScaleFactor = -1.0f;
}

void t_configTervane2004::LoadConfigTervane2004(const std::string& p_registry_path, bool p_fromFile,
                                                const std::string& p_filePath, bool p_IsTervaneViewer) {
    const std::unique_ptr<t_QuendalIniFile> store = CreateStore(f_env, p_fromFile, p_filePath);
    store->LoadData();
    tv::ConfigStoreContext ctx{*store, p_registry_path, f_env, p_IsTervaneViewer};
    // Misc first: other groups take defaults from it (the panel export's
    // "IncludeDATFIBFiles", the length of the recent lists).
    tv::MiscGroup().load(ctx, f_config);
    for (GroupStep step : kGroupOrder)
        if (step != tv::MiscGroup) step().load(ctx, f_config);
    CleanExcelSettings();
}

void t_configTervane2004::SaveConfigTervane2004(const std::string& p_registry_path, bool p_fromFile,
                                                const std::string& p_filePath) {
    const std::unique_ptr<t_QuendalIniFile> store = CreateStore(f_env, p_fromFile, p_filePath);
    // A save never behaves as the viewer edition, so this flag is fixed to false.
    tv::ConfigStoreContext ctx{*store, p_registry_path, f_env, false};
    for (GroupStep step : kGroupOrder) step().save(ctx, f_config);
    // The store's backing gets the data only here, after every group has been written.
    store->SaveData();
}
