// Geometric transforms of a Bezier path and its stream format.
#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/bezier_path.h"

namespace {

using tv::F;

// Rebuilds P in polar form about centre: the distance is kept and angle is added to P's signed
// angle from the X axis. Example: P = (2,0), centre (0,0) and angle π/2 give phi = π/2 and the
// point (0,2), up to rounding.
t_vect2 rotate_polar(const t_vect2& P, const t_vect2& centre, double angle) {
    const double r = distance_2d(P, centre);
    const double phi = double(angle_signe_2d(vect2_X, vecteur_2d(centre, P))) + angle;
    return {F(centre[0] + r * std::cos(phi)), F(centre[1] + r * std::sin(phi))};
}

}  // namespace

template <class Fonction>
void t_bezier::transformer_points(Fonction p_fonction) {
    // An empty path is left as it is and is not invalidated.
    if (f_elements.empty()) return;
    auto apply = [&](std::int32_t code) { set_point_controle(code, p_fonction(get_point_controle(code))); };
    // Control points are reached by integer codes: the first element through 5, 8, 3 and 4, and
    // each later element i through i*10+5, i*10+6 and i*10+7. With three elements that is 4 + 2*3
    // = 10 points, and the curve is invalidated once, after all of them.
    for (std::int32_t code : {5, 8, 3, 4}) apply(code);
    for (std::int32_t i = 1; i < Count(); ++i) {
        apply(i * 10 + 5);
        apply(i * 10 + 6);
        apply(i * 10 + 7);
    }
    invalider_courbe();
}

void t_bezier::Translation(float X, float Y) {
    transformer_points([&](const t_vect2& P) -> t_vect2 {
        // The offsets are subtracted: Translation(1, 1) moves (3,4) to (2,3).
        return {F(double(P[0]) - X), F(double(P[1]) - Y)};
    });
}

void t_bezier::Pivote(float p_Angle) {
    const double c = std::cos(double(p_Angle)), s = std::sin(double(p_Angle));
    transformer_points([&](const t_vect2& P) -> t_vect2 {
        // This rotates about the origin by p_Angle radians, with cos and sin computed once. An
        // angle of π/2 takes (1,0) to (0,1).
        return {F(P[0] * c - P[1] * s), F(P[0] * s + P[1] * c)};
    });
}

void t_bezier::RotationAngleRefOrigine(float p_angle) {
    transformer_points([&](const t_vect2& P) { return rotation_2d_copie(P, p_angle); });
}

void t_bezier::SymetrieAxeX(float p_y) {
    // Mirrors across the horizontal line y = p_y: with p_y = 1, (3,5) becomes (3,-3).
    transformer_points([&](const t_vect2& P) -> t_vect2 { return {P[0], F(2.0 * p_y - P[1])}; });
}

void t_bezier::SymetrieAxeY(float p_x) {
    transformer_points([&](const t_vect2& P) -> t_vect2 { return {F(2.0 * p_x - P[0]), P[1]}; });
}

void t_bezier::ChangeEchelle(char p_Axe, float p_Coeff) {
    const double k = p_Coeff;
    // Any axis other than 'X', lowercase 'x' included, scales Y. The width is multiplied by k in
    // both cases.
    if (p_Axe == 'X') {
        transformer_points([&](const t_vect2& P) -> t_vect2 { return {F(k * P[0]), P[1]}; });
    } else {
        transformer_points([&](const t_vect2& P) -> t_vect2 { return {P[0], F(k * P[1])}; });
    }
    f_width = F(k * f_width);
}

void t_bezier::ChangeEchelleXY(float p_Coeff) {
    const double k = p_Coeff;
    transformer_points([&](const t_vect2& P) -> t_vect2 { return {F(k * P[0]), F(k * P[1])}; });
    f_width = F(k * f_width);
}

