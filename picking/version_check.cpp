// The version check's address building and title reading.

#include "picking/version_check.h"

#include "picking/shell_constants.h"

namespace tv {

namespace {

std::string PercentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The unreserved characters of an address, by their ASCII codes: the
        // locale's classes would let the bytes of a UTF-8 letter through.
        const bool unreserved = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool IsBlankOrControl(unsigned char c) {
    return c <= ' ' || c == 127;
}

// True when a UTF-8 text holds more than `limit` characters (every byte
// but the continuation bytes starts one); reads no further than it needs.
bool LongerThan(const std::string& text, std::size_t limit) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80 && ++count > limit) return true;
    return false;
}

}  // namespace

std::string NormalisedSiteAddress(const std::string& base) {
    if (base.empty() || base.back() == '/') return base;
    return base + "/";
}

std::string VersionRequestAddress(const std::string& base, const std::string& alea,
                                  const std::string& infos) {
    return NormalisedSiteAddress(base) + shell::kVersionPagePath + "?alea=" + alea +
           "&Infos=" + PercentEncoded(infos);
}

std::string OnlinePageAddress(const std::string& base, const std::string& alea) {
    return NormalisedSiteAddress(base) + shell::kOnlinePagePath + "?alea=" + alea;
}

VersionPageTitle ReadVersionPageTitle(const std::string& title, const std::string& buildDate) {
    VersionPageTitle answer;
    const std::string key = shell::kOnlineTitle;
    if (title.compare(0, key.size(), key) != 0) return answer;
    // A date text is short: a title past the bound is no version title, and
    // its text is kept nowhere (it would go into the updater's data file).
    if (LongerThan(title, kMaxVersionTitleCharacters)) return answer;
    answer.recognised = true;
    // One separator character after the key is skipped.
    std::string rest = title.size() > key.size() + 1 ? title.substr(key.size() + 1) : std::string();
    std::size_t first = 0;
    while (first < rest.size() && IsBlankOrControl(static_cast<unsigned char>(rest[first]))) ++first;
    std::size_t last = rest.size();
    while (last > first && IsBlankOrControl(static_cast<unsigned char>(rest[last - 1]))) --last;
    answer.date = rest.substr(first, last - first);
    answer.newVersion = !answer.date.empty() && answer.date != buildDate;
    return answer;
}

std::string WebItemAddress(const std::string& address) {
    if (address.find("://") != std::string::npos) return address;
    return "http://" + address;
}

bool IsOnlinePageTitle(const std::string& title) {
    const std::string key = shell::kOnlineTitle;
    return title.compare(0, key.size(), key) == 0;
}

}  // namespace tv
