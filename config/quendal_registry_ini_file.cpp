/*
 * Adapts the settings store to a registry hive: every operation turns a key path into a node of
 * the hive's key tree, reads or changes it there, and marks the hive modified so Flush writes the
 * file later. The open key is kept as a list of component names from the root rather than as a
 * pointer, so a removed key is noticed the next time the path is followed. Paths beginning with
 * "\" start at the root and all others start at the open key. Saving happens in SaveData and in
 * the destructor.
 */
#include "config/quendal_registry_ini_file.h"

#include "config/registry_text_export.h"
#include "config/settings_key_path.h"
#include "config/settings_value_text.h"
#include "foundation/errors.h"
#include "foundation/logger.h"
#include "platform/atomic_file.h"

namespace {

// Only a leading "\" counts; "A\B" is relative to the open key.
bool IsAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '\\';
}

}  // namespace

t_QuendalRegistryIniFile::t_QuendalRegistryIniFile(std::string p_param,
                                                   std::shared_ptr<tv::RegistryHive> hive)
    : t_QuendalIniFile(std::move(p_param)), f_reg(std::move(hive)) {}

t_QuendalRegistryIniFile::~t_QuendalRegistryIniFile() {
    // Only std::exception is caught here, so nothing of that kind leaves the destructor.
    try {
        f_reg->Flush();
    } catch (const std::exception& e) {
        Logger()->Error("t_QuendalRegistryIniFile", std::string("Settings not saved: ") + e.what());
    }
}

tv::RegistryKey* t_QuendalRegistryIniFile::OpenedKey() {
    // An empty path gives the root. Each call walks the names again, so a key erased since OpenKey
    // yields nullptr.
    return f_reg->Root().Descend(f_openPath, false);
}

tv::RegistryKey* t_QuendalRegistryIniFile::Resolve(const std::string& path, bool create) {
    // When the open key was removed, a relative path resolves to nothing, even if a key of that
    // name has been made again elsewhere.
    tv::RegistryKey* start = IsAbsolute(path) ? &f_reg->Root() : OpenedKey();
    if (start == nullptr) return nullptr;
    tv::RegistryKey* key = start->Descend(tv::SplitRegistryPath(path), create);
    // The hive is marked modified whenever creation is asked for, whether or not a key was
    // actually made.
    if (create) f_reg->MarkModified();
    return key;
}

const std::string* t_QuendalRegistryIniFile::ReadText(const std::string& Section, const std::string& Ident) {
    const tv::RegistryKey* key = Resolve(Section, false);
    if (key == nullptr) return nullptr;
    const tv::RegistryValue* value = key->FindValue(Ident);
    // A value of another type reads as missing rather than failing the read.
    if (value == nullptr || !value->IsText()) return nullptr;
    // The pointer leads into the hive's tree, so callers copy or parse it at once.
    return &value->text;
}

void t_QuendalRegistryIniFile::WriteText(const std::string& Section, const std::string& Ident,
                                         const std::string& text) {
    tv::RegistryKey* key = Resolve(Section, true);
    // Resolve with create fails only when the open key itself was removed.
    if (key == nullptr)
        throw tv::RegistryError("Failed to set data for '" + Ident + "': the open key was removed");
    key->SetValue(tv::RegistryValue::MakeString(Ident, text));
    f_reg->MarkModified();
}

bool t_QuendalRegistryIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
    // Any integer other than 0 reads as true. For example "-1" gives true, while "yes" is not an
    // integer and gives Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void t_QuendalRegistryIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteText(Section, Ident, Value ? "1" : "0");
}

int t_QuendalRegistryIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
    const std::string* text = ReadText(Section, Ident);
    if (text == nullptr) return Default;
    const tv::IntegerText parsed = tv::ParseIntegerText(*text);
    // Text that is not an integer, or is out of range, falls back to Default instead of becoming
    // 0.
    return parsed.kind == tv::IntegerTextKind::Integer ? parsed.value : Default;
}

void t_QuendalRegistryIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
    WriteText(Section, Ident, std::to_string(Value));
}

std::string t_QuendalRegistryIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                                 const std::string& Default) {
    const std::string* text = ReadText(Section, Ident);
    return text != nullptr ? *text : Default;
}

void t_QuendalRegistryIniFile::WriteString(const std::string& Section, const std::string& Ident,
                                           const std::string& Value) {
    WriteText(Section, Ident, Value);
}

