/*
 * Holds a list of text labels, each with text, position, angle, height, width factor, centring
 * flag and layer. The list gives bounds-checked access, moves labels by 2D transforms, and writes
 * and reads them on a binary stream. The version tag decides whether the centring int and the
 * layer string are in each record. Writing checks every length first, serialises into a memory
 * buffer and hands it over in one call. Reading fills a separate vector and replaces the list only
 * after the last record, so a failed read leaves the list as it was.
 */
#include "geometry/text_label.h"

#include <cmath>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "foundation/version_tag.h"

namespace {

// Only tags later than these carry the centring int and the layer string; an equal tag does not.
constexpr std::string_view kCentringTag = "27022019";
constexpr std::string_view kLayerTag = "22092024";
// Texts and layers are stored as short strings, so at most 255 bytes each.
constexpr std::size_t kShortStringMax = 255;
// Smallest record: the text block and five extended reals.
constexpr std::size_t kMinLabelBytes = 256 + 5 * 10;

using tv::F;

// The first 255 bytes of a text, backing off so no UTF-8 character is cut.
std::string CutShortString(std::string_view text) {
    if (text.size() <= kShortStringMax) return std::string(text);
    std::size_t n = kShortStringMax;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

}  // namespace

// Throws for any index below 0 or at or past Count().
void t_liste_ecriture::verifier_indice(std::int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
}

t_ecriture t_liste_ecriture::get_ecriture(std::int32_t p_indice) const {
    verifier_indice(p_indice);
    // Hands out a copy, so changing the result leaves the list as it is.
    return f_items[static_cast<std::size_t>(p_indice)];
}

void t_liste_ecriture::set_ecriture(std::int32_t p_indice, const t_ecriture& p_valeur) {
    if (p_indice >= 0 && p_indice < Count()) {
        f_items[static_cast<std::size_t>(p_indice)] = p_valeur;
    } else if (p_indice < 0) {
        throw EListError::OutOfBounds(p_indice);
    } else {
        // Any index at or past the end appends at the end, whatever its value: 5 on a list of 2
        // becomes index 2.
        f_items.push_back(p_valeur);
    }
}

void t_liste_ecriture::supprimer(std::int32_t p_indice) {
    verifier_indice(p_indice);
    // Later labels move down one index.
    f_items.erase(f_items.begin() + p_indice);
}

void t_liste_ecriture::transferer(const t_liste_ecriture& p_source) {
    // Self-transfer is a no-op; otherwise the items are replaced wholesale.
    if (&p_source == this) return;
    f_items = p_source.f_items;
}

std::int32_t t_liste_ecriture::Ajouter(const t_ecriture& p_ecriture) {
    f_items.push_back(p_ecriture);
    return Count() - 1;
}

std::int32_t t_liste_ecriture::AjouterEcriture(std::string_view p_texte, const t_vect2& p_position,
                                               float p_angleRad, float p_hauteur, float p_facteur_largeur,
                                               bool p_centreSurPosition, std::string_view p_layer) {
    t_ecriture e;
    e.E_texte = std::string(p_texte);
    e.E_position = p_position;
    e.E_angleRad = p_angleRad;
    e.E_hauteur = p_hauteur;
    e.E_facteur_largeur = p_facteur_largeur;
    e.E_centreSurPosition = p_centreSurPosition;
    // Only the layer is cut here; an over-long text is kept and later refused by
    // ecrire_sur_stream.
    e.E_layer = CutShortString(p_layer);
    return Ajouter(e);
}

void t_liste_ecriture::Translation(float X, float Y) {
    for (t_ecriture& e : f_items)
        e.E_position = {F(double(e.E_position[0]) - X), F(double(e.E_position[1]) - Y)};
}

void t_liste_ecriture::Pivote(float p_AngleRad) {
    // Rotates about the origin. Cosine and sine are rounded through F before use, and the label
    // angle grows by the same amount.
    const double c = F(std::cos(double(p_AngleRad)));
    const double s = F(std::sin(double(p_AngleRad)));
    for (t_ecriture& e : f_items) {
        const double x = e.E_position[0], y = e.E_position[1];
        e.E_position = {F(c * x - s * y), F(s * x + c * y)};
        e.E_angleRad = F(double(e.E_angleRad) + p_AngleRad);
    }
}

void t_liste_ecriture::SymetrieAxeX(float p_y) {
    for (t_ecriture& e : f_items) {
        // Mirror about y = p_y: y becomes 2·p_y − y, and the angle becomes π minus itself.
        e.E_position[1] = F(double(p_y) - (double(e.E_position[1]) - p_y));
        e.E_angleRad = F(tv::geom::kPi - e.E_angleRad);
    }
}

void t_liste_ecriture::SymetrieAxeY(float p_x) {
    for (t_ecriture& e : f_items) {
        e.E_position[0] = F(double(p_x) - (double(e.E_position[0]) - p_x));
        // Mirror about x = p_x: x becomes 2·p_x − x, and the angle changes sign.
        e.E_angleRad = -e.E_angleRad;
    }
}

void t_liste_ecriture::ChangeEchelle(char p_Axe, float p_Coeff) {
    // Only an upper-case 'X' picks the x axis; any other character, 'x' included, scales y.
    const int axe = p_Axe == 'X' ? 0 : 1;
    for (t_ecriture& e : f_items) e.E_position[axe] = F(double(p_Coeff) * e.E_position[axe]);
}

void t_liste_ecriture::ChangeEchelleXY(float p_Coeff) {
    for (t_ecriture& e : f_items) {
        e.E_position = {F(double(p_Coeff) * e.E_position[0]), F(double(p_Coeff) * e.E_position[1])};
        // Height scales with the positions; the width factor does not.
        e.E_hauteur = F(double(p_Coeff) * e.E_hauteur);
    }
}

void t_liste_ecriture::ScalePos(const t_vect2& p_Coeff) {
    for (t_ecriture& e : f_items)
        e.E_position = {F(double(p_Coeff[0]) * e.E_position[0]), F(double(p_Coeff[1]) * e.E_position[1])};
}

void t_liste_ecriture::RotationAngleRefOrigine(float p_angleRad) {
    for (t_ecriture& e : f_items) {
        e.E_position = rotation_2d_copie(e.E_position, p_angleRad);
        e.E_angleRad = F(double(e.E_angleRad) + p_angleRad);
    }
}

void t_liste_ecriture::tourner_autour(const t_vect2& p_centre, float p_angle) {
    for (t_ecriture& e : f_items) {
        const double d = distance_2d(p_centre, e.E_position);
        // Rebuilds each position from its distance and angle about p_centre, with p_angle added.
        const double phi = double(angle_signe_2d(vect2_X, vecteur_2d(p_centre, e.E_position))) + p_angle;
        e.E_position = {F(p_centre[0] + d * std::cos(phi)), F(p_centre[1] + d * std::sin(phi))};
        e.E_angleRad = F(double(e.E_angleRad) + p_angle);
    }
}

void t_liste_ecriture::Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3) {
    // Turns by the signed angle from p1→p2 to p1→p3, about p1.
    tourner_autour(p1, angle_signe_2d(vecteur_2d(p1, p2), vecteur_2d(p1, p3)));
}

