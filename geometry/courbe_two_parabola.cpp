/*
 * Models a curve whose depth law is a parabola, set by a height Va and a pole position Po along
 * the chord. The end points and the pole are edited as control points 0, 2 and 1, and id 7 moves
 * the active time along the curve. Reading from a stream and writing to one share the rule that a
 * CourbeParametree byte exists only after a given version tag. convertir builds one from another
 * parabola, a bezier or a spolaire curve, taking the pole from the deepest sample.
 */
#include "geometry/courbe_two_parabola.h"

#include <cmath>

#include "foundation/binary_stream.h"
#include "foundation/integer_lists.h"
#include "foundation/offsets_and_laws.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "foundation/version_tag.h"

namespace {

using tv::F;

// Tags later than this carry the CourbeParametree byte.
constexpr const char* parametric_curve_version = "02092009";

// Depth direction in the xy plane, perpendicular to the chord, with z = 0. The setters that work
// in 2D reset it whenever an end point moves.
t_vect3 perpendicular_direction(const t_vect3& p_p1, const t_vect3& p_p2) {
    const t_vect2 d = perpendiculaire_2d({p_p2[0] - p_p1[0], p_p2[1] - p_p1[1]}, true);
    return {d[0], d[1], 0.0f};
}

}  // namespace

t_courbe_parabolik::t_courbe_parabolik(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir)
    : t_courbe(p_pt1, p_pt2, p_vecDir) {
    // A flat curve (Va 0) with its pole at mid-chord.
    set_vapo(0.0f, 0.5f);
    f_type_courbe = parabolik;
}

t_courbe_parabolik::t_courbe_parabolik(const t_courbe_parabolik& p_source) : t_courbe(p_source) {
    f_type_courbe = parabolik;
    // The base copies ends, direction and flags. set_vapo then restores the shape and invalidates.
    set_vapo(p_source.f_Va, p_source.f_Po);
}

std::unique_ptr<t_courbe_parabolik> t_courbe_parabolik::convertir(const t_courbe& p_courbe) {
    if (const auto* source = dynamic_cast<const t_courbe_parabolik*>(&p_courbe))
        return std::make_unique<t_courbe_parabolik>(*source);
    t_type_courbe type{};
    try {
        // A bare t_courbe throws here, and that is turned into nullptr.
        type = p_courbe.Type_courbe();
    } catch (const EAbstractError&) {
        return nullptr;
    }
    if (type != bezier && type != spolaire) return nullptr;
    auto curve =
        std::make_unique<t_courbe_parabolik>(p_courbe.Point1(), p_courbe.Point2(), p_courbe.vectdir());
    // With 101 samples, the deepest gives Po from its t and Va from its depth. A deepest point at
    // t = 0.3 with depth 0.05 gives Po 0.3 and Va 0.05. The source's direction is kept.
    const t_vect2 pole = p_courbe.Creux_max(100);
    curve->set_vapo(pole[1], pole[0]);
    return curve;
}

std::unique_ptr<t_courbe_parabolik> t_courbe_parabolik::loadfromStream_pse(tv::Stream& p_stream,
                                                                           const t_vect3& p_p1,
                                                                           const t_vect3& p_p2,
                                                                           const t_chaine8& p_version,
                                                                           t_ReelTypeEnum p_reelType) {
    // Everything is read before the curve is built: a short stream leaves
    // no half-read curve.
    const float va = lire_reel_stream(p_stream, p_reelType);
    const float po = lire_reel_stream(p_stream, p_reelType);
    bool parametric = false;
    const bool with_byte = est_version_posterieure_chaine8(parametric_curve_version, p_version);
    if (with_byte) parametric = lire_octet_stream(p_stream) != 0;
    // No direction is read: it is rebuilt perpendicular to the chord from the end points.
    auto curve = std::make_unique<t_courbe_parabolik>(p_p1, p_p2, perpendicular_direction(p_p1, p_p2));
    // Without the byte, the flag keeps its default of false.
    if (with_byte) curve->SetCourbeParametree(parametric);
    curve->set_vapo(va, po);
    return curve;
}

void t_courbe_parabolik::ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) const {
    // The same order and version rule as loadfromStream_pse, so a curve written for a version
    // reads back for that version.
    ecrire_reel_stream(p_stream, p_reelType, f_Va);
    ecrire_reel_stream(p_stream, p_reelType, f_Po);
    if (est_version_posterieure_chaine8(parametric_curve_version, p_version))
        ecrire_octet_stream(p_stream, f_CourbeParametree ? 1 : 0);
}

void t_courbe_parabolik::ecrire_sur_disque(tv::Stream& p_file) const {
    // This form holds only Va and Po as 32-bit floats, with no parametrisation byte.
    tv::WriteFloat32(p_file, f_Va);
    tv::WriteFloat32(p_file, f_Po);
}

