#pragma once
// t_liste_PointsAndQuats: 3D points and quaternions that each carry an
// integer identifier, found by identifier in constant time through tables
// rebuilt on demand (BuildListeIndicesPourRechercheRapide).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/liste_vect3.h"
#include "foundation/liste_vect_series.h"

namespace tv {

// Identifier-to-index table. Reads like a list of Count() = largest
// identifier + 1 entries, each the index of the entry with that identifier
// or -1. Dense identifiers are kept in a plain array; sparse ones (a huge
// identifier read from a file) in a hash map, so the table never allocates
// for identifiers that are not there.
class IdIndexTable {
public:
    // Largest identifier + 1 (2^31 for the largest 32-bit identifier).
    std::int64_t Count() const { return f_count; }
    // Checked: an index outside 0..Count-1 raises EListError.
    std::int32_t get_element(std::int32_t p_indice) const;
    // Index of the identifier, -1 when absent, negative or past the table.
    std::int32_t Find(std::int32_t p_id) const;
    bool IsSparse() const { return f_sparse; }

    // Rebuilds from the identifiers in list order; a later entry with the
    // same identifier wins. Negative identifiers are left out.
    void Build(const t_liste_indice& p_ids);
    void Clear();

private:
    std::int64_t f_count = 0;
    bool f_sparse = false;
    std::vector<std::int32_t> f_dense;
    std::unordered_map<std::int32_t, std::int32_t> f_map;
};

}  // namespace tv

class t_liste_PointsAndQuats {
public:
    t_liste_PointsAndQuats() = default;
    // copie: the lists and the tables as they were last built.
    t_liste_PointsAndQuats(const t_liste_PointsAndQuats& p_source) = default;
    t_liste_PointsAndQuats& operator=(const t_liste_PointsAndQuats&) = delete;

    void AjouterPoint(const t_vect3& p_pos, std::int32_t p_pointID);
    void AjouterQuat(const t_vect4& p_quat, std::int32_t p_quatID);
    void BuildListeIndicesPourRechercheRapide();
    // True and the value when the last built table knows the identifier;
    // false (output unchanged) otherwise, also for a table left stale by
    // removals from the lists.
    bool FindPointFast(std::int32_t p_id, t_vect3& pv_point) const;
    bool FindQuatFast(std::int32_t p_id, t_vect4& pv_quat) const;
    // Empties the lists (the points through their virtual vider) and tables.
    void Vider();

    t_liste_vect3& listePoints() { return f_listePoints; }
    const t_liste_vect3& listePoints() const { return f_listePoints; }
    t_liste_vect4& listeQuats() { return f_listeQuats; }
    const t_liste_vect4& listeQuats() const { return f_listeQuats; }
    const tv::IdIndexTable& listeIndicePointsIds() const { return f_listeIndicePointsIds; }
    const tv::IdIndexTable& listeIndiceQuatsIds() const { return f_listeIndiceQuatsIds; }

private:
    t_liste_vect3 f_listePoints;
    t_liste_indice f_listePointsIds;
    t_liste_vect4 f_listeQuats;
    t_liste_indice f_listeQuatsIds;
    tv::IdIndexTable f_listeIndicePointsIds;
    tv::IdIndexTable f_listeIndiceQuatsIds;
};
