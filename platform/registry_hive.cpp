#include "platform/registry_hive.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/registry_file.h"
#include "platform/special_folders.h"

namespace tv {

RegistryHive::RegistryHive(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    const auto fail = [&] { throw RegistryError("Cannot read registry file \"" + file_.string() + "\""); };
    std::ifstream in(file_, std::ios::binary);
    if (!in) fail();
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) fail();
    ParseRegistryText(text, root_, file_.string());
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
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    WriteFileAtomically(file_, FormatRegistryText(root_));
    modified_ = false;
}

}  // namespace tv
