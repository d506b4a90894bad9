/*
 * Keeps a drawing's Bezier paths in a vector of uniquely owned t_bezier objects, so erasing an
 * entry frees its path unless the path was moved out first. Index edits check their index through
 * verifier_indice and raise EListError, while get_element clamps a high index instead. Merging and
 * travel ordering compare neighbouring paths through their start and end control points, codes 0
 * and 1. The stream pair writes a count followed by each path's own record, and reads it back into
 * a separate vector before replacing the list.
 */
#include "geometry/bezier_path_list.h"

#include <utility>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/vector_geometry.h"

namespace {

// Smallest path record: tag, empty selection, precision, flags, layer block,
// width, colour and element count.
constexpr std::size_t kMinPath = 9 + 4 + 4 + 1 + 256 + 10 + 3 + 1 + 4;

}  // namespace

// Each path is rebuilt through t_bezier's two-argument constructor, which gets the selection flag
// as given. The final size is known, so the reserve avoids regrowth.
t_liste_bezier::t_liste_bezier(const t_liste_bezier& p_source, bool p_copieSelection) {
    f_paths.reserve(p_source.f_paths.size());
    for (const auto& p : p_source.f_paths)
        f_paths.push_back(std::make_unique<t_bezier>(*p, p_copieSelection));
}

// Valid indices are 0 to Count() - 1, so every index throws on an empty list. Removal, extraction,
// replacement and swapping all pass through this check before touching the vector.
void t_liste_bezier::verifier_indice(std::int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
}

t_bezier* t_liste_bezier::get_element(std::int32_t p_indice) const {
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    if (f_paths.empty()) return nullptr;
    // A high index is clamped instead of rejected: with three paths, index 7 yields the path at
    // index 2.
    if (p_indice >= Count()) return f_paths.back().get();
    return f_paths[static_cast<std::size_t>(p_indice)].get();
}

void t_liste_bezier::ajouter_element(std::unique_ptr<t_bezier> p_elem) {
    f_paths.push_back(std::move(p_elem));
}

void t_liste_bezier::inserer_element(std::int32_t p_indice, std::unique_ptr<t_bezier> p_elem) {
    // Count() itself is accepted here and appends, unlike verifier_indice, which rejects it.
    if (p_indice < 0 || p_indice > Count()) throw EListError::OutOfBounds(p_indice);
    f_paths.insert(f_paths.begin() + p_indice, std::move(p_elem));
}

void t_liste_bezier::supprimer_element(std::int32_t p_indice) {
    verifier_indice(p_indice);
    f_paths.erase(f_paths.begin() + p_indice);
}

std::unique_ptr<t_bezier> t_liste_bezier::retirer_element_sans_detruire(std::int32_t p_indice) {
    verifier_indice(p_indice);
    // Ownership is moved out before the erase, so the erase only drops an empty pointer and the
    // path survives.
    std::unique_ptr<t_bezier> p = std::move(f_paths[static_cast<std::size_t>(p_indice)]);
    f_paths.erase(f_paths.begin() + p_indice);
    return p;
}

std::unique_ptr<t_bezier> t_liste_bezier::remplacer_element_sans_supprimer(
    std::int32_t p_indice, std::unique_ptr<t_bezier> p_nouvelElement) {
    verifier_indice(p_indice);
    // After the swap the parameter holds the previous path, which goes back to the caller instead
    // of being freed.
    std::swap(f_paths[static_cast<std::size_t>(p_indice)], p_nouvelElement);
    return p_nouvelElement;
}

void t_liste_bezier::permuter(std::int32_t p_indice1, std::int32_t p_indice2) {
    verifier_indice(p_indice1);
    verifier_indice(p_indice2);
    std::swap(f_paths[static_cast<std::size_t>(p_indice1)], f_paths[static_cast<std::size_t>(p_indice2)]);
}

// Paths are destroyed one at a time, from the last to the first.
void t_liste_bezier::vider() {
    while (!f_paths.empty()) f_paths.pop_back();
}

std::vector<std::unique_ptr<t_bezier>> t_liste_bezier::viderSansDetruire() {
    // std::exchange leaves f_paths empty and hands the old vector, with its ownership, to the
    // caller.
    return std::exchange(f_paths, {});
}

void t_liste_bezier::SupprimerDoublons() {
    for (auto& p : f_paths) p->SupprimerDoublons();
}

