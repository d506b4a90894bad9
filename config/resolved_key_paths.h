#pragma once
// Key paths resolved lately, by the key they start from: a section written
// value after value is found without walking its path again. Keys added
// never change where a path leads (they come after any key of the same
// name), so the owner forgets everything only when a key is removed or the
// tree is replaced.
//
// An open-addressing table of (start key, path) with the paths' texts in the
// entries or end to end in one string: no allocation per entry, and no entry
// pushed out by another whose hash falls on the same slot. Past kMaxPaths entries it
// starts over, so a caller using ever new paths cannot make it grow for good.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class ResolvedKeyPaths {
public:
    static constexpr std::size_t kMaxPaths = 4096;

    // The key `path` led to from `start`; null when not known.
    pugi::xml_node_struct* Find(const pugi::xml_node_struct* start, std::string_view path) const;
    // Notes that `path` from `start` leads to `key` (not null).
    void Remember(const pugi::xml_node_struct* start, std::string_view path, pugi::xml_node_struct* key);
    void Clear();
    std::size_t size() const { return count_; }

private:
    // A path up to kInline bytes long is kept in its entry, so that finding
    // it reads one cache line; a longer one is kept in texts_.
    static constexpr std::size_t kInline = 32;
    struct alignas(64) Entry {
        std::uint64_t hash = 0;
        const pugi::xml_node_struct* start = nullptr;
        pugi::xml_node_struct* key = nullptr;  // null: the slot is empty
        std::uint32_t offset = 0;              // of a long path in texts_
        std::uint32_t size = 0;
        char text[kInline] = {};
    };
    static std::uint64_t HashOf(const pugi::xml_node_struct* start, std::string_view path);
    bool Holds(const Entry& entry, std::uint64_t hash, const pugi::xml_node_struct* start,
               std::string_view path) const;

    std::vector<Entry> entries_;  // a power of two in size, at most half full
    std::string texts_;           // the paths longer than kInline, end to end
    std::size_t count_ = 0;
};

}  // namespace tv
