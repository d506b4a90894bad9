#pragma once
// The current user's registry (HKEY_CURRENT_USER): a key tree kept in memory
// and persisted to one file under the user's configuration folder. Changes
// are written when the owner flushes, once per piece of work rather than per
// value, by replacing the file atomically.

#include <filesystem>
#include <memory>

#include "platform/registry_tree.h"

namespace tv {

class RegistryHive {
public:
    // Loads the tree from `file` when it exists (RegistryError when it cannot
    // be read, RegistryFileError when it is malformed); a missing file gives
    // an empty tree.
    explicit RegistryHive(std::filesystem::path file);

    // The process-wide hive of the default file, shared by every user alive
    // at the same time; reloaded from the file once all users are gone.
    static std::shared_ptr<RegistryHive> CurrentUser();
    // $XDG_CONFIG_HOME (default ~/.config) / "tervane-vision" / "registry.txt".
    static std::filesystem::path DefaultFile();

    RegistryKey& Root() { return root_; }
    const RegistryKey& Root() const { return root_; }
    const std::filesystem::path& File() const { return file_; }

    void MarkModified() { modified_ = true; }
    bool Modified() const { return modified_; }

    // Writes the tree when it changed since loading or the last flush;
    // raises FileWriteError (the previous file stays) when it cannot. The
    // file is locked, read again, and only the changes made here since the
    // last load or flush are applied to it, so changes another program
    // saved meanwhile are kept; the tree then holds the merged result. A
    // current file that cannot be read or is malformed is left as it is
    // (FileWriteError).
    void Flush();

private:
    std::filesystem::path file_;
    RegistryKey root_;
    std::unique_ptr<RegistryKey> loaded_;  // the tree as last read or written
    bool modified_ = false;
};

}  // namespace tv
