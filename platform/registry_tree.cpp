/*
 * Keeps a case-insensitive key tree in which each key owns its sub-keys in a vector sorted by
 * RegistryNameLess, so lookups are binary searches. Values stay in creation order, and valueIndex_
 * maps each folded name to its place. SetValue and RemoveValue keep that index matching values_,
 * and CreateSubKey keeps the sort.
 */
#include "platform/registry_tree.h"

#include <algorithm>
#include <utility>

#include "platform/utf8_characters.h"

namespace tv {

namespace {

// The name as folded code points: names equal without regard to case give
// the same key, which indexes a key's values.
std::u32string FoldedName(std::string_view name) {
    std::u32string folded;
    folded.reserve(name.size());
    // The loop has no step of its own, so NextFoldedCharacter must advance i. With the folded text
    // as the map key, "Width" and "WIDTH" reach one entry.
    for (std::size_t i = 0; i < name.size();) folded += NextFoldedCharacter(name, i);
    return folded;
}

// An empty value of that name and type, for the Make functions to fill.
RegistryValue Named(std::string name, RegistryValueType type) {
    // The other members keep their defaults, and operator== compares every member, so two values
    // built alike compare equal.
    RegistryValue v;
    v.name = std::move(name);
    v.type = type;
    return v;
}

void CheckKeyName(std::string_view name) {
    // These names are refused because SplitRegistryPath splits at "\" and drops empty parts, so a
    // path could never reach such a key.
    if (name.empty() || name.find('\\') != std::string_view::npos)
        throw RegistryError("Invalid registry key name '" + std::string(name) + "'");
}

}  // namespace

RegistryValue RegistryValue::MakeString(std::string name, std::string text, bool expandable) {
    RegistryValue v =
        Named(std::move(name), expandable ? RegistryValueType::ExpandString : RegistryValueType::String);
    v.text = std::move(text);
    return v;
}

RegistryValue RegistryValue::MakeDword(std::string name, std::uint32_t value) {
    RegistryValue v = Named(std::move(name), RegistryValueType::Dword);
    v.number = value;
    return v;
}

RegistryValue RegistryValue::MakeQword(std::string name, std::uint64_t value) {
    RegistryValue v = Named(std::move(name), RegistryValueType::Qword);
    v.number = value;
    return v;
}

RegistryValue RegistryValue::MakeBinary(std::string name, std::vector<std::uint8_t> bytes) {
    RegistryValue v = Named(std::move(name), RegistryValueType::Binary);
    v.bytes = std::move(bytes);
    return v;
}

RegistryValue RegistryValue::MakeMultiString(std::string name, std::vector<std::string> strings) {
    RegistryValue v = Named(std::move(name), RegistryValueType::MultiString);
    v.strings = std::move(strings);
    return v;
}

bool RegistryNamesEqual(std::string_view a, std::string_view b) {
    return CompareTextIgnoringCase(a, b) == 0;
}

bool RegistryNameLess(std::string_view a, std::string_view b) {
    const int c = CompareTextIgnoringCase(a, b);
    // Names that fold alike are ordered by bytes: "ABC" sorts before "abc" because 'A' is 0x41 and
    // 'a' is 0x61.
    return c != 0 ? c < 0 : a < b;
}

std::vector<std::string> SplitRegistryPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets the part after the last "\" be taken. For A\\B (two backslashes), end is 1
    // giving "A", then 2 giving nothing, then 4 giving "B". An empty path gives no parts.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

RegistryKey* RegistryKey::FindSubKey(std::string_view name) {
    return const_cast<RegistryKey*>(std::as_const(*this).FindSubKey(name));
}

const RegistryKey* RegistryKey::FindSubKey(std::string_view name) const {
    // Sub-keys are sorted by their folded names first, and no two fold alike.
    const auto it = std::lower_bound(
        subkeys_.begin(), subkeys_.end(), name,
        [](const auto& k, std::string_view n) { return CompareTextIgnoringCase(k->name(), n) < 0; });
    // With keys Alpha and beta, looking up BETA stops at beta, and the equal-fold check accepts
    // it. A miss lands on a key that does not compare equal.
    if (it != subkeys_.end() && CompareTextIgnoringCase((*it)->name(), name) == 0) return it->get();
    return nullptr;
}

RegistryKey& RegistryKey::CreateSubKey(std::string_view name) {
    // An existing key is returned before the name check, so only new names are checked.
    // upper_bound then inserts where subkeys_ stays sorted.
    if (RegistryKey* found = FindSubKey(name)) return *found;
    CheckKeyName(name);
    auto key = std::make_unique<RegistryKey>(std::string(name));
    const auto at =
        std::upper_bound(subkeys_.begin(), subkeys_.end(), name,
                         [](std::string_view n, const auto& k) { return RegistryNameLess(n, k->name()); });
    return **subkeys_.insert(at, std::move(key));
}

bool RegistryKey::RemoveSubKey(std::string_view name) {
    const auto it = std::find_if(subkeys_.begin(), subkeys_.end(),
                                 [&](const auto& k) { return RegistryNamesEqual(k->name(), name); });
    if (it == subkeys_.end()) return false;
    // Erasing the unique_ptr destroys the whole subtree, leaving any pointer into it dangling.
    subkeys_.erase(it);
    return true;
}

std::vector<std::string> RegistryKey::SubKeyNames() const {
    std::vector<std::string> names;
    names.reserve(subkeys_.size());
    for (const auto& k : subkeys_) names.push_back(k->name());
    return names;
}

RegistryKey* RegistryKey::Descend(const std::vector<std::string>& path, bool create) {
    RegistryKey* key = this;
    for (const auto& part : path) {
        // With create on, a part that fails CheckKeyName throws after the earlier parts were
        // already created.
        RegistryKey* next = create ? &key->CreateSubKey(part) : key->FindSubKey(part);
        if (next == nullptr) return nullptr;
        key = next;
    }
    return key;
}

bool RegistryKey::Contains(const RegistryKey* other) const {
    if (other == this) return true;
    for (const auto& k : subkeys_)
        if (k->Contains(other)) return true;
    return false;
}

const RegistryValue* RegistryKey::FindValue(std::string_view name) const {
    const auto it = valueIndex_.find(FoldedName(name));
    // The pointer points into values_, so a later SetValue that appends, or any RemoveValue, may
    // invalidate it.
    return it == valueIndex_.end() ? nullptr : &values_[it->second];
}

void RegistryKey::SetValue(RegistryValue value) {
    // try_emplace records the index the value will take, and for a new name push_back puts it
    // exactly there.
    const auto [it, added] = valueIndex_.try_emplace(FoldedName(value.name), values_.size());
    if (added) {
        values_.push_back(std::move(value));
        return;
    }
    RegistryValue& v = values_[it->second];
    value.name = v.name;  // the name keeps the case it was created with
    v = std::move(value);
}

bool RegistryKey::RemoveValue(std::string_view name) {
    const auto it = valueIndex_.find(FoldedName(name));
    if (it == valueIndex_.end()) return false;
    const std::size_t at = it->second;
    valueIndex_.erase(it);
    // Later values shift down one place, so their indices are lowered: removing b from a, b, c (0,
    // 1, 2) leaves c at 1.
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [folded, index] : valueIndex_)
        if (index > at) --index;
    return true;
}

