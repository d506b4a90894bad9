// Workbooks made to cost the most the workbook bounds let through, and
// expansion bombs the bounds refuse, each a file under 1 MB: opened and the
// first cell read (ours) against pugixml parsing the largest part alone
// (peer; no file, no bounds).
//   SharedStrings: 830,000 shared strings of one character (2,490,000 nodes).
//   ElementsAndText: 1,245,000 empty elements each followed by a text, in a
//     sheet padded to 60 MiB: the largest tree and part the bounds allow.
//   Refused/0: a shared strings part of 255 MiB (refused before inflating).
//   Refused/1: a sheet of 3,000,000 elements (refused before parsing).
// "ours_peak_MB" is how far the resident memory rose above where it stood
// while ours ran once more, untimed (Linux: the peak is reset through
// /proc/self/clear_refs first).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_ratio.h"
#include "bench/peak_memory.h"
#include "picking/spreadsheet_workbook.h"
#include "picking/tests/workbook_fixtures.h"
#include "platform/error.h"

namespace {

const char* const kNs =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

std::string Repeated(const std::string& unit, std::size_t count) {
    std::string out;
    out.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += unit;
    return out;
}

// An .xlsx of one sheet with the given shared strings and sheet parts.
std::string Xlsx(const std::string& sharedStrings, const std::string& sheet) {
    return tv::test::ZipOf(
        {
            {"[Content_Types].xml",
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
            {"_rels/.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
            {"xl/workbook.xml", std::string("<workbook ") + kNs +
                                    "><sheets><sheet name=\"Results\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                    "</workbook>"},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
            {"xl/worksheets/sheet1.xml", sheet},
            {"xl/sharedStrings.xml", sharedStrings},
        },
        9);  // deflated hard, as a decompression bomb is
}

std::string SmallSheet() {
    return std::string("<worksheet ") + kNs +
           "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>";
}

std::string SharedStrings(const std::string& items) {
    return std::string("<sst ") + kNs + ">" + items + "</sst>";
}

// A "VmRSS" or "VmHWM" line of /proc/self/status, in MB.
void OpenAndRead(const std::filesystem::path& file) {
    try {
        std::unique_ptr<tv::SpreadsheetBackend> book = tv::OpenWorkbookFile(file);
        benchmark::DoNotOptimize(book->ReadCell("A1"));
    } catch (const tv::Error&) {
        // Refused: what is timed is how soon.
    }
}

void ParseAlone(const std::string& part) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(part.data(), part.size()));
}

void Run(benchmark::State& state, const std::string& bytes, const std::string& largestPart) {
    const std::filesystem::path file = tv::bench::BenchFolder() / "tv_bench_bounds.xlsx";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    tv::bench::RunAgainstPeer(
        state, [&] { OpenAndRead(file); }, [&] { ParseAlone(largestPart); }, tv::bench::Heap::Cold);
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["ours_peak_MB"] = tv::bench::PeakRiseMegabytes([&] { OpenAndRead(file); });
    std::filesystem::remove(file);
}

void BM_WorkbookSharedStrings(benchmark::State& state) {
    const std::string shared = SharedStrings(Repeated("<si><t>x</t></si>", 830'000));
    Run(state, Xlsx(shared, SmallSheet()), shared);
}
BENCHMARK(BM_WorkbookSharedStrings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WorkbookElementsAndText(benchmark::State& state) {
    std::string sheet =
        std::string("<worksheet ") + kNs + "><sheetData/>" + Repeated("<a/>x", 1'245'000) + "<!--";
    sheet += std::string((60u << 20) - sheet.size(), ' ') + "--></worksheet>";
    Run(state, Xlsx(SharedStrings("<si><t>x</t></si>"), sheet), sheet);
}
BENCHMARK(BM_WorkbookElementsAndText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WorkbookRefused(benchmark::State& state) {
    std::string part;
    std::string bytes;
    if (state.range(0) == 0) {
        part = SharedStrings("<si><t>" + std::string(255u << 20, ' ') + "</t></si>");
        bytes = Xlsx(part, SmallSheet());
    } else {
        part = std::string("<worksheet ") + kNs + ">" + Repeated("<a/>", 3'000'000) + "</worksheet>";
        bytes = Xlsx(SharedStrings("<si><t>x</t></si>"), part);
    }
    Run(state, bytes, part);
}
BENCHMARK(BM_WorkbookRefused)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
