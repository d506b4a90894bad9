#pragma once
// A configuration environment in a temporary folder: executable folder,
// documents folder, per-user registry file; messages are collected.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config_environment.h"
#include "config/config_tervane2004.h"
#include "config/quendal_registry_ini_file.h"
#include "config/quendal_xml_ini_file.h"
#include "testsupport/temp_dir.h"

namespace tv::test {

inline const std::string kRoot = "Software\\qzm\\Tervane2K\\";

struct ConfigSandbox {
    TempDir dir;
    std::string exeFolder = (dir / "Programs" / "Tervane-Vision").string() + "/";
    std::string documents = (dir / "Documents").string();
    std::filesystem::path registryFile = dir / "registry.txt";
    std::filesystem::path settingsFile = dir / "cnfZIDeduri.xml";
    std::shared_ptr<RegistryHive> hive = std::make_shared<RegistryHive>(registryFile);
    std::vector<std::string> messages;
    std::vector<std::string> reports;

    ConfigSandbox() {
        std::filesystem::create_directories(exeFolder);
        std::filesystem::create_directories(documents);
    }

    ConfigEnvironment Environment() {
        ConfigEnvironment env;
        env.executableFolder = exeFolder;
        env.documentsFolder = [this] { return documents; };
        env.showMessage = [this](const std::string& m) { messages.push_back(m); };
        env.report = [this](const std::string& m) { reports.push_back(m); };
        env.registry = hive;
        return env;
    }

    std::unique_ptr<t_configTervane2004> NewConfig() {
        return std::make_unique<t_configTervane2004>(Environment());
    }

    // A store on the registry tree or on the settings file, loaded.
    std::unique_ptr<t_QuendalIniFile> Store(bool fromFile) {
        if (!fromFile) return std::make_unique<t_QuendalRegistryIniFile>("", hive);
        auto xml = std::make_unique<t_QuendalXMLIniFile>(settingsFile.string());
        xml->LoadData();
        return xml;
    }

    // The text of one stored value ("<missing>" when absent).
    std::string StoredText(bool fromFile, const std::string& group, const std::string& section,
                           const std::string& name) {
        auto store = Store(fromFile);
        store->OpenKey(kRoot + group, false);
        return store->ReadString(section, name, "<missing>");
    }

    // Writes one value in the store of either back end (the file is saved).
    void Put(bool fromFile, const std::string& group, const std::string& section, const std::string& name,
             const std::string& text) {
        auto store = Store(fromFile);
        store->OpenKey(kRoot + group, true);
        store->WriteString(section, name, text);
        store->CloseKey();
        store->SaveData();
    }
};

}  // namespace tv::test