void t_liste_bezier::FusionnerElementsJointifsConsecutifs() {
    constexpr float eps = 1e-8f;
    std::int32_t i = 0;
    // On an empty list Count() - 1 is -1, so nothing runs. After a merge i does not advance, so
    // the grown path is tested again against its new successor; otherwise the scan moves on.
    while (i < Count() - 1) {
        t_bezier& A = *f_paths[static_cast<std::size_t>(i)];
        const t_bezier& B = *f_paths[static_cast<std::size_t>(i + 1)];
        const t_vect2 a0 = A.get_point_controle(0), a1 = A.get_point_controle(1);
        const t_vect2 b0 = B.get_point_controle(0), b1 = B.get_point_controle(1);
        bool fusion = false;
        // Both paths must be non-empty and open, their start and end more than eps apart. The four
        // cases cover each way an end of A can meet an end of B. The flag is true when like ends
        // meet (end to end, start to start), so B must be walked backwards to continue A.
        if (A.Count() > 0 && B.Count() > 0 && !egaux_2d(a0, a1, eps) && !egaux_2d(b0, b1, eps)) {
            fusion = true;
            if (egaux_2d(a1, b0, eps)) {
                A.AjouteBezier(B, false);
            } else if (egaux_2d(a1, b1, eps)) {
                A.AjouteBezier(B, true);
            } else if (egaux_2d(a0, b0, eps)) {
                A.InsereBezierAuDebut(B, true);
            } else if (egaux_2d(a0, b1, eps)) {
                A.InsereBezierAuDebut(B, false);
            } else {
                fusion = false;
            }
        }
        if (fusion) {
            // B's own object is freed here; the merged result stays at index i.
            supprimer_element(i + 1);
        } else {
            ++i;
        }
    }
}

void t_liste_bezier::TrouverOrdre(t_liste_indice& p_listeOrdonnee, t_liste_Boolean& p_listeSens,
                                  const t_vect2& p_PtDepart, std::int32_t p_methode) const {
    p_listeOrdonnee.vider();
    p_listeSens.vider();
    std::vector<std::int32_t> remaining;
    for (std::int32_t i = 0; i < Count(); ++i) remaining.push_back(i);
    t_vect2 c = p_PtDepart;
    while (!remaining.empty()) {
        std::size_t chosen = 0;
        double dmin = 0.0;
        for (std::size_t r = 0; r < remaining.size(); ++r) {
            const t_bezier& B = *f_paths[static_cast<std::size_t>(remaining[r])];
            t_vect2 ref;
            if (p_methode != 0) {
                const t_vect2 from = B.get_point_controle(0), end = B.get_point_controle(1);
                // Nearer end, with a tie choosing end. Example: from c = (0,0), a path from (1,0)
                // to (5,0) is measured at (1,0), squared distance 1.
                ref = distance_carre_2d(c, end) > distance_carre_2d(c, from) ? from : end;
            } else {
                // With the middle-point method, a path whose polygon is empty is measured from the
                // origin, not from c.
                ref = B.GetPolygone().Count() > 0 ? B.GetPolygone().PointIndiceMilieu() : t_vect2{0.0f, 0.0f};
            }
            const double d = distance_carre_2d(c, ref);
            if (r == 0 || d < dmin) {
                dmin = d;
                chosen = r;
            }
        }
        const std::int32_t index = remaining[chosen];
        const t_bezier& B = *f_paths[static_cast<std::size_t>(index)];
        const t_vect2 from = B.get_point_controle(0), end = B.get_point_controle(1);
        // direction is true when the path is entered at its start, and the travel point moves to
        // the opposite end. In the example, end (5,0) is farther (25 > 1), so direction is true
        // and the next search starts from (5,0).
        const bool direction = distance_carre_2d(c, end) > distance_carre_2d(c, from);
        c = direction ? end : from;
        p_listeOrdonnee.ajouter(index);
        p_listeSens.ajouter(direction);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
}

void t_liste_bezier::ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) const {
    // Built whole in memory first, so a path that cannot be written leaves the stream untouched.
    tv::MemoryStream buffer;
    tv::WriteListCount(buffer, f_paths.size());
    for (const auto& p : f_paths) p->ecrire_sur_stream(buffer, p_version, p_reelType);
    p_stream.WriteBuffer(buffer.Bytes().data(), buffer.Bytes().size());
}

void t_liste_bezier::Lire_Stream(tv::Stream& p_stream, const t_chaine8& p_version,
                                 t_ReelTypeEnum p_reelType) {
    // kMinPath, the smallest possible path record, is passed along with the count. A negative
    // count raises ListCapacityError before anything is allocated.
    const std::int32_t n = tv::ReadListCount(p_stream, kMinPath);
    if (n < 0) throw tv::ListCapacityError(p_stream, n);
    std::vector<std::unique_ptr<t_bezier>> read;
    read.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto p = std::make_unique<t_bezier>();
        p->Lire_Stream(p_stream, p_version, p_reelType);
        read.push_back(std::move(p));
    }
    // This is reached only when every path was read; the move assignment frees the previous paths.
    f_paths = std::move(read);
}
