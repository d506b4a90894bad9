#include "scene3d/iges_file.h"

#include <cmath>
#include <vector>

#include "foundation/exchange_number_formats.h"
#include "foundation/stream.h"
#include "foundation/text_codec.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "scene3d/exchange_text.h"

namespace {

HorlogeIGES g_horloge;

std::tm MaintenantLocal() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::string Droite(const std::string& p_texte, int p_largeur) {
    return ChaineEspaces(p_largeur - static_cast<int>(p_texte.size())) + p_texte;
}

// One record: data padded to 72 columns, the section letter and the
// sequence number right-aligned in columns 74 to 80 (text in Windows-1252).
std::string Ligne(const std::string& p_donnees, char p_section, int p_sequence) {
    return p_donnees + ChaineEspaces(72 - static_cast<int>(p_donnees.size())) + p_section +
           Droite(std::to_string(p_sequence), 7);
}

std::string Hollerith(const std::string& p_octets) {
    return std::to_string(p_octets.size()) + "H" + p_octets;
}

std::string DateGeneration() {
    const std::tm t = g_horloge ? g_horloge() : MaintenantLocal();
    char texte[32];
    std::snprintf(texte, sizeof texte, "%04d%02d%02d.%02d%02d%02d", (t.tm_year + 1900) % 10000,
                  (t.tm_mon + 1) % 100, t.tm_mday % 100, t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
    return texte;
}

// The polylines that become curves: two points or more.
std::vector<const t_polygone_3d*> Courbes(const t_liste_polygone_3d& p_polylignes) {
    std::vector<const t_polygone_3d*> courbes;
    for (int i = 0; i < p_polylignes.Count(); ++i) {
        const t_polygone_3d& p = *p_polylignes.get_element(i);
        if (p.Count() < 2) continue;
        for (int k = 0; k < p.Count(); ++k)
            VerifierCoordonnees(p.get_element(k), "IGES curve " + std::to_string(i + 1));
        courbes.push_back(&p);
    }
    return courbes;
}

// All records in Windows-1252.
std::vector<std::string> Enregistrements(const t_liste_polygone_3d& p_polylignes,
                                         const std::string& p_nomFichier) {
    const std::vector<const t_polygone_3d*> courbes = Courbes(p_polylignes);
    std::vector<std::string> lignes;
    lignes.push_back(Ligne("Tervane-Vision IGES export", 'S', 1));

    const std::string nom = tv::Utf8ToWindows1252(p_nomFichier);
    const std::vector<std::string> globaux = {",,7HTERVANE,", Hollerith("\\" + nom) + ",",
                                              "7HTERVANE,",   "1H3,",
                                              "16,",          "8,",
                                              "24,",          "8,",
                                              "56,",          "7HTERVANE,",
                                              "1.0,",         "6,",
                                              "1HM,",         "1,",
                                              "1,",           Hollerith(DateGeneration()) + ",",
                                              "0.00001,",     "1.0E5,",
                                              "1H ,",         "1H ;"};
    int nbG = 0;
    for (const std::string& parametre : globaux)
        for (std::size_t debut = 0; debut < parametre.size(); debut += 72)
            lignes.push_back(Ligne(parametre.substr(debut, 72), 'G', ++nbG));

    int pointeurP = 1;
    for (std::size_t k = 0; k < courbes.size(); ++k) {
        const int n = courbes[k]->Count();
        const auto champ = [](const std::string& s) { return Droite(s, 8); };
        lignes.push_back(Ligne(champ("126") + champ(std::to_string(pointeurP)) + champ("0") + champ("0") +
                                   champ("0") + champ("0") + champ("0") + champ("0") + "00000000",
                               'D', static_cast<int>(2 * k + 1)));
        lignes.push_back(Ligne(champ("126") + champ("0") + champ("0") + champ(std::to_string(3 * n + 5)) +
                                   champ("0") + ChaineEspaces(24) + champ("0"),
                               'D', static_cast<int>(2 * k + 2)));
        pointeurP += 3 * n + 5;
    }

    int nbP = 0;
    for (std::size_t k = 0; k < courbes.size(); ++k) {
        const t_polygone_3d& p = *courbes[k];
        const int n = p.Count();
        const std::string pointeurD = Droite(std::to_string(2 * k + 1), 8);
        const auto ajouter = [&](const std::string& groupe) {
            lignes.push_back(
                Ligne(groupe + ChaineEspaces(64 - static_cast<int>(groupe.size())) + pointeurD, 'P', ++nbP));
        };
        const auto reel = [](double v) { return tv::FormatIges7(v) + ","; };
        ajouter("126," + std::to_string(n - 1) + ",1,0,0,0,0,");
        ajouter(reel(0));
        ajouter(reel(0));
        for (int i = 1; i <= n - 1; ++i) ajouter(reel(static_cast<double>(i) / (n - 1)));
        ajouter(reel(1));
        for (int i = 0; i < n; ++i) ajouter(reel(1));
        for (int i = 0; i < n; ++i) {
            const t_vect3 v = p.get_element(i);
            ajouter(reel(v[0]) + reel(v[1]) + reel(v[2]));
        }
        ajouter("0.0,1.0,");
        ajouter("0.0,0.0,1.0;");
    }

    // Appended piece by piece: "S" + a temporary string sets off a false
    // -Wrestrict warning of GCC 12 at -O2.
    std::string fin = "S";
    fin += Droite("1", 7);
    fin += 'G';
    fin += Droite(std::to_string(nbG), 7);
    fin += 'D';
    fin += Droite(std::to_string(2 * courbes.size()), 7);
    fin += 'P';
    fin += Droite(std::to_string(nbP), 7);
    lignes.push_back(Ligne(fin, 'T', 1));
    return lignes;
}

}  // namespace

void SetHorlogeIGES(HorlogeIGES p_horloge) {
    g_horloge = std::move(p_horloge);
}

std::string ChaineEspaces(int p_nombre) {
    return p_nombre > 0 ? std::string(static_cast<std::size_t>(p_nombre), ' ') : std::string();
}

t_liste_lignes LignesFichierIGES(const t_liste_polygone_3d& p_polylignes, const std::string& p_nomFichier) {
    t_liste_lignes lignes;
    for (const std::string& l : Enregistrements(p_polylignes, p_nomFichier))
        lignes.push_back(tv::Windows1252ToUtf8(l));
    return lignes;
}

void EcrireFichierIGES(tv::Stream& p_stream, const t_liste_polygone_3d& p_polylignes,
                       const std::string& p_nomFichier) {
    std::string octets;
    for (const std::string& l : Enregistrements(p_polylignes, p_nomFichier)) octets += l + "\r\n";
    p_stream.WriteBuffer(octets.data(), octets.size());
}
