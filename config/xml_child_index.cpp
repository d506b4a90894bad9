/*
 * Finds a child by tag and "Name" in one of two ways: scanning the siblings, or, once a parent has
 * at least 8 children of a tag, probing an open-addressing table built from them. Each table lives
 * in parents_ under a key made of the parent's address and the tag number. A 256-entry cache in
 * front of parents_ remembers recent keys, including that a parent has no table. A Place carries
 * the empty slot of a failed probe to Added, so the child appended next is filed without probing
 * again. Removing erases the child's entry, files a later sibling of the same name when duplicates
 * were seen, and drops every table under the removed subtree.
 */
#include "config/xml_child_index.h"

namespace tv {

namespace {

constexpr const char* kName = "Name";
// Below this many children of a tag a scan is as quick as the table.
constexpr std::size_t kScanLimit = 8;

bool IsNameAttribute(const char* name) {
    // `&&` stops at the first mismatch, so a shorter attribute name's terminator ends the check
    // before any byte past it is read.
    return name[0] == 'N' && name[1] == 'a' && name[2] == 'm' && name[3] == 'e' && name[4] == '\0';
}

// The "Name" of a node, found at once where it is the first attribute (as
// the store writes it).
const char* NameText(pugi::xml_node node) {
    const pugi::xml_attribute first = node.first_attribute();
    if (first && IsNameAttribute(first.name())) return first.value();
    // A node without "Name" gets pugixml's empty value, so it is filed and found under the empty
    // name.
    return node.attribute(kName).value();
}

std::string_view NameOf(pugi::xml_node node) {
    return NameText(node);
}

// A child's name is stored up to its first NUL, so it is looked up so too:
// a name going on past a NUL finds the child it was written under.
std::string_view StoredName(std::string_view name) {
    // For example, "ab\0cd" becomes "ab"; with no NUL, find returns npos and the whole name is
    // kept.
    return name.substr(0, name.find('\0'));
}

// True when the node's name is `name`, compared without measuring the name
// first.
bool NameIs(pugi::xml_node_struct* node, std::string_view name) {
    const char* text = NameText(pugi::xml_node(node));
    for (const char c : name) {
        // Walks the stored text alongside `name`. For example, "Ke" matches two characters of
        // "Key", then fails at the check below because `text` still points at 'y'.
        if (*text == '\0' || *text != c) return false;
        ++text;
    }
    return *text == '\0';
}

std::uint32_t Hash(std::string_view name) {
    // Only the low 32 bits are kept: entries store them, slots start at their low bits, and Tag
    // takes their top 7.
    return static_cast<std::uint32_t>(TextHash(name));
}

// Growing at 3/4 keeps the slots few while linear probes stay short.
bool NeedsRoom(std::size_t count, std::size_t slots) {
    // With 32 slots and 23 entries, 4*24 = 96 is not more than 96, so there is no growth; at 24
    // entries, 100 > 96 and the table doubles. With no slots yet, 4 > 0 makes the first Grow.
    return 4 * (count + 1) > 3 * slots;
}

}  // namespace

pugi::xml_node_struct* XmlChildIndex::Names::Find(std::string_view name, std::uint32_t hash) const {
    // A table with no slots has no mask: Mask would wrap around on a size of 0.
    if (tags_.empty()) return nullptr;
    const std::size_t mask = Mask();
    const std::uint8_t tag = Tag(hash);
    // The table is grown to at most 3/4 full and Tag always sets the high bit, so a filled slot is
    // never 0 and the probe always reaches an empty slot.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint8_t at = tags_[i];
        if (at == 0) return nullptr;
        // A differing tag byte skips the slot without reading entries_. Otherwise the full hash,
        // then the name, decide the match.
        if (at != tag) continue;
        const Entry& entry = entries_[slots_[i]];
        if (entry.hash == hash && NameIs(entry.node, name)) return entry.node;
    }
}

std::pair<std::size_t, pugi::xml_node_struct*> XmlChildIndex::Names::Probe(std::string_view name,
                                                                           std::uint32_t hash) {
    // Growing first means the slot returned stays valid for Fill, as long as nothing else changes
    // the table in between.
    if (NeedsRoom(entries_.size(), tags_.size())) Grow();
    const std::size_t mask = Mask();
    const std::uint8_t tag = Tag(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint8_t at = tags_[i];
        if (at == 0) return {i, nullptr};
        if (at != tag) continue;
        const Entry& entry = entries_[slots_[i]];
        if (entry.hash == hash && NameIs(entry.node, name)) return {i, entry.node};
    }
}

void XmlChildIndex::Names::Fill(std::size_t slot, pugi::xml_node_struct* node, std::uint32_t hash) {
    tags_[slot] = Tag(hash);
    // Each slot holds the number of its entry, which is appended at the end of the list.
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back({node, hash});
}

