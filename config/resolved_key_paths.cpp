/*
 * Keeps a linear-probing hash table from (start node, path) pairs to resolved key nodes. Remember
 * inserts a pair or retargets an existing one, doubling the table before it would pass half full
 * and reinserting the live entries; Find probes from the hashed slot until it meets a match or an
 * empty slot. Clear empties it when the owner's remembered keys may no longer be valid.
 */
#include "config/resolved_key_paths.h"

#include "config/xml_child_index.h"

namespace tv {

std::uint64_t ResolvedKeyPaths::HashOf(const pugi::xml_node_struct* start, std::string_view path) {
    // The start node's address is multiplied by a fixed 64-bit constant before it is mixed with
    // the text hash, so one path from two different start keys gives two different hashes.
    return TextHash(path) ^ (reinterpret_cast<std::uintptr_t>(start) * 0x9E3779B97F4A7C15ULL);
}

bool ResolvedKeyPaths::Holds(const Entry& entry, std::uint64_t hash, const pugi::xml_node_struct* start,
                             std::string_view path) const {
    // The cheap fields are compared first; the text itself is compared only when hash, start and
    // length all agree.
    if (entry.hash != hash || entry.start != start || entry.size != path.size()) return false;
    const char* text = entry.size <= kInline ? entry.text : texts_.data() + entry.offset;
    return std::string_view(text, entry.size) == path;
}

pugi::xml_node_struct* ResolvedKeyPaths::Find(const pugi::xml_node_struct* start,
                                              std::string_view path) const {
    // With nothing stored the table may have no slots at all, and the mask below would then index
    // an empty vector; returning here avoids any probing.
    if (count_ == 0) return nullptr;
    const std::uint64_t hash = HashOf(start, path);
    const std::size_t mask = entries_.size() - 1;
    // The loop needs no bound because the table is kept at most half full, so an empty slot is
    // always reached.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Entry& entry = entries_[i];
        if (!entry.key) return nullptr;
        if (Holds(entry, hash, start, path)) return entry.key;
    }
}

void ResolvedKeyPaths::Remember(const pugi::xml_node_struct* start, std::string_view path,
                                pugi::xml_node_struct* key) {
    // A path too long for the 32-bit size field is not remembered at all.
    if (!key || path.size() > UINT32_MAX) return;
    // Reaching kMaxPaths entries, or a text store that would pass the 32-bit offsets, starts the
    // table over instead of growing it further.
    if (count_ >= kMaxPaths || texts_.size() + path.size() > UINT32_MAX) Clear();
    // Growth keeps the table at most half full: with 64 slots the 32nd entry still fits (2 * 32 =
    // 64), but the 33rd doubles the table to 128 first; the first entry ever creates the 64 slots.
    if (2 * (count_ + 1) > entries_.size()) {
        std::vector<Entry> old(entries_.empty() ? 64 : 2 * entries_.size());
        old.swap(entries_);
        const std::size_t mask = entries_.size() - 1;
        for (const Entry& entry : old) {
            if (!entry.key) continue;
            std::size_t i = entry.hash & mask;
            while (entries_[i].key) i = (i + 1) & mask;
            entries_[i] = entry;
        }
    }
    const std::uint64_t hash = HashOf(start, path);
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = hash & mask;
    for (; entries_[i].key; i = (i + 1) & mask) {
        Entry& entry = entries_[i];
        // An entry for the same start and path is only retargeted, so neither count_ nor texts_
        // grows.
        if (Holds(entry, hash, start, path)) {
            entry.key = key;
            return;
        }
    }
    Entry& entry = entries_[i];
    entry.hash = hash;
    entry.start = start;
    entry.key = key;
    entry.size = static_cast<std::uint32_t>(path.size());
    if (path.size() <= kInline) {
        path.copy(entry.text, path.size());
    } else {
        // The offset is taken before appending, so it points at the first byte of this path in
        // texts_.
        entry.offset = static_cast<std::uint32_t>(texts_.size());
        texts_.append(path);
    }
    ++count_;
}

void ResolvedKeyPaths::Clear() {
    if (count_ == 0) return;
    // A large table is let go rather than wiped, so that forgetting stays as
    // cheap as the remembering that filled it.
    if (entries_.size() > 64)
        std::vector<Entry>().swap(entries_);
    else
        for (Entry& entry : entries_) entry = Entry{};
    texts_.clear();
    count_ = 0;
}

}  // namespace tv
