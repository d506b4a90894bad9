#include "foundation/version_tag.h"

#include <cstdint>
#include <string>

#include "foundation/errors.h"

namespace {

std::string_view Chars(std::string_view tag, std::size_t from, std::size_t count) {
    return from < tag.size() ? tag.substr(from, count) : std::string_view();
}

// YYYYMMDD of a tag as a number; a tag of at most 6 characters is 19YYMMDD.
// Writers and readers compare tags for every block they handle, so the digits
// are taken where they stand, without building the reordered text.
std::int64_t TagNumber(std::string_view tag) {
    std::int64_t v = 0;
    const auto take = [&v, tag](std::string_view digits) {
        for (const char c : digits) {
            if (c < '0' || c > '9')
                throw EConvertError("'" + std::string(tag) + "' is not a valid version tag");
            v = v * 10 + (c - '0');
        }
    };
    if (tag.size() < 7) {
        v = 19;
        take(Chars(tag, 4, 2));
    } else {
        take(Chars(tag, 4, 4));
    }
    take(Chars(tag, 2, 2));
    take(Chars(tag, 0, 2));
    return v;
}

}  // namespace

std::int64_t tv::VersionTagNumber(std::string_view tag) {
    return TagNumber(tag);
}

bool est_version_posterieure(std::string_view tag_reference, std::string_view tag_fichier) {
    return TagNumber(tag_reference) < TagNumber(tag_fichier);
}

bool est_version_posterieure_chaine8(std::string_view tag_reference, const t_chaine8& tag_fichier) {
    const char first = tag_fichier.bytes[0];
    if (first >= '0' && first <= '9') {
        std::string text;
        for (const char c : tag_fichier.bytes) {
            if (c == '\0') break;
            text += c;
        }
        return est_version_posterieure(tag_reference, text);
    }
    return est_version_posterieure(tag_reference, TextOfChaine8(tag_fichier));
}
