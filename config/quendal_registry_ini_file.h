#pragma once
// The settings store over the current user's registry (our per-user key
// tree, see platform/registry_hive.h). Every value it writes is a text value:
// Booleans "1"/"0", integers in decimal. Names match without regard to case.
// Changes reach the shared tree at once and its file when the store saves or
// goes away.

#include <memory>

#include "config/quendal_ini_file.h"
#include "platform/registry_hive.h"

class t_QuendalRegistryIniFile : public t_QuendalIniFile {
public:
    // `p_param` is the key path WriteToTextFile exports; the hive defaults to
    // the process-wide current-user hive.
    explicit t_QuendalRegistryIniFile(
        std::string p_param, std::shared_ptr<tv::RegistryHive> hive = tv::RegistryHive::CurrentUser());
    // Writes pending changes to the hive's file; a failure is logged (a
    // destructor cannot raise).
    ~t_QuendalRegistryIniFile() override;

    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) override;
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value) override;
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default) override;
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value) override;
    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    bool OpenKey(const std::string& Key, bool CanCreate) override;
    void CloseKey() override;
    void GetKeyNames(std::vector<std::string>& Strings) override;
    void GetValueNames(std::vector<std::string>& Strings) override;
    bool KeyExists(const std::string& Key) override;
    void EraseSection(const std::string& Section) override;
    bool DeleteValue(const std::string& Name) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    // The registry text export of the key f_param (UTF-16 LE with a byte-order mark).
    void WriteToTextFile(const std::string& p_filename) override;
    void LoadData() override {}
    // Writes pending changes to the hive's file; raises EFCreateError when it cannot.
    void SaveData() override;

    void MoveKey(const std::string& OldName, const std::string& NewName, bool Delete);

    tv::RegistryHive& hive() { return *f_reg; }

private:
    // The open key, the root when none is open; nullptr when it was removed.
    tv::RegistryKey* OpenedKey();
    // A path from the open key ("\..." from the root).
    tv::RegistryKey* Resolve(const std::string& path, bool create);
    // The text of value Ident in Section; nothing when missing or not text.
    const std::string* ReadText(const std::string& Section, const std::string& Ident);
    void WriteText(const std::string& Section, const std::string& Ident, const std::string& text);

    std::shared_ptr<tv::RegistryHive> f_reg;
    std::vector<std::string> f_openPath;  // empty: no key open
};
