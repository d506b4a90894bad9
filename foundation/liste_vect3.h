#pragma once
// t_liste_vect3: an ordered list of spatial points stored contiguously, with
// transforms, searches, sub-sampling and text/XYZ/DXF output. Like the planar
// list it calls the virtual hook `invalider` after changes of points (once
// per operation for the whole-list transforms); derived 3D polygons override
// it to drop their cached barycentre. Its copy constructor is a plain copy of
// the points and calls nothing virtual.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value_types.h"

class t_liste_vect2;

class t_liste_vect3 {
public:
    t_liste_vect3() = default;
    // copie: plain copy of the source's points, no invalider.
    t_liste_vect3(const t_liste_vect3& p_source) = default;
    t_liste_vect3(t_liste_vect3&& p_source) noexcept = default;
    // Use the virtual transfererFrom instead.
    t_liste_vect3& operator=(const t_liste_vect3&) = delete;
    virtual ~t_liste_vect3() = default;

    virtual void invalider() {}
    // Reduces the list to about p_nbPointsSouhaites points, keeping the first
    // and the last and the original order; nothing when the count is not
    // above p_nbPointsSouhaites + 1, or when p_nbPointsSouhaites <= 0.
    virtual void sousEchantilloner(std::int32_t p_nbPointsSouhaites);
    // Empties the list, then invalider once.
    virtual void vider();
    virtual t_vect3 dernier() const;
    // vider (virtual), then copies of the source's points.
    virtual void transfererFrom(const t_liste_vect3& p_source);

    std::int32_t Count() const { return static_cast<std::int32_t>(f_points.size()); }
    void reserver(std::int32_t p_capacite);

    // Checked accesses: an index outside 0..Count-1 raises EListError.
    t_vect3 get_element(std::int32_t p_indice) const;
    t_vect3 operator[](std::int32_t p_indice) const { return get_element(p_indice); }
    // An index above Count-1 appends.
    void set_element(std::int32_t p_indice, const t_vect3& p_valeur);
    t_vect3 premier() const;
    std::int32_t ajouter(const t_vect3& p_valeur);
    void inserer(const t_vect3& p_valeur, std::int32_t p_indice);
    void supprimer_element(std::int32_t p_indice);
    // Pointer to the stored point (checked). Writing through it does not call
    // invalider; it stays valid until the count changes.
    ptr_vect3 GetPtrAtIndice(std::int32_t p_indice);

    const std::vector<t_vect3>& points() const { return f_points; }

    // Whole-list transforms: one invalider at the end.
    void Scale(float p_scale);
    void Scale(const t_vect3& p_scale);
    void TransformZtoY();
    void Rotate180AroundY();
    void trier(bool p_ordreCroissant);
    // Reverses the order: invalider per point written, then once more.
    void inverser();

    t_vect3 PointIndiceMilieu() const;
    bool GetRange(t_vect3& p_min, t_vect3& p_max) const;
    t_vect3 GetSum() const;
    std::int32_t Rechercher_indice_point_le_plus_proche(const t_vect3& p_point,
                                                        bool p_compareDernierPoint) const;
    // Nearest by one coordinate (0, 1 or 2); -1 when empty or for another
    // coordinate index.
    std::int32_t Rechercher_indice_point_le_plus_proche_Coord(std::int32_t p_indexCood,
                                                              float p_valCoord) const;

    std::string ToText(bool p_withId) const;
    void AddToXYZStringList(std::vector<std::string>& p_strings) const;
    void SaveToXYZFile(const std::string& p_filename) const;
    // p_mode 0: (x, y), 1: (x, z), 2: (y, z); another mode gives (0, 0).
    std::unique_ptr<t_liste_vect2> CreerListe2d(std::int32_t p_mode) const;
    // p_mode >= 0: the planar DXF of CreerListe2d(p_mode); below 0: a 3D
    // polyline.
    void EcrireDansFichierDXF(const std::string& p_nomFichier, std::int32_t p_mode,
                              bool p_highAccuracy) const;

protected:
    void verifier_indice(std::int32_t p_indice) const;

    // The points, contiguous. Code that changes them must call invalider.
    std::vector<t_vect3> f_points;
};
