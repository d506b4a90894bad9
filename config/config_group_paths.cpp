// Files and folders of the product family (group key "Path"), with the rules
// that fill in empty entries after loading: folders below the installation,
// the temporary folder that must exist and be writable, trailing separators.

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "config/config_groups.h"
#include "config/config_path_text.h"

namespace tv {

namespace {

using P = t_configPaths;

// Where the fill-in rules start from.
struct PathBase {
    std::string install;           // the starter's folder, with a trailing separator
    std::string executableFolder;  // with a trailing separator
};

using FillIn = std::function<std::string(const P&, const PathBase&)>;

// One entry of the group: its stored value, what fills it in when it is
// empty after loading, and whether it names a folder (trailing separator).
struct PathRow {
    ValueBinding<P> value;
    std::string P::*field = nullptr;  // the text field, for the fill-in rules
    FillIn fillIn;
    bool folder = false;
};

FillIn BelowInstall(std::string relative) {
    return [relative](const P&, const PathBase& base) { return base.install + relative; };
}

PathRow File(std::string P::*field, const char* section, const char* name, FillIn fill = {}) {
    return {StringValue(field, section, name), field, std::move(fill), false};
}

PathRow Folder(std::string P::*field, const char* section, const char* name, FillIn fill = {}) {
    return {StringValue(field, section, name), field, std::move(fill), true};
}

// A folder whose default when read comes from other fields.
PathRow FolderWithDefault(ValueBinding<P> value, std::string P::*field) {
    return {std::move(value), field, {}, true};
}

// A value without fill-in rule that is not a folder.
PathRow Plain(ValueBinding<P> value) {
    return {std::move(value), nullptr, {}, false};
}

// The executable's folder cut before the first "Tervane" (all of it when the
// word is absent: the result is then relative, as the family has always had it).
std::string PanelEditorDefault(const P&, const PathBase& base) {
    const std::size_t at = base.executableFolder.find("Tervane");
    const std::string head = at == std::string::npos ? std::string() : base.executableFolder.substr(0, at);
    return head + "Nalt2000/Nalt2000.exe";
}

const std::vector<PathRow>& PathRows() {
    static const std::vector<PathRow> rows{
        File(&P::PanelEditor, "Editeur", "Nalt2000", PanelEditorDefault),
        File(&P::DerivedAviziFile, "Editeur", "DerivedAvizi"),
        File(&P::MaterialsFile, "ConfigFiles", "Materials", BelowInstall("Elements/Materials.csv")),
        File(&P::BattenLengthsFile, "ConfigFiles", "BattenLengths",
             BelowInstall("Elements/BattenLengths.dat")),
        // Filled after MaterialsFile has been filled in.
        File(&P::ProductionDetailsTemplatesFile, "ConfigFiles", "ProductionDetailsTemplates",
             [](const P& p, const PathBase&) {
                 return WithTrailingSeparator(FolderPartOf(p.MaterialsFile)) + "ProdDetailsTemplate.bdt";
             }),
        File(&P::LastOpenedFile, "WorkingFolders", "Open"),
        File(&P::LastSavedFile, "WorkingFolders", "Save"),
        File(&P::LastOpenedOrSavedFile, "WorkingFolders", "OpenOrSave"),
        File(&P::LastTWPickingFile, "WorkingFolders", "LastTWPickingFile"),
        Plain(StringValue(&P::LastExportedPDFReportFile, "", "").NeverStored()),
        Folder(&P::MRulesPath, "Folders", "MRules", BelowInstall("Measurement Rules")),
        Folder(&P::ERulesPath, "Folders", "ERules", BelowInstall("Evolution Rules")),
        Folder(&P::ModelsPath, "Folders", "Models", BelowInstall("ShapeMoulds")),
        Folder(&P::ProjectsPath, "Folders", "Projects", BelowInstall("Projects")),
        Folder(&P::ExportPath, "Folders", "Export"),
        Folder(&P::GlobalLayoutPath, "Folders", "GlobalLayout", BelowInstall("Layouts/Global")),
        Folder(&P::BattensLayoutPath, "Folders", "BattensLayout", BelowInstall("Layouts/Battens")),
        Folder(&P::SeamsLayoutPath, "Folders", "SeamsLayout", BelowInstall("Layouts/Panels")),
        Folder(&P::PatchesLayoutPath, "Folders", "PatchesLayout", BelowInstall("Layouts/Patches")),
        Folder(&P::ThreadsLayoutPath, "Folders", "ThreadsLayout", BelowInstall("Layouts/Threads")),
        Folder(&P::DetailsLayoutPath, "Folders", "DetailsLayout", BelowInstall("Layouts/Details")),
        Folder(&P::ProductionDetailsLayoutPath, "Folders", "ProductionDetailsLayout",
               BelowInstall("Layouts/ProductionDetails")),
        Folder(&P::RigGroupsPath, "Folders", "RigGroups", BelowInstall("RigGroups")),
        File(&P::FibresFile, "ConfigFiles", "Fibres", BelowInstall("Elements/Fibres.csv")),
        File(&P::StringerHeadFibresMixFile, "ConfigFiles", "StringerHeadFibresMix",
             BelowInstall("Elements/StringerHeadFibresMix.csv")),
        File(&P::TXXMLFile, "TolixaInterface", "XMLFile"),
        File(&P::TXPictureFile, "TolixaInterface", "PictureFile"),
        Folder(&P::ExportedFilesPath, "Folders", "ExportedFiles", BelowInstall("Output")),
        Folder(&P::TempFolder, "Folders", "TempFolder"),  // see the temporary-folder rule
        Plain(BoolValue(&P::DefaultExportPathIsProjectFolder, "Folders", "DefaultExportPathIsProjectFolder")),
        FolderWithDefault(StringValue(&P::FSIToolsFolder, "Folders", "FSITools").DefaultFrom(&P::ExportPath),
                          &P::FSIToolsFolder),
        Folder(&P::FSITempFolder, "Folders", "FSITemp"),
        // The folder of MaterialsFile as read, before its fill-in.
        FolderWithDefault(StringValue(&P::DXFLogosFolder, "Folders", "DXFLogos").DefaultBy([](const P& p) {
            return ConfigValue(FolderPartOf(p.MaterialsFile));
        }),
                          &P::DXFLogosFolder),
        File(&P::FSILibraryFile, "ConfigFiles", "FSILibrary", BelowInstall("Elements/FSILibrary.xml")),
        File(&P::TapesFile, "ConfigFiles", "Tapes", BelowInstall("Elements/Tapes.xls")),
        File(&P::RirazavPath, "Folders", "RirazavPath"),
        Plain(BoolValue(&P::UseProjectLibraryFiles, "", "", true).SetByLoader()),
        File(&P::DefaultPanelExportSettingsFile, "ConfigFiles", "DefaultPanelExportSettings"),
        File(&P::DefaultVariablesListFile, "ConfigFiles", "DefaultVariablesList"),
        File(&P::DefaultRigNamesListFile, "ConfigFiles", "DefaultRigNamesList"),
    };
    return rows;
}

// Where the family's starter is installed; read, never written back.
struct StarterLocation {
    std::string Install;
};

const GroupTable<StarterLocation>& StarterTable() {
    static const GroupTable<StarterLocation> table{
        "StarterTervane", {StringValue(&StarterLocation::Install, "Path", "Install").LoadOnly()}};
    return table;
}

// Writes, checks and deletes a small file: true when the folder takes files.
// The probe gets a unique name and is created exclusively, so a file already
// in the folder is never truncated or removed.
bool PassesWriteTest(const std::string& folder) {
    std::string probe = WithTrailingSeparator(folder) + "TWTestWrite-XXXXXX.txt";
    const int fd = mkstemps(probe.data(), 4);
    if (fd < 0) return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "";
    if (localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    const std::string line = std::string("TW ") + stamp + "\r\n";
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const bool closed = close(fd) == 0;
    std::error_code ec;
    const bool existed = std::filesystem::exists(probe, ec);
    std::filesystem::remove(probe, ec);
    return written && closed && existed;
}

// The temporary folder must exist and take files; otherwise it becomes
// <documents>/Tervane/Temp, created when missing.
void ApplyTempFolderRule(ConfigStoreContext& ctx, P& paths) {
    std::error_code ec;
    if (!paths.TempFolder.empty() && std::filesystem::is_directory(paths.TempFolder, ec) &&
        PassesWriteTest(paths.TempFolder))
        return;
    const std::string documents = ctx.env.documentsFolder ? ctx.env.documentsFolder() : std::string();
    paths.TempFolder =
        WithTrailingSeparator(documents) + (ctx.isViewer ? "TervaneViewer/" : "Tervane/") + "Temp";
    std::filesystem::create_directories(paths.TempFolder, ec);
    if (ec) ctx.Report("cannot create the temporary folder " + paths.TempFolder + ": " + ec.message());
}

void FillInPaths(ConfigStoreContext& ctx, P& paths) {
    StarterLocation starter;
    LoadGroup(ctx, StarterTable(), starter);
    const PathBase base{starter.Install.empty() ? WithTrailingSeparator(ctx.env.executableFolder)
                                                : WithTrailingSeparator(starter.Install),
                        WithTrailingSeparator(ctx.env.executableFolder)};
    for (const PathRow& row : PathRows()) {
        if (row.fillIn && (paths.*row.field).empty()) paths.*row.field = row.fillIn(paths, base);
    }
    ApplyTempFolderRule(ctx, paths);
    for (const PathRow& row : PathRows()) {
        if (row.folder) paths.*row.field = WithTrailingSeparator(paths.*row.field);
    }
}

}  // namespace

const GroupTable<t_configPaths>& PathsTable() {
    static const GroupTable<P> table = [] {
        GroupTable<P> t{"Path", {}, &FillInPaths};
        for (const PathRow& row : PathRows()) t.rows.push_back(row.value);
        return t;
    }();
    return table;
}

const ConfigGroupBinding& PathsGroup() {
    static const ConfigGroupBinding binding = BindGroup<&t_configRecord::Paths, &PathsTable>("Path");
    return binding;
}

}  // namespace tv
