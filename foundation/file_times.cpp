/*
 * Reads and writes one of a file's three times, mapping quelle 0, 1 and 2 to creation, last write
 * and last access, and converting between the platform's UTC times and local date-times.
 */
#include "foundation/file_times.h"

#include <optional>

#include "foundation/local_date_time.h"
#include "platform/file_times.h"

namespace {

std::optional<tv::FileTimeKind> KindOf(int quelle) {
    switch (quelle) {
        case 0:
            return tv::FileTimeKind::Creation;
        case 1:
            return tv::FileTimeKind::LastWrite;
        case 2:
            return tv::FileTimeKind::LastAccess;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool lire_date_fichier(const std::string& nom, double& date, int quelle) {
    // Reset first, so every failure leaves 0.
    date = 0.0;
    const auto kind = KindOf(quelle);
    if (!kind) return false;
    const auto time = tv::ReadFileTime(nom, *kind);
    if (!time) return false;
    date = tv::LocalDateTimeFromUtc(*time);
    return true;
}

bool ecrire_date_fichier(const std::string& nom, int quelle, double date) {
    const auto kind = KindOf(quelle);
    if (!kind) return false;
    // A date that cannot be converted fails before the file is touched.
    const auto utc = tv::UtcFromLocalDateTime(date);
    if (!utc) return false;
    return tv::WriteFileTime(nom, *kind, *utc);
}