pugi::xml_node_struct* XmlChildIndex::Names::Insert(pugi::xml_node_struct* node, std::uint32_t hash) {
    if (NeedsRoom(entries_.size(), tags_.size())) Grow();
    const std::size_t mask = Mask();
    const std::uint8_t tag = Tag(hash);
    std::string_view name;
    bool named = false;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint8_t at = tags_[i];
        if (at == 0) {
            Fill(i, node, hash);
            return nullptr;
        }
        if (at != tag) continue;
        const Entry& entry = entries_[slots_[i]];
        if (entry.hash != hash) continue;
        // The new node's name is read only when a full hash matches, so most inserts never read a
        // name.
        if (!named) {
            name = NameOf(pugi::xml_node(node));
            named = true;
        }
        if (NameIs(entry.node, name)) {
            // Re-filing the node already held is no duplicate. Another node of the same name keeps
            // the earlier one in place and only sets the flag.
            if (entry.node != node) duplicates_ = true;
            return entry.node;
        }
    }
}

std::size_t XmlChildIndex::Names::SlotOf(std::uint32_t entry, std::uint32_t hash) const {
    const std::size_t mask = Mask();
    std::size_t i = hash & mask;
    while (tags_[i] == 0 || slots_[i] != entry) i = (i + 1) & mask;
    return i;
}

