#pragma once
// Comparison of the date version tags every versioned format relies on. A tag
// is DDMMYYYY, or DDMMYY read as 19YY. Readers call these as (the date a field
// was introduced, the version read from the file): the field is present only
// when the file is strictly newer; a file of the very day has not got it.

#include <cstdint>
#include <string_view>

#include "foundation/value_types.h"

// True when tag_fichier is strictly later than tag_reference. EConvertError
// when a tag holds a non-digit where a digit is read.
bool est_version_posterieure(std::string_view tag_reference, std::string_view tag_fichier);

// The same with the file's tag as read from a stream: the text the tag holds
// (characters 1..length byte). A tag whose first byte is itself a digit is
// read as digits up to the first zero byte.
bool est_version_posterieure_chaine8(std::string_view tag_reference, const t_chaine8& tag_fichier);

namespace tv {

// A tag as the number YYYYMMDD it stands for, the one est_version_posterieure
// compares: a reader testing many dates against one file's tag reads that
// tag once. EConvertError as there.
std::int64_t VersionTagNumber(std::string_view tag);

}  // namespace tv
