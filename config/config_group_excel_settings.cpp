// Spreadsheet export templates (group key "ExcelSettings"). A variable table
// is stored as the string values of a key: the value name is the variable,
// the value its spreadsheet field. The named templates are the sub-keys of
// "ExcelSettings\Settings"; the save writes them anew.

#include "config/config_named_lists.h"
#include "config/config_production_tables.h"

namespace tv {

namespace {

const std::string kGroupKey = "ExcelSettings";
const std::string kTemplatesKey = kGroupKey + "\\Settings";

const std::vector<ValueBinding<t_configExcelSettings>>& DefaultFileRows() {
    static const std::vector<ValueBinding<t_configExcelSettings>> rows{
        StringValue(&t_configExcelSettings::DefaultExcelFile, "DefaultExcelFile", "Filename"),
    };
    return rows;
}

const std::vector<ValueBinding<t_ExcelSetting>>& TemplateRows() {
    static const std::vector<ValueBinding<t_ExcelSetting>> rows{
        StringValue(&t_ExcelSetting::TemplateFile, "ExcelFile", "Filename"),
        IntValue(&t_ExcelSetting::Software, "Software", "val", -1),
    };
    return rows;
}

// The table from the open key's own values, in the order the store lists them.
void LoadVariableTable(t_QuendalIniFile& store, std::vector<std::string>& names,
                       std::vector<std::string>& fields) {
    store.GetValueNames(names);
    fields.clear();
    for (const std::string& name : names) fields.push_back(store.ReadString("", name, ""));
}

// Replaces the open key's own values by the table. A variable named twice
// keeps the field written last.
void SaveVariableTable(t_QuendalIniFile& store, const std::vector<std::string>& names,
                       const std::vector<std::string>& fields) {
    std::vector<std::string> stored;
    store.GetValueNames(stored);
    for (const std::string& name : stored) store.DeleteValue(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        store.WriteString("", names[i], i < fields.size() ? fields[i] : std::string());
}

void LoadTemplate(ConfigStoreContext& ctx, t_ExcelSetting& setting) {
    LoadRows(ctx.store, TemplateRows(), setting);
    LoadVariableTable(ctx.store, setting.VariableNames, setting.ExcelFields);
}

void SaveTemplate(ConfigStoreContext& ctx, const t_ExcelSetting& setting) {
    SaveRows(ctx.store, TemplateRows(), setting);
    SaveVariableTable(ctx.store, setting.VariableNames, setting.ExcelFields);
}

void LoadExcelSettings(ConfigStoreContext& ctx, t_configRecord& r) {
    t_configExcelSettings& e = r.ExcelSettings;
    ctx.OpenGroupKey(kGroupKey);
    LoadRows(ctx.store, DefaultFileRows(), e);
    LoadVariableTable(ctx.store, e.VariableNames, e.ExcelFields);
    ctx.CloseGroupKey();
    LoadNamedList<t_ExcelSetting>(ctx, kTemplatesKey, e.Settings, &t_ExcelSetting::nom, &LoadTemplate);
}

// Templates without a name are not written (and so disappear).
void SaveExcelSettings(ConfigStoreContext& ctx, const t_configRecord& r) {
    const t_configExcelSettings& e = r.ExcelSettings;
    ctx.OpenGroupKey(kGroupKey);
    SaveRows(ctx.store, DefaultFileRows(), e);
    SaveVariableTable(ctx.store, e.VariableNames, e.ExcelFields);
    ctx.CloseGroupKey();

    ctx.OpenGroupKey(kTemplatesKey);
    std::vector<std::string> stored;
    ctx.store.GetKeyNames(stored);
    for (const std::string& name : stored) ctx.store.EraseSection(name);
    ctx.CloseGroupKey();
    std::vector<t_ExcelSetting> named;
    for (const t_ExcelSetting& s : e.Settings)
        if (!s.nom.empty()) named.push_back(s);
    SaveNamedList<t_ExcelSetting>(ctx, kTemplatesKey, named, &t_ExcelSetting::nom, &SaveTemplate);
}

}  // namespace

const ConfigGroupBinding& ExcelSettingsGroup() {
    static const ConfigGroupBinding binding{"ExcelSettings", &LoadExcelSettings, &SaveExcelSettings};
    return binding;
}

}  // namespace tv