void t_courbe_parabolik::SetVa(float p_va) {
    f_Va = p_va;
    invalider_courbe();
}

void t_courbe_parabolik::SetPo(float p_po) {
    f_Po = p_po;
    invalider_courbe();
}

void t_courbe_parabolik::set_vapo(float p_va, float p_po) {
    f_Va = p_va;
    f_Po = p_po;
    invalider_courbe();
}

void t_courbe_parabolik::borner_Po() {
    // Goes through SetPo, so the curve is invalidated only when Po actually changes.
    if (f_Po < 0.0f)
        SetPo(0.0f);
    else if (f_Po > 1.0f)
        SetPo(1.0f);
}

std::unique_ptr<t_courbe> t_courbe_parabolik::get_copy() const {
    return std::make_unique<t_courbe_parabolik>(*this);
}

float t_courbe_parabolik::Creux_a(float t) const {
    return creux_loi_parabolique(t, f_Va, f_Po);
}

void t_courbe_parabolik::set_point_controle(std::int32_t p_indice, const t_vect2& p_position) {
    switch (p_indice) {
        case 0:
            // The end points are placed in the z = 0 plane. The direction is rebuilt from the new
            // chord, so the old depth direction is lost.
            SetPoint1({p_position[0], p_position[1], 0.0f});
            SetVectdir(perpendicular_direction(f_point1, f_point2));
            break;
        case 2:
            SetPoint2({p_position[0], p_position[1], 0.0f});
            SetVectdir(perpendicular_direction(f_point1, f_point2));
            break;
        case 1:
        case 7: {
            t_vect2 q{f_point2[0] - f_point1[0], f_point2[1] - f_point1[1]};
            const float L = normaliser_2d(q);
            const t_vect2 s{p_position[0] - f_point1[0], p_position[1] - f_point1[1]};
            if (p_indice == 7) {
                // A zero chord leaves the active point where it was.
                if (L > 0.0f) f_temps_actif = F(static_cast<double>(produit_scalaire_2d(q, s)) / L);
                break;
            }
            // A chord too short to project on resets the shape to flat with a mid-chord pole.
            if (std::fabs(L) < 1e-12f) {
                set_vapo(0.0f, 0.5f);
                break;
            }
            // The sign of side tells which side of the chord the depth direction points to. It
            // sets the sign of Va so that a point on that side gives a positive depth.
            const double side = produit_vectoriel_2d(q, {f_vectdir[0], f_vectdir[1]});
            // A depth direction along the chord cannot place the pole off it:
            // the shape stays as it is.
            if (!(std::fabs(side) > 1e-20)) break;
            // For a unit chord from (0,0) to (1,0) with vectdir (0,1) and a position of (0.25,
            // 0.1): side = 1, va = 0.1 and po = 0.25.
            const double va = produit_vectoriel_2d(q, s) * (side / std::fabs(side)) / L;
            const double po = static_cast<double>(produit_scalaire_2d(q, s)) / L;
            set_vapo(F(va), F(po));
            borner_Po();
            break;
        }
        default:
            break;
    }
}

t_vect2 t_courbe_parabolik::get_point_controle_valide(std::int32_t p_indice, bool& p_valide) const {
    // The flag is filled whatever the id. An unknown id returns (0, 0) with the flag false.
    p_valide = IsIdPointControleValide(p_indice);
    switch (p_indice) {
        case 0:
            return {f_point1[0], f_point1[1]};
        case 1: {
            // The pole is drawn at parameter Po with depth Va, which is not always a point of the
            // parabola.
            const t_vect3 p = Creux_to_point(f_Po, f_Va);
            return {p[0], p[1]};
        }
        case 2:
            return {f_point2[0], f_point2[1]};
        case 7: {
            const t_vect3 p = Point_a(f_temps_actif);
            return {p[0], p[1]};
        }
        default:
            return {0.0f, 0.0f};
    }
}

void t_courbe_parabolik::set_point_controle_adim(std::int32_t p_indice, const t_vect2& p_position) {
    // Only the pole (x = Po, y = Va, then clamped) and the active time are editable. The ends are
    // fixed at (0, 0) and (1, 0) and ignore writes.
    if (p_indice == 1) {
        set_vapo(p_position[1], p_position[0]);
        borner_Po();
    } else if (p_indice == 7) {
        f_temps_actif = p_position[0];
    }
}

t_vect2 t_courbe_parabolik::get_point_controle_adim(std::int32_t p_indice) const {
    switch (p_indice) {
        case 0:
            return {0.0f, 0.0f};
        case 1:
            return {f_Po, f_Va};
        case 2:
            return {1.0f, 0.0f};
        case 7:
            // The active point always lies on the curve: its depth comes from the law.
            return {f_temps_actif, Creux_a(f_temps_actif)};
        default:
            return {0.0f, 0.0f};
    }
}

