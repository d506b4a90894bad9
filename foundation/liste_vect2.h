#pragma once
// t_liste_vect2: an ordered list of planar points stored contiguously, with
// the transforms, searches, sorts and text/XYZ/DXF output the geometry kernel
// builds on. Every change of points calls the virtual hook `invalider`, which
// does nothing here; derived polygon classes override it to drop measures
// cached from the points.
//
// Copies and virtual dispatch: a C++ constructor only reaches the overrides
// of the class being constructed, so the copy constructor of this class
// copies the points directly and calls nothing virtual. A derived class that
// wants the full copy sequence (its own `transfererFrom`, then its own
// `invalider`) constructs its base empty and calls `copier_depuis(p_source)`
// from its constructor body, where dispatch reaches its overrides.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/value_types.h"

class t_liste_indice;

class t_liste_vect2 {
public:
    t_liste_vect2() = default;
    // copie: the source's points, in order. Calls no virtual operation (see
    // the header comment for derived classes).
    t_liste_vect2(const t_liste_vect2& p_source);
    t_liste_vect2(t_liste_vect2&& p_source) noexcept = default;
    // Assignment would bypass the overrides of derived lists: use
    // transfererFrom, which is virtual.
    t_liste_vect2& operator=(const t_liste_vect2&) = delete;
    virtual ~t_liste_vect2() = default;

    // Hook called after every change of points; derived lists drop cached
    // values in their override.
    virtual void invalider() {}
    // Empties the list (through the virtual vider), then appends copies of
    // the source's points without a further invalider.
    virtual void transfererFrom(const t_liste_vect2& p_source);
    // Removes every point from the last, each removal through
    // supprimer_element, then invalider once more.
    virtual void vider();
    virtual t_vect2 dernier() const;

    std::int32_t Count() const { return static_cast<std::int32_t>(f_points.size()); }
    void reserver(std::int32_t p_capacite);

    // Checked accesses: an index outside 0..Count-1 raises EListError.
    t_vect2 get_element(std::int32_t p_indice) const;
    t_vect2 operator[](std::int32_t p_indice) const { return get_element(p_indice); }
    // An index above Count-1 appends.
    void set_element(std::int32_t p_indice, const t_vect2& p_valeur);
    void FillWithCoordPoint(std::int32_t p_indice, t_vect2& pv_PointDest) const;
    t_vect2 premier() const;
    std::int32_t Ajouter(const t_vect2& p_point);
    // Appends the points in order and calls invalider once, leaving the list
    // as that many Ajouter calls would; no points, no call.
    void AjouterPoints(const t_vect2* p_points, std::size_t p_count);
    // Inserts before the index; an index above Count-1 appends.
    void inserer(const t_vect2& p_valeur, std::int32_t p_indice);
    void supprimer_element(std::int32_t p_indice);
    // Empties without invalider (the points were handed over by the caller).
    void viderSansDetruire();

    // Read-only view of the stored points.
    const std::vector<t_vect2>& points() const { return f_points; }

    // Transforms: each point is written back through set_element, so
    // invalider is called once per point.
    void Scale(const t_vect2& p_scaleFactor);
    void Translate(const t_vect2& p_vector);
    void Rotate(const t_vect2& p_center, float p_angleRad);
    void Rotate90(bool p_sensTrigo);
    void SwapXY();
    void SymetrieAxeX(float p_hauteurY);
    void SymetrieAxeY(float p_hauteurX);
    void inverser();

    // Sorts by x (trier) or y (trierY); p_indice is not used. One invalider.
    void trier(std::int32_t p_indice, bool p_ordreCroissant);
    void trierY(std::int32_t p_indice, bool p_ordreCroissant);
    // Orders points lying roughly on a line along the direction of its first
    // two points, swapping p_indices alongside. p_indices must hold at least
    // Count entries (else EListError, nothing moved).
    void trierPointsAlignes(t_liste_indice& p_indices);

    bool IsSimilar(const t_liste_vect2& p_listeCompare, float p_seuil) const;
    bool IsBijectifVsCorde() const;
    std::int32_t IndiceMilieu() const;
    t_vect2 PointIndiceMilieu() const;
    void GetRange(float& p_minX, float& p_maxX, float& p_minY, float& p_maxY) const;

    // Searches: -1 on an empty list, ties to the lowest index.
    std::int32_t Rechercher_indice_coordX_la_plus_proche(float p_cible) const;
    std::int32_t Rechercher_indice_point_le_plus_proche(const t_vect2& p_point,
                                                        bool p_compareDernierPoint) const;
    // Nearest point of the polyline around its nearest vertex; (0, 0) when empty.
    t_vect2 CoordPointLePlusProcheProjete(const t_vect2& p_point) const;

    std::string ToText(bool p_withId) const;
    void AddToXYZStringList(std::vector<std::string>& p_strings) const;
    void SaveToXYZFile(const std::string& p_filename) const;
    // Minimal DXF of one polyline; see dxf_polyline.h.
    void EcrireDansFichierDXF(const std::string& p_nomFichier, bool p_highAccuracy) const;

protected:
    // The copy sequence of copie (virtual transfererFrom, then invalider),
    // for the constructor body of a derived class.
    void copier_depuis(const t_liste_vect2& p_source);
    // Writes one point and calls invalider, as set_element does for an
    // index already in the list (no check).
    void ecrire_point(std::int32_t p_indice, const t_vect2& p_valeur) {
        f_points[static_cast<std::size_t>(p_indice)] = p_valeur;
        invalider();
    }
    void verifier_indice(std::int32_t p_indice) const;

    // The points, contiguous. Derived classes read them directly; code that
    // changes them must call invalider.
    std::vector<t_vect2> f_points;
};
