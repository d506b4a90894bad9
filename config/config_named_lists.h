#pragma once
// Lists stored one sub-key per element, the sub-key named after the element
// (below the root: list key + "\" + name). Elements come back in the order
// the store lists its sub-keys. Elements of the same name share one sub-key,
// the later one's values written over the earlier one's.

#include <functional>
#include <string>
#include <vector>

#include "config/config_value_binding.h"

namespace tv {

// True when `name` can name an element's sub-key: not empty and without "\"
// (which would put the element into another key). Otherwise the element is
// reported as skipped, naming the list's key.
bool CheckElementName(const ConfigStoreContext& ctx, const std::string& listKey, const std::string& name);

// The names of the sub-keys of root + listKey.
std::vector<std::string> StoredElementNames(ConfigStoreContext& ctx, const std::string& listKey);

// Replaces `list` by one element per stored sub-key: each is read by
// `loadElement` with its sub-key open, then takes the sub-key's name.
template <class E>
void LoadNamedList(ConfigStoreContext& ctx, const std::string& listKey, std::vector<E>& list,
                   std::string E::*name, const std::function<void(ConfigStoreContext&, E&)>& loadElement) {
    const std::vector<std::string> names = StoredElementNames(ctx, listKey);
    list.assign(names.size(), E{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        ctx.OpenGroupKey(listKey + "\\" + names[i]);
        loadElement(ctx, list[i]);
        list[i].*name = names[i];
        ctx.CloseGroupKey();
    }
}

// Writes each element with a usable name into its sub-key (see
// CheckElementName); what was stored before is not removed here.
template <class E>
void SaveNamedList(ConfigStoreContext& ctx, const std::string& listKey, const std::vector<E>& list,
                   std::string E::*name,
                   const std::function<void(ConfigStoreContext&, const E&)>& saveElement) {
    for (const E& element : list) {
        if (!CheckElementName(ctx, listKey, element.*name)) continue;
        ctx.OpenGroupKey(listKey + "\\" + element.*name);
        saveElement(ctx, element);
        ctx.CloseGroupKey();
    }
}

}  // namespace tv
