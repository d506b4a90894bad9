#pragma once
// Owning lists of polygons: planar polygons (entries may be null, a stream
// can flag a missing one), spatial polylines, and lists of planar lists.
// Every entry is held by a unique_ptr; removing an entry frees it unless the
// operation's name says otherwise. Indices are checked (EListError).

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/errors.h"
#include "foundation/value_types.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"

class t_liste_Boolean;

namespace tv {

// Vector of owning pointers with the checked element operations the three
// polygon lists share.
template <class X>
class OwningPolygonList {
public:
    OwningPolygonList() = default;
    OwningPolygonList(const OwningPolygonList&) = delete;
    OwningPolygonList& operator=(const OwningPolygonList&) = delete;
    OwningPolygonList(OwningPolygonList&&) noexcept = default;
    OwningPolygonList& operator=(OwningPolygonList&&) noexcept = default;
    virtual ~OwningPolygonList() = default;

    std::int32_t Count() const { return static_cast<std::int32_t>(f_items.size()); }
    X* get_element(std::int32_t p_indice) const { return f_items[Check(p_indice)].get(); }
    X* operator[](std::int32_t p_indice) const { return get_element(p_indice); }
    // Beyond the last index: appends; otherwise frees the entry in place.
    void set_element(std::int32_t p_indice, std::unique_ptr<X> p_element) {
        if (p_indice >= Count()) {
            f_items.push_back(std::move(p_element));
            return;
        }
        f_items[Check(p_indice)] = std::move(p_element);
    }
    void supprimer(std::int32_t p_indice) { f_items.erase(f_items.begin() + Check(p_indice)); }
    void vider() { f_items.clear(); }
    // Gives every element up without freeing it: the caller takes them.
    std::vector<std::unique_ptr<X>> viderSansDetruire() { return std::exchange(f_items, {}); }
    std::unique_ptr<X> RetirerElementSansDetruire(std::int32_t p_indice) {
        std::unique_ptr<X> out = std::move(f_items[Check(p_indice)]);
        f_items.erase(f_items.begin() + p_indice);
        return out;
    }
    // Gives up the first entry holding p_elem; null when it is absent.
    std::unique_ptr<X> RetirerElementSansDetruire(const X* p_elem) {
        for (std::size_t i = 0; i < f_items.size(); ++i)
            if (p_elem && f_items[i].get() == p_elem) return RetirerElementSansDetruire(std::int32_t(i));
        return nullptr;
    }
    std::int32_t Ajouter(std::unique_ptr<X> p_element) {
        f_items.push_back(std::move(p_element));
        return Count() - 1;
    }
    // Inserts before the index; an index equal to the count appends.
    void Inserer(std::int32_t p_indice, std::unique_ptr<X> p_element) {
        if (p_indice != Count()) Check(p_indice);
        f_items.insert(f_items.begin() + p_indice, std::move(p_element));
    }
    const std::vector<std::unique_ptr<X>>& items() const { return f_items; }

protected:
    std::size_t Check(std::int32_t p_indice) const {
        if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
        return static_cast<std::size_t>(p_indice);
    }
    std::vector<std::unique_ptr<X>> f_items;
};

}  // namespace tv

class t_liste_polygone_2d : public tv::OwningPolygonList<t_polygone_2d> {
public:
    t_liste_polygone_2d() = default;
    // copie: a copy of each polygon (a null entry stays null).
    t_liste_polygone_2d(const t_liste_polygone_2d& p_source);
    t_liste_polygone_2d(t_liste_polygone_2d&&) noexcept = default;
    t_liste_polygone_2d& operator=(t_liste_polygone_2d&&) noexcept = default;

    void transfererFrom(const t_liste_polygone_2d& p_source);
    // Keeps the own polygon objects: resizes to the source's count, then each
    // own polygon takes the source polygon at the same index.
    void CopyFrom(const t_liste_polygone_2d& p_source);
    void concatener(const t_liste_polygone_2d& p_autre);
    // Decreasing sort key / developed length; equal keys in no defined order.
    void TrierSelonCritereTri();
    void TrierSelonLongueurDev();

    // ---- Membership and joining (polygon_joining.cpp,
    //      polygon_list_operations.cpp) ----

    // The first examined polygon holding p_M: entries that are not null, not
    // empty and, when p_listePolyToTest is given, flagged true at their index
    // (that list must cover the polygons); p_idPoly -1 when none holds it.
    bool est_interieur2(const t_vect2& p_M, std::int32_t& p_idPoly,
                        const t_liste_Boolean* p_listePolyToTest) const;
    bool est_interieur(const t_vect2& p_M, const t_liste_Boolean* p_listePolyToTest) const;
    // Removes the entry without freeing it: the caller takes the polygon.
    std::unique_ptr<t_polygone_2d> retirer(std::int32_t p_indice) {
        return RetirerElementSansDetruire(p_indice);
    }
    // Same count and every pair at the same index similar point by point
    // within p_seuil (a null entry matches only a null one).
    bool IsSimilar(const t_liste_polygone_2d& p_listePolyCompare, float p_seuil) const;
    // Joins polylines whose ends touch (within about 1/1414 of the list's
    // frame diagonal) into longer ones; the joined ones are removed.
    void LierPolyJointifs();
    // The convex hull of all the points of all the polygons (see
    // t_polygone_2d::enveloppeGraham); the polygons are unchanged.
    std::unique_ptr<t_polygone_2d> enveloppeGraham() const;

