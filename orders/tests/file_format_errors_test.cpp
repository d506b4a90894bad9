// Every file reader with a fuzz harness, given a malformed file: what it
// raises is a tv::FileFormatError naming the file, with the line or byte
// where reading stopped in its fields, and its message is the reader's own
// text (the place is not added to it). The readers of every subsystem are
// here, so this test sits at the top level and links them all.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/detail_template.h"
#include "config/quendal_xml_ini_file.h"
#include "foundation/integer_lists.h"
#include "foundation/picture_stream.h"
#include "foundation/stream.h"
#include "foundation/text_streams.h"
#include "foundation/version_tag.h"
#include "geometry/bezier_path_list.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_stream.h"
#include "orders/app_projects.h"
#include "orders/tests/minimal_sheet.h"
#include "picking/boat_settings.h"
#include "picking/global_parameters.h"
#include "picking/layer_bitmap.h"
#include "picking/sails_file.h"
#include "picking/situation_file_editing.h"
#include "picking/spreadsheet_workbook.h"
#include "picking/study_file.h"
#include "platform/bmp_codec.h"
#include "platform/error.h"
#include "platform/jpeg_codec.h"
#include "platform/png_codec.h"
#include "platform/registry_hive.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The bytes a writer gives, less the last `cut` of them.
template <class Write>
std::string Written(Write write, std::size_t cut = 0) {
    // Runs a writer into a memory stream and returns its bytes as a string, less the last cut
    // bytes, so a reader fed them runs out of data part way. cut must not exceed the number of
    // bytes written; the cases cut between 0 and 3.
    tv::MemoryStream stream;
    write(stream);
    const std::vector<std::uint8_t>& bytes = stream.Bytes();
    // The cut is cast to a signed difference for the iterator arithmetic.
    return std::string(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut));
}

// A stream reader given the file as the program gives it: its bytes in a
// stream that knows the file's name.
template <class Read>
std::function<void(const fs::path&)> FromStreamOf(Read read) {
    // The lambda holds its own copy of the reader. LoadFromFile puts the file's bytes in the
    // stream, which then carries the path the error must name.
    return [read](const fs::path& p_file) {
        tv::MemoryStream stream;
        stream.LoadFromFile(p_file);
        read(stream);
    };
}

// One malformed file: the harness it stands for, the name it is written under, its bytes, how the
// program reads it, and the error expected.
struct ReaderCase {
    const char* harness;  // <subsystem>/fuzz/<harness>_fuzz.cpp
    // The name the bytes are written under inside the temporary directory.
    const char* fileName;
    std::string bytes;
    // Given the file's full path, it is expected to throw.
    std::function<void(const fs::path&)> read;
    // Each case below sets exactly one of the two, and both are compared with the error's own
    // values, empty ones included.
    std::optional<std::uint64_t> line, offset;
    // The message; "<file>" stands for the file's path.
    std::string message;
};

