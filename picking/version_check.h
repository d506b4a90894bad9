#pragma once
// The version check's rules without the network: the request address, the
// reading of the answer page's title, and the online page's address.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tv {

// The base address with a trailing "/" (the scheme it carries is kept).
std::string NormalisedSiteAddress(const std::string& base);

// base + "ZIDeduriLatestVersion.php?alea=" + alea + "&Infos=" + infos (infos
// percent-encoded).
std::string VersionRequestAddress(const std::string& base, const std::string& alea, const std::string& infos);

// base + "TervaneVisionOnline.php?alea=" + alea.
std::string OnlinePageAddress(const std::string& base, const std::string& alea);

// The most of an answer the version check reads: the page is a few hundred
// bytes; a larger answer is not the version page and is given up.
inline constexpr std::int64_t kMaxVersionAnswerBytes = std::int64_t{1} << 20;
// The longest title read as a version title, in characters.
inline constexpr std::size_t kMaxVersionTitleCharacters = 1000;

// What a title of the version page says.
struct VersionPageTitle {
    bool recognised = false;  // it starts with "Tervane-Vision Online"
    std::string date;         // the latest version's date text, trimmed
    bool newVersion = false;  // a date text other than the build date
};

// A title is recognised when it begins with "Tervane-Vision Online" and is
// no longer than kMaxVersionTitleCharacters (UTF-8 characters); the
// date text is what follows one separator character, trimmed of blanks and
// control characters. Any date text other than the build date counts as a
// new version (plain text comparison, older dates included); a title that
// carries no date (an error page of the service) announces nothing.
VersionPageTitle ReadVersionPageTitle(const std::string& title, const std::string& buildDate);

// The "Web" item's address: "http://" is put in front only when the address
// carries no scheme.
std::string WebItemAddress(const std::string& address);

// True when the title of the online page says the page arrived.
bool IsOnlinePageTitle(const std::string& title);

}  // namespace tv
