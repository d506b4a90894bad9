#pragma once
// Errors of the settings store beyond the common file errors.

#include "foundation/errors.h"

namespace tv {

// A settings file that is not well-formed XML, or not in an encoding we read;
// the message names the file and the byte offset.
class SettingsFormatError : public FileFormatError {
public:
    using FileFormatError::FileFormatError;
};

// Data that is not one valid zlib stream, or that zlib cannot compress.
class ZlibError : public Error {
public:
    using Error::Error;
};

}  // namespace tv
