/*
 * Implements the element list's link to its handles, the removals that also free point lists, and
 * the duplicate-dimension check. The list and its handles share one ListGeneration record: the
 * list holds it strongly and handles weakly. Each removal or emptying goes through Changed and
 * bumps the generation, so a handle taken earlier resolves to nullptr. A handle also resolves to
 * nullptr once the list is destroyed.
 */
#include "view/graphic_element.h"

#include <cmath>
#include <set>

#include "foundation/liste_vect2.h"

namespace tv {

t_GraphicElement* GraphicElementHandle::get() const {
    if (index_ < 0) return nullptr;
    // An expired weak pointer here means the list that owned the state is gone.
    const std::shared_ptr<ListGeneration> state = state_.lock();
    if (!state || !state->list) return nullptr;
    // StoredAt rejects a generation older than the list's and any index outside Count.
    return state->list->StoredAt(index_, generation_);
}

}  // namespace tv

t_liste_GraphicElement::t_liste_GraphicElement() : state_(std::make_shared<tv::ListGeneration>()) {
    state_->list = this;
}

t_liste_GraphicElement::~t_liste_GraphicElement() {
    state_->list = nullptr;
}

tv::GraphicElementHandle t_liste_GraphicElement::Handle(std::int32_t p_indice) const {
    return tv::GraphicElementHandle(state_, p_indice, state_->generation);
}

t_GraphicElement* t_liste_GraphicElement::StoredAt(std::int32_t p_indice, std::uint64_t p_generation) {
    // Example: a handle taken at generation 3 fails after one supprimer moves the list to 4. An
    // append does not change the generation, so the index range is checked as well.
    if (p_generation != state_->generation || p_indice < 0 || p_indice >= Count()) return nullptr;
    return Stored(p_indice);
}

void t_liste_GraphicElement::supprimerEtDesallouer(std::int32_t p_indice) {
    // Checked throws for a bad index before anything is freed.
    t_liste_vect2* points = records_[Checked(p_indice)]->ListePoints;
    if (points) {
        // Clears every record sharing the list, the removed one included, so no record keeps a
        // freed pointer.
        for (auto& r : records_) {
            if (r->ListePoints == points) r->ListePoints = nullptr;
        }
        delete points;
    }
    supprimer(p_indice);
}

void t_liste_GraphicElement::viderEtDessalouer() {
    // The set keeps each shared point list once, so none is deleted twice.
    std::set<t_liste_vect2*> lists;
    for (const auto& r : records_) {
        if (r->ListePoints) lists.insert(r->ListePoints);
    }
    vider();
    for (t_liste_vect2* l : lists) delete l;
}

bool t_liste_GraphicCotation::CotationExisteDejaDansListeOuNonValide(const t_vect2& p_Point1,
                                                                     const t_vect2& p_Point2) const {
    constexpr float tol = 1e-5f;
    const auto eq = [](float a, float b) { return std::fabs(b - a) < tol; };
    const float dx = std::fabs(p_Point1[0] - p_Point2[0]);
    const float dy = std::fabs(p_Point1[1] - p_Point2[1]);
    // Example: (1,2) and (1,2) give no span, so the method returns true whatever the list holds.
    const bool valide = dx > tol || dy > tol;
    bool match = false;
    for (const auto& c : records_) {
        const float cdx = std::fabs(c->Point1[0] - c->Point2[0]);
        const float cdy = std::fabs(c->Point1[1] - c->Point2[1]);
        // Example: an existing (0,0)-(3,1) matches a query (3,5)-(0,6), since X is compared in
        // reverse order and the spans 3 and 1 are equal, though the Y values differ.
        if (dx > tol) {
            const bool memes = (eq(c->Point1[0], p_Point1[0]) && eq(c->Point2[0], p_Point2[0])) ||
                               (eq(c->Point1[0], p_Point2[0]) && eq(c->Point2[0], p_Point1[0]));
            match = eq(cdx, dx) && memes && eq(cdy, dy);
        } else if (dy > tol) {
            const bool memes = (eq(c->Point1[1], p_Point1[1]) && eq(c->Point2[1], p_Point2[1])) ||
                               (eq(c->Point1[1], p_Point2[1]) && eq(c->Point2[1], p_Point1[1]));
            match = eq(cdy, dy) && memes && eq(cdx, dx);
        }
        // Each record overwrites match, so the loop stops at the first record that matches.
        if (match) break;
    }
    return match || !valide;
}
