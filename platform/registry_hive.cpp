#include "platform/registry_hive.h"

#include <map>
#include <mutex>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/file_bytes.h"
#include "platform/file_lock.h"
#include "platform/registry_file.h"
#include "platform/special_folders.h"

namespace tv {

namespace {

// Far above any real settings tree; a larger file is refused, not read.
constexpr std::uint64_t kMaxRegistryFileBytes = std::uint64_t{256} << 20;

// Reads the tree of `file` into `root`; false when there is no such file.
bool ReadTree(const std::filesystem::path& file, RegistryKey& root) {
    std::string text;
    try {
        text = ReadFileBytes(file, kMaxRegistryFileBytes);
    } catch (const FileReadError& e) {
        std::error_code ec;
        if (e.Fault() == FileReadFault::CannotOpen &&
            !std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            return false;
        throw RegistryError("Cannot read registry file \"" + file.string() + "\": " + e.what());
    }
    ParseRegistryText(text, root, file.string());
    return true;
}

bool SameTree(const RegistryKey& a, const RegistryKey& b) {
    if (a.Values() != b.Values() || a.SubKeys().size() != b.SubKeys().size()) return false;
    for (std::size_t i = 0; i < a.SubKeys().size(); ++i) {
        const RegistryKey& x = *a.SubKeys()[i];
        const RegistryKey& y = *b.SubKeys()[i];
        if (x.name() != y.name() || !SameTree(x, y)) return false;
    }
    return true;
}

// Applies to `target` what changed from `base` (null: the key is new) to
// `ours`: values set or removed, keys created or removed. What `ours` left as
// it was is not touched, so another program's changes in `target` stay.
void ApplyChanges(const RegistryKey* base, const RegistryKey& ours, RegistryKey& target) {
    for (const RegistryValue& v : ours.Values()) {
        const RegistryValue* before = base ? base->FindValue(v.name) : nullptr;
        if (before == nullptr || !(*before == v)) target.SetValue(v);
    }
    if (base != nullptr) {
        for (const RegistryValue& v : base->Values())
            if (ours.FindValue(v.name) == nullptr) target.RemoveValue(v.name);
        for (const auto& sub : base->SubKeys())
            if (ours.FindSubKey(sub->name()) == nullptr) target.RemoveSubKey(sub->name());
    }
    for (const auto& sub : ours.SubKeys()) {
        const RegistryKey* before = base ? base->FindSubKey(sub->name()) : nullptr;
        if (before != nullptr && SameTree(*before, *sub)) continue;
        ApplyChanges(before, *sub, target.CreateSubKey(sub->name()));
    }
}

}  // namespace

RegistryHive::RegistryHive(std::filesystem::path file) : file_(std::move(file)) {
    ReadTree(file_, root_);
    loaded_ = root_.Clone();
}

std::filesystem::path RegistryHive::DefaultFile() {
    std::filesystem::path base = UserFolderPath(UserFolder::AppData);
    if (base.empty()) base = ".config";
    return base / "tervane-vision" / "registry.txt";
}

std::shared_ptr<RegistryHive> RegistryHive::CurrentUser() {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<RegistryHive>> open;
    const std::lock_guard lock(mutex);
    const std::filesystem::path file = DefaultFile();
    if (auto hive = open[file].lock()) return hive;
    auto hive = std::make_shared<RegistryHive>(file);
    open[file] = hive;
    return hive;
}

void RegistryHive::Flush() {
    if (!modified_) return;
    // Another program may have saved the file since it was read: under the
    // lock, read it again, apply this program's changes to it and write that.
    const SharedFileLock lock(file_);
    RegistryKey current;
    // Nothing to merge with: the file is kept as it is and nothing is saved.
    const auto refuse = [this](const Error& e) {
        return FileWriteError("Cannot create file \"" + file_.string() + "\": " + e.what());
    };
    try {
        ReadTree(file_, current);
    } catch (const RegistryError& e) {
        throw refuse(e);
    } catch (const RegistryFileError& e) {
        throw refuse(e);
    }
    ApplyChanges(loaded_.get(), root_, current);
    WriteFileAtomically(file_, FormatRegistryText(current));
    root_.Swap(current);
    loaded_ = root_.Clone();
    modified_ = false;
}

}  // namespace tv
