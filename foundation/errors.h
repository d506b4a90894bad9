#pragma once
// Exception types raised by the containers, streams, matrices and text
// conversion, with the texts the rest of the system expects. Readers of
// files carry where the failure happened in their message.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/error.h"
#include "platform/file_bytes.h"

namespace tv {

// Builds "List index out of bounds (%d)".
std::string ListIndexMessage(long long index);

}  // namespace tv

// Container index error: "List index out of bounds (%d)".
class EListError : public tv::Error {
public:
    using tv::Error::Error;
    static EListError OutOfBounds(long long index) { return EListError(tv::ListIndexMessage(index)); }
};

// A stream could not deliver the bytes asked for: "Stream read error".
class EReadError : public tv::Error {
public:
    EReadError() : tv::Error("Stream read error") {}
    using tv::Error::Error;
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

// The file's bytes (ReadFileBytes of the platform: regular files only, size
// capped), its failures raised as the system's file errors naming the file:
// EFOpenError ("Cannot open file "<path>": ...") when it cannot be opened,
// EReadError ("Cannot read file "<path>": ...") when it is not a regular
// file, is too large or fails while being read.
std::string ReadFileBytesOrRaise(const std::filesystem::path& file,
                                 std::uint64_t maxBytes = kDefaultFileReadLimit);

}  // namespace tv