// Built afresh on each call. Both tests call it: the first reads every case, the second takes only
// the harness names, which may repeat, as detail_template and study_reader do.
std::vector<ReaderCase> Cases() {
    const std::string registryHeader = "tervane-registry 1\n";
    std::vector<ReaderCase> cases = {
        {"bmp_reader", "bad.bmp", std::string("BM\x20\0\0\0", 6),
         [](const fs::path& f) { tv::ReadBmpFile(f); }, std::nullopt, 6,
         "<file>: BMP file too short for its headers"},
        {"jpeg_reader", "bad.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10),
         [](const fs::path& f) { tv::ReadJpegFile(f); }, std::nullopt, 4,
         "<file>: cannot decode JPEG: JPEG data truncated"},
        {"png_reader", "bad.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16),
         [](const fs::path& f) { tv::ReadPngFile(f); }, std::nullopt, 8,
         "<file>: cannot read PNG: read beyond end of data"},
        {"registry_file", "registry.txt", registryHeader + "key %\nvalue\n",
         [](const fs::path& f) { tv::RegistryHive hive(f); }, 3, std::nullopt,
         "Malformed registry file \"<file>\", line 3: bad value line"},
        {"list_stream", "integers.bin",
         Written(
             [](tv::Stream& s) {
                 // Three integers are written and two bytes cut, and reading is expected to stop
                 // at byte 4.
                 t_liste_entiers list;
                 for (int v : {7, 8, 9}) list.ajouter(v);
                 list.ecrire_sur_stream(s);
             },
             2),
         FromStreamOf([](tv::Stream& s) { t_liste_entiers().Lire_Stream(s); }), std::nullopt, 4,
         "Stream read error"},
        {"picture_stream", "picture.bin", std::string("\0\0\0\0\x06\0\0\0\0\0\0\0hello!", 18),
         FromStreamOf([](tv::Stream& s) {
             // The expected offset 18 equals the length of the bytes given, and the message is the
             // BMP decoder's, prefixed with "picture stream".
             TBitmap32 bitmap;
             lire_bitmap32_stream(s, bitmap, true);
         }),
         std::nullopt, 18, "picture stream: BMP file too short for its headers"},
        {"text_readers", "lines.bin",
         Written(
             [](tv::Stream& s) {
                 // Two strings are written and three bytes cut, and reading is expected to stop at
                 // byte 8.
                 ecrire_stringlist_stream({"first", "second"}, s);
             },
             3),
         FromStreamOf([](tv::Stream& s) {
             t_liste_lignes lines;
             lire_stringlist_stream(lines, s);
         }),
         std::nullopt, 8, "Stream read error"},
        {"bezier_stream", "curves.bin",
         Written(
             [](tv::Stream& s) {
                 t_liste_bezier list;
                 // One default curve is written under the same tag and real type the reader is
                 // given, and one byte is cut.
                 list.ajouter_element(std::make_unique<t_bezier>());
                 list.ecrire_sur_stream(s, CreerChaine8("23092024"), rtSingle);
             },
             1),
         FromStreamOf(
             [](tv::Stream& s) { t_liste_bezier().Lire_Stream(s, CreerChaine8("23092024"), rtSingle); }),
         std::nullopt, 4, "Stream read error"},
        {"polygon_stream", "polygons.bin",
         Written(
             [](tv::Stream& s) {
                 t_liste_polygone_2d list;
                 // One empty polygon is written under the reader's tag, one byte is cut, and
                 // reading is expected to stop at byte 9.
                 list.Ajouter(std::make_unique<t_polygone_2d>());
                 ecrire_liste_polygone_2d_sur_stream(list, s, "02112015", rtSingle);
             },
             1),
         FromStreamOf([](tv::Stream& s) {
             t_liste_polygone_2d list;
             lire_liste_polygone_2d_stream(list, s, "02112015", rtSingle);
         }),
         std::nullopt, 9, "Stream read error"},
        {"dxf_reader", "drawing.dxf", "  0\nPOINT\n 10\nx\n",
         [](const fs::path& f) { t_fichierDxf2005().LireDXFFromFile(f.string()); }, 4, std::nullopt,
         "<file>: DXF line 4: \"x\" is not a number"},
        {"detail_template", "details.bin",
         Written(
             [](tv::Stream& s) {
                 // An empty detail list is written and two bytes cut, and reading is expected to
                 // stop at byte 22.
                 t_ListeListeElemSailProductionDetails().LLSPD_ecrire_sur_stream(s, CreerChaine8("14022025"),
                                                                                 rtDouble, true, 5, 6);
             },
             2),
         FromStreamOf(
             [](tv::Stream& s) { t_ListeListeElemSailProductionDetails().LLSPD_lire_from_stream(s, false); }),
         std::nullopt, 22, "Stream read error"},
        {"detail_template", "details-tag.bin",
         "\010ab112014" + std::string(8, '\0'),  // the tag's length byte, then its text
         FromStreamOf(
             [](tv::Stream& s) { t_ListeListeElemSailProductionDetails().LLSPD_lire_from_stream(s, false); }),
         std::nullopt, 0, "'ab112014' is not a valid version tag"},
        {"settings_file", "settings.xml", "<Settings><Key></Settings>",
         [](const fs::path& f) { t_QuendalXMLIniFile(f.string()).LoadData(); }, std::nullopt, 17,
         "Settings file is not well-formed XML: Start-end tags mismatch"},
        {"settings_xml", "settings.zip", "x\x9C not deflated",
         [](const fs::path& f) { t_QuendalXMLIniFile(f.string()).LoadData(); }, std::nullopt, 7,
         "Settings file: zlib: invalid compressed data (invalid stored block lengths)"},
        {"app_media", "media.bin",
         Written(
             [](tv::Stream& s) {
                 // A media record with an id and a name is written and two bytes cut, and reading
                 // is expected to stop at byte 772.
                 t_AppMedia media;
                 media.f_mediaId = 3;
                 media.f_mediaName = "photo";
                 media.WriteToStream(s, CreerChaine8("01012018"), rtDouble);
             },
             2),
         FromStreamOf(
             [](tv::Stream& s) { t_AppMedia().LireFromStream(s, CreerChaine8("01012018"), rtDouble); }),
         std::nullopt, 772, "Stream read error"},
        {"sheet_project", "sheet.bin", Written([](tv::Stream& s) {
             ecrire_stringlist_stream({"<Sheet>", "<Luff>1</Luff>", "</Other>"}, s);
         }),
         FromStreamOf([](tv::Stream& s) { tv::test::MinimalSheet().LoadFromStream(s); }), 3, std::nullopt,
         "Project document cannot be read: Start-end tags mismatch at offset 27"},
        {"boat_sails_readers", "boat.xml", "<R><FileInformation><Version>5</Version></R>",
         [](const fs::path& f) { t_TWPicking3DSettings().LoadFromBoatFile(f.string()); }, std::nullopt, 42,
         "Invalid boat file: Start-end tags mismatch"},
        {"boat_sails_readers", "sails.xml", "<r attr=\"unterminated></r>",
         [](const fs::path& f) { t_SailConfigLibrary().LoadFromXMLFile(f.string()); }, std::nullopt, 9,
         "Invalid sails file: Error parsing element attribute"},
        {"global_parameters", "GlobalParameters.xml", "<Tervane-Vision><Param",
         [](const fs::path& f) { tv::LoadGlobalParameters(f.parent_path().parent_path(), "App"); },
         std::nullopt, 21, "The parameters file \"<file>\" is malformed: Error parsing start element tag"},
        {"layer_pictures", "layer.png", "\x89PNG\r\n\x1A\n broken",
         [](const fs::path& f) {
             // A layer list whose only layer points at the broken PNG, so the error must name the
             // PNG file, not the list, with offset 8.
             const t_liste_lignes lines = {"#Bitmap Layer List",
                                           "#Nb Layers",
                                           "1",
                                           "#Bitmap Layer",
                                           "#Path",
                                           f.string(),
                                           "#Angle",
                                           "0",
                                           "#Translation",
                                           "0",
                                           "0",
                                           "#Scale",
                                           "1000000",
                                           "#Alpha",
                                           "128",
                                           "#Bitmap orientation",
                                           "1"};
             t_LayerBitmapList list;
             // The photo folder is the temporary directory that holds the PNG.
             list.f_photoFolder = f.parent_path();
             std::int32_t position = 0;
             // Reading starts at position 0, so the whole list is read.
             list.loadFromStringList(lines, position, "16062019");
         },
         std::nullopt, 8, "<file>: cannot read PNG: read beyond end of data"},
        {"situation_readers", "20250313_142205.json", "{\"SAILS\":[ broken",
         [](const fs::path& f) {
             t_TWVSituation situation;
             // The expected message quotes the JSON parser, including its last-read snippet.
             tv::LoadSailsFromJSONFile(situation, f.string());
         },
         std::nullopt, 11,
         "Invalid situation file: parse error: syntax error while "
         "parsing value - invalid literal; last read: '\"SAILS\":[ b'"},
        {"study_reader", "photo.twv", "#Tervane Vision File version\r\nyesterday\r\n",
         [](const fs::path& f) {
             t_TWVProject study;
             std::int32_t colour = 0;
             tv::LoadStudyFile(f, study, colour);
         },
         2, std::nullopt, "Error: invalid file!"},
        {"study_reader", "photo.twvk", "abc",
         [](const fs::path& f) {
             t_TWVProject study;
             std::int32_t colour = 0;
             tv::LoadStudyFile(f, study, colour);
         },
         std::nullopt, 0, "Error: invalid file!"},
        {"spreadsheet_workbook", "book.xlsx", "a note, not a workbook",
         [](const fs::path& f) { tv::OpenWorkbookFile(f); }, std::nullopt, 0,
         "The file is not a workbook that can be read: not a zip archive (Not a zip archive)."},
    };
    return cases;
}