std::vector<std::string> RegistryKey::ValueNames() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& v : values_) names.push_back(v.name);
    return names;
}

std::unique_ptr<RegistryKey> RegistryKey::Clone() const {
    auto copy = std::make_unique<RegistryKey>(name_);
    copy->values_ = values_;
    // The index copies as is because values_ keeps its order, and sub-keys are cloned in sorted
    // order.
    copy->valueIndex_ = valueIndex_;
    for (const auto& k : subkeys_) copy->subkeys_.push_back(k->Clone());
    return copy;
}

void RegistryKey::Swap(RegistryKey& other) noexcept {
    subkeys_.swap(other.subkeys_);
    values_.swap(other.values_);
    valueIndex_.swap(other.valueIndex_);
}

void RegistryKey::MergeFrom(const RegistryKey& source) {
    // Work from a copy: the source may lie inside this key.
    const auto copy = source.Clone();
    MergeCopy(*copy);
}

void RegistryKey::MergeCopy(const RegistryKey& source) {
    // SetValue keeps the case of a name already here, and CreateSubKey reuses a sub-key that
    // matches without regard to case, so merging adds or overwrites but never duplicates.
    for (const auto& v : source.values_) SetValue(v);
    for (const auto& k : source.subkeys_) CreateSubKey(k->name()).MergeCopy(*k);
}

}  // namespace tv
