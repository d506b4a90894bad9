#pragma once
// Exception types raised by the containers, streams, matrices and text
// conversion, with the texts the rest of the system expects. What a reader
// of a file raises is also a tv::FileFormatError carrying where it happened.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/error.h"
#include "platform/file_bytes.h"

namespace tv {

// Builds "List index out of bounds (%d)".
std::string ListIndexMessage(long long index);

}  // namespace tv

// Container index error: "List index out of bounds (%d)". (Error is a
// virtual base: see tv::ListCountError.)
class EListError : public virtual tv::Error {
public:
    using tv::Error::Error;
    static EListError OutOfBounds(long long index) { return EListError(tv::ListIndexMessage(index)); }
};

// A stream or file could not deliver the bytes asked for: "Stream read
// error" from a stream, or the reader's own text. It carries the byte where
// reading failed and the file when they are known (see tv::ReadErrorAt).
class EReadError : public tv::FileFormatError {
public:
    EReadError() : EReadError("Stream read error") {}
    explicit EReadError(const std::string& message, std::string file = {},
                        std::optional<std::uint64_t> line = std::nullopt,
                        std::optional<std::uint64_t> offset = std::nullopt)
        : tv::Error(message), tv::FileFormatError(std::move(file), line, offset) {}
};

// A stream could not take the bytes given: "Stream write error".
class EWriteError : public tv::Error {
public:
    EWriteError() : tv::Error("Stream write error") {}
    using tv::Error::Error;
};

// A text longer than 255 characters given where a short string is stored.
class EShortStringConvertError : public tv::Error {
public:
    EShortStringConvertError() : tv::Error("Strings longer than 255 characters cannot be converted") {}
    using tv::Error::Error;
};

// A text that is not a valid number, date or tag where one is required.
class EConvertError : public tv::Error {
public:
    using tv::Error::Error;
};

// A file that cannot be opened or created ("Cannot open file <path>").
class EFOpenError : public tv::Error {
public:
    using tv::Error::Error;
};
class EFCreateError : public tv::Error {
public:
    using tv::Error::Error;
};

// An operation a class does not implement.
class EAbstractError : public tv::Error {
public:
    EAbstractError() : tv::Error("Abstract Error") {}
    using tv::Error::Error;
};

namespace tv {

// A list count read from a file that no list can take (a negative one): the
// list error "List capacity out of bounds (%d)" the list readers raise, and
// a file format error at the count's byte.
class ListCountError : public EListError, public FileFormatError {
public:
    ListCountError(long long count, std::string file, std::uint64_t offset)
        : Error("List capacity out of bounds (" + std::to_string(count) + ")"),
          EListError(what()),
          FileFormatError(std::move(file), std::nullopt, offset) {}
};

// The file's bytes (ReadFileBytes of the platform: regular files only, size
// capped), its failures raised as the system's file errors naming the file:
// EFOpenError ("Cannot open file "<path>": ...") when it cannot be opened,
// EReadError ("Cannot read file "<path>": ...") when it is not a regular
// file, is too large or fails while being read.
std::string ReadFileBytesOrRaise(const std::filesystem::path& file,
                                 std::uint64_t maxBytes = kDefaultFileReadLimit);

// The platform's read error raised as the system's file error, as
// ReadFileBytesOrRaise raises it.
[[noreturn]] void RaiseAsSystemFileError(const FileReadError& error);

}  // namespace tv
