#pragma once
// Text labels of a 2D drawing: a text placed at a position with an angle, a
// height, a width factor, a centring flag and a layer. The list moves its
// labels with the drawing and stores itself in the versioned binary streams
// (the centring flag under tags later than "27022019", the layer under tags
// later than "22092024"; reals always as 10-byte extended values).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stream.h"
#include "foundation/value_types.h"

struct t_ecriture {
    std::string E_texte;
    t_vect2 E_position{0.0f, 0.0f};
    float E_angleRad = 0.0f;  // base line, counter-clockwise
    float E_hauteur = 0.0f;
    float E_facteur_largeur = 0.0f;
    bool E_centreSurPosition = false;
    std::string E_layer;  // a short string: at most 255 bytes when streamed
    friend bool operator==(const t_ecriture&, const t_ecriture&) = default;
};

// Owning list of labels; every read hands out a copy and every write copies in.
// Indices outside 0..Count-1 raise EListError where the list reads or removes.
class t_liste_ecriture {
public:
    t_liste_ecriture() = default;
    t_liste_ecriture(const t_liste_ecriture& p_source) = default;   // copie
    t_liste_ecriture& operator=(const t_liste_ecriture&) = delete;  // use transferer

    std::int32_t Count() const { return static_cast<std::int32_t>(f_items.size()); }
    t_ecriture get_ecriture(std::int32_t p_indice) const;
    // Overwrites the label at p_indice, or appends when p_indice >= Count.
    void set_ecriture(std::int32_t p_indice, const t_ecriture& p_valeur);
    void supprimer(std::int32_t p_indice);
    void vider() { f_items.clear(); }
    void transferer(const t_liste_ecriture& p_source);
    std::int32_t Ajouter(const t_ecriture& p_ecriture);
    // The layer is cut to its first 255 bytes (never inside a UTF-8 character).
    std::int32_t AjouterEcriture(std::string_view p_texte, const t_vect2& p_position, float p_angleRad,
                                 float p_hauteur, float p_facteur_largeur, bool p_centreSurPosition,
                                 std::string_view p_layer);

    // Every position minus (X, Y).
    void Translation(float X, float Y);
    void Pivote(float p_AngleRad);
    void SymetrieAxeX(float p_y);
    void SymetrieAxeY(float p_x);
    // The upper-case 'X' scales x; any other character scales y.
    void ChangeEchelle(char p_Axe, float p_Coeff);
    void ChangeEchelleXY(float p_Coeff);
    void ScalePos(const t_vect2& p_Coeff);
    void Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3);
    void RotationAngleRefOrigine(float p_angleRad);
    void RotationHoriz(const t_vect2& p1, const t_vect2& p2);

    // A text or (when the tag stores layers) a layer longer than 255 bytes
    // raises EShortStringConvertError before any byte is written.
    void ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
    // Replaces the list by the one read; on a read error the list is left as
    // it was and the error is raised.
    void Lire_Stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

    const std::vector<t_ecriture>& items() const { return f_items; }

private:
    void verifier_indice(std::int32_t p_indice) const;
    // Turns every label about p_centre by p_angle, in polar form.
    void tourner_autour(const t_vect2& p_centre, float p_angle);

    std::vector<t_ecriture> f_items;
};