void t_bezier::RotationHoriz(const t_vect2& p1, const t_vect2& p2) {
    const t_vect2 v = vecteur_2d(p1, p2);
    // angle turns v onto the positive X axis. After the rotation about p1, p2 lies on the
    // horizontal through p1, at its former distance, on the positive-X side.
    const double angle = angle_signe_2d(v, t_vect2{norme_2d(v), 0.0f});
    transformer_points([&](const t_vect2& P) { return rotate_polar(P, p1, angle); });
}

void t_bezier::Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3) {
    // Rotates about p1 by the angle between the vectors from p1 to p2 and from p1 to p3, which
    // carries p2 onto the ray from p1 through p3.
    const double angle = angle_signe_2d(vecteur_2d(p1, p2), vecteur_2d(p1, p3));
    transformer_points([&](const t_vect2& P) { return rotate_polar(P, p1, angle); });
}

void t_bezier::inverser() {
    // Both steps are needed: reversing each element flips its own direction, and reversing the
    // vector flips their order, so the path runs end to start.
    for (auto& e : f_elements) e->inverser();
    std::reverse(f_elements.begin(), f_elements.end());
    invalider_courbe();
}

// ---- Stream ----

void t_bezier::ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version,
                                 t_ReelTypeEnum p_reelType) const {
    tv::ShortStringBlock layer{};
    chaine_vers_shortstring(f_BezierLayerIdent, layer);  // refuses an over-long layer before writing
    tv::MemoryStream buffer;
    tv::WriteString8(buffer, p_version);
    f_ind_pt_select.ecrire_sur_stream(buffer);
    ecrire_entier_stream(buffer, f_precision);
    ecrire_booleen_stream(buffer, f_ferme);
    ecrire_shortstring_stream(buffer, layer);
    // The width is always written as rtExtended and read back the same way; p_reelType only
    // reaches the elements.
    ecrire_reel_stream(buffer, rtExtended, f_width);
    ecrire_octet_stream(buffer, f_couleur.R);
    ecrire_octet_stream(buffer, f_couleur.G);
    ecrire_octet_stream(buffer, f_couleur.B);
    ecrire_booleen_stream(buffer, f_updateTangents);
    tv::WriteListCount(buffer, f_elements.size());
    for (const auto& e : f_elements) e->ecrire_sur_stream(buffer, p_version, p_reelType);
    p_stream.WriteBuffer(buffer.Bytes().data(), buffer.Bytes().size());
}

void t_bezier::Lire_Stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
    (void)tv::ReadString8(p_stream);  // the tag is read and not used: no field depends on it
    // Fields are read into locals in the exact order ecrire_sur_stream writes them. Members are
    // assigned only after every element has been read, so an exception partway through leaves the
    // path as it was.
    t_liste_indice selection;
    selection.Lire_Stream(p_stream);
    const std::int32_t precision = lire_entier_stream(p_stream);
    const bool closed = lire_booleen_stream(p_stream);
    tv::ShortStringBlock layer{};
    lire_shortstring_stream(p_stream, layer);
    const float width = lire_reel_stream(p_stream, rtExtended);
    t_coulRGB colour;
    colour.R = lire_octet_stream(p_stream);
    colour.G = lire_octet_stream(p_stream);
    colour.B = lire_octet_stream(p_stream);
    const bool tangents = lire_booleen_stream(p_stream);
    const std::int32_t n = tv::ReadListCount(p_stream, t_element_bezier::kRecordSize);
    if (n < 0) throw tv::ListCapacityError(p_stream, n);
    std::vector<std::unique_ptr<t_element_bezier>> elements;
    elements.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto e = std::make_unique<t_element_bezier>();
        // Elements are read with the caller's p_version, not the tag that was skipped.
        e->Lire_Stream(p_stream, p_version, p_reelType);
        elements.push_back(std::move(e));
    }
    f_ind_pt_select.transfererFrom(selection);
    f_precision = precision;
    f_ferme = closed;
    f_BezierLayerIdent = tv::ShortStringBytes(layer);
    f_width = width;
    f_couleur = colour;
    f_updateTangents = tangents;
    f_elements = std::move(elements);
    invalider_courbe();
}
