#pragma once
// The base of every exception this program raises on purpose, and the one
// every reader of a file format raises for content it cannot read: which
// file, and the line or byte offset where that is known.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace tv {

// Base of every exception this program raises on purpose.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file whose content a reader cannot take. The message is the reader's own
// text; the place is kept in fields for callers that point the user at it or
// log it. Lines count from 1, byte offsets from 0.
//
// Error is a virtual base here (and of the other error kinds a reader may
// raise, such as the list error): an error that is both, like a list count
// read from a file that no list can take, then has one Error and is caught
// as either kind and as Error. The price: a class below FileFormatError
// initializes Error itself, `Error(message)` first in its constructor.
class FileFormatError : public virtual Error {
public:
    explicit FileFormatError(const std::string& message, std::string file = {},
                             std::optional<std::uint64_t> line = std::nullopt,
                             std::optional<std::uint64_t> offset = std::nullopt)
        : Error(message), file_(std::move(file)), line_(line), offset_(offset) {}
    FileFormatError(const FileFormatError&) = default;
    FileFormatError(FileFormatError&&) = default;
    // Assignment copies: a defaulted move would move the virtual base once
    // per path to it.
    FileFormatError& operator=(const FileFormatError&) = default;

    // Empty when the reader was given bytes or text rather than a file.
    const std::string& File() const { return file_; }
    std::optional<std::uint64_t> Line() const { return line_; }
    std::optional<std::uint64_t> Offset() const { return offset_; }

    // "<file>, line <n>" / "<file>, byte <n>" (either part alone when the
    // other is unknown; empty when nothing is): the place for a log line.
    std::string Place() const {
        std::string place = file_;
        const auto add = [&place](const char* what, std::uint64_t n) {
            place += (place.empty() ? "" : ", ") + std::string(what) + std::to_string(n);
        };
        if (line_) add("line ", *line_);
        if (offset_) add("byte ", *offset_);
        return place;
    }

protected:
    // For the classes below, which initialize Error (the virtual base)
    // themselves: the Error named here is never the one built.
    FileFormatError(std::string file, std::optional<std::uint64_t> line, std::optional<std::uint64_t> offset)
        : Error(std::string()), file_(std::move(file)), line_(line), offset_(offset) {}

private:
    std::string file_;
    std::optional<std::uint64_t> line_;
    std::optional<std::uint64_t> offset_;
};

}  // namespace tv
