#pragma once
// Errors of the settings store beyond the common file errors.

#include "foundation/errors.h"

namespace tv {

// A settings file that is not well-formed XML, or not in an encoding we read;
// the file and the byte offset are in the fields, not in the message.
class SettingsFormatError : public FileFormatError {
public:
    explicit SettingsFormatError(const std::string& message, std::string file = {},
                                 std::optional<std::uint64_t> offset = std::nullopt)
        : Error(message), FileFormatError(std::move(file), std::nullopt, offset) {}
};

// Data that is not one valid zlib stream (with the byte of the compressed
// data where inflating stopped, and the file once the settings reader names
// it), or that zlib cannot compress (no place).
class ZlibError : public FileFormatError {
public:
    explicit ZlibError(const std::string& message, std::string file = {},
                       std::optional<std::uint64_t> offset = std::nullopt)
        : Error(message), FileFormatError(std::move(file), std::nullopt, offset) {}
};

}  // namespace tv
