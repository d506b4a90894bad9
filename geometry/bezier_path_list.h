#pragma once
// t_liste_bezier: an owning list of Bezier paths, a drawing made of several
// paths: ordering for travel from a start point, merging of consecutive
// paths that touch end to end, clean-up, and the binary stream.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/boolean_list.h"
#include "foundation/integer_lists.h"
#include "foundation/stream.h"
#include "geometry/bezier_path.h"

class t_liste_bezier {
public:
    t_liste_bezier() = default;
    // copie: a copy of each path, with its selection when asked.
    t_liste_bezier(const t_liste_bezier& p_source, bool p_copieSelection);
    t_liste_bezier(const t_liste_bezier&) = delete;
    t_liste_bezier& operator=(const t_liste_bezier&) = delete;
    t_liste_bezier(t_liste_bezier&&) noexcept = default;
    t_liste_bezier& operator=(t_liste_bezier&&) noexcept = default;

    std::int32_t Count() const { return static_cast<std::int32_t>(f_paths.size()); }
    // An index at or beyond the end gives the last path; null on an empty
    // list; a negative index raises EListError.
    t_bezier* get_element(std::int32_t p_indice) const;
    void ajouter_element(std::unique_ptr<t_bezier> p_elem);
    // Index 0..Count (EListError otherwise).
    void inserer_element(std::int32_t p_indice, std::unique_ptr<t_bezier> p_elem);
    // Frees the path; an index outside the list raises EListError and frees nothing.
    void supprimer_element(std::int32_t p_indice);
    // Removes the entry and hands the path back to the caller.
    std::unique_ptr<t_bezier> retirer_element_sans_detruire(std::int32_t p_indice);
    // Puts the new path at the index and hands the old one back.
    std::unique_ptr<t_bezier> remplacer_element_sans_supprimer(std::int32_t p_indice,
                                                               std::unique_ptr<t_bezier> p_nouvelElement);
    void permuter(std::int32_t p_indice1, std::int32_t p_indice2);
    void vider();
    // Removes every entry and hands the paths back, in list order.
    std::vector<std::unique_ptr<t_bezier>> viderSansDetruire();

    void SupprimerDoublons();
    void FusionnerElementsJointifsConsecutifs();
    // Travel order from p_PtDepart: nearest next path (by its nearer end when
    // p_methode != 0, by its middle point when 0), with the direction of each
    // (true: from start to end).
    void TrouverOrdre(t_liste_indice& p_listeOrdonnee, t_liste_Boolean& p_listeSens,
                      const t_vect2& p_PtDepart, std::int32_t p_methode) const;

    void ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
    // A failed read leaves the list as it was.
    void Lire_Stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

private:
    void verifier_indice(std::int32_t p_indice) const;
    std::vector<std::unique_ptr<t_bezier>> f_paths;
};
