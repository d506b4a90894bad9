// The settings store (XML back end) against pugixml alone, at three sizes a
// factor 10 apart (values spread over 50 sections):
//   Write: n values written through the store (each write finds its section
//          and value by name) / the same tree appended with pugixml directly.
//   Load:  LoadData of the saved file / reading the bytes and pugixml's parse.
//   Save:  SaveData / pugixml's save_file of the same document, then fsync
//          (the store's save is atomic and durable: temporary, fsync, rename).
//          Both sides save the store's own document, in one of two shapes:
//          as the writes built it (value i went to section i % 50, so the
//          nodes of a section lie apart in memory) or as LoadData parsed it
//          from the file (nodes in document order); the files are checked
//          equal (but for the store's XML declaration) once per size.
// The Write trees are checked equal once per size.
// Both sides build and free their trees in every iteration. Where page faults
// are dear (virtual machines), glibc handing the freed heap back to the
// system between iterations can weigh on both timings more than the work
// measured; GLIBC_TUNABLES=glibc.malloc.trim_threshold=4000000000 keeps it.
// The heap is as the previous side left it.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>
#include <string>

#include "bench/bench_files.h"
#include "bench/bench_ratio.h"
#include "config/quendal_xml_ini_file.h"
#include "platform/file_bytes.h"

namespace {

constexpr int kSections = 50;

std::string Section(int i) {
    return "\\Software\\qzm\\Bench\\S" + std::to_string(i % kSections);
}

void FillStore(t_QuendalXMLIniFile& store, int n) {
    for (int i = 0; i < n; ++i)
        store.WriteString(Section(i), "Value" + std::to_string(i / kSections), "12345");
}

// The same tree as FillStore makes, built without any lookup.
void FillPugi(pugi::xml_document& doc, int n) {
    pugi::xml_node root = doc.append_child("TWCnf");
    pugi::xml_node bench = root.append_child("Key");
    bench.append_attribute("Name") = "Software";
    bench = bench.append_child("Key");
    bench.append_attribute("Name") = "qzm";
    bench = bench.append_child("Key");
    bench.append_attribute("Name") = "Bench";
    pugi::xml_node sections[kSections];
    for (int s = 0; s < kSections && s < n; ++s) {
        sections[s] = bench.append_child("Key");
        sections[s].append_attribute("Name") = ("S" + std::to_string(s)).c_str();
    }
    for (int i = 0; i < n; ++i) {
        pugi::xml_node v = sections[i % kSections].append_child("Value");
        v.append_attribute("Name") = ("Value" + std::to_string(i / kSections)).c_str();
        v.append_attribute("Val") = "12345";
    }
}

void BM_SettingsWrite(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    {
        t_QuendalXMLIniFile store("unused.xml");
        FillStore(store, n);
        pugi::xml_document doc;
        FillPugi(doc, n);
        t_QuendalXMLIniFile direct("unused.xml");
        direct.LoadFromBytes(store.SerializedText(), "ours");
        if (store.SerializedText() != direct.SerializedText()) state.SkipWithError("trees differ");
    }
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            t_QuendalXMLIniFile store("unused.xml");
            FillStore(store, n);
            benchmark::DoNotOptimize(store.modified());
        },
        [&] {
            pugi::xml_document doc;
            FillPugi(doc, n);
            benchmark::DoNotOptimize(doc.first_child());
        });
}

void BM_SettingsLoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string file = tv::bench::TempBenchFile("tv_settings_bench.xml").string();
    {
        t_QuendalXMLIniFile source(file);
        FillStore(source, n);
        source.SaveData();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            t_QuendalXMLIniFile store(file);
            store.LoadData();
            benchmark::DoNotOptimize(store.document().first_child());
        },
        [&] {
            const std::string bytes = tv::ReadFileBytes(file);
            pugi::xml_document doc;
            doc.load_buffer(bytes.data(), bytes.size());
            benchmark::DoNotOptimize(doc.first_child());
        });
    std::filesystem::remove(file);
}

// range(1): 0 saves the document the writes built, 1 the one LoadData parsed.
void BM_SettingsSave(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string file = tv::bench::TempBenchFile("tv_settings_bench.xml").string();
    const std::string peerFile = tv::bench::TempBenchFile("tv_settings_bench_peer.xml").string();
    t_QuendalXMLIniFile store(file);
    FillStore(store, n);
    store.SaveData();
    if (state.range(1) == 1) store.LoadData();
    const pugi::xml_document& doc = store.document();
    const auto peerSave = [&] {
        doc.save_file(peerFile.c_str(), "  ", pugi::format_indent | pugi::format_no_declaration);
        tv::bench::FlushToDisk(peerFile);  // as the store's atomic save is
    };
    peerSave();
    const std::string ours = tv::ReadFileBytes(file), peer = tv::ReadFileBytes(peerFile);
    if (ours.substr(ours.find('\n') + 1) != peer) state.SkipWithError("the files differ");
    state.counters["MB"] = static_cast<double>(ours.size()) / 1e6;
    tv::bench::RunAgainstPeer(
        state, [&] { store.SaveData(); }, peerSave);
    std::filesystem::remove(file);
    std::filesystem::remove(peerFile);
}

}  // namespace

BENCHMARK(BM_SettingsWrite)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsLoad)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSave)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"values", "loaded"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
