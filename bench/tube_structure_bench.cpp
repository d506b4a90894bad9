// The structural-model build of a tube: the default (50 stations, no fluid
// wing) and a heavy case (500 stations, 37-point outlines, a 21-point wing
// per station, 40 anchorages); the tube's mass, which builds its own model
// on every call; a tube whose point counts were read far too large; and the
// whole build of a tube whose description line asks for 2^31 - 1 of each.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "foundation/user_message.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"

namespace {

std::unique_ptr<t_Mat> TubeBench(std::int32_t p_subElements, bool p_lourd) {
    auto p = std::make_unique<t_pMat>();
    std::string sections = "sections=(0.12,0.08,0)(0.10,0.07,8)(0.05,0.03,16)";
    bool continued = false;
    p->LireParamValueFromLigneFichierDES(pa_sections, sections, continued);
    std::string bend = "cintre=(2,40)";
    p->LireParamValueFromLigneFichierDES(pa_cintre, bend, continued);
    p->nom = "Mast";
    p->f_StructureSubElemsNumber = p_subElements;
    p->f_StructureDeformationMode = 1;
    p->f_StructureRotationMode = 1;
    if (p_lourd) {
        p->f_StructureNbPtsToDescribeHalfSection = 19;
        p->f_StructureAeroMode = 0;
        p->f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 20;
        for (int a = 0; a < 40; ++a) {
            p->listePoints.ajouter({0, 0, 0.3f + 0.38f * static_cast<float>(a)});
            p->listeNoms.push_back("ANC" + std::to_string(a));
        }
    }
    auto t = std::make_unique<t_Mat>(std::move(p));
    t_listeSectionProperties& props = t->pMat().f_sectionsProperties;
    for (std::int32_t i = 0; i < props.Count(); ++i) {
        t_sectionProperties sp = props.get_element(i);
        sp.Sec_ML = 3.0f;
        sp.Sec_ES = 1e8;
        props.set_element(i, sp);
    }
    t->Recalculer3DSiNecessaire();
    return t;
}

// Builds the tube's structural model on every iteration; the entities of
// the last build are the "entities" counter.
void BuildStructure(benchmark::State& state, t_Mat& p_tube) {
    std::size_t entities = 0;
    for (auto _ : state) {
        t_SuiviModelFile tracker(MT_EF, 1, false);
        t_liste_lignes exported;
        p_tube.CompleterListeElementCSTFile(mat44_identite, mat44_identite, &tracker, &tracker.f_listeObjRoot,
                                            true, nullptr, true, false, &exported, nullptr, nullptr, nullptr,
                                            false);
        entities = static_cast<std::size_t>(tracker.f_listeObjRoot.Count());
        benchmark::DoNotOptimize(entities);
    }
    state.counters["entities"] = static_cast<double>(entities);
}

void Build(benchmark::State& state, std::int32_t p_subElements, bool p_lourd) {
    BuildStructure(state, *TubeBench(p_subElements, p_lourd));
}

void BM_TubeStructureDefault(benchmark::State& state) {
    Build(state, 50, false);
}
BENCHMARK(BM_TubeStructureDefault)->Unit(benchmark::kMillisecond);

void BM_TubeStructureHeavy(benchmark::State& state) {
    Build(state, 499, true);
}
BENCHMARK(BM_TubeStructureHeavy)->Unit(benchmark::kMillisecond);

void BM_TubeMass(benchmark::State& state) {
    auto tube = TubeBench(50, false);
    for (auto _ : state) {
        float m = 0.0f;
        t_vect3 G{};
        tube->CalculeMasseEtBarycentre(mat44_identite, 0, nullptr, m, G);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(G);
    }
}
BENCHMARK(BM_TubeMass)->Unit(benchmark::kMillisecond);

// A 3-station tube whose line asked for 10,000,000 points per half section
// and 2,000,000 wing points per station, both used as 1000: a mesh build and
// the mass. peak_MB is the process's peak resident size, meaningful when the
// benchmark runs alone (--benchmark_filter=BM_TubeOversizedCounts).
void BM_TubeOversizedCounts(benchmark::State& state) {
    auto tube = TubeBench(2, false);
    t_pMat& p = tube->pMat();
    p.f_StructureNbPtsToDescribeHalfSection = 10000000;
    p.f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 2000000;
    p.f_StructureAeroMode = 0;
    tv::SetUserMessageHook([](const std::string&) {});
    for (auto _ : state) {
        tube->Recalculer3D();
        float m = 0.0f;
        t_vect3 G{};
        tube->CalculeMasseEtBarycentre(mat44_identite, 0, nullptr, m, G);
        benchmark::DoNotOptimize(m);
    }
    tv::SetUserMessageHook(nullptr);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_TubeOversizedCounts)->Unit(benchmark::kMillisecond);

// A 10 m tube read from a description line that asks for 2^31 - 1 beam
// elements, wing points per station and points per half section: the whole
// structural build, the entities it gives and the process's peak resident
// size (meaningful when the benchmark runs alone:
// --benchmark_filter=BM_TubeStructureHostileLine).
void BM_TubeStructureHostileLine(benchmark::State& state) {
    auto p = std::make_unique<t_pMat>();
    std::string sections = "sections=(0.05,0.03,0)(0.04,0.02,10)";
    bool continued = false;
    p->LireParamValueFromLigneFichierDES(pa_sections, sections, continued);
    const std::string huge = "2147483647";
    std::string line =
        "description=(0,0,0,0,0,0,0,0,0,1,0,1,,,,,0,"
        "2,0,1200,3,4,0,6,10,1000,2,3,0,5,"
        "70,26,0.3,2700,1,"
        "1e7,1e5,1e5,1e5,2,0.5,0.5,1e7,1e5,1e5,1e5,2,0.5,0.5,"
        "0,0," +
        huge + ",0,0,0,0,0,0,0,1,0,2," + huge + "," + huge + ")";
    p->DES_InitFromLigneDescription(line);
    p->nom = "Mat1";
    auto tube = std::make_unique<t_Mat>(std::move(p));
    tube->set_identificateur("Mat1");
    tv::SetUserMessageHook([](const std::string&) {});
    BuildStructure(state, *tube);
    tv::SetUserMessageHook(nullptr);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_TubeStructureHostileLine)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The floor of the heavy build: creating and freeing as many node and
// membrane entities as it holds, with nothing computed.
void BM_TubeStructureHeavyEntityFloor(benchmark::State& state) {
    for (auto _ : state) {
        t_SuiviModelFile trackerFile(MT_EF, 1, false);
        for (int i = 0; i < 11600; ++i) trackerFile.f_listeObjRoot.AjouterCST(new t_CST_PTD());
        for (int i = 0; i < 20000; ++i) trackerFile.f_listeObjRoot.AjouterCST(new t_CST_T3L());
        benchmark::DoNotOptimize(trackerFile.f_listeObjRoot.Count());
    }
}
BENCHMARK(BM_TubeStructureHeavyEntityFloor)->Unit(benchmark::kMillisecond);

}  // namespace
