#pragma once
// T_Spolaire: a smoothing spline of the relative depth over the chord. The
// poles are the filled points as (chord fraction, depth / chord); the depth
// law is a thin-plate kernel s ln s (s the squared distance between chord
// fractions) plus a linear term, solved once per fill or smoothing change
// with RhoSpline on the diagonal (0 interpolates, larger values smooth). A
// system that cannot be solved gives the straight chord.

#include <memory>

#include "foundation/liste_vect2.h"
#include "foundation/real_list.h"
#include "geometry/spline.h"

class T_Spolaire : public t_Spline {
public:
    T_Spolaire() = default;
    // copie
    T_Spolaire(const T_Spolaire& p_source);
    ~T_Spolaire() override = default;

    float Lc() const override;
    bool EstOk() const override;
    void RemplirAvec(const t_liste_vect2& p_listePoints) override;
    t_vect2 SplinePoint_a(float p_t) const override;
    void vider() override;
    t_vect2 ListePoints(std::int32_t idPoint) const override;
    std::int32_t nbPoles() const override;
    std::unique_ptr<t_Spline> GetCopie() const override;
    float SplineCreux_a_t(float p_t) const override;
    void TransfererFrom(const t_Spline& p_source) override;

    // Relative depth at chord fraction p_t (solves first when stale).
    float SplineCreux_a(float p_t) const;
    void Get_PDebutPFin(t_vect2& p_PDebut, t_vect2& p_PFin) const;
    // Appends a pole given as (chord fraction, relative depth); the next read
    // solves again.
    void AjoutPoleTemporaire(const t_vect2& p_pole);

    float RhoSpline() const { return f_RhoSpline; }
    void SetRhoSpline(float p_valeur);
    // (factor, offset) applied to the y of SplinePoint_a only.
    t_vect2 Fact0ffsetPoint_a() const { return f_Fact0ffsetPoint_a; }
    void SetFact0ffsetPoint_a(const t_vect2& p_valeur) { f_Fact0ffsetPoint_a = p_valeur; }
    // Stored and copied; no computation reads it.
    bool ModeAutoScale() const { return f_modeAutoScale; }
    void SetModeAutoScale(bool p_valeur);
    float ModeAutoScaleValue() const { return f_modeAutoScaleValue; }

    // The solved coefficients (n kernel weights, constant, linear term), or
    // null before the first solve.
    const t_liste_reels* CoefficientList() const;
    // The poles as (chord fraction, relative depth), null before the first fill.
    const t_liste_vect2* PoleList() const { return f_listePoles.get(); }

protected:
    float PositionCorde_a_t(float p_t) const override { return p_t; }
    float Parametre_a_PositionCorde(float p_pos) const override { return p_pos; }

private:
    void solve() const;

    t_vect2 f_PDebut{0.0f, 0.0f};
    t_vect2 f_PFin{0.0f, 0.0f};
    t_vect2 f_vectDir{0.0f, 0.0f};
    mutable bool f_equation_calcule = false;
    mutable std::unique_ptr<t_liste_reels> f_ListeCoefs;
    std::unique_ptr<t_liste_vect2> f_listePoles;
    float f_RhoSpline = 0.0f;
    t_vect2 f_Fact0ffsetPoint_a{1.0f, 0.0f};
    bool f_modeAutoScale = false;
    float f_modeAutoScaleValue = 1.0f;
};
