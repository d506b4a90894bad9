#pragma once
// t_courbe: the base of the 3D curves that span a chord. The point at
// parameter t is point1 + t (point2 - point1) + Creux_a(t) vectdir; subclasses
// supply the depth law or replace Point_a. Samples of the curve (3D, 2D,
// non-dimensional, high density) and the Gauss mesh of the depth law are built
// on their first read and dropped by invalider_courbe; the polygons handed out
// stay owned by the curve and are invalid after the next change.
//
// Drawing is not part of this kernel: a drawing target reads Polygone3d,
// Polygone2d, Polygone2d_adim and the control points.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value_types.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"

class t_liste_indice;

enum t_type_courbe : std::uint8_t {
    parabolik = 0,
    cubik = 1,
    bezier = 2,
    spolaire = 3,
    geodesique = 4,
    polyline = 5,
    cubiksp = 6,
    bezier2 = 7,
    spolaire2 = 8,
    polyline2 = 9,
    polyline3dNonPlane = 10,
    bezierMultiDir = 11,
    clampedSpline = 12
};

// Which control points a drawing shows.
enum t_dessin : std::uint8_t {
    tout = 0,
    pas_ext = 1,
    pas_ext_2 = 2,
    pas_points = 3,
    que_les_autres = 4,
    pas_les_autres = 5
};

struct t_Segment {
    t_vect2 Pt1{};
    t_vect2 Pt2{};
    t_vect2 milieu{};
    t_vect2 Normale{};
    float Longueur = 0.0f;
};

class t_liste_segments {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(f_segments.size()); }
    // EListError outside 0 .. Count - 1.
    t_Segment get_element(std::int32_t p_indice) const;
    // Overwrites, or appends when p_indice is past the last (EListError below 0).
    void set_element(std::int32_t p_indice, const t_Segment& p_segment);
    void ajouter(const t_Segment& p_segment) { f_segments.push_back(p_segment); }
    const std::vector<t_Segment>& segments() const { return f_segments; }

private:
    std::vector<t_Segment> f_segments;
};

class t_courbe {
public:
    t_courbe(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);
    // copie: end points, direction, CourbeParametree and precision of the source.
    t_courbe(const t_courbe& p_source);
    t_courbe& operator=(const t_courbe&) = delete;
    virtual ~t_courbe() = default;

