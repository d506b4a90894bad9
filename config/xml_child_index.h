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
#include <utility>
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
        // The last bytes in whole loads (a copy of n bytes would go byte by
        // byte through memory): overlapping what was hashed, or each other.
        std::uint64_t word;
        if (text.size() >= 8) {
            std::memcpy(&word, p + n - 8, 8);
            word >>= 8 * (8 - n);
        } else if (n >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            word = low | (std::uint64_t{high} << 32);
        } else {
            word = static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[n / 2]) << 8) |
                   (static_cast<unsigned char>(p[n - 1]) << 16);
        }
        h = (h ^ word) * kMul;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}

class XmlChildIndex {
    class Names;

public:
    // Where a lookup that found nothing stopped, so that a child of that name
    // appended next is filed there without hashing and probing again.
    class Place {
    private:
        friend class XmlChildIndex;
        Names* names = nullptr;  // the parent's table; null when it is scanned
        std::size_t slot = 0;
        std::uint32_t hash = 0;
        bool usable = false;
    };

    // Indexes children of these tags, numbered in this order (at most 8).
    XmlChildIndex(std::initializer_list<const char*> tags);

    // The first child of `parent` with tag number `tag` whose "Name" is
    // `name` (a child without one has the empty name); empty when none.
    pugi::xml_node Find(pugi::xml_node parent, std::size_t tag, std::string_view name);
    // The same, noting in `place` where a child of that name would be filed.
    // When nothing is found and a child named `name` is appended to `parent`
    // next, Added(parent, tag, child, place) files it there; the index must
    // not be told of anything else in between. (A child that could not be
    // given its name is told of by Added without a place.)
    pugi::xml_node Find(pugi::xml_node parent, std::size_t tag, std::string_view name, Place& place);
    // Tells the index of a child with tag number `tag` appended (as the last
    // child) to `parent`, once it has its name.
    void Added(pugi::xml_node parent, std::size_t tag, pugi::xml_node child);
    void Added(pugi::xml_node parent, std::size_t tag, pugi::xml_node child, const Place& place);
    // Tells the index that `child` (and everything below it) is about to be
    // removed from `parent` (called while the nodes are still there).
    void Removing(pugi::xml_node parent, pugi::xml_node child);
    // Forgets everything: when the whole tree is replaced.
    void Clear();
    // How many parents have a table (the others are scanned).
    std::size_t TableCount() const { return parents_.size(); }

private:
    // The children filed, in the order they were filed, with their names'
    // hashes; and over them open addressing with linear probing, each slot a
    // byte (empty, or 7 bits of the hash) in one array and the child's number
    // in another. A name not there (as when a new value is written) is told
    // by the bytes alone, which stay few cache lines even for keys of many
    // children; filing a child writes one slot far away and appends to the
    // list; growing reads the list in order, never the names.
    class Names {
    public:
        pugi::xml_node_struct* Find(std::string_view name, std::uint32_t hash) const;
        // Where `name` is filed, or the empty slot where it would be, with
        // room made first for one more entry. The node is null when empty.
        std::pair<std::size_t, pugi::xml_node_struct*> Probe(std::string_view name, std::uint32_t hash);
        // Files `node` in the empty slot Probe gave.
        void Fill(std::size_t slot, pugi::xml_node_struct* node, std::uint32_t hash);
        // Files `node` under its name (whose hash is `hash`) unless a child of
        // that name is there already: that one is returned and stays, and the
        // table is marked as holding duplicates. Null when `node` was filed.
        pugi::xml_node_struct* Insert(pugi::xml_node_struct* node, std::uint32_t hash);
        // Removes the entry of `node` (filed under `hash`) if it is there;
        // true when it was.
        bool Erase(pugi::xml_node_struct* node, std::uint32_t hash);
        bool HasDuplicates() const { return duplicates_; }

    private:
        struct Entry {
            pugi::xml_node_struct* node;
            std::uint32_t hash;
        };
        static std::uint8_t Tag(std::uint32_t hash) { return static_cast<std::uint8_t>(0x80 | (hash >> 25)); }
        std::size_t Mask() const { return tags_.size() - 1; }
        // The slot holding entry number `entry` (which is filed under `hash`).
        std::size_t SlotOf(std::uint32_t entry, std::uint32_t hash) const;
        void Grow();
        // The slots: a power of two of them, at most 3/4 full; a tag of 0
        // marks an empty one.
        std::vector<std::uint8_t> tags_;
        std::vector<std::uint32_t> slots_;  // numbers in entries_
        std::vector<Entry> entries_;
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
    // The table of a parent and tag, made when the parent has enough
    // children of the tag to need one. Null when it is scanned: `scanned`
    // then holds the first child named `name`.
    Names* TableFor(pugi::xml_node parent, std::size_t tag, std::string_view name, pugi::xml_node& scanned);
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