void t_courbe_parabolik::etirer(const t_vect3& p_point1, const t_vect3& p_point2) {
    // Lc is read before the end points move, so it is the old chord.
    const float lc = Lc();
    const double created = distance_3d(p_point1, p_point2);
    // A zero chord has no ratio: only the end points move.
    if (lc > 0.0f && created > 0.0) {
        const double ratio = created / lc;
        // Va shrinks by the ratio while vectdir grows by it, so Va times vectdir, the absolute
        // depth vector, is unchanged. A chord going from 2 to 4 halves Va and doubles vectdir.
        f_Va = F(f_Va / ratio);
        f_vectdir = {F(f_vectdir[0] * ratio), F(f_vectdir[1] * ratio), F(f_vectdir[2] * ratio)};
    }
    const double product =
        (static_cast<double>(p_point2[0]) - p_point1[0]) * (static_cast<double>(f_point2[0]) - f_point1[0]) +
        (static_cast<double>(p_point2[1]) - p_point1[1]) * (static_cast<double>(f_point2[1]) - f_point1[1]);
    // If the new chord points against the old one in xy, the ends are assigned crossed so the
    // curve keeps its orientation. The SetPoint calls also invalidate the fields changed directly
    // above.
    if (product < 0.0) {
        SetPoint1(p_point2);
        SetPoint2(p_point1);
    } else {
        SetPoint1(p_point1);
        SetPoint2(p_point2);
    }
}

void t_courbe_parabolik::inverser() {
    std::swap(f_point1, f_point2);
    f_Va = -f_Va;
    // The pole is mirrored along the swapped chord, Va is negated and the direction is left as is.
    // Clamping keeps Po in 0 .. 1 after rounding.
    f_Po = F(1.0 - f_Po);
    if (f_Po < 0.0f) f_Po = 0.0f;
    if (f_Po > 1.0f) f_Po = 1.0f;
    invalider_courbe();
}

void t_courbe_parabolik::recopierValeurs(const t_courbe& p_courbe) {
    // The base copies only the parametrisation flag. Va and Po follow only from another parabola.
    t_courbe::recopierValeurs(p_courbe);
    if (const auto* source = dynamic_cast<const t_courbe_parabolik*>(&p_courbe)) {
        SetVa(source->f_Va);
        SetPo(source->f_Po);
    }
}

void t_courbe_parabolik::SymAxis() {
    // These three replace the base loops over control points with direct changes to Va or Po.
    SetVa(-f_Va);
}
void t_courbe_parabolik::SymPerpAxis() {
    SetPo(F(1.0 - f_Po));
}
void t_courbe_parabolik::SetSymmetrical() {
    SetPo(0.5f);
}

bool t_courbe_parabolik::IsIdPointControleValide(std::int32_t p_idPoint) const {
    return p_idPoint == 0 || p_idPoint == 1 || p_idPoint == 2 || p_idPoint == 7;
}

void t_courbe_parabolik::ConvertIdPointDeControle_idGlobal_To_idCourbe(std::int32_t p_idPtGlobal,
                                                                       std::int32_t& p_idPtCourbe,
                                                                       bool) const {
    // Only 0, 1 and 2 are global ids, so the active point 7 maps to -1. The displacement flag is
    // ignored.
    p_idPtCourbe = (p_idPtGlobal >= 0 && p_idPtGlobal <= 2) ? p_idPtGlobal : -1;
}

void t_courbe_parabolik::ConvertIdPointDeControle_idCourbe_To_idGlobal(std::int32_t p_idPtCourbe,
                                                                       std::int32_t& p_idPtGlobal) const {
    p_idPtGlobal = (p_idPtCourbe >= 0 && p_idPtCourbe <= 2) ? p_idPtCourbe : -1;
}

void t_courbe_parabolik::FillListIdPointDeControleGlobalFromIdPoleCourbe(
    std::int32_t p_idPoleCourbe, t_liste_indice& p_listeIdGlobal) const {
    std::int32_t id = -1;
    ConvertIdPointDeControle_idCourbe_To_idGlobal(p_idPoleCourbe, id);
    // Exactly one id is appended, -1 for an id outside 0 .. 2.
    p_listeIdGlobal.ajouter(id);
}

void t_courbe_parabolik::FillListIdPointDeControleGlobalDansOrdreAjustement(
    t_liste_indice& p_listeIdPt) const {
    // The ends come first and the pole last.
    p_listeIdPt.ajouter(0);
    p_listeIdPt.ajouter(2);
    p_listeIdPt.ajouter(1);
}
