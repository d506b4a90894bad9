/*
 * Checks an element's name before the named-list save writes its sub-key, and lists the sub-key
 * names whose count sets how many elements the named-list load creates.
 */
#include "config/config_named_lists.h"

namespace tv {

bool CheckElementName(const ConfigStoreContext& ctx, const std::string& listKey, const std::string& name) {
    if (name.empty()) {
        ctx.Report("an element of " + listKey + " without a name is not saved");
        return false;
    }
    if (name.find('\\') != std::string::npos) {
        ctx.Report("the element \"" + name + "\" of " + listKey + " is not saved: its name holds \"\\\"");
        return false;
    }
    return true;
}

}  // namespace tv

namespace tv {

std::vector<std::string> StoredElementNames(ConfigStoreContext& ctx, const std::string& listKey) {
    // The list key is opened only to list its sub-keys and is closed again before the names are
    // returned.
    ctx.OpenGroupKey(listKey);
    std::vector<std::string> names;
    ctx.store.GetKeyNames(names);
    ctx.CloseGroupKey();
    return names;
}

}  // namespace tv
