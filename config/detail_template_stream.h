#pragma once
// The versioned binary stream of a production-detail template set.
//
// Integers little-endian, Booleans one byte, reals in the width the set
// records (4 bytes in sets that do not record it). Texts are a 32-bit count
// of UTF-16 units followed by the units in sets later than 01112022, and
// 256-byte short-string blocks before. A field is present when the set's tag
// is strictly later than the date the field came in:
//
//   set:      tag (8 digits DDMMYYYY and a zero byte); real width code (byte,
//             > 22092024); author id (int64) and group id (int32) (> 02042023);
//             template count; templates.
//   template: name; entry count; entries; choice-list block.
//   entry:    title, kind (int32), value, choice-list name; option bits
//             (int32, > 07032016); value and condition formulas (> 03052022);
//             visible-from-formula (Boolean) and picture file name
//             (> 10052022); has-picture flag and picture block (> 22052022);
//             print width and height (reals, > 23052022); identifier
//             (> 22062022); manual override (Boolean, > 30032023).
//   choice-list block: list count; per list its name, shared flag
//             (> 06032016), choice count, and per choice its text, then
//             (> 23062022) its picture file name, has-picture flag and block.
//   picture block: int32 type (1 JPEG), int64 byte count, the bytes.
//
// Sets tagged later than 14022025 are refused. Every read is checked: a
// stream that ends early raises EReadError ("Stream read error"), and counts
// larger than the bytes left could hold are refused before anything is
// allocated. A tag that is not a date raises EReadError at the tag, its text
// that of the tag comparison ("'<tag>' is not a valid version tag").

#include <string>
#include <string_view>

#include "foundation/stream.h"
#include "foundation/value_types.h"

namespace tv {

// The newest set this version reads, and the answer to a newer one.
inline constexpr std::string_view kNewestDetailTemplateVersion = "14022025";
inline constexpr std::string_view kDetailTemplateTooNewMessage =
    "Error: Production details template file is too new to be loaded by this version of Tervane! "
    "Please contact support.";

// A set's tag as the stream holds it: the eight digits and a zero byte.
t_chaine8 DetailTemplateTag(std::string_view digits);

// True when a field that came in on `since` is present in a set tagged `version`.
bool DetailFieldPresent(const t_chaine8& version, std::string_view since);

// A text in the form the set's tag gives. A short-string block takes at most
// 255 bytes: a longer text raises EShortStringConvertError. Short strings
// written by earlier versions in Windows-1252 are read as such.
void WriteDetailText(Stream& stream, const t_chaine8& version, std::string_view text);
std::string ReadDetailText(Stream& stream, const t_chaine8& version);

}  // namespace tv
