#include "config/xml_child_index.h"

namespace tv {

namespace {

constexpr const char* kName = "Name";
// Below this many children of a tag a scan is as quick as the index.
constexpr int kScanLimit = 16;

}  // namespace

pugi::xml_node XmlChildIndex::Find(pugi::xml_node parent, const char* element, std::string_view name) {
    if (!parent) return {};
    auto& parents = byElement_[element];
    auto found = parents.find(parent.internal_object());
    if (found == parents.end()) {
        int scanned = 0;
        for (pugi::xml_node child = parent.child(element); child; child = child.next_sibling(element)) {
            if (name == child.attribute(kName).value()) return child;
            ++scanned;
        }
        if (scanned < kScanLimit) return {};
        Names& names = parents[parent.internal_object()];
        for (pugi::xml_node child = parent.child(element); child; child = child.next_sibling(element))
            names.try_emplace(child.attribute(kName).value(), child.internal_object());
        return {};  // the scan above found none
    }
    const auto it = found->second.find(name);
    return it == found->second.end() ? pugi::xml_node() : pugi::xml_node(it->second);
}

void XmlChildIndex::Added(pugi::xml_node parent, const char* element, pugi::xml_node child) {
    const auto tag = byElement_.find(std::string_view(element));
    if (tag == byElement_.end()) return;
    const auto found = tag->second.find(parent.internal_object());
    if (found != tag->second.end())
        found->second.try_emplace(child.attribute(kName).value(), child.internal_object());
}

}  // namespace tv
