#pragma once
// The zip container of a workbook file (.xlsx, .ods), held in memory: its
// members are read on demand, with bounds on their number and size so a
// hostile file cannot take unbounded memory; a rewrite keeps every member it
// is not told to change byte for byte (compressed data copied as it is, in
// the same order, so an .ods keeps its stored "mimetype" first).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"

namespace tv {

// Bounds of what a workbook may hold and cost. A small hostile file can
// expand a thousandfold and parse into a tree many times larger still: what
// its members inflate to in total, and the nodes (elements, attributes,
// texts) and shared strings of its parsed parts, are bounded before memory
// is taken for them. Each is far above what a workbook of measurements
// holds (a sheet of 400,000 cells fits).
inline constexpr std::size_t kWorkbookMaxMembers = 10000;
inline constexpr std::uint64_t kWorkbookMaxMemberBytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kWorkbookMaxFileBytes = std::uint64_t{512} << 20;
inline constexpr std::uint64_t kWorkbookMaxInflatedBytes = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kWorkbookMaxNodes = 2'500'000;
inline constexpr std::size_t kWorkbookMaxSharedStrings = 1'000'000;

// What every part of the workbook reader raises for a file it cannot take:
// "The file is not a workbook that can be read: <what>.", the file (and the
// byte, where it is known) in the fields.
FileFormatError UnreadableWorkbookError(const std::string& fileName, const std::string& what,
                                        std::optional<std::uint64_t> offset = std::nullopt);

class WorkbookArchive {
public:
    // Raises FileFormatError naming `fileName` when the bytes are not a zip
    // archive within the bounds.
    WorkbookArchive(std::string bytes, std::string fileName);

    bool Has(const std::string& member) const;
    const std::vector<std::string>& Members() const { return members_; }
    // The member's bytes; raises FileFormatError when it is missing, too
    // large, encrypted or damaged, or when the members read from this archive
    // would inflate to more than kWorkbookMaxInflatedBytes in all.
    std::string Read(const std::string& member) const;
    // The inflated bytes another archive's reads took count against this one's
    // bound (the same workbook, saved).
    void CountReadsOf(const WorkbookArchive& other) { inflated_ += other.inflated_; }

    // The archive's bytes with the changes made: a member mapped to content
    // replaces (or, new, is appended as) that member, compressed; a member
    // mapped to none is removed. Every other member is kept as it is.
    std::string Rewritten(const std::map<std::string, std::optional<std::string>>& changes) const;

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::string fileName_;
    std::vector<std::string> members_;
    mutable std::uint64_t inflated_ = 0;  // bytes read so far
};

}  // namespace tv
