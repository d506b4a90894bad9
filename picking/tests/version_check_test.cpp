// The version check's rules: request address, title reading, Web address.

#include <gtest/gtest.h>

#include "picking/shell_constants.h"
#include "picking/version_check.h"
#include "testsupport/single_byte_locale.h"

namespace tv {
namespace {

// The script name is joined to the server address with exactly one slash between them, then the
// random value as alea and the percent-encoded information string, where a space becomes %20; an
// empty information string still leaves Infos= in place.
TEST(VersionCheck, RequestAddressKeepsTheSchemeAndCarriesTheQuery) {
    EXPECT_EQ(VersionRequestAddress("http://127.0.0.1:8080", "123456789", "Tervane-Vision v1.3"),
              "http://127.0.0.1:8080/ZIDeduriLatestVersion.php?alea=123456789&Infos=Tervane-Vision%20v1.3");
    EXPECT_EQ(VersionRequestAddress("https://www.quendal.com/", "000000001", ""),
              "https://www.quendal.com/ZIDeduriLatestVersion.php?alea=000000001&Infos=");
    // The online page address is built the same way but carries only the random value.
    EXPECT_EQ(OnlinePageAddress("https://a.example/x/", "987654321"),
              "https://a.example/x/TervaneVisionOnline.php?alea=987654321");
}

// The information string is percent-encoded byte by byte by ASCII classes:
// under a single-byte locale the bytes of a UTF-8 letter still go out encoded.
TEST(VersionCheck, RequestAddressEncodesUtf8WhateverTheLocale) {
    // The locale object changes the locale for its lifetime; when none can be created here the
    // test is skipped rather than failed.
    const test::TurkishLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no Turkish ISO-8859-9 locale can be compiled here";
    // Each byte above the ASCII range goes out as its own %XX, while the tilde is left as it is.
    EXPECT_EQ(VersionRequestAddress("http://h/", "1", "Voile \xC3\xA9t\xC3\xA9 I~"),
              "http://h/ZIDeduriLatestVersion.php?alea=1&Infos=Voile%20%C3%A9t%C3%A9%20I~");
}

// A title is recognised when it begins with the key text; the date is whatever follows a single
// space or hyphen, trimmed of trailing whitespace. A new version is announced whenever that date
// is non-empty and differs from the build date text, older or newer alike.
TEST(VersionCheck, TitlesAreReadByTheTitleRule) {
    const struct {
        const char* title;
        bool recognised;
        const char* date;
        bool newVersion;
    } cases[] = {
        {"Tervane-Vision Online 13 / March / 2025", true, "13 / March / 2025", false},
        {"Tervane-Vision Online 01 / May / 2026", true, "01 / May / 2026", true},
        {"Tervane-Vision Online 02 / January / 2020", true, "02 / January / 2020", true},  // older counts too
        {"Tervane-Vision Online-13 / March / 2025\r\n", true, "13 / March / 2025", false},
        {"Tervane-Vision Online", true, "", false},  // no date: an error page announces nothing
        {"Tervane-Vision Online   ", true, "", false},
        {"404 Not Found", false, "", false},
        {"Tervane-Vision Onlin", false, "", false},
        {"", false, "", false},
    };
    for (const auto& c : cases) {
        const VersionPageTitle t = ReadVersionPageTitle(c.title, shell::kBuildDateText);
        EXPECT_EQ(t.recognised, c.recognised) << c.title;
        EXPECT_EQ(t.date, c.date) << c.title;
        EXPECT_EQ(t.newVersion, c.newVersion) << c.title;
    }
}

// A title of more than 1,000 characters (not bytes) is not a version title.
TEST(VersionCheck, OverlongTitlesAreNotRecognised) {
    // The key is 22 characters, so 978 digits make exactly 1,000 characters; 400 two-byte letters
    // add up to 422 characters in 822 bytes, which is accepted; the 4 MiB case is rejected.
    const std::string key = "Tervane-Vision Online ";
    std::string accents;
    for (int i = 0; i < 400; ++i) accents += "\xC3\xA9";  // 400 characters, 800 bytes
    const struct {
        std::string title;
        bool recognised;
    } cases[] = {
        {key + std::string(1000 - key.size(), '1'), true},
        {key + std::string(1001 - key.size(), '1'), false},
        {key + accents, true},
        {key + std::string(4u << 20, ' '), false},
    };
    for (const auto& c : cases) {
        const VersionPageTitle t = ReadVersionPageTitle(c.title, shell::kBuildDateText);
        EXPECT_EQ(t.recognised, c.recognised) << c.title.size();
        // A rejected title must carry neither a date nor a new-version flag.
        if (!c.recognised) {
            EXPECT_EQ(t.date, "");
            EXPECT_FALSE(t.newVersion);
        }
    }
}

TEST(VersionCheck, WebAddressGetsHttpOnlyWithoutScheme) {
    EXPECT_EQ(WebItemAddress("www.quendal.com"), "http://www.quendal.com");
    EXPECT_EQ(WebItemAddress("https://www.quendal.com"), "https://www.quendal.com");
    EXPECT_EQ(WebItemAddress("http://www.quendal.com/a"), "http://www.quendal.com/a");
}

}  // namespace
}  // namespace tv
