#pragma once
// A single-byte C locale for the tests that check a text routine ignores the
// locale: the Turkish ISO-8859-9 locale, compiled into a temporary folder when
// localedef can build it here. Under it std::tolower turns "I" into a dotless
// i (0xFD), and the character classes take bytes of UTF-8 sequences for
// letters.

#include <clocale>
#include <cstdlib>
#include <string>

#include "testsupport/temp_dir.h"

namespace tv::test {

class TurkishLocale {
public:
    TurkishLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
        const std::string target = (dir_.path() / "tr_TR.ISO-8859-9").string();
        const std::string command = "localedef -i tr_TR -f ISO-8859-9 '" + target + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        ::setenv("LOCPATH", dir_.path().c_str(), 1);
        active_ = std::setlocale(LC_ALL, "tr_TR.ISO-8859-9") != nullptr;
        ::unsetenv("LOCPATH");
    }
    ~TurkishLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    TurkishLocale(const TurkishLocale&) = delete;
    TurkishLocale& operator=(const TurkishLocale&) = delete;
    bool Active() const { return active_; }

private:
    TempDir dir_;
    std::string saved_;
    bool active_ = false;
};

}  // namespace tv::test
