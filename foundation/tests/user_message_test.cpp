/*
 * Checks how errors become text for the user: ErrorTextForUser puts a reader's file and line or
 * byte on a line under its message, leaves out the file name when the message already contains it,
 * and logs place and message under the sender; other errors show their text and log nothing.
 * FileReadFailureText names the file whatever the failure, running out of memory included. A
 * RecordingAppender added to the logger captures what each call logs.
 */
#include "foundation/user_message.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/logger.h"

namespace {

// Takes every level from Debug up and keeps each message as "sender: text", so the log is compared
// as plain strings.
class RecordingAppender : public IAppender {
public:
    tv::LogLevel GetMinLevel() const override { return tv::LogLevel::Debug; }
    void Append(tv::LogLevel, const std::string& sender, const std::string& text) override {
        lines.push_back(sender + ": " + text);
    }
    std::vector<std::string> lines;
};

}  // namespace

// A reader's error reaches the user with its place on a line of its own,
// the message itself staying the reader's text; the place is logged too.
TEST(ErrorTextForUser, FileErrorsGetTheirPlaceOnALineOfTheirOwn) {
    struct Case {
        const char* what;
        tv::FileFormatError error;
        const char* shown;
        const char* logged;  // empty: nothing logged
    };
    const Case cases[] = {
        {"file and line", tv::FileFormatError("Invalid boat file: a line is missing", "/d/boat.txt", 9),
         "Invalid boat file: a line is missing\n/d/boat.txt, line 9",
         "sender: /d/boat.txt, line 9: Invalid boat file: a line is missing"},
        {"file and byte", tv::FileFormatError("Bad", "/d/b.xml", std::nullopt, 42), "Bad\n/d/b.xml, byte 42",
         "sender: /d/b.xml, byte 42: Bad"},
        {"file only", tv::FileFormatError("Bad", "/d/b.xml"), "Bad\n/d/b.xml", "sender: /d/b.xml: Bad"},
        // The system's file errors name the file in their text already.
        {"text naming the file", tv::FileFormatError("Cannot read file \"/d/b.xml\": too large", "/d/b.xml"),
         "Cannot read file \"/d/b.xml\": too large",
         "sender: /d/b.xml: Cannot read file \"/d/b.xml\": too large"},
        {"text naming the file, with a byte", tv::FileFormatError("Cannot read /d/b.xml", "/d/b.xml", {}, 3),
         "Cannot read /d/b.xml\nbyte 3", "sender: /d/b.xml, byte 3: Cannot read /d/b.xml"},
        {"no place", tv::FileFormatError("Bad bytes"), "Bad bytes", "sender: Bad bytes"},
    };
    auto log = Logger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh appender per case, removed before its lines are checked, means each case sees
        // only what its own call logged.
        auto appender = std::make_shared<RecordingAppender>();
        log->AddAppender(appender);
        EXPECT_EQ(tv::ErrorTextForUser("sender", c.error), c.shown);
        log->RemoveAppender(appender);
        // Every case logs exactly one line, with the place before the message, joined by ": ".
        EXPECT_EQ(appender->lines, std::vector<std::string>{c.logged});
    }
}

TEST(ErrorTextForUser, OtherErrorsAreTheirTextAndAreNotLogged) {
    auto log = Logger();
    auto appender = std::make_shared<RecordingAppender>();
    log->AddAppender(appender);
    // EFOpenError and a plain runtime_error show just their text and log nothing; EReadError
    // carries a file and a byte, so it is shown and logged as a file error, giving the single
    // logged line checked at the end.
    EXPECT_EQ(tv::ErrorTextForUser("sender", EFOpenError("Cannot open file \"x\"")),
              "Cannot open file \"x\"");
    EXPECT_EQ(tv::ErrorTextForUser("sender", std::runtime_error("plain")), "plain");
    // A derived reader error is a file error all the same.
    EXPECT_EQ(tv::ErrorTextForUser("sender", EReadError("Stream read error", "/d/s.bin", {}, 4)),
              "Stream read error\n/d/s.bin, byte 4");
    log->RemoveAppender(appender);
    EXPECT_EQ(appender->lines, std::vector<std::string>{"sender: /d/s.bin, byte 4: Stream read error"});
}

// A file that could not be read is named whatever the failure: running out
// of memory, or any other error, says which file and why.
TEST(FileReadFailureText, EveryFailureNamesTheFile) {
    struct Case {
        const char* what;
        std::shared_ptr<std::exception> error;
        const char* shown;
    };
    const Case cases[] = {
        {"out of memory", std::make_shared<std::bad_alloc>(),
         "Cannot read file \"/d/log.csv\": out of memory"},
        {"another failure", std::make_shared<std::length_error>("basic_string::_M_create"),
         "Cannot read file \"/d/log.csv\": basic_string::_M_create"},
        {"the program's error naming the file",
         std::make_shared<tv::Error>("Cannot open file \"/d/log.csv\": x"),
         "Cannot open file \"/d/log.csv\": x"},
        {"the program's error not naming it", std::make_shared<EConvertError>("'x' is not a valid date"),
         "'x' is not a valid date\n/d/log.csv"},
        {"a reader's error with its place", std::make_shared<tv::FileFormatError>("Bad", "/d/log.csv", 4),
         "Bad\n/d/log.csv, line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The error is passed as a std::exception reference, so the text each case expects depends
        // on the error's own type: bad_alloc becomes "out of memory", other exceptions give their
        // text, and the program's errors keep theirs, gaining the file only when it is not named.
        EXPECT_EQ(tv::FileReadFailureText("sender", "/d/log.csv", *c.error), c.shown);
    }
}
