// A large structural model, built and prepared for the solver IQ, is the
// same whatever addresses the allocator hands out: the test runs its own
// binary twice, each child with its heap laid out differently before the
// build and the system's address randomisation on, and compares a digest of
// the children's models (every entity's kind, place in the tree, names and
// coordinates, the nodes the tracker's lists hold, the isolated edges) with
// its own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/user_message.h"
#include "geometry/polygon_lists.h"
#include "platform/piped_process.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"
#include "rig/tests/structural_test_support.h"

namespace {

using namespace std::chrono_literals;
using tv::test::AddEntity;
using tv::test::AddPTS;

constexpr const char* kLayoutVariable = "TV_TEST_HEAP_LAYOUT";
constexpr std::string_view kDigestPrefix = "model digest ";

// FNV-1a over the bytes it is given.
class Digest {
public:
    void Add(const void* p_bytes, std::size_t p_count) {
        const auto* b = static_cast<const unsigned char*>(p_bytes);
        for (std::size_t i = 0; i < p_count; ++i) f_value = (f_value ^ b[i]) * 1099511628211ULL;
    }
    void Add(std::string_view p_text) {
        Add(p_text.data(), p_text.size());
        Add(std::uint64_t{p_text.size()});
    }
    void Add(std::uint64_t p_value) { Add(&p_value, sizeof p_value); }
    void Add(const t_vect3& p_point) { Add(p_point.data(), sizeof(float) * 3); }
    void AddNode(const t_element3D* p_node) {
        Add(std::uint64_t{p_node != nullptr});
        if (p_node != nullptr) Add(GetPosAbsoluePointCST(p_node));
    }
    std::string Text() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(f_value));
        return text;
    }

private:
    std::uint64_t f_value = 1469598103934665603ULL;
};

// A 10 m tube for the solver IQ, cut into 400 beam elements, with a fluid
// wing of 23 points per station.
std::unique_ptr<t_Mat> WingedTube() {
    auto p = std::make_unique<t_pMat>();
    std::string sections = "sections=(0.05,0.03,0)(0.04,0.02,10)";
    bool continued = false;
    p->LireParamValueFromLigneFichierDES(pa_sections, sections, continued);
    p->f_StructureSubElemsNumber = 400;
    p->f_StructureDeformationMode = 1;
    p->f_StructureRotationMode = 3;
    p->f_StructureAeroMode = 0;
    p->f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 21;
    p->nom = "Mast";
    auto tube = std::make_unique<t_Mat>(std::move(p));
    tube->set_identificateur("Mast");
    return tube;
}

// The model: the tube, then a 40 x 40 grid of nodes, each with a dependent
// node above it. Neighbours along a row are tied by elastic links,
// neighbouring dependent nodes along a column by elastic links doubled by
// blocked kinematic ones, in chains whose links point either way (so which
// node a chain keeps, and the order of its names, follow the order the
// links are taken in); membrane elements span the grid, and the tracker's
// lists hold some of the nodes the merges remove.
std::string BuildAndDigest() {
    tv::SetUserMessageHook([](const std::string&) {});
    t_SuiviModelFile tracker(MT_IQ, 1, false);
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    auto tube = WingedTube();
    t_liste_lignes exported;
    tube->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &tracker, &root, true, nullptr, true,
                                       false, &exported, nullptr, nullptr, nullptr, true);
    constexpr int n = 40;
    std::vector<t_CST_PTS*> grid;
    std::vector<t_CST_PTD*> above;
    auto* branch = new t_CST_listeObject();
    root.AjouterCST(branch);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const std::string name = "G" + std::to_string(i) + "_" + std::to_string(j);
            grid.push_back(AddPTS(root, name, {float(i), float(j), 20.0f}));
            auto* d = AddEntity<t_CST_PTD>(*branch, "D" + name);
            d->lienP = grid.back();
            d->SetPos({0, 0, 1}, false);
            above.push_back(d);
        }
    const auto at = [](int i, int j) { return std::size_t(i * n + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            if (j % 4 == 3) continue;  // chains of three links, every second one reversed
            auto* l = AddEntity<t_CST_LSN>(root, "Row");
            l->lienP1 = grid[at(i, j + j % 2)];
            l->lienP2 = grid[at(i, j + 1 - j % 2)];
        }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j < n; j += 3) {
            if (i % 4 == 3) continue;
            const std::string name = "Col" + std::to_string(i) + "_" + std::to_string(j);
            auto* l = AddEntity<t_CST_LSN>(*branch, name);
            l->lienP1 = above[at(i + i % 2, j)];
            l->lienP2 = above[at(i + 1 - i % 2, j)];
            auto* q = AddEntity<t_CST_LSQ>(root, name);
            q->typeBlocage = 3;
            q->lienPR1 = above[at(i + 1, j)];
            q->lienPR2 = above[at(i, j)];
        }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; j += 2) {
            auto* t = AddEntity<t_CST_T3L>(root, "Tri");
            t->lienP1 = grid[at(i, j)];
            t->lienP2 = grid[at(i + 1, j)];
            t->lienP3 = grid[at(i, j + 1)];
        }
    for (std::size_t k = 0; k < grid.size(); k += 7)
        tracker.f_IQ_listePTSPTD_InTheMastPoints.AjouterCST(grid[k]);
    for (std::size_t k = 0; k < above.size(); k += 5)
        tracker.f_listePTSPTD_BattenStartPos.push_back(above[k]);

    root.IQ_MergePTDLinkedByLSNLSQBlocked(root, MT_IQ, &tracker);
    root.IQ_MergePTSLinkedByLSN(root, MT_IQ, &tracker);
    int isolated = 0;
    std::string details;
    t_liste_polygone_3d polylines;
    root.CheckMaillage(isolated, details, polylines, mat44_identite);
    tv::SetUserMessageHook(nullptr);

    Digest digest;
    std::uint64_t index = 0;
    root.Parcourir(true, false, [&](t_element3D* e) {
        digest.Add(e->ClassName());
        digest.Add(index++);
        if (dynamic_cast<const t_CST_PT*>(e) != nullptr) {
            digest.AddNode(e);
            digest.Add(GetNomCSTMergedPoint(e));
        } else if (const auto* t = dynamic_cast<const t_CST_T3L*>(e)) {
            for (const t_element3D* c : {t->lienP1, t->lienP2, t->lienP3}) digest.AddNode(c);
        } else if (const auto* l = dynamic_cast<const t_CST_LSN*>(e)) {
            for (const t_element3D* c : {l->lienP1, l->lienP2}) digest.AddNode(c);
        } else if (const auto* q = dynamic_cast<const t_CST_LSQ*>(e)) {
            for (const t_element3D* c : {q->lienPR1, q->lienPR2}) digest.AddNode(c);
        }
        return false;
    });
    for (int k = 0; k < tracker.f_IQ_listePTSPTD_InTheMastPoints.Count(); ++k)
        digest.AddNode(tracker.f_IQ_listePTSPTD_InTheMastPoints.Element(k));
    for (const t_element3D* e : tracker.f_listePTSPTD_BattenStartPos) digest.AddNode(e);
    digest.Add(std::uint64_t(isolated));
    digest.Add(details);
    return digest.Text() + " " + std::to_string(index);
}

