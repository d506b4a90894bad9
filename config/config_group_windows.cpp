// Window placements (group key "Windows") and the named window layouts
// (group key "WindowsConfigs", one sub-key per layout).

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

    LoadNamedList<t_confWindows>(ctx, kLayoutsKey, r.listConfWindows, &t_confWindows::nom, &LoadConfWindows);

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

    SaveNamedList<t_confWindows>(ctx, kLayoutsKey, r.listConfWindows, &t_confWindows::nom, &SaveConfWindows);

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
