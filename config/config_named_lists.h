#pragma once
// Lists stored one sub-key per element, the sub-key named after the element.

#include <string>

#include "config/config_value_binding.h"

namespace tv {

// True when `name` can name an element's sub-key: not empty and without "\"
// (which would put the element into another key). Otherwise the element is
// reported as skipped, naming the list's key.
bool CheckElementName(const ConfigStoreContext& ctx, const std::string& listKey, const std::string& name);

}  // namespace tv
