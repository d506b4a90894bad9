/*
 * Keeps a list of measuring tools, each owned through a unique_ptr, together with the display
 * colours and label setting of the list. Index-based access is bounds-checked: out-of-range
 * requests are ignored or turned into appends. TransfererFrom rebuilds the list as deep copies
 * through t_outilMesure::Copier with its freshly-built flag, and Swap exchanges everything without
 * copying a tool.
 */
#include "picking/measurement_tool_list.h"

#include <algorithm>
#include <utility>

// An index outside 0..Count()-1 gives nullptr; the list keeps ownership of the tool returned.
t_outilMesure* t_outilMesureList::get_outilMesure(std::int32_t p_index) const {
    if (p_index < 0 || p_index >= Count()) return nullptr;
    return f_outils[static_cast<std::size_t>(p_index)].get();
}

// A null tool changes nothing. An index outside the list appends, and one inside destroys the tool
// it replaces.
void t_outilMesureList::set_outilMesure(std::int32_t p_index, std::unique_ptr<t_outilMesure> p_value) {
    if (!p_value) return;
    if (p_index < 0 || p_index >= Count())
        f_outils.push_back(std::move(p_value));
    else
        f_outils[static_cast<std::size_t>(p_index)] = std::move(p_value);
}

// A null argument becomes a default tool. The returned reference stays valid while the tool is in
// the list, even as the vector grows, because the tool is held on the heap.
t_outilMesure& t_outilMesureList::ajouter(std::unique_ptr<t_outilMesure> p_outil) {
    if (!p_outil) p_outil = std::make_unique<t_outilMesure>();
    f_outils.push_back(std::move(p_outil));
    return *f_outils.back();
}

void t_outilMesureList::supprimer(std::int32_t p_index) {
    if (p_index < 0 || p_index >= Count()) return;
    // Later tools move down one index.
    f_outils.erase(f_outils.begin() + p_index);
}

void t_outilMesureList::vider() {
    while (!f_outils.empty()) f_outils.pop_back();
}

void t_outilMesureList::TransfererFrom(const t_outilMesureList& p_source) {
    if (&p_source == this) return;
    vider();
    f_outils.reserve(p_source.f_outils.size());
    for (const auto& tool : p_source.f_outils) {
        // Each copy is freshly constructed, which is what Copier's p_new of true assumes.
        auto copy = std::make_unique<t_outilMesure>();
        copy->Copier(*tool, true);
        f_outils.push_back(std::move(copy));
    }
    f_couleurOutilMesure = p_source.f_couleurOutilMesure;
    f_couleurProfileNonSelectionneSansNom = p_source.f_couleurProfileNonSelectionneSansNom;
    f_couleurProfileNonSelectionneAvecNom = p_source.f_couleurProfileNonSelectionneAvecNom;
    f_couleurProfileNonSelectionneAvecErreurAutoTilt =
        p_source.f_couleurProfileNonSelectionneAvecErreurAutoTilt;
    f_couleurProfileSelectionneAvecErreurAutoTilt = p_source.f_couleurProfileSelectionneAvecErreurAutoTilt;
    f_couleurProfileSelectionneStd = p_source.f_couleurProfileSelectionneStd;
    f_labelBackgroundTransparent = p_source.f_labelBackgroundTransparent;
}

bool t_outilMesureList::IsSimilar(const t_outilMesureList& p_listeOutils,
                                  bool p_testValeursEtNomsValeurs) const {
    // Order matters: tools are compared pairwise at equal indices.
    if (Count() != p_listeOutils.Count()) return false;
    for (std::size_t i = 0; i < f_outils.size(); ++i)
        if (!f_outils[i]->IsSimilar(*p_listeOutils.f_outils[i], p_testValeursEtNomsValeurs)) return false;
    return true;
}

int CompareProfilesByHeight(const t_outilMesure& p_a, const t_outilMesure& p_b) {
    if (p_a.f_hauteur > p_b.f_hauteur) return 1;
    if (p_a.f_hauteur < p_b.f_hauteur) return -1;
    return 0;
}

void t_outilMesureList::trierProfilesBottomToTop() {
    // The sort is stable, so tools of equal height, such as all those left at the default -0.5,
    // keep their current order.
    std::stable_sort(f_outils.begin(), f_outils.end(),
                     [](const auto& a, const auto& b) { return CompareProfilesByHeight(*a, *b) < 0; });
}

// Returns the tool's new index. At either end, or when out of range, the index comes back
// unchanged.
std::int32_t t_outilMesureList::MoveOutilInList(bool p_MoveUp, std::int32_t p_index) {
    if (p_index < 0 || p_index >= Count()) return p_index;
    const auto i = static_cast<std::size_t>(p_index);
    if (p_MoveUp) {
        if (p_index <= 0) return p_index;
        std::swap(f_outils[i], f_outils[i - 1]);
        return p_index - 1;
    }
    if (p_index >= Count() - 1) return p_index;
    std::swap(f_outils[i], f_outils[i + 1]);
    return p_index + 1;
}

void t_outilMesureList::Swap(t_outilMesureList& p_other) noexcept {
    std::swap(f_outils, p_other.f_outils);
    std::swap(f_couleurOutilMesure, p_other.f_couleurOutilMesure);
    std::swap(f_couleurProfileNonSelectionneSansNom, p_other.f_couleurProfileNonSelectionneSansNom);
    std::swap(f_couleurProfileNonSelectionneAvecNom, p_other.f_couleurProfileNonSelectionneAvecNom);
    std::swap(f_couleurProfileNonSelectionneAvecErreurAutoTilt,
              p_other.f_couleurProfileNonSelectionneAvecErreurAutoTilt);
    std::swap(f_couleurProfileSelectionneAvecErreurAutoTilt,
              p_other.f_couleurProfileSelectionneAvecErreurAutoTilt);
    std::swap(f_couleurProfileSelectionneStd, p_other.f_couleurProfileSelectionneStd);
    std::swap(f_labelBackgroundTransparent, p_other.f_labelBackgroundTransparent);
}