// Readers whose harness feeds them input they take whatever it is: they
// never refuse a file, so they have no error to give.
const std::set<std::string> kReadersThatNeverRefuse = {
    "desktop_files",  // bookmark and folder-name lines: an unreadable line is kept as it is
    "anchorage_description", "sail_sheet_node",  // a missing or bad value keeps its default
    "mast_parameter_lines",  "structural_property_strings",
    "des_parameter_lines",  // lines never raise
};

TEST(FileFormatErrors, EveryReaderNamesTheFileAndThePlaceAndKeepsItsMessage) {
    // For each case the bytes go into a new temporary directory and the reader runs. A
    // FileFormatError is required, with file, line, offset and message all matching.
    for (const ReaderCase& c : Cases()) {
        // All cases run in one test, so the trace tags each failure with its harness and file.
        SCOPED_TRACE(std::string(c.harness) + ", " + c.fileName);
        tv::test::TempDir dir;
        // The global parameters live in the documents' application folder.
        const fs::path file = std::string(c.harness) == "global_parameters"
                                  ? dir / "docs" / "App" / c.fileName
                                  : dir / c.fileName;
        // The nested global-parameters path needs its folders made; for the other cases the
        // directory already exists.
        fs::create_directories(file.parent_path());
        tv::test::WriteFileBytes(file, c.bytes);
        try {
            c.read(file);
            // Reached only if the reader returns, after which the loop goes on to the next case.
            ADD_FAILURE() << "read without an error";
        } catch (const tv::FileFormatError& e) {
            EXPECT_EQ(e.File(), file.string());
            // Optionals compare equal when both are empty, so a case that expects no line fails if
            // the error carries one.
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Offset(), c.offset);
            std::string message = c.message;
            const std::size_t at = message.find("<file>");
            if (at != std::string::npos) message.replace(at, 6, file.string());
            EXPECT_EQ(std::string(e.what()), message);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a FileFormatError: " << e.what();
        }
    }
}

