/*
 * Maps integer identifiers to list positions, and keeps points and quaternions in parallel lists
 * of values and identifiers. Adding appends to both lists. BuildListeIndicesPourRechercheRapide
 * must run after the additions, because the Find*Fast lookups read only the tables as they were
 * last built. Vider empties everything.
 */
#include "foundation/points_and_quats.h"

#include <algorithm>

#include "foundation/errors.h"

namespace tv {

// An index in range whose identifier is absent returns -1 rather than raising.
std::int32_t IdIndexTable::get_element(std::int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= f_count) throw EListError::OutOfBounds(p_indice);
    return Find(p_indice);
}

std::int32_t IdIndexTable::Find(std::int32_t p_id) const {
    if (p_id < 0 || p_id >= f_count) return -1;
    if (!f_sparse) return f_dense[static_cast<std::size_t>(p_id)];
    const auto it = f_map.find(p_id);
    return it == f_map.end() ? -1 : it->second;
}

void IdIndexTable::Clear() {
    f_count = 0;
    f_sparse = false;
    f_dense.clear();
    f_map.clear();
}

// Works in two passes: the first finds the largest valid identifier and counts the valid ones, the
// second fills the table.
void IdIndexTable::Build(const t_liste_indice& p_ids) {
    Clear();
    std::int32_t largest = -1;
    std::size_t valid = 0;
    for (int k = 0; k < p_ids.Count(); ++k)
        if (const std::int32_t id = p_ids.get_valeur(k); id >= 0) {
            largest = std::max(largest, id);
            ++valid;
        }
    // With no identifier of 0 or more, the table stays empty and Count is 0.
    if (largest < 0) return;
    // A plain array while it costs at most a few entries per identifier.
    const std::int64_t length = static_cast<std::int64_t>(largest) + 1;
    // Example: identifiers 0, 5 and 100000 give length 100001, which is above max(4096, 24), so a
    // map is used; identifiers 0..999 give length 1000 and an array.
    f_sparse = length > std::max<std::int64_t>(4096, 8 * static_cast<std::int64_t>(valid));
    f_count = length;
    if (f_sparse)
        f_map.reserve(valid);
    else
        f_dense.assign(static_cast<std::size_t>(length), -1);
    // Entries are written in list order, so a repeated identifier keeps its last position k.
    for (int k = 0; k < p_ids.Count(); ++k) {
        const std::int32_t id = p_ids.get_valeur(k);
        if (id < 0) continue;
        if (f_sparse)
            f_map[id] = static_cast<std::int32_t>(k);
        else
            f_dense[static_cast<std::size_t>(id)] = static_cast<std::int32_t>(k);
    }
}

}  // namespace tv

// Both lists grow together, so position k of the points matches position k of the identifiers.
void t_liste_PointsAndQuats::AjouterPoint(const t_vect3& p_pos, std::int32_t p_pointID) {
    f_listePoints.ajouter(p_pos);
    f_listePointsIds.ajouter(p_pointID);
}

void t_liste_PointsAndQuats::AjouterQuat(const t_vect4& p_quat, std::int32_t p_quatID) {
    f_listeQuats.ajouter(p_quat);
    f_listeQuatsIds.ajouter(p_quatID);
}

void t_liste_PointsAndQuats::BuildListeIndicesPourRechercheRapide() {
    f_listeIndicePointsIds.Build(f_listePointsIds);
    f_listeIndiceQuatsIds.Build(f_listeQuatsIds);
}

bool t_liste_PointsAndQuats::FindPointFast(std::int32_t p_id, t_vect3& pv_point) const {
    const std::int32_t k = f_listeIndicePointsIds.Find(p_id);
    // The range check covers tables built before the lists were shortened.
    if (k < 0 || k >= f_listePoints.Count()) return false;
    pv_point = f_listePoints.get_element(k);
    return true;
}

bool t_liste_PointsAndQuats::FindQuatFast(std::int32_t p_id, t_vect4& pv_quat) const {
    const std::int32_t k = f_listeIndiceQuatsIds.Find(p_id);
    if (k < 0 || k >= f_listeQuats.Count()) return false;
    pv_quat = f_listeQuats.get_element(k);
    return true;
}

void t_liste_PointsAndQuats::Vider() {
    f_listePoints.vider();
    f_listePointsIds.vider();
    f_listeQuats.vider();
    f_listeQuatsIds.vider();
    f_listeIndicePointsIds.Clear();
    f_listeIndiceQuatsIds.Clear();
}
