// Recent files and folders (keys below "Recent"): each list is the string
// values of its key, written as "PakFile0", "PakFile1", ... The load keeps
// the values in the order the store lists them, cut to Misc.RecentFilesNumber;
// the value names are not interpreted.

#include <algorithm>

#include "config/config_groups.h"

namespace tv {

namespace {

struct RecentList {
    const char* key;
    const char* valuePrefix;
    std::vector<std::string> t_configRecent::*list;
};

constexpr RecentList kLists[] = {
    {"Recent\\RecentPakFiles", "PakFile", &t_configRecent::RecentPakFiles},
    {"Recent\\RecentDesFiles", "DesFile", &t_configRecent::RecentDesFiles},
    {"Recent\\RecentProjectFolders", "ProjectFolder", &t_configRecent::RecentProjectFolders},
};

void LoadRecent(ConfigStoreContext& ctx, t_configRecord& r) {
    const std::size_t kept = static_cast<std::size_t>(std::max(r.Misc.RecentFilesNumber, 0));
    for (const RecentList& l : kLists) {
        ctx.OpenGroupKey(l.key);
        std::vector<std::string> names;
        ctx.store.GetValueNames(names);
        if (names.size() > kept) names.resize(kept);
        std::vector<std::string>& list = r.Recent.*l.list;
        list.clear();
        for (const std::string& name : names) list.push_back(ctx.store.ReadString("", name, ""));
        ctx.CloseGroupKey();
    }
}

// Every stored value goes, then the whole list is written (not cut).
void SaveRecent(ConfigStoreContext& ctx, const t_configRecord& r) {
    for (const RecentList& l : kLists) {
        ctx.OpenGroupKey(l.key);
        std::vector<std::string> names;
        ctx.store.GetValueNames(names);
        for (const std::string& name : names) ctx.store.DeleteValue(name);
        const std::vector<std::string>& list = r.Recent.*l.list;
        for (std::size_t i = 0; i < list.size(); ++i)
            ctx.store.WriteString("", l.valuePrefix + std::to_string(i), list[i]);
        ctx.CloseGroupKey();
    }
}

}  // namespace

const ConfigGroupBinding& RecentGroup() {
    static const ConfigGroupBinding binding{"Recent", &LoadRecent, &SaveRecent};
    return binding;
}

}  // namespace tv
