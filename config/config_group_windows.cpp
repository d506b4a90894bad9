// Window placements (group key "Windows") and the named window layouts
// (group key "WindowsConfigs", one sub-key per layout).

#include <vector>

#include "config/config_groups.h"
#include "config/config_named_lists.h"
#include "platform/registry_tree.h"

namespace tv {

namespace {

const std::string kLayoutsKey = "WindowsConfigs";

void LoadWindows(ConfigStoreContext& ctx, t_configRecord& r) {
    ctx.OpenGroupKey("Windows");
    t_confWindows current;
    LoadConfWindows(ctx, current);
    r.confWindows = current;
    r.confWindows.nom.clear();
    ctx.CloseGroupKey();

    ctx.OpenGroupKey(kLayoutsKey);
    std::vector<std::string> names;
    ctx.store.GetKeyNames(names);
    ctx.CloseGroupKey();
    r.listConfWindows.assign(names.size(), t_confWindows{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        ctx.OpenGroupKey(kLayoutsKey + "\\" + names[i]);
        LoadConfWindows(ctx, r.listConfWindows[i]);
        r.listConfWindows[i].nom = names[i];
        ctx.CloseGroupKey();
    }

    const std::string& wanted = r.confWindows.loadConfigFrom;
    if (!wanted.empty()) {
        for (const t_confWindows& layout : r.listConfWindows) {
            if (RegistryNamesEqual(layout.nom, wanted)) {
                r.confWindows = layout;
                break;
            }
        }
    }
    // The requests are one-shot: done now, not saved again.
    r.confWindows.nom.clear();
    r.confWindows.reset = false;
    r.confWindows.saveConfigInto.clear();
    r.confWindows.loadConfigFrom.clear();
}

// Layouts no longer in the list stay in the store; a layout is written over
// its stored form without removing it first.
void SaveWindows(ConfigStoreContext& ctx, const t_configRecord& r) {
    ctx.OpenGroupKey("Windows");
    SaveConfWindows(ctx, r.confWindows);
    ctx.CloseGroupKey();

    for (const t_confWindows& layout : r.listConfWindows) {
        if (!CheckElementName(ctx, kLayoutsKey, layout.nom)) continue;
        ctx.OpenGroupKey(kLayoutsKey + "\\" + layout.nom);
        SaveConfWindows(ctx, layout);
        ctx.CloseGroupKey();
    }

    const std::string& target = r.confWindows.saveConfigInto;
    if (!target.empty() && CheckElementName(ctx, kLayoutsKey, target)) {
        ctx.OpenGroupKey(kLayoutsKey);
        if (ctx.store.KeyExists(target)) ctx.store.EraseSection(target);
        ctx.CloseGroupKey();
        ctx.OpenGroupKey(kLayoutsKey + "\\" + target);
        SaveConfWindows(ctx, r.confWindows);
        ctx.CloseGroupKey();
    }
}

}  // namespace

const ConfigGroupBinding& WindowsGroup() {
    static const ConfigGroupBinding binding{"Windows", &LoadWindows, &SaveWindows};
    return binding;
}

}  // namespace tv
