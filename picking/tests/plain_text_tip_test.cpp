// The report's tip text: each line on lines of its own, shown as typed
// whatever markup it looks like, a line wider than the tip broken at blanks.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStringList>
#include <QTextDocument>

#include "picking/qt/main_window_widgets.h"
#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

// The tip as a reader sees it, one entry per shown line.
QStringList ShownLines(const QString& tip) {
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText().split(QLatin1Char('\n'));
}

TEST(PlainTextTip, EachLineShowsAsTypedBrokenAtBlanksOnlyWhereItIsTooWide) {
    test::EnsureQtApplication();
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const int x = metrics.horizontalAdvance(QLatin1Char('x'));
    struct Case {
        const char* name;
        QStringList lines;
        int widthInX;  // the tip's width, in widths of "x"
        QStringList shown;
    };
    const Case cases[] = {
        {"short lines stay whole",
         {"No 3D values: a b", "second line"},
         40,
         {"No 3D values: a b", "second line"}},
        {"markup shows as typed", {"camera \"<b>Top</b>\" &lt;"}, 60, {"camera \"<b>Top</b>\" &lt;"}},
        {"a long line breaks at the last blank that fits",
         {"xxx xxx xxx xxx", "next"},
         9,
         {"xxx xxx", "xxx xxx", "next"}},
        {"a blank right after what fits is a break", {"xxxx xxxx"}, 4, {"xxxx", "xxxx"}},
        {"a word wider than the tip breaks where it overflows",
         {"xxxxxxxxxx yy"},
         4,
         {"xxxx", "xxxx", "xx", "yy"}},
        {"a blank kept inside a run", {"x  x"}, 10, {"x  x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList shown = ShownLines(PlainTextTip(c.lines, metrics, c.widthInX * x));
        EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), c.shown.join(QLatin1Char('|')).toStdString());
        for (const QString& line : shown) EXPECT_LE(metrics.horizontalAdvance(line), c.widthInX * x);
    }
}

// A tip with no room at all (a width of zero or less, as a screen not yet
// laid out may give) shows each line whole.
TEST(PlainTextTip, NoRoomGivesEachLineWhole) {
    test::EnsureQtApplication();
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    for (const int width : {0, -1}) {
        SCOPED_TRACE(width);
        const QStringList lines = {"No 3D values: camera \"Top\" has no comment", "x"};
        EXPECT_EQ(ShownLines(PlainTextTip(lines, metrics, width)).join(QLatin1Char('|')).toStdString(),
                  lines.join(QLatin1Char('|')).toStdString());
    }
}

// A line of many words (a long camera comment) is broken into as many runs
// as it takes, each as full as its width allows: the runs joined again by
// the blanks they were broken at give the line back, no run is wider than
// the tip, and none could have taken the next word.
TEST(PlainTextTip, ALineOfManyWordsBreaksIntoFullRuns) {
    test::EnsureQtApplication();
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const int width = 12 * metrics.horizontalAdvance(QLatin1Char('x'));
    QStringList words;
    for (int i = 0; i < 3000; ++i) words.append(QString(1 + (i * 7) % 5, QLatin1Char('x')));
    const QString line = words.join(QLatin1Char(' '));
    const QStringList shown = ShownLines(PlainTextTip({line}, metrics, width));
    ASSERT_GT(shown.size(), 500);
    EXPECT_EQ(shown.join(QLatin1Char(' ')), line);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_LE(metrics.horizontalAdvance(shown[i]), width) << i;
        if (i + 1 < shown.size()) {
            const QString next = shown[i + 1].section(QLatin1Char(' '), 0, 0);
            EXPECT_GT(metrics.horizontalAdvance(shown[i] + QLatin1Char(' ') + next), width) << i;
        }
    }
}

}  // namespace
}  // namespace tv
