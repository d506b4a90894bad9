#pragma once
// The per-user settings key tree that stands in for the Windows registry:
// keys hold typed values and sub-keys; names are compared without regard to
// case but keep the case they were created with; sub-keys are listed in
// case-insensitive order, values in the order they were created.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/error.h"

namespace tv {

// A registry operation that cannot be carried out (bad name, unreadable or
// malformed backing file).
class RegistryError : public Error {
public:
    using Error::Error;
};

enum class RegistryValueType { String, ExpandString, Dword, Qword, Binary, MultiString };

// One named value. Only the member matching `type` is meaningful.
struct RegistryValue {
    std::string name;
    RegistryValueType type = RegistryValueType::String;
    std::string text;                  // String, ExpandString
    std::uint64_t number = 0;          // Dword (low 32 bits), Qword
    std::vector<std::uint8_t> bytes;   // Binary
    std::vector<std::string> strings;  // MultiString

    static RegistryValue MakeString(std::string name, std::string text, bool expandable = false);
    static RegistryValue MakeDword(std::string name, std::uint32_t value);
    static RegistryValue MakeQword(std::string name, std::uint64_t value);
    static RegistryValue MakeBinary(std::string name, std::vector<std::uint8_t> bytes);
    static RegistryValue MakeMultiString(std::string name, std::vector<std::string> strings);

    bool IsText() const {
        return type == RegistryValueType::String || type == RegistryValueType::ExpandString;
    }
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// Case-insensitive comparison of key and value names (ASCII and Latin-1
// letters fold; other characters compare as they are).
bool RegistryNamesEqual(std::string_view a, std::string_view b);
// Strict weak order of names without regard to case, ties broken by bytes.
bool RegistryNameLess(std::string_view a, std::string_view b);

// Splits a key path at "\" into its components, dropping empty ones.
std::vector<std::string> SplitRegistryPath(std::string_view path);

class RegistryKey {
public:
    explicit RegistryKey(std::string name = {}) : name_(std::move(name)) {}
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    const std::string& name() const { return name_; }

    // Sub-keys.
    RegistryKey* FindSubKey(std::string_view name);
    const RegistryKey* FindSubKey(std::string_view name) const;
    // Finds or creates the sub-key; a name that is empty or holds "\" raises RegistryError.
    RegistryKey& CreateSubKey(std::string_view name);
    bool RemoveSubKey(std::string_view name);
    const std::vector<std::unique_ptr<RegistryKey>>& SubKeys() const { return subkeys_; }
    std::vector<std::string> SubKeyNames() const;

    // Follows a path of components; nullptr when one is missing (create off).
    RegistryKey* Descend(const std::vector<std::string>& path, bool create);

    // True when `other` is this key or lies below it.
    bool Contains(const RegistryKey* other) const;

    // Values.
    const RegistryValue* FindValue(std::string_view name) const;
    // Replaces a value of the same name (keeping its place) or appends it.
    void SetValue(RegistryValue value);
    bool RemoveValue(std::string_view name);
    const std::vector<RegistryValue>& Values() const { return values_; }
    std::vector<std::string> ValueNames() const;

    // Copies every value and sub-key of `source` into this key, merging with
    // what is already there (same-named values are overwritten).
    void MergeFrom(const RegistryKey& source);

    std::unique_ptr<RegistryKey> Clone() const;
    // Exchanges values and sub-keys (not the names) with `other`.
    void Swap(RegistryKey& other) noexcept;

private:
    void MergeCopy(const RegistryKey& source);

    std::string name_;
    std::vector<std::unique_ptr<RegistryKey>> subkeys_;           // sorted by RegistryNameLess
    std::vector<RegistryValue> values_;                           // creation order
    std::unordered_map<std::u32string, std::size_t> valueIndex_;  // folded name -> place in values_
};

}  // namespace tv
