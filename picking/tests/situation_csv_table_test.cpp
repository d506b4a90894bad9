// The situation CSV file read line by line, against what the readers gave
// when they read the whole text at once: a table of small files covering
// every kind of line, line end and encoding, each read as a situation and
// as the photograph's data files. The expected texts were written by the
// readers that held the whole file.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text_codec.h"
#include "picking/photograph_data_files.h"
#include "picking/situation.h"
#include "picking/situation_csv_reader.h"
#include "testsupport/temp_dir.h"

namespace {

struct CsvCase {
    const char* name;
    std::string bytes;
};

// Printable ASCII as it stands, every other byte as \xNN.
std::string Shown(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

std::string Moment(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string SituationDump(const t_TWVSituation& s, const tv::SituationCsvReport& report) {
    std::string out = "time " + Moment(s.f_CSVDateTime) + " unreadableTimeLine " +
                      std::to_string(report.unreadableTimeLine) + "\n";
    out += "comment [" + Shown(s.f_Comment) + "]\n";
    for (int i = 0; i < s.EntryCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        out += "entry [" + Shown(s.f_CSVDataNames[k]) + "] " + Number(s.f_CSVDataValues.At(i)) + " type " +
               std::to_string(s.f_CSVDataTypes.At(i)) + " text [" + Shown(s.f_CSVDataStringValues[k]) +
               "] list";
        const t_liste_reels& list = s.f_CSVDataValuesList.get_liste_reels(i);
        for (int j = 0; j < list.Count(); ++j) out += " " + Number(list.At(j));
        out += "\n";
    }
    for (int i = 0; i < s.f_TWVSailDataList.Count(); ++i) {
        const t_TWVSailData& sail = *s.f_TWVSailDataList.GetTWVSailData(i);
        out += "sail " + sail.f_SailCat + "|" + sail.f_SailID + "|" + sail.f_Tack + "|" + sail.f_Camera +
               "|" + sail.f_Side + "\n";
        for (int j = 0; j < sail.f_TWVStripeDataList.Count(); ++j) {
            const t_TWVStripeData& t = *sail.f_TWVStripeDataList.GetTWVStripeData(j);
            out += "  stripe";
            for (const float v :
                 {t.f_stripeHeightPercent, t.f_camber, t.f_draft, t.f_twist, t.f_front, t.f_back, t.f_entry,
                  t.f_exit, t.f_girth, t.f_x_luff, t.f_y_luff, t.f_z_luff})
                out += " " + Number(v);
            out += "\n";
        }
    }
    return out;
}

const std::vector<std::string> kGlobalParameters = {"TWS", "TWA", "BS", "Heel", "Temp\xC3\xA9rature"};

tv::StudyParameters StartingStudy() {
    return {{"bs", "Other"}, {"6", "x"}};
}

std::string StudyDump(const tv::StudyParameters& study) {
    std::string out;
    for (std::size_t i = 0; i < study.names.size(); ++i)
        out += " [" + Shown(study.names[i]) + "]=[" +
               (i < study.values.size() ? Shown(study.values[i]) : "?") + "]";
    return out;
}

// What loading a photograph takes from the CSV file beside it (log.csv),
// with a situation file for 13/03/2025 14:22:05 there too; and what its
// recorded values give a study that lacks the parameters, as a study file
// cut short takes them.
std::string PhotographDump(const std::string& bytes) {
    tv::test::TempDir dir;
    const std::string photo = (dir / "MAINPORT_1.jpg").string();
    tv::test::WriteFileBytes(photo, "jpeg");
    tv::test::WriteFileBytes(dir / "log.csv", bytes);
    tv::test::WriteFileBytes(dir / "20250313_142205.json",
                             "{\"date\":\"20250313\",\"time\":\"142205\",\"comment\":\"seen\"}");
    tv::StudyParameters study = StartingStudy();
    const tv::PhotographDataFiles r = tv::LoadPhotographDataFiles(photo, kGlobalParameters, study);
    std::string out = "photo rotation " + Number(r.mastRotationRad) + " tack " +
                      (r.starboardTack ? (*r.starboardTack ? "starboard" : "port") : "none") + " comment [" +
                      Shown(r.comment) + "]\n";
    out += "photo study" + StudyDump(study) + "\n";
    for (std::string m : r.messages) {
        const std::string folder = dir.path().string();
        for (std::size_t at = m.find(folder); at != std::string::npos; at = m.find(folder))
            m.replace(at, folder.size(), "<dir>");
        out += "photo message [" + Shown(m) + "]\n";
    }
    tv::StudyParameters fromRecorded;
    tv::PhotographDataFiles unused;
    tv::ApplyRecordedValues(r.recorded, kGlobalParameters, fromRecorded, unused);
    out += "recorded study" + StudyDump(fromRecorded) + " rotation " + Number(unused.mastRotationRad) +
           " tack " + (unused.starboardTack ? (*unused.starboardTack ? "starboard" : "port") : "none") + "\n";
    return out;
}

std::string Utf16(const std::string& utf8, bool bigEndian) {
    const std::u16string units = tv::Utf8ToUtf16(utf8);
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

std::vector<CsvCase> Cases() {
    const std::string batten =
        "Name,Value\n"
        "MainsailCamber12Port,5\nMainsailCamber13Port,6\nMainsailDraft13Port,40\nMainsailTwist13Port,3\n"
        "MainsailFront25Port,1\nMainsailBack25Port,2\nMainsailEntry25Port,20\nMainsailExit25Port,-4\n"
        "mainsailcamber50stbd,9\nMainsailFoo75Stbd,1\nMainsailCamber87Stbd,2\nMainsailCamber88Port,---\n"
        "MAINSAIL_CAMBER_25_PORT,1\nMAINSAIL25PORT,3\nMainsailCamber75PortStbd,4\nMAINSAILPORT,5\n"
        "MainsailXPORT,6\nMainsail5Port,7\nMainsailCamber50Stbd,10\nMainsailCamber50STBD,11\n";
    const std::string mixed =
        "Name,Value\ntime,13/03/2025 14:22:05.0\nTWS,14\nTemp\xC3\xA9rature,12\nComment,caf\xC3\xA9 "
        "\xE2\x82\xAC\n";
    return {
        {"empty file", ""},
        {"header only without line break", "Name,Value"},
        {"header only", "Name,Value\r\n"},
        {"time dd/MM/yyyy", "Name,Value\ntime,13/03/2025 14:22:05.0\n"},
        {"time with am/pm, name in any case", "h\n TIME , 03/13/2025 02:22:05 pm\n"},
        {"time with points for colons", "h\nTime,13/03/2025 14.22.05.5\n"},
        {"time that does not read, then one that does", "h\ntime,soon\ntime,13/03/2025 14:22:05.0\n"},
        {"time that reads, then one that does not", "h\ntime,13/03/2025 14:22:05.0\nTWS,1\ntime,\n"},
        {"telltales", "h\nTELLTALE1,1.5\ntelltale2,abc\nTWS,3\nTellTale,2e1\nTELLTALE9\nTELLTALEX, -0.25 \n"},
        {"plain numbers and texts",
         "h\nTWS,14.25\nTWA,-35.5\nBS,1e3\nHeel,-.5\nA,+5\nB,5.\nC,0x10\nD,nan\nE,inf\nF,1e40\nG,abc\n"
         "H,---\nI,\nJ\nK,a,b\n,5\n   \n\nL, 7 , 8\n"},
        {"rules: MASTROTATIONANGLE, TWA before AWA", "h\nmastrotationangle, 10\nAWA,12\ntwa,-3\nTWA,5\n"},
        {"rules: AWA alone, repeated parameter", "h\nAWA,-12\nTWS,1\ntws,2\nHEEL,x\n"},
        {"rules: values that do not read", "h\nMASTROTATIONANGLE,10deg\nTWA,n/a\nAWA,4\n"},
        {"control characters and DEL", "h\n\x7F TWS\t,\x01 12.5 \x7F\n\x01Heel\x02,\x03 4 \n\tBS , 3\t\n"},
        {"smart battens, no AWA: starboard", batten},
        {"smart battens, AWA negative: port", batten + "AWA,-12\n"},
        {"smart battens, AWA zero: port", "h\nAWA,0\nMainsailCamber25Stbd,3\nMainsailTwist25Port,2\n"},
        {"smart battens, AWA text", "h\nAWA,x\nMainsailCamber25Stbd,3\n"},
        {"line ends: CR LF", "h\r\nTWS,1\r\nBS,2\r\n"},
        {"line ends: CR", "h\rTWS,1\rBS,2\r"},
        {"line ends: mixed, empty lines", "h\r\n\r\nTWS,1\n\rBS,2\r\r\nHeel,3"},
        {"UTF-8 with accents", mixed},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + mixed},
        {"UTF-8 mark, then bytes that are not UTF-8", "\xEF\xBB\xBFh\nTemp\xE9rature,1\nA,\xC3\n"},
        {"Windows-1252", "Name,Value\ntime,13/03/2025 14:22:05.0\nTemp\xE9rature,12\nComment,caf\xE9 \x80\n"},
        {"UTF-16 LE", Utf16(mixed + "TELLTALE1,2\nMainsailCamber25Port,3\n", false)},
        {"UTF-16 BE", Utf16("h\r\nTWS,1\r\nHeel,\xF0\x9F\x98\x80\r\n", true)},
        {"UTF-16 LE, odd last byte", Utf16("h\nTWS,1\n", false) + "A"},
    };
}

std::string CaseDump(const CsvCase& c) {
    tv::test::TempDir dir;
    const std::string file = (dir / "situation.csv").string();
    tv::test::WriteFileBytes(file, c.bytes);
    // What a CSV read replaces: earlier entries, sails and comment.
    t_TWVSituation s;
    s.f_CSVDateTime = 45000.25;
    s.AddCSVDataSimple("Old", 1.0f);
    s.f_Comment = "old comment";
    t_TWVSailData sail;
    sail.f_SailCat = "OldSail";
    s.f_TWVSailDataList.ajouter(sail);
    const tv::SituationCsvReport report = tv::LoadDataFromCSVFile(s, file);
    return SituationDump(s, report) + PhotographDump(c.bytes);
}

}  // namespace

TEST(SituationCsvTable, EveryKindOfLineReadsAsTheWholeTextDid) {
    std::string all;
    for (const CsvCase& c : Cases()) all += "== " + std::string(c.name) + "\n" + CaseDump(c);
    const auto golden = tv::test::TestDataDir() / "picking" / "situation_csv_table.txt";
    if (std::getenv("TV_UPDATE_GOLDEN") != nullptr) tv::test::WriteFileBytes(golden, all);
    const std::string expected = tv::test::ReadFileBytes(golden);
    // Case by case, so a difference names its case.
    std::size_t a = 0, e = 0;
    while (a < all.size() || e < expected.size()) {
        const std::size_t an = all.find("\n== ", a), en = expected.find("\n== ", e);
        const std::string ours = all.substr(a, an == std::string::npos ? std::string::npos : an + 1 - a);
        const std::string theirs =
            expected.substr(e, en == std::string::npos ? std::string::npos : en + 1 - e);
        EXPECT_EQ(ours, theirs);
        if (an == std::string::npos || en == std::string::npos) {
            EXPECT_EQ(an, en) << "a different number of cases";
            break;
        }
        a = an + 1;
        e = en + 1;
    }
}

// A file of several of the blocks it is read in (64 KiB), in each encoding,
// reads as its whole decoded text does. Blocks end inside a CR LF and
// inside a UTF-8 sequence of the UTF-8 file, and inside a surrogate pair of
// the UTF-16 file; a file whose only byte that is not UTF-8 comes after the
// first block is Windows-1252 throughout.
TEST(SituationCsvTable, AFileOfSeveralBlocksReadsAsItsWholeText) {
    constexpr std::size_t kBlock = 65536;
    std::string csv = "Name,Value\r\ntime,13/03/2025 14:22:05.0\r\n";
    int n = 0;
    const char* const ends[] = {"\r\n", "\n", "\r"};
    // Lines of every kind up to `size` bytes.
    const auto fillTo = [&](std::size_t size) {
        while (csv.size() < size) {
            const std::string i = std::to_string(n);
            const char* eol = ends[n++ % 3];
            csv += "Temp" + i + "," + i + ".5" + eol + "TELLTALE" + i + "," + i + eol + "MainsailCamber" +
                   std::to_string(25 * (n % 4 + 1)) + "Port," + i + eol + "Note" + i + ",caf\xC3\xA9" + eol;
        }
    };
    // A line of `size` bytes.
    const auto pad = [](std::size_t size) { return "Pad," + std::string(size - 6, 'x') + "\r\n"; };
    // UTF-16 LE with its mark: unit k at byte 2 + 2k. The first block ends
    // between the two units of a pair: the first at unit 32766.
    fillTo(30000);
    csv += pad(32760 - tv::Utf8ToUtf16(csv).size()) + "Emoji,\xF0\x9F\x98\x80\r\n";
    // UTF-8: the first block ends between the CR and the LF of a line, the
    // second inside an "é".
    fillTo(60000);
    csv += pad(kBlock + 1 - csv.size());
    fillTo(120000);
    csv += "Pad," + std::string(2 * kBlock - 1 - csv.size() - 4, 'x') + "\xC3\xA9\r\n";
    fillTo(300000);
    ASSERT_EQ(csv.substr(kBlock - 1, 2), "\r\n");
    ASSERT_EQ(csv.substr(2 * kBlock - 1, 2), "\xC3\xA9");
    ASSERT_EQ(tv::Utf8ToUtf16(csv.substr(0, csv.find("\xF0\x9F\x98\x80"))).size(), 32766u);

    std::string plain = csv;  // without the character Windows-1252 lacks
    plain.erase(plain.find("\xF0\x9F\x98\x80"), 4);
    const CsvCase files[] = {
        {"UTF-8", csv},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + csv},
        {"UTF-16 LE", Utf16(csv, false)},
        {"UTF-16 BE", Utf16(csv, true)},
        {"Windows-1252", tv::Utf8ToWindows1252(plain)},
        {"UTF-8 but for a last Windows-1252 byte", csv + "Last,caf\xE9\r\n"},
    };
    tv::test::TempDir dir;
    for (const CsvCase& c : files) {
        SCOPED_TRACE(c.name);
        tv::test::WriteFileBytes(dir / "big.csv", c.bytes);
        t_TWVSituation fromFile, fromText;
        fromFile.f_CSVDateTime = fromText.f_CSVDateTime = 45000.25;
        const tv::SituationCsvReport fileReport =
            tv::LoadDataFromCSVFile(fromFile, (dir / "big.csv").string());
        const tv::SituationCsvReport textReport =
            tv::LoadSituationFromCsvText(fromText, tv::DecodeTextToUtf8(c.bytes));
        EXPECT_GT(fromFile.EntryCount(), 1000);
        EXPECT_TRUE(SituationDump(fromFile, fileReport) == SituationDump(fromText, textReport));
    }
}