bool t_QuendalRegistryIniFile::OpenKey(const std::string& Key, bool CanCreate) {
    // A relative Key extends the current path, and an absolute one starts from the root with an
    // empty path.
    std::vector<std::string> path = IsAbsolute(Key) ? std::vector<std::string>() : f_openPath;
    if (!IsAbsolute(Key) && OpenedKey() == nullptr) return false;
    tv::RegistryKey* key = &f_reg->Root();
    // These lookups cannot fail, because OpenedKey was just found to resolve.
    for (const auto& part : path) key = key->FindSubKey(part);
    for (const auto& part : tv::SplitRegistryPath(Key)) {
        tv::RegistryKey* next = key->FindSubKey(part);
        if (next == nullptr) {
            // Nothing has changed at this point, because f_openPath is only replaced after the
            // whole walk. For example, with "A" open, OpenKey("B\C", false) where C is missing
            // returns false and leaves "A" open.
            if (!CanCreate) return false;  // the previous key stays open
            next = &key->CreateSubKey(part);
            f_reg->MarkModified();
        }
        key = next;
        // The stored name is recorded rather than the caller's spelling, since names match
        // regardless of case.
        path.push_back(key->name());
    }
    f_openPath = std::move(path);
    return true;
}

void t_QuendalRegistryIniFile::CloseKey() {
    // An empty path means the root is open.
    f_openPath.clear();
}

void t_QuendalRegistryIniFile::GetKeyNames(std::vector<std::string>& Strings) {
    const tv::RegistryKey* key = OpenedKey();
    // Strings is replaced, not appended to, and comes back empty when the open key was removed.
    Strings = key != nullptr ? key->SubKeyNames() : std::vector<std::string>();
}

void t_QuendalRegistryIniFile::GetValueNames(std::vector<std::string>& Strings) {
    const tv::RegistryKey* key = OpenedKey();
    Strings = key != nullptr ? key->ValueNames() : std::vector<std::string>();
}

bool t_QuendalRegistryIniFile::KeyExists(const std::string& Key) {
    return Resolve(Key, false) != nullptr;
}

void t_QuendalRegistryIniFile::EraseSection(const std::string& Section) {
    const auto [parentPath, last] = tv::SplitKeyPathAtLast(Section);
    tv::RegistryKey* parent = Resolve(parentPath, false);
    // An empty last component, as from an empty Section, removes nothing.
    if (parent != nullptr && !last.empty() && parent->RemoveSubKey(last)) f_reg->MarkModified();
}

bool t_QuendalRegistryIniFile::DeleteValue(const std::string& Name) {
    tv::RegistryKey* key = OpenedKey();
    if (key == nullptr || !key->RemoveValue(Name)) return false;
    f_reg->MarkModified();
    return true;
}

void t_QuendalRegistryIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    // With no Section, Ident names a sub-key of the open key. Otherwise Ident names a value inside
    // Section.
    if (Section.empty()) {
        tv::RegistryKey* key = OpenedKey();
        if (key != nullptr && key->RemoveSubKey(Ident)) f_reg->MarkModified();
        return;
    }
    tv::RegistryKey* key = Resolve(Section, false);
    if (key != nullptr && key->RemoveValue(Ident)) f_reg->MarkModified();
}

void t_QuendalRegistryIniFile::MoveKey(const std::string& OldName, const std::string& NewName, bool Delete) {
    tv::RegistryKey* source = Resolve(OldName, false);
    // The root cannot be moved.
    if (source == nullptr || source == &f_reg->Root()) return;
    const auto [parentPath, last] = tv::SplitKeyPathAtLast(NewName);
    const auto [oldParentPath, oldLast] = tv::SplitKeyPathAtLast(OldName);
    if (last.empty() || oldLast.empty()) return;
    tv::RegistryKey* parent = Resolve(parentPath, true);
    if (parent == nullptr) return;
    tv::RegistryKey& target = parent->CreateSubKey(last);
    // Moving a key onto itself merges nothing.
    if (&target != source) target.MergeFrom(*source);
    f_reg->MarkModified();
    // A destination inside the source would go with it: keep the source then.
    if (Delete && !source->Contains(&target)) {
        if (tv::RegistryKey* oldParent = Resolve(oldParentPath, false)) oldParent->RemoveSubKey(oldLast);
    }
}

void t_QuendalRegistryIniFile::WriteToTextFile(const std::string& p_filename) {
    // The export starts from the root and covers the key path f_param.
    tv::WriteRegistryTextExport(f_reg->Root(), f_param, p_filename);
}

void t_QuendalRegistryIniFile::SaveData() {
    try {
        f_reg->Flush();
    } catch (const tv::FileWriteError& e) {
        Logger()->Error("t_QuendalRegistryIniFile", std::string("Settings not saved: ") + e.what());
        throw EFCreateError(e.what());
    }
}