    // ---- Contract (abstract operations raise EAbstractError) ----
    virtual t_type_courbe Type_courbe() const;
    virtual void set_point_controle(std::int32_t p_indice, const t_vect2& p_position);
    virtual t_vect2 get_point_controle_valide(std::int32_t p_indice, bool& p_valide) const;
    virtual void set_point_controle_adim(std::int32_t p_indice, const t_vect2& p_position);
    virtual t_vect2 get_point_controle_adim(std::int32_t p_indice) const;
    virtual bool IsPolyline() const { return false; }
    virtual void SetIsPolyline(bool) {}
    virtual std::int32_t NbPointsControle() const { return 0; }
    virtual std::uint8_t optionCourbe() const { return 0; }
    virtual void SetOptionCourbe(std::uint8_t) {}
    virtual std::unique_ptr<t_courbe> get_copy() const;
    virtual float Creux_a(float t) const;
    virtual bool suppression_point(std::int32_t p_indice);
    virtual std::int32_t diviser(float p_Temps);
    virtual void etirer(const t_vect3& p_point1, const t_vect3& p_point2);
    virtual void inverser();
    virtual void InsererPoint(const t_vect2&, std::int32_t) {}
    virtual void invalider_courbe();
    virtual t_vect3 Point_a(float t) const;
    virtual void recopierValeurs(const t_courbe& p_courbe);
    virtual void SymAxis();
    virtual void SymPerpAxis();
    virtual void SetSymmetrical();
    virtual bool IsIdPointControleValide(std::int32_t) const { return false; }
    virtual void ConvertIdPointDeControle_idGlobal_To_idCourbe(std::int32_t p_idPtGlobal,
                                                               std::int32_t& p_idPtCourbe,
                                                               bool p_forDeplIndep) const;
    virtual void ConvertIdPointDeControle_idCourbe_To_idGlobal(std::int32_t p_idPtCourbe,
                                                               std::int32_t& p_idPtGlobal) const;
    virtual void FillListIdPointDeControleGlobalFromIdPoleCourbe(std::int32_t p_idPoleCourbe,
                                                                 t_liste_indice& p_listeIdGlobal) const;
    virtual std::int32_t GetNbPtsControlGlobal() const;
    virtual void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice&) const {}

    // ---- Properties ----
    float temps_actif() const { return f_temps_actif; }
    void set_temps_actif(float p_t) { f_temps_actif = p_t; }
    float Lc() const;
    t_vect3 VectCordeAdim() const;
    t_vect3 Point1() const { return f_point1; }
    t_vect3 Point2() const { return f_point2; }
    t_vect3 vectdir() const { return f_vectdir; }
    void SetPoint1(const t_vect3& p_v);
    void SetPoint2(const t_vect3& p_v);
    void SetVectdir(const t_vect3& p_v);
    std::int32_t precisionCourbe() const { return f_precisionCourbe; }
    void SetPrecisionCourbe(std::int32_t p_precision);
    bool CourbeParametree() const { return f_CourbeParametree; }
    void SetCourbeParametree(bool p_valeur);
    const t_polygone_3d& Polygone3d() const;
    const t_polygone_2d& Polygone2d() const;
    const t_polygone_2d& Polygone2d_adim() const;
    const t_polygone_3d& Polygone3dHD() const;
    const t_liste_segments& Maillage_Gauss() const;

    // ---- Operations ----
    void set_p1p2vectDir(const t_vect3& p_p1, const t_vect3& p_p2, const t_vect3& p_vectDir);
    void Translate(const t_vect3& p_vect);
    t_vect3 Creux_to_point(float p_t, float p_c) const;
    t_vect3 Position3DPointControle(std::int32_t p_idPointControle) const;
    t_vect2 get_point_controle(std::int32_t p_indice) const;
    // (i / p_precision, Creux_a) for i = 0 .. p_precision (a precision
    // below 1 is taken as 1).
    void calculer_polygone2d_adim(t_polygone_2d& p_dest, std::int32_t p_precision) const;
    t_vect3 Point_a_pos(float p_pos) const;
    // (t, depth) of the first deepest sample; (0.5, 0) for no depth or an
    // extreme at an end.
    t_vect2 Creux_max(std::int32_t p_precision) const;
    float AngleTgAv() const;
    float AngleTgArr() const;
    void FillPolyPtsControles(t_polygone_2d& p_poly) const;
    void EcrireDansFichierDXF(const std::string& p_nomFichier, std::int32_t p_mode) const;

protected:
    // Samples at i / precision (precision below 1 taken as 1).
    std::int32_t intervalles(std::int32_t p_precision) const { return p_precision < 1 ? 1 : p_precision; }

    t_type_courbe f_type_courbe = parabolik;
    t_vect3 f_point1{};
    t_vect3 f_point2{};
    t_vect3 f_vectdir{};
    std::int32_t f_precisionCourbe = 50;
    bool f_equation_calcule = false;
    float f_temps_actif = 0.15f;
    bool f_CourbeParametree = false;

private:
    void calculer_corde() const;

    mutable t_vect3 f_VectCordeAdim{};
    mutable float f_lc = 0.0f;
    mutable bool f_lc_ok = false;
    mutable std::unique_ptr<t_polygone_3d> f_Polygone3d;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone2d;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone2d_adim;
    mutable std::unique_ptr<t_polygone_3d> f_Polygone3dHD;
    mutable std::unique_ptr<t_liste_segments> f_Maillage_Gauss;
};
