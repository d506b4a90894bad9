#pragma once
// t_liste_reels: an owning list of single-precision reals with statistics,
// linear interpolation, searches in sorted lists, text and stream output.
// Sums and comparisons run in double and are stored back in single.

#include "foundation/typed_list.h"
#include "foundation/value_types.h"

#include <filesystem>
#include <string>

namespace tv {
class Stream;
}

class t_liste_reels : public tv::TypedList<float> {
public:
    using TypedList::TypedList;

    int Ajouter(float p_value) { return Append(p_value); }
    int ajouter(float p_value) { return Append(p_value); }
    float GET_valeur(int p_indice) const { return At(p_indice); }
    float get_valeur(int p_indice) const { return At(p_indice); }
    void SET_valeur(int p_indice, float p_valeur) { SetAt(p_indice, p_valeur); }
    float operator[](int p_indice) const { return At(p_indice); }
    void inserer(float p_valeur, int p_indice) { InsertAt(p_indice, p_valeur); }
    // An index outside the list is ignored.
    void supprime(int p_indice);
    void supprimer_element(int p_indice) { supprime(p_indice); }
    void vider() { Clear(); }
    void transfererFrom(const t_liste_reels& p_source) { CopyFrom(p_source); }
    void inverser();
    void trier();

    float Get_Max() const;
    int Get_IndiceMax(float& p_max) const;
    int Get_IndiceMin(float& p_min) const;
    float Get_Min() const;
    void RetourneMinMax(float& p_min, float& p_max) const;
    void Get_MinMaxAvg(float& p_min, float& p_max, float& p_avg) const;
    float Get_Moyenne() const;

    float Get_Valeur_interpo_lineaire(float p_ratio) const;
    void TrouveIndex(float p_val, int& p_indexInf, float& p_ratio) const;
    int indiceValPlusProche(float p_val) const;
    int TrouveIndexValeurPlusProche(float p_val, float p_seuil) const;
    int TrouveIndexValeurSuperieurPourListeTriee(float p_valSeuil) const;
    int InsererDansListeClasseOrdreCroissant(float p_valeur);
    bool IsSimilar(const t_liste_reels& p_listeCompare, float p_seuil) const;
    void retirer_doublons_consecutif(float p_seuil);

    void Add_Scalaire(float p_Scalaire);
    void Mult_Scalaire(float p_Scalaire);
    void Div_scalaire(float p_Divisor);
    bool ToVect2(t_vect2& pv_res) const;
    bool ToVect3(t_vect3& pv_res) const;

    // Values as "%0.6f" joined by ";", each preceded by "<index>:" when p_withId.
    std::string ToText(bool p_withId) const;
    // One "%0.6f" value per line ("<index>;" first when p_withId), CR LF.
    void ToFile(const std::filesystem::path& p_filename, bool p_withId) const;
    // p_NomFic + ".TXT": every value as "%9.4f" followed by four spaces, one line, no line end.
    void Editer(const std::string& p_NomFic) const;

    void ecrire_sur_stream(tv::Stream& p_stream, t_ReelTypeEnum p_reelType) const;
    // Replaces the contents; failures as t_liste_entiers::Lire_Stream.
    void Lire_Stream(tv::Stream& p_stream, t_ReelTypeEnum p_reelType);
};
