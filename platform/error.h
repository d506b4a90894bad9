#pragma once
// The base of every exception this program raises on purpose, and the one
// every reader of a file format raises (or reports) for content it cannot
// read: which file, and the line or byte offset where that is known.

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
// text (it names the file and the place itself); the parts are kept apart
// for callers that point the user at the place. Lines count from 1, byte
// offsets from 0.
class FileFormatError : public Error {
public:
    explicit FileFormatError(const std::string& message, std::string file = {},
                             std::optional<std::uint64_t> line = std::nullopt,
                             std::optional<std::uint64_t> offset = std::nullopt)
        : Error(message), file_(std::move(file)), line_(line), offset_(offset) {}

    // Empty when the reader was given text rather than a file.
    const std::string& File() const { return file_; }
    std::optional<std::uint64_t> Line() const { return line_; }
    std::optional<std::uint64_t> Offset() const { return offset_; }

private:
    std::string file_;
    std::optional<std::uint64_t> line_;
    std::optional<std::uint64_t> offset_;
};

}  // namespace tv
