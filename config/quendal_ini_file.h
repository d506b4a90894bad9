#pragma once
// The key/value settings store: INI-like operations on a tree of keys that
// hold sub-keys and named values, so that the configuration loader and saver
// run unchanged against the registry or an XML settings file.
//
// A key path separates its components with "\". An empty Section means the
// open key itself; a missing key or value always reads as the caller's
// default.

#include <string>
#include <vector>

class t_QuendalIniFile {
public:
    explicit t_QuendalIniFile(std::string p_param) : f_param(std::move(p_param)) {}
    virtual ~t_QuendalIniFile() = default;
    t_QuendalIniFile(const t_QuendalIniFile&) = delete;
    t_QuendalIniFile& operator=(const t_QuendalIniFile&) = delete;

    virtual bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) = 0;
    virtual void WriteBool(const std::string& Section, const std::string& Ident, bool Value) = 0;
    virtual int ReadInteger(const std::string& Section, const std::string& Ident, int Default) = 0;
    virtual void WriteInteger(const std::string& Section, const std::string& Ident, int Value) = 0;
    virtual std::string ReadString(const std::string& Section, const std::string& Ident,
                                   const std::string& Default) = 0;
    virtual void WriteString(const std::string& Section, const std::string& Ident,
                             const std::string& Value) = 0;
    virtual bool OpenKey(const std::string& Key, bool CanCreate) = 0;
    virtual void CloseKey() = 0;
    virtual void GetKeyNames(std::vector<std::string>& Strings) = 0;
    virtual void GetValueNames(std::vector<std::string>& Strings) = 0;
    virtual bool KeyExists(const std::string& Key) = 0;
    virtual void EraseSection(const std::string& Section) = 0;
    virtual bool DeleteValue(const std::string& Name) = 0;
    virtual void DeleteKey(const std::string& Section, const std::string& Ident) = 0;
    virtual void WriteToTextFile(const std::string& p_filename) = 0;
    virtual void LoadData() = 0;
    virtual void SaveData() = 0;

    const std::string& param() const { return f_param; }

protected:
    // The settings file path (XML) or the registry key path to export (registry).
    std::string f_param;
};
