#pragma once
// The settings store over an XML tree kept in memory and saved to a settings
// file: root "TWCnf", keys as <Key Name=".."> elements, values as
// <Value Name=".." Val=".."/>, names compared exactly. A file whose extension
// is ".ZIP" (any letter case) holds the same XML as one zlib stream.

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "config/quendal_ini_file.h"
#include "config/resolved_key_paths.h"
#include "config/xml_child_index.h"

class t_QuendalXMLIniFile : public t_QuendalIniFile {
public:
    // Nothing is read here: the file is read by LoadData.
    explicit t_QuendalXMLIniFile(std::string p_param);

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
    // The indented dump of the tree (one line per element).
    void WriteToTextFile(const std::string& p_filename) override;
    // Replaces the tree by the file's content; a missing file reads nothing.
    // Raises SettingsFormatError / ZlibError on bad content (beyond 4,000,000
    // elements or 256 levels of nesting included), EFOpenError when the file
    // cannot be opened, EReadError when it is not a regular file, is larger
    // than 512 MiB or cannot be read; the tree is then unchanged.
    void LoadData() override;
    // Writes the file atomically (UTF-8 with an XML declaration); raises
    // EFCreateError, leaving the previous file intact, when it cannot (out
    // of memory while building the text included), and when a write or move
    // since the tree was loaded could not be made for lack of memory.
    void SaveData() override;

    // Copies the key OldName with everything below it to the path NewName
    // (merging into a key already there), then removes OldName when Delete.
    void MoveKey(const std::string& OldName, const std::string& NewName, bool Delete);

    bool modified() const { return f_modified; }
    const pugi::xml_document& document() const { return f_XMLDoc; }

    // The XML text SaveData writes (before any compression).
    std::string SerializedText() const;
    // Parses settings XML from memory into the store, as LoadData does after
    // reading (and inflating) the file; `source` names it in errors.
    void LoadFromBytes(std::string bytes, const std::string& source);

private:
    pugi::xml_node Root() const { return f_root; }
    pugi::xml_node ResolveKey(std::string_view path, pugi::xml_node start, bool create);
    pugi::xml_node WalkKeyPath(std::string_view path, pugi::xml_node start, bool create);
    // Tells the name index that `child` is about to be removed from `parent`.
    void RemovingNode(pugi::xml_node parent, pugi::xml_node child);
    pugi::xml_node FindValue(pugi::xml_node key, std::string_view name);
    void WriteValueText(const std::string& Section, const std::string& Ident, const std::string& text);
    bool IsZipped() const;

    pugi::xml_document f_XMLDoc;
    // The open key; empty after a failed OpenKey, when relative paths lead nowhere.
    pugi::xml_node f_CurrentKey;
    bool f_modified = false;
    // A write or move could not be made for lack of memory: the tree lacks a
    // change it was asked for, so it is not saved until it is loaded again.
    bool f_changeLost = false;
    tv::XmlChildIndex f_childIndex;
    tv::ResolvedKeyPaths f_resolved;
    // The root element: the same node until the tree is replaced.
    pugi::xml_node f_root;
    mutable std::size_t f_textSizeHint = 0;  // expected size of the save text
};
