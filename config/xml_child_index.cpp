#include "config/xml_child_index.h"

namespace tv {

namespace {

constexpr const char* kName = "Name";
// Below this many children of a tag a scan is as quick as the table.
constexpr std::size_t kScanLimit = 16;

std::string_view NameOf(pugi::xml_node node) {
    return node.attribute(kName).value();
}

std::string_view NameOf(pugi::xml_node_struct* node) {
    return NameOf(pugi::xml_node(node));
}

std::uint64_t Hash(std::string_view name) {
    return TextHash(name);
}

}  // namespace

pugi::xml_node_struct* XmlChildIndex::Names::Find(std::string_view name, std::uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.node) return nullptr;
        if (slot.hash == hash && NameOf(slot.node) == name) return slot.node;
    }
}

pugi::xml_node_struct* XmlChildIndex::Names::Insert(pugi::xml_node_struct* node, std::uint64_t hash) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    const std::string_view name = NameOf(node);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.node) {
            slot = {hash, node};
            ++count_;
            return nullptr;
        }
        if (slot.hash == hash && NameOf(slot.node) == name) {
            if (slot.node != node) duplicates_ = true;
            return slot.node;
        }
    }
}

bool XmlChildIndex::Names::Erase(pugi::xml_node_struct* node, std::uint64_t hash) {
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = hash & mask;
    while (slots_[hole].node != node) {
        if (!slots_[hole].node) return false;
        hole = (hole + 1) & mask;
    }
    // Backward shift: every later entry of the run whose home lies at or
    // before the hole (cyclically) moves into it, so no probe stops early.
    for (std::size_t j = (hole + 1) & mask; slots_[j].node; j = (j + 1) & mask) {
        const std::size_t home = slots_[j].hash & mask;
        const bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!stays) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = Slot{};
    --count_;
    return true;
}

void XmlChildIndex::Names::Grow() {
    std::vector<Slot> old(slots_.empty() ? 32 : 2 * slots_.size());
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.node) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].node) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

XmlChildIndex::XmlChildIndex(std::initializer_list<const char*> tags) {
    for (const char* tag : tags)
        if (tags_.size() < kMaxTags) tags_.emplace_back(tag);
}

std::size_t XmlChildIndex::TagNumber(std::string_view element) const {
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i] == element) return i;
    return kMaxTags;
}

XmlChildIndex::Cached& XmlChildIndex::CacheSlot(std::uintptr_t key) {
    return cache_[(key ^ (key >> 9) ^ (key >> 17)) % cache_.size()];
}

XmlChildIndex::Names* XmlChildIndex::TableOf(std::uintptr_t key) {
    Cached& cached = CacheSlot(key);
    if (cached.key != key) {
        const auto found = parents_.find(key);
        cached = {key, found == parents_.end() ? nullptr : &found->second};
    }
    return cached.names;
}

pugi::xml_node XmlChildIndex::Scan(pugi::xml_node parent, const char* element, std::string_view name,
                                   pugi::xml_node skip) {
    for (pugi::xml_node child = parent.child(element); child; child = child.next_sibling(element))
        if (child != skip && NameOf(child) == name) return child;
    return {};
}

pugi::xml_node XmlChildIndex::Find(pugi::xml_node parent, std::size_t tag, std::string_view name) {
    if (!parent || tag >= tags_.size()) return {};
    const char* element = tags_[tag].c_str();
    const std::uintptr_t key = ParentKey(parent, tag);
    if (const Names* names = TableOf(key)) return pugi::xml_node(names->Find(name, Hash(name)));
    pugi::xml_node first;
    std::size_t count = 0;
    for (pugi::xml_node child = parent.child(element); child; child = child.next_sibling(element)) {
        if (!first && NameOf(child) == name) first = child;
        ++count;
    }
    if (count >= kScanLimit) {
        Names& names = parents_[key];
        for (pugi::xml_node child = parent.child(element); child; child = child.next_sibling(element))
            names.Insert(child.internal_object(), Hash(NameOf(child)));
        CacheSlot(key) = {key, &names};  // it may have been known to have none
    }
    return first;
}

void XmlChildIndex::Added(pugi::xml_node parent, std::size_t tag, pugi::xml_node child) {
    if (parents_.empty()) return;
    // Appended last: a child of the same name before it stays the first.
    if (Names* names = TableOf(ParentKey(parent, tag)))
        names->Insert(child.internal_object(), Hash(NameOf(child)));
}

void XmlChildIndex::Removing(pugi::xml_node parent, pugi::xml_node child) {
    if (parents_.empty()) return;
    const std::size_t tag = TagNumber(child.name());
    if (tag < kMaxTags) {
        if (Names* names = TableOf(ParentKey(parent, tag))) {
            const std::string_view name = NameOf(child);
            const std::size_t hash = Hash(name);
            if (names->Erase(child.internal_object(), hash) && names->HasDuplicates())
                if (const pugi::xml_node next = Scan(parent, tags_[tag].c_str(), name, child))
                    names->Insert(next.internal_object(), hash);
        }
    }
    ForgetSubtree(child);
}

void XmlChildIndex::ForgetSubtree(pugi::xml_node node) {
    // The removed nodes' memory may hold new nodes later: no table may stay
    // filed under their addresses. (Knowing that one had none is harmless:
    // a new node there is scanned, and gets a table when it grows large.)
    std::size_t dropped = 0;
    const pugi::xml_node top = node;
    while (node) {
        for (std::size_t tag = 0; tag < tags_.size(); ++tag) dropped += parents_.erase(ParentKey(node, tag));
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != top && !node.next_sibling()) node = node.parent();
        if (node == top) break;
        node = node.next_sibling();
    }
    if (dropped > 0) ForgetCache();
}

void XmlChildIndex::Clear() {
    parents_.clear();
    ForgetCache();
}

}  // namespace tv