    // ---- Transforms of every polygon (polygon_list_operations.cpp) ----
    void Scale(const t_vect2& p_scaleFactor);
    void Rotate(const t_vect2& p_center, float p_angleRad);
    void Translate(const t_vect2& p_vec);

    // Frame of every non-null polygon; all zeros without polygons.
    t_cadre cadre() const;
    // discretiser / OptimiserNombrePts (no angle list) on every polygon.
    void discretiser(float p_longueur_max);
    void OptimiserNombrePts(float p_seuilDistance, float p_seuilAngle);

    // ---- Searches over the polygons (polygon_list_searches.cpp); null
    //      entries are skipped, the first of equal candidates wins ----

    // The polygon and vertex nearest to p_Point; both -1 when none.
    void RetournePolyEtPtPlusProche(const t_vect2& p_Point, std::int32_t& p_idPoly,
                                    std::int32_t& p_idPt) const;
    // The polygon and segment start nearest to p_Point; both -1 when none.
    void RetournePolyEtSegPlusProche(const t_vect2& p_Point, std::int32_t& p_idPoly,
                                     std::int32_t& p_idDebSeg) const;
    // The polygon holding the smallest x strictly below the incoming
    // p_XPlusAGauche, which ends as that x; -1 when none.
    std::int32_t RetournePolyPlusAGauche(float& p_XPlusAGauche) const;
    // The polygon with the most points; -1 when there is none.
    std::int32_t IndicePolyAvecLePlusDePoints() const;
    // The polygon of largest developed length and that length; -1 and -1.0
    // when there is none.
    std::int32_t IndicePolyPlusGrandeLongueurDev(float& p_LDev) const;
    std::int32_t IndicePolyPlusGrandeLongueurDev() const;
    // The sum of the point counts.
    std::int32_t ReturnTotalNumberOfPoints() const;
};

class t_liste_polygone_3d : public tv::OwningPolygonList<t_polygone_3d> {
public:
    t_liste_polygone_3d() = default;
    t_liste_polygone_3d(const t_liste_polygone_3d& p_source);
    t_liste_polygone_3d(t_liste_polygone_3d&&) noexcept = default;
    t_liste_polygone_3d& operator=(t_liste_polygone_3d&&) noexcept = default;

    void transfererFrom(const t_liste_polygone_3d& p_source);
    // Mean of all points of all polylines; (0, 0, 0) without points.
    t_vect3 BaryPoints() const;
    // Joins polylines continuing one another (ends within p_seuilDistance,
    // directions within p_seuilAngle radians) into new polylines appended to
    // p_dest; this list is unchanged.
    void ConnecterPolys(t_liste_polygone_3d& p_dest, float p_seuilAngle, float p_seuilDistance,
                        bool p_modeConnectionDirecte) const;
    void FusionnerPolysJointifs(float p_seuilAngle, float p_seuilDistance, bool p_modeConnectionDirecte);

    // ---- Element operations, distances (polygon_list_operations.cpp,
    //      polygon_distances.cpp) ----
    std::int32_t ajouter(std::unique_ptr<t_polygone_3d> p_poly) { return Ajouter(std::move(p_poly)); }
    void inserer(std::unique_ptr<t_polygone_3d> p_poly, std::int32_t p_index) {
        Inserer(p_index, std::move(p_poly));
    }
    // The polyline nearest to p_point: pv_distCarre its squared distance
    // (1e20 for an empty list) and pv_indiceSegProche the start of its
    // nearest segment; -1 for an empty list. Null entries are skipped.
    std::int32_t trouveIndicePolyPlusProche(const t_vect3& p_point, float& pv_distCarre,
                                            std::int32_t& pv_indiceSegProche) const;
    // The smallest distance from a point of p_poly to any polyline of the
    // list; 1e20 for an empty list or polygon.
    float GetDistMinPoly(const t_polygone_3d& p_poly) const;

    // Bounding box of all polylines, from the inverted box (1e10 .. -1e10).
    void GetCadre(t_vect3& pv_min, t_vect3& pv_max) const;
};

class t_liste_liste_polygone_2d : public tv::OwningPolygonList<t_liste_polygone_2d> {
public:
    t_liste_liste_polygone_2d() = default;
    t_liste_liste_polygone_2d(const t_liste_liste_polygone_2d& p_source);
    t_liste_liste_polygone_2d(t_liste_liste_polygone_2d&&) noexcept = default;
    t_liste_liste_polygone_2d& operator=(t_liste_liste_polygone_2d&&) noexcept = default;

    void transfererFrom(const t_liste_liste_polygone_2d& p_source);
    t_polygone_2d* get_poly(std::int32_t i, std::int32_t j) const;
    void set_poly(std::int32_t i, std::int32_t j, std::unique_ptr<t_polygone_2d> p_valeur);
    // Entries of every list, null ones included (null lists count none).
    std::int32_t NbPolyTotal() const;

    // ---- (polygon_list_operations.cpp) ----
    // Appends the list; the outer list owns it from then on.
    std::int32_t ajouter(std::unique_ptr<t_liste_polygone_2d> p_liste) { return Ajouter(std::move(p_liste)); }
    // The list and polygon holding the leftmost point (x below 1e10);
    // p_idListe -1 and p_idPoly 0 when there is none.
    void RetournePolyPlusAGauche(std::int32_t& p_idListe, std::int32_t& p_idPoly) const;
    void Translate(const t_vect2& p_vec);
};