void t_liste_ecriture::RotationHoriz(const t_vect2& p1, const t_vect2& p2) {
    const t_vect2 v = vecteur_2d(p1, p2);
    // The target (|v|, 0) lays p1→p2 along +x; for v = (0, 1) the turn is −π/2.
    tourner_autour(p1, angle_signe_2d(v, t_vect2{norme_2d(v), 0.0f}));
}

void t_liste_ecriture::ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum /*p_reelType*/) const {
    const bool centring = est_version_posterieure_chaine8(kCentringTag, p_version);
    const bool layer = est_version_posterieure_chaine8(kLayerTag, p_version);
    // Refuse an over-long text before writing, so the stream never holds half a list.
    for (const t_ecriture& e : f_items) {
        if (e.E_texte.size() > kShortStringMax || (layer && e.E_layer.size() > kShortStringMax))
            throw EShortStringConvertError();
    }
    // Serialising into a buffer first means the stream gets the whole list in one write.
    tv::MemoryStream buffer;
    tv::WriteListCount(buffer, f_items.size());
    for (const t_ecriture& e : f_items) {
        ecrire_chaine_shortstring_stream(buffer, e.E_texte);
        for (float v : {e.E_position[0], e.E_position[1], e.E_angleRad, e.E_hauteur, e.E_facteur_largeur})
            ecrire_reel_stream(buffer, rtExtended, v);
        // The centring flag is stored as the int 1 or 0.
        if (centring) ecrire_entier_stream(buffer, e.E_centreSurPosition ? 1 : 0);
        if (layer) ecrire_chaine_shortstring_stream(buffer, e.E_layer);
    }
    p_stream.WriteBuffer(buffer.Bytes().data(), buffer.Bytes().size());
}

void t_liste_ecriture::Lire_Stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) {
    const bool centring = est_version_posterieure_chaine8(kCentringTag, p_version);
    const bool layer = est_version_posterieure_chaine8(kLayerTag, p_version);
    // The count is read together with the smallest record size; a count of 0x7fffffff with no
    // records behind it must fail as a read error.
    const std::int32_t n = tv::ReadListCount(p_stream, kMinLabelBytes);
    // A negative count is refused before anything is reserved.
    if (n < 0) throw tv::ListCapacityError(p_stream, n);
    std::vector<t_ecriture> read;
    read.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        t_ecriture e;
        // The same block is reused for the layer string.
        tv::ShortStringBlock block{};
        lire_shortstring_stream(p_stream, block);
        e.E_texte = tv::ShortStringBytes(block);
        e.E_position[0] = lire_reel_stream(p_stream, rtExtended);
        e.E_position[1] = lire_reel_stream(p_stream, rtExtended);
        e.E_angleRad = lire_reel_stream(p_stream, rtExtended);
        e.E_hauteur = lire_reel_stream(p_stream, rtExtended);
        e.E_facteur_largeur = lire_reel_stream(p_stream, rtExtended);
        // Only the stored value 1 counts as true; 2 reads as false.
        if (centring) e.E_centreSurPosition = lire_entier_stream(p_stream) == 1;
        if (layer) {
            lire_shortstring_stream(p_stream, block);
            e.E_layer = tv::ShortStringBytes(block);
        }
        read.push_back(std::move(e));
    }
    // The list is replaced only here, after every record has been read.
    f_items = std::move(read);
}
