// The 3D element model: natural name sort of 10,000 elements and a kind
// search over a 10,000-element tree. The baseline of the sort builds the
// padded, lower-cased texts at every comparison, as the straightforward
// reading of the order does; ours compares in place without allocating.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "foundation/text_helpers.h"
#include "scene3d/composite_element.h"
#include "scene3d/element_lists.h"

namespace {

// A minimal concrete element carrying only a name and a kind. get_copy duplicates it through the
// defaulted copy constructor.
class BenchLeaf : public t_element3D {
public:
    BenchLeaf(const std::string& nom, const std::string& genre) {
        set_identificateur(nom);
        set_genre(genre);
    }
    std::unique_ptr<t_element3D> get_copy() const override { return std::make_unique<BenchLeaf>(*this); }
    BenchLeaf(const BenchLeaf&) = default;
};

std::vector<std::string> Names(int n) {
    std::mt19937 rng(7);
    // The prefixes mix case and separators. The numbers run from 0 to 4999, and one name in four
    // gets a trailing space.
    const char* prefixes[] = {"Tube", "tube", "Cable ", "Spreader", "Shroud_V", "D"};
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(std::string(prefixes[rng() % 6]) + std::to_string(rng() % 5000) +
                        ((rng() % 4) == 0 ? " " : ""));
    return names;
}

std::string PaddedLower(std::string_view name, std::size_t width) {
    std::string s(name);
    // Trims the spaces. An all-space name is emptied by erase(0, npos), and the next line then
    // erases from npos + 1, which wraps to 0, so nothing more is removed.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    std::size_t d = s.size();
    while (d > 0 && std::isdigit(static_cast<unsigned char>(s[d - 1]))) --d;
    // Left-pads the trailing digit run with zeros to width. Runs that are already that long are
    // left as they are. For "Tube42 " against "tube7", w = 7, giving "tube0000042" and
    // "tube0000007", so 7 sorts first.
    if (d < s.size() && s.size() - d < width) s.insert(d, width - (s.size() - d), '0');
    return tv::LowerAscii(s);
}

void BM_NaturalSort(benchmark::State& state) {
    const auto names = Names(10000);
    for (auto _ : state) {
        t_liste_elements_3d list;
        state.PauseTiming();
        // Filling and emptying are paused, so only trierParNom is timed. The list is already empty
        // when it goes out of scope.
        for (const auto& n : names) list.ajouter(new BenchLeaf(n, "CABLE"));
        state.ResumeTiming();
        list.trierParNom();
        benchmark::DoNotOptimize(list.get_element(0));
        state.PauseTiming();
        list.vider();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NaturalSort)->Unit(benchmark::kMillisecond);

void BM_NaturalSortAllocatingBaseline(benchmark::State& state) {
    const auto names = Names(10000);
    for (auto _ : state) {
        std::vector<const std::string*> v;
        for (const auto& n : names) v.push_back(&n);
        std::stable_sort(v.begin(), v.end(), [](const std::string* a, const std::string* b) {
            // Pads both names to the width of the longer one, so their digit runs compare at equal
            // length. Each comparison allocates two new strings.
            const std::size_t w = std::max(a->size(), b->size());
            return PaddedLower(*a, w) < PaddedLower(*b, w);
        });
        benchmark::DoNotOptimize(v.front());
    }
}
BENCHMARK(BM_NaturalSortAllocatingBaseline)->Unit(benchmark::kMillisecond);

void BM_KindSearchTree(benchmark::State& state) {
    t_elt3d_complexe root;
    // 100 groups of 99 leaves, 10,000 elements with the groups. Every tenth leaf (i = 0, 10, …,
    // 90), 1000 in all, has kind "cable" in lower case, while the search asks for "CABLE".
    for (int g = 0; g < 100; ++g) {
        auto* group = new t_elt3d_complexe();
        for (int i = 0; i < 99; ++i)
            group->ajouter_element(new BenchLeaf("e", i % 10 == 0 ? "cable" : "MAT"));
        root.ajouter_element(group);
    }
    t_liste_elements_3d found(Ownership::References);
    for (auto _ : state) {
        // Emptied at the start of each round, so the counter reports one search's matches and not
        // an accumulation.
        found.vider_sans_detruire();
        root.trouve_elements_genre("CABLE", found, true);
        benchmark::DoNotOptimize(found.Count());
    }
    state.counters["found"] = found.Count();
}
BENCHMARK(BM_KindSearchTree)->Unit(benchmark::kMicrosecond);

}  // namespace