// A harness added without a case here fails: each reader a fuzz harness
// feeds has its malformed file above, or is one that never refuses a file.
TEST(FileFormatErrors, EveryFuzzHarnessHasItsCase) {
    // The set starts with the readers that never refuse a file, then gains each case's harness,
    // with duplicates dropped.
    std::set<std::string> covered = kReadersThatNeverRefuse;
    for (const ReaderCase& c : Cases()) covered.insert(c.harness);
    // The source root is taken as the parent of the test data folder, and each subsystem in it may
    // hold a fuzz folder.
    const fs::path source = tv::test::TestDataDir().parent_path();
    int harnesses = 0;
    for (const auto& subsystem : fs::directory_iterator(source)) {
        const fs::path fuzz = subsystem.path() / "fuzz";
        // Subsystems without a fuzz folder are skipped.
        if (!fs::is_directory(fuzz)) continue;
        for (const auto& entry : fs::directory_iterator(fuzz)) {
            const std::string name = entry.path().filename().string();
            const std::string suffix = "_fuzz.cpp";
            // Only file names that end in _fuzz.cpp and have something before that suffix count.
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            ++harnesses;
            // The harness name is the file name less the suffix, so bmp_reader_fuzz.cpp gives
            // bmp_reader.
            EXPECT_TRUE(covered.count(name.substr(0, name.size() - suffix.size())))
                << entry.path() << " has no malformed file in this test";
        }
    }
    // If the directory walk finds nothing, this fails instead of the test passing with no checks.
    // 27 is the number of distinct names covered: 21 harnesses with cases plus 6 readers that
    // never refuse.
    EXPECT_GE(harnesses, 27);
}

}  // namespace