// Blocks of many sizes taken from the heap, some kept for the life of the
// process and the others given back in an order drawn from the seed, so
// that what the build allocates next lands elsewhere, in another order.
void LayHeapOut(unsigned p_seed) {
    static std::vector<std::unique_ptr<char[]>> kept;
    std::vector<std::unique_ptr<char[]>> blocks;
    unsigned x = p_seed * 2654435761u + 1u;
    const auto next = [&x] { return x = x * 1103515245u + 12345u; };
    for (unsigned i = 0; i < 20000 + 5000 * p_seed; ++i)
        blocks.push_back(std::make_unique<char[]>(16 + (next() >> 8) % 2048));
    for (std::size_t i = blocks.size(); i > 1; --i) std::swap(blocks[i - 1], blocks[(next() >> 8) % i]);
    for (std::size_t i = 0; i < blocks.size(); i += 3) kept.push_back(std::move(blocks[i]));
}

TEST(StructuralModelDeterminism, SameModelWhateverTheAddresses) {
    if (const char* layout = std::getenv(kLayoutVariable)) {
        // A child: its own heap, its model's digest on a line of its own.
        LayHeapOut(static_cast<unsigned>(std::strtoul(layout, nullptr, 10)));
        std::printf("%s%s\n", std::string(kDigestPrefix).c_str(), BuildAndDigest().c_str());
        std::fflush(stdout);
        return;
    }
    const std::string own = BuildAndDigest();
    // Under the address sanitizer the children hand freed blocks out again
    // at once, as the system's allocator does, so that their layouts show.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string sanitizerOptions = sanitizer != nullptr ? sanitizer : "";
    for (const char* layout : {"1", "2"}) {
        ::setenv(kLayoutVariable, layout, 1);
        ::setenv("ASAN_OPTIONS",
                 (sanitizerOptions + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(), 1);
        tv::PipedProcess child = tv::PipedProcess::Start(
            "/proc/self/exe", {"--gtest_filter=StructuralModelDeterminism.SameModelWhateverTheAddresses"});
        ::unsetenv(kLayoutVariable);
        if (sanitizer != nullptr)
            ::setenv("ASAN_OPTIONS", sanitizerOptions.c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
        ASSERT_TRUE(child);
        std::string line, digest;
        while (digest.empty() && child.ReadLine(line, 600s, 1 << 16) == tv::PipedProcess::ReadStatus::Line)
            if (line.rfind(kDigestPrefix, 0) == 0) digest = line.substr(kDigestPrefix.size());
        child.Stop(60s);
        EXPECT_EQ(digest, own) << "heap layout " << layout;
    }
}

}  // namespace
