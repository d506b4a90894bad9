#pragma once
// t_courbe_parabolik: the two-parabola camber curve. The depth is zero at both
// ends of the chord, reaches its single extreme Va at the chord fraction Po
// with zero slope there, and is a parabola on each side. Control points: id 0
// start, 1 pole, 2 end, 7 the active point at temps_actif.
//
// Stream layout: Va, Po as reals of the stream's width, then one byte
// CourbeParametree for tags later than "02092009".

#include <memory>

#include "foundation/stream.h"
#include "geometry/courbe.h"

class t_courbe_parabolik : public t_courbe {
public:
    // Straight (Va 0) with its pole at mid-chord.
    t_courbe_parabolik(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);
    t_courbe_parabolik(const t_courbe_parabolik& p_source);
    ~t_courbe_parabolik() override = default;

    // A two-parabola curve of the shape of p_courbe: a copy of another
    // two-parabola curve, or for the kinds bezier and spolaire the pole at the
    // source's deepest sampled point. Null for any other kind.
    static std::unique_ptr<t_courbe_parabolik> convertir(const t_courbe& p_courbe);
    // Reads Va, Po (and CourbeParametree for tags later than "02092009");
    // the depth direction is the 2D chord turned +90 degrees. EReadError when
    // the stream ends early.
    static std::unique_ptr<t_courbe_parabolik> loadfromStream_pse(tv::Stream& p_stream, const t_vect3& p_p1,
                                                                  const t_vect3& p_p2,
                                                                  const t_chaine8& p_version,
                                                                  t_ReelTypeEnum p_reelType);
    void ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
    // Va then Po as two 4-byte reals.
    void ecrire_sur_disque(tv::Stream& p_file) const;

    float Va() const { return f_Va; }
    float Po() const { return f_Po; }
    void SetVa(float p_va);
    void SetPo(float p_po);
    void set_vapo(float p_va, float p_po);

    t_type_courbe Type_courbe() const override { return f_type_courbe; }
    void set_point_controle(std::int32_t p_indice, const t_vect2& p_position) override;
    t_vect2 get_point_controle_valide(std::int32_t p_indice, bool& p_valide) const override;
    void set_point_controle_adim(std::int32_t p_indice, const t_vect2& p_position) override;
    t_vect2 get_point_controle_adim(std::int32_t p_indice) const override;
    std::int32_t NbPointsControle() const override { return 3; }
    std::unique_ptr<t_courbe> get_copy() const override;
    float Creux_a(float t) const override;
    bool suppression_point(std::int32_t) override { return false; }
    std::int32_t diviser(float) override { return -1; }
    void etirer(const t_vect3& p_point1, const t_vect3& p_point2) override;
    void inverser() override;
    void recopierValeurs(const t_courbe& p_courbe) override;
    void SymAxis() override;
    void SymPerpAxis() override;
    void SetSymmetrical() override;
    bool IsIdPointControleValide(std::int32_t p_idPoint) const override;
    void ConvertIdPointDeControle_idGlobal_To_idCourbe(std::int32_t p_idPtGlobal, std::int32_t& p_idPtCourbe,
                                                       bool p_forDeplIndep) const override;
    void ConvertIdPointDeControle_idCourbe_To_idGlobal(std::int32_t p_idPtCourbe,
                                                       std::int32_t& p_idPtGlobal) const override;
    void FillListIdPointDeControleGlobalFromIdPoleCourbe(std::int32_t p_idPoleCourbe,
                                                         t_liste_indice& p_listeIdGlobal) const override;
    std::int32_t GetNbPtsControlGlobal() const override { return 3; }
    void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) const override;

private:
    void borner_Po();

    float f_Va = 0.0f;
    float f_Po = 0.5f;
};