bool XmlChildIndex::Names::Erase(pugi::xml_node_struct* node, std::uint32_t hash) {
    if (tags_.empty()) return false;
    const std::size_t mask = Mask();
    const std::uint8_t tag = Tag(hash);
    std::size_t hole = hash & mask;
    for (;; hole = (hole + 1) & mask) {
        if (tags_[hole] == 0) return false;
        // The entry is matched by node identity, not by name, so one of several children of the
        // same name is removed exactly.
        if (tags_[hole] == tag && entries_[slots_[hole]].node == node) break;
    }
    const std::uint32_t removed = slots_[hole];
    // Backward shift: every later entry of the run whose home lies at or
    // before the hole (cyclically) moves into it, so no probe stops early.
    for (std::size_t j = (hole + 1) & mask; tags_[j] != 0; j = (j + 1) & mask) {
        const std::size_t home = entries_[slots_[j]].hash & mask;
        // An entry stays when its home lies cyclically after the hole and up to j. For example,
        // with the hole at 5 and j at 7, homes 6 and 7 stay, while a home of 5 or earlier moves
        // into the hole. With 32 slots, the hole at 30 and j at 1, homes 31, 0 and 1 stay.
        const bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!stays) {
            tags_[hole] = tags_[j];
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    // The last hole left behind becomes empty, ending the run there.
    tags_[hole] = 0;
    // The last entry takes the place of the removed one in the list.
    const auto last = static_cast<std::uint32_t>(entries_.size() - 1);
    if (removed != last) {
        // Keeps entries_ dense: the slot that points to the last entry is renumbered to `removed`
        // before the entry is copied there, so every slot still names its own entry.
        slots_[SlotOf(last, entries_[last].hash)] = removed;
        entries_[removed] = entries_[last];
    }
    entries_.pop_back();
    return true;
}

void XmlChildIndex::Names::Grow() {
    // Starting at 32 and doubling keeps the count a power of two, which Mask and the probes rely
    // on.
    const std::size_t size = tags_.empty() ? 32 : 2 * tags_.size();
    tags_.assign(size, 0);
    slots_.resize(size);
    const std::size_t mask = Mask();
    // Refiles every entry in list order using its stored hash, without reading names. Old slot
    // numbers are overwritten.
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        std::size_t i = entries_[e].hash & mask;
        while (tags_[i] != 0) i = (i + 1) & mask;
        tags_[i] = Tag(entries_[e].hash);
        slots_[i] = static_cast<std::uint32_t>(e);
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
    // Folding in shifted copies spreads parents whose addresses differ only in higher bits over
    // the 256 entries.
    return cache_[(key ^ (key >> 9) ^ (key >> 17)) % cache_.size()];
}

XmlChildIndex::Names* XmlChildIndex::TableOf(std::uintptr_t key) {
    Cached& cached = CacheSlot(key);
    if (cached.key != key) {
        const auto found = parents_.find(key);
        // A miss is cached as null too, so a scanned parent is not looked up in the map again
        // until the cache is emptied.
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

XmlChildIndex::Names* XmlChildIndex::TableFor(pugi::xml_node parent, std::size_t tag, std::string_view name,
                                              pugi::xml_node& scanned) {
    const std::uintptr_t key = ParentKey(parent, tag);
    if (Names* names = TableOf(key)) return names;
    const char* element = tags_[tag].c_str();
    scanned = {};
    std::size_t count = 0;
    // One pass both counts the children and finds the first match, so a small parent costs a
    // single scan.
    for (pugi::xml_node child = parent.child(element); child; child = child.next_sibling(element)) {
        if (!scanned && NameOf(child) == name) scanned = child;
        ++count;
    }
    // Below 8 children no table is built, and `scanned` answers the lookup.
    if (count < kScanLimit) return nullptr;
    Names& names = parents_[key];
    for (pugi::xml_node child = parent.child(element); child; child = child.next_sibling(element))
        names.Insert(child.internal_object(), Hash(NameOf(child)));
    // Overwrites any cached null for this key from when the parent was still small.
    CacheSlot(key) = {key, &names};  // it may have been known to have none
    return &names;
}

pugi::xml_node XmlChildIndex::Find(pugi::xml_node parent, std::size_t tag, std::string_view name) {
    if (!parent || tag >= tags_.size()) return {};
    name = StoredName(name);
    pugi::xml_node scanned;
    if (const Names* names = TableFor(parent, tag, name, scanned))
        return pugi::xml_node(names->Find(name, Hash(name)));
    return scanned;
}

pugi::xml_node XmlChildIndex::Find(pugi::xml_node parent, std::size_t tag, std::string_view name,
                                   Place& place) {
    place = Place{};
    if (!parent || tag >= tags_.size()) return {};
    name = StoredName(name);
    pugi::xml_node scanned;
    Names* const names = TableFor(parent, tag, name, scanned);
    if (!names) {
        // No table: Place keeps a null table, so Added with it does nothing and the parent is
        // scanned again next time. When the scan found a child, the place is unusable and Added
        // falls back to filing the child in full.
        place.usable = !scanned;  // nothing to file: the parent stays scanned
        return scanned;
    }
    const std::uint32_t hash = Hash(name);
    const auto [slot, found] = names->Probe(name, hash);
    if (!found) {
        place.names = names;
        place.slot = slot;
        place.hash = hash;
        place.usable = true;
    }
    return pugi::xml_node(found);
}

void XmlChildIndex::Added(pugi::xml_node parent, std::size_t tag, pugi::xml_node child) {
    // With no tables at all there is nothing to update.
    if (parents_.empty() || !child) return;
    // Appended last: a child of the same name before it stays the first.
    if (Names* names = TableOf(ParentKey(parent, tag)))
        names->Insert(child.internal_object(), Hash(NameOf(child)));
}

void XmlChildIndex::Added(pugi::xml_node parent, std::size_t tag, pugi::xml_node child, const Place& place) {
    if (!place.usable) {
        Added(parent, tag, child);
        return;
    }
    // Files the child in the slot Probe returned. A null table means the parent is scanned and
    // nothing needs filing.
    if (place.names) place.names->Fill(place.slot, child.internal_object(), place.hash);
}

void XmlChildIndex::Removing(pugi::xml_node parent, pugi::xml_node child) {
    if (parents_.empty()) return;
    // Only an indexed tag can have a table under this parent.
    const std::size_t tag = TagNumber(child.name());
    if (tag < kMaxTags) {
        if (Names* names = TableOf(ParentKey(parent, tag))) {
            const std::string_view name = NameOf(child);
            const std::uint32_t hash = Hash(name);
            // Without duplicates no other child has this name. With them, the next one in document
            // order, skipping the child leaving, is filed in its place.
            if (names->Erase(child.internal_object(), hash) && names->HasDuplicates())
                if (const pugi::xml_node next = Scan(parent, tags_[tag].c_str(), name, child))
                    names->Insert(next.internal_object(), hash);
        }
    }
    // Runs even for a tag that is not indexed, since the removed child may itself be a parent with
    // tables.
    ForgetSubtree(child);
}

void XmlChildIndex::ForgetSubtree(pugi::xml_node node) {
    // The removed nodes' memory may hold new nodes later: no table may stay
    // filed under their addresses. (Knowing that one had none is harmless:
    // a new node there is scanned, and gets a table when it grows large.)
    std::size_t dropped = 0;
    const pugi::xml_node top = node;
    while (node) {
        // Every tag's key is tried for each node, whether or not it has children.
        for (std::size_t tag = 0; tag < tags_.size(); ++tag) dropped += parents_.erase(ParentKey(node, tag));
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != top && !node.next_sibling()) node = node.parent();
        if (node == top) break;
        node = node.next_sibling();
    }
    // Cached pointers may refer to tables just erased.
    if (dropped > 0) ForgetCache();
}

void XmlChildIndex::Clear() {
    parents_.clear();
    // All tables are gone, so any cached pointer would dangle.
    ForgetCache();
}

}  // namespace tv
