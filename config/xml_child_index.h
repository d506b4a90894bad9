#pragma once
// Finding a child element by tag and "Name" attribute without scanning the
// siblings each time: a section written key after key would otherwise cost
// a scan per write, quadratic in its size. Parents with few children are
// scanned; past that, a hash table of the parent's children is built once
// and kept right as children are appended or removed. The first
// child of a name wins, as a scan in document order finds it.
//
// The tables hold the child nodes with the hash of their names (read from
// the tree when compared), so no name is copied; a child's "Name" must not
// change while it is filed (a child renamed is one removed, then added under
// its new name). Every node a table refers to is alive: the owner tells the
// index of each removal before it is made, and clears it when the whole tree
// is replaced.

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv {

// A hash of a short text, quick to compute inline.
inline std::uint64_t TextHash(std::string_view text) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = text.size() * kMul;
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * kMul;
        h ^= h >> 32;
    }
    if (n > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        h = (h ^ word) * kMul;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}

class XmlChildIndex {
public:
    // Indexes children of these tags, numbered in this order (at most 8).
    XmlChildIndex(std::initializer_list<const char*> tags);

    // The first child of `parent` with tag number `tag` whose "Name" is
    // `name` (a child without one has the empty name); empty when none.
    pugi::xml_node Find(pugi::xml_node parent, std::size_t tag, std::string_view name);
    // Tells the index of a child with tag number `tag` appended (as the last
    // child) to `parent`, once it has its name.
    void Added(pugi::xml_node parent, std::size_t tag, pugi::xml_node child);
    // Tells the index that `child` (and everything below it) is about to be
    // removed from `parent` (called while the nodes are still there).
    void Removing(pugi::xml_node parent, pugi::xml_node child);
    // Forgets everything: when the whole tree is replaced.
    void Clear();
    // How many parents have a table (the others are scanned).
    std::size_t TableCount() const { return parents_.size(); }

private:
    // Open addressing with linear probing over the children's nodes, each
    // slot keeping the hash of the child's name.
    class Names {
    public:
        pugi::xml_node_struct* Find(std::string_view name, std::uint64_t hash) const;
        // Files `node` under its name (whose hash is `hash`) unless a child of
        // that name is there already: that one is returned and stays, and the
        // table is marked as holding duplicates. Null when `node` was filed.
        pugi::xml_node_struct* Insert(pugi::xml_node_struct* node, std::uint64_t hash);
        // Removes the entry of `node` (filed under `hash`) if it is there;
        // true when it was.
        bool Erase(pugi::xml_node_struct* node, std::uint64_t hash);
        bool HasDuplicates() const { return duplicates_; }

    private:
        struct Slot {
            std::uint64_t hash = 0;
            pugi::xml_node_struct* node = nullptr;
        };
        void Grow();
        std::vector<Slot> slots_;  // a power of two in size, at most half full
        std::size_t count_ = 0;
        bool duplicates_ = false;
    };

    // Keys of `parents_`: the parent's address shifted to make room for the
    // tag's number in the low bits (addresses use far fewer than 61 bits).
    static constexpr std::size_t kMaxTags = 8;
    static std::uintptr_t ParentKey(pugi::xml_node parent, std::size_t tag) {
        return (reinterpret_cast<std::uintptr_t>(parent.internal_object()) << 3) | tag;
    }
    // The number of a tag; kMaxTags for a tag that is not indexed.
    std::size_t TagNumber(std::string_view element) const;
    // The table of a parent and tag; null when it has none.
    Names* TableOf(std::uintptr_t key);
    // Drops the tables of `node` and of every element below it.
    void ForgetSubtree(pugi::xml_node node);
    // The first child of `parent` with the tag and name, other than `skip`.
    static pugi::xml_node Scan(pugi::xml_node parent, const char* element, std::string_view name,
                               pugi::xml_node skip = {});

    std::vector<std::string> tags_;
    std::unordered_map<std::uintptr_t, Names> parents_;
    // Parents looked up lately, with their table or none: a path resolved
    // key after key, and the sections written in turn, are found at once.
    // Emptied whenever a table goes (tables never move while they exist).
    struct Cached {
        std::uintptr_t key = 0;  // no parent has the key 0
        Names* names = nullptr;
    };
    std::array<Cached, 256> cache_{};
    Cached& CacheSlot(std::uintptr_t key);
    void ForgetCache() { cache_.fill({}); }
};

}  // namespace tv
