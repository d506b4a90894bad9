#include "picking/measurement_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/intersections.h"
#include "foundation/single_precision.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "geometry/spline_natural_2d.h"
#include "geometry/spline_polar.h"

namespace {

constexpr float kRadToDeg = 180.0f / tv::geom::kPiF;

std::string format_reel(const char* p_format, float p_valeur) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, p_format, static_cast<double>(p_valeur));
    return buffer;
}

t_vect2 plus(const t_vect2& a, const t_vect2& b) {
    return {a[0] + b[0], a[1] + b[1]};
}
t_vect2 moins(const t_vect2& a, const t_vect2& b) {
    return {a[0] - b[0], a[1] - b[1]};
}
t_vect2 fois(const t_vect2& a, float k) {
    return {a[0] * k, a[1] * k};
}
float scalaire(const t_vect2& a, const t_vect2& b) {
    return a[0] * b[0] + a[1] * b[1];
}
float norme(const t_vect2& a) {
    return std::sqrt(scalaire(a, a));
}
// Unit vector, or the null vector when a is (almost) null.
t_vect2 unitaire(const t_vect2& a) {
    const float n = norme(a);
    return n > 0.0f ? fois(a, 1.0f / n) : vect2_nul;
}

// Copies the source's texts; a study copies several such lists per tool,
// mostly empty, so an empty one over another is skipped.
void copier_textes(std::vector<std::string>& pv_dest, const std::vector<std::string>& p_source) {
    if (!p_source.empty() || !pv_dest.empty()) pv_dest = p_source;
}

const std::string& nom_export(const std::vector<std::string>& p_exports, std::size_t p_index) {
    static const std::string vide;
    return p_index < p_exports.size() ? p_exports[p_index] : vide;
}

}  // namespace

std::unique_ptr<t_Spline> CreateSplineForMode(std::int32_t p_splineMode) {
    if (p_splineMode == 1) return std::make_unique<T_NaturalSpline2d>(BT2_FREE);
    return std::make_unique<T_Spolaire>();
}

std::string GetSplineModeName(std::int32_t p_splineMode) {
    switch (p_splineMode) {
        case 0:
            return "Polar spline";
        case 1:
            return "Natural spline";
        default:
            return "Undefined";
    }
}

void RefillSplineFromPoly(const t_polygone_2d& p_poly, t_Spline& p_spline) {
    p_spline.vider();
    p_spline.RemplirAvec(p_poly);
}

void t_outilMesure::AjouterValeur(const std::string& p_nom, const std::string& p_unit, float p_valeur,
                                  bool p_ok, const std::string& p_nomExport, float p_target,
                                  bool p_targetOk) {
    f_listeNomValeurs.push_back(p_nom);
    f_listeValeurs.ajouter(p_valeur);
    f_listeUnitValeurs.push_back(p_unit);
    f_listeValeursOk.ajouter(p_ok);
    f_listeTargets.ajouter(p_target);
    f_listeTargetsOk.ajouter(p_targetOk);
    f_listeNomExport.push_back(p_nomExport);
}

t_outilMesure::t_outilMesure() = default;

void t_outilMesure::ViderValeurs() {
    f_listeNomValeurs.clear();
    f_listeValeurs.vider();
    f_listeUnitValeurs.clear();
    f_listeValeursOk.vider();
    f_listeTargets.vider();
    f_listeTargetsOk.vider();
    f_listeNomExport.clear();
}

void t_outilMesure::MajOutils(const t_AnalyseOutilEntrees& p_entrees) {
    // The user's export names survive the recomputation by position.
    std::vector<std::string> exports = f_listeNomExport;
    ViderValeurs();
    f_ListPolyCotes.clear();
    f_listPosText.vider();
    f_listDirText.vider();
    f_listText.clear();
    f_autoCalcTiltError = false;
    if (f_typeOutil == type_profil)
        AnalyserProfil2D(p_entrees, exports);
    else
        AnalyserMesureur(exports);
}

void t_outilMesure::AnalyserMesureur(std::vector<std::string>& pv_exports) {
    float longueur = 0.0f;
    float pos = 0.0f;
    float angle = 0.0f;
    const bool lignesPresentes = f_PolyRef.Count() >= 1 && f_PolyMesure.Count() >= 1;
    if (lignesPresentes) {
        const t_vect2 R0 = f_PolyRef.premier();
        const t_vect2 R1 = f_PolyRef.dernier();
        t_vect2 dRef = moins(R1, R0);
        const t_vect2 midRef = fois(plus(R0, R1), 0.5f);
        const float corde = norme(dRef);
        // A degenerate reference chord gives no direction: the options that
        // move the measure line are skipped so no NaN is ever stored.
        const bool cordeOk = corde >= tolerance_corde;
        t_vect2 n = vect2_nul;
        if (f_Perpendicular && cordeOk) {
            n = {-dRef[1], dRef[0]};
            const t_vect2 dMes = moins(f_PolyMesure.dernier(), f_PolyMesure.premier());
            if (scalaire(n, dMes) < 0.0f) n = fois(n, -1.0f);
            n = unitaire(n);
            const float t = scalaire(dMes, n);
            f_PolyMesure.set_element(0, moins(f_PolyMesure.dernier(), fois(n, t)));
        }
        if (f_bluePtOnRef && cordeOk) {
            const t_vect2 u = unitaire(moins(R1, R0));
            const float t = scalaire(u, moins(f_PolyMesure.premier(), R0));
            f_PolyMesure.set_element(0, plus(R0, fois(u, t)));
            dRef = u;
        }
        const t_vect2 M0 = f_PolyMesure.premier();
        const t_vect2 M1 = f_PolyMesure.dernier();
        const t_vect2 dMes = moins(M1, M0);
        const t_vect2 midMes = fois(plus(M0, M1), 0.5f);
        t_vect2 I = vect2_nul;
        if (cordeOk && norme(dMes) >= tolerance_corde &&
            intersection_droites_vecteurs_2d(R0, dRef, M0, dMes, I) && std::isfinite(I[0]) &&
            std::isfinite(I[1])) {
            angle = angle_signe_2d(dRef, dMes);
            float L = std::max(f_PolyRef.longueur_dev(), f_PolyMesure.longueur_dev());
            float D = std::max(norme(moins(I, midRef)), norme(moins(I, midMes)));
            if (f_bluePtOnRef) {
                L = 2.0f * std::min(f_PolyRef.longueur_dev(), norme(moins(I, M1)));
                D = 0.0f;
            }
            if (L > 0.0f) {
                t_polygone_2d symbole;
                t_vect2 a = norme(moins(I, M0)) < 0.001f ? unitaire(moins(M1, I)) : unitaire(moins(M0, I));
                if (D > L) {
                    a = fois(a, norme(moins(I, midMes)));
                } else {
                    a = fois(a, L / 10.0f);
                    symbole.Ajouter(I);
                }
                const t_vect2 S = plus(I, a);
                if (f_Perpendicular) {
                    symbole.Ajouter(S);
                    const t_vect2 milieu = rotation_autour_point_2d(I, S, -angle / 2.0f);
                    symbole.Ajouter(plus(I, fois(moins(milieu, I), std::sqrt(2.0f))));
                    symbole.Ajouter(rotation_autour_point_2d(I, S, -angle));
                } else {
                    for (int k = 0; k <= 20; ++k)
                        symbole.Ajouter(
                            rotation_autour_point_2d(I, S, -angle * static_cast<float>(k) / 20.0f));
                }
                if (L >= D) symbole.Ajouter(I);
                f_ListPolyCotes.push_back(std::move(symbole));
                if (f_Perpendicular) {
                    // The parallel to the reference chord through the measure line's end.
                    const t_vect2 decalage = fois(n, scalaire(n, moins(M1, R0)));
                    t_polygone_2d parallele;
                    parallele.Ajouter(plus(R0, decalage));
                    parallele.Ajouter(plus(R1, decalage));
                    f_ListPolyCotes.push_back(std::move(parallele));
                } else {
                    f_listPosText.Ajouter(rotation_autour_point_2d(I, S, -angle / 2.0f));
                    f_listDirText.Ajouter(I);
                    f_listText.push_back(format_reel("%0.1f", angle * kRadToDeg) + "\xC2\xB0");
                }
            }
            angle *= kRadToDeg;
        }
        const float Lr = f_PolyRef.longueur_dev();
        if (Lr > 0.0f) {
            longueur = f_PolyMesure.longueur_dev() / Lr * 100.0f;
            if (cordeOk) pos = scalaire(unitaire(moins(R1, R0)), moins(M1, R0)) / corde * 100.0f;
            f_listPosText.Ajouter(M1);
            f_listDirText.Ajouter(M0);
            f_listText.push_back(format_reel("%0.2f", longueur) + "%\r\n@" + format_reel("%0.2f", pos) + "%");
        }
    }
    AjouterValeur("Length", "%", longueur, true, nom_export(pv_exports, 0), 0.0f, false);
    AjouterValeur("Pos", "%", pos, true, nom_export(pv_exports, 1), 0.0f, false);
    AjouterValeur("Angle", "\xC2\xB0", angle, true, nom_export(pv_exports, 2), 0.0f, false);
    AjouterValeur("AbsLength", "", longueur * f_RefLength / 100.0f, true, nom_export(pv_exports, 3), 0.0f,
                  false);
    AjouterValeur("RefLength", "", f_RefLength, true, nom_export(pv_exports, 4), 0.0f, false);
}

std::string t_outilMesure::GetNomOutil(bool p_profile, std::int32_t p_idOutil) const {
    if (!f_NomOutil.empty()) return f_NomOutil;
    if (p_profile) {
        if (f_hauteur < hauteur_absente) return "stripe_" + std::to_string(p_idOutil + 1);
        return "stripe_" + format_reel("%0.1f", f_hauteur * 100.0f) + "%";
    }
    return "tool_" + std::to_string(p_idOutil + 1);
}

std::string t_outilMesure::GetNomExport(std::int32_t p_index) const {
    if (p_index < 0 || static_cast<std::size_t>(p_index) >= f_listeNomExport.size()) return {};
    return tv::TrimBlanks(f_listeNomExport[static_cast<std::size_t>(p_index)]);
}

float t_outilMesure::GetValeur(const std::string& p_nom, bool p_recherchePartielle, bool& pv_valOk) const {
    const std::string cherche = tv::LowerAscii(p_nom);
    for (std::size_t i = 0; i < f_listeNomValeurs.size(); ++i) {
        const std::string nom = tv::LowerAscii(f_listeNomValeurs[i]);
        const bool trouve = p_recherchePartielle ? nom.find(cherche) != std::string::npos : nom == cherche;
        if (trouve) {
            const int index = static_cast<int>(i);
            pv_valOk = index < f_listeValeursOk.Count() && f_listeValeursOk[index];
            return index < f_listeValeurs.Count() ? f_listeValeurs[index] : 0.0f;
        }
    }
    pv_valOk = false;
    return 0.0f;
}

bool t_outilMesure::IsSimilar(const t_outilMesure& p_outil, bool p_testValeursEtNomsValeurs) const {
    if (f_typeOutil != p_outil.f_typeOutil || f_NomOutil != p_outil.f_NomOutil) return false;
    if (!f_PolyRef.IsSimilar(p_outil.f_PolyRef, 0.001f) ||
        !f_PolyMesure.IsSimilar(p_outil.f_PolyMesure, 0.001f) || !f_poly.IsSimilar(p_outil.f_poly, 0.001f))
        return false;
    if (f_Perpendicular != p_outil.f_Perpendicular || f_bluePtOnRef != p_outil.f_bluePtOnRef) return false;
    if (!(std::fabs(f_RefLength - p_outil.f_RefLength) < 0.001f) ||
        !(std::fabs(f_hauteur - p_outil.f_hauteur) < 0.001f) ||
        !(std::fabs(f_tiltRd - p_outil.f_tiltRd) < 1e-6f))
        return false;
    if (f_autoCalcTilt != p_outil.f_autoCalcTilt) return false;
    if (p_testValeursEtNomsValeurs) {
        if (f_listeNomValeurs != p_outil.f_listeNomValeurs ||
            !f_listeValeurs.IsSimilar(p_outil.f_listeValeurs, 0.001f) ||
            f_listeUnitValeurs != p_outil.f_listeUnitValeurs ||
            !f_listeValeursOk.IsSimilar(p_outil.f_listeValeursOk))
            return false;
    }
    const std::size_t n = std::max(f_listeNomExport.size(), p_outil.f_listeNomExport.size());
    for (std::size_t i = 0; i < n; ++i)
        if (nom_export(f_listeNomExport, i) != nom_export(p_outil.f_listeNomExport, i)) return false;
    return f_splineMode == p_outil.f_splineMode;
}

void t_outilMesure::SetSplineMode(std::int32_t p_splineMode) {
    if (p_splineMode == f_splineMode) return;
    f_splineMode = p_splineMode;
    f_spline.reset();
}

void t_outilMesure::TransfererFrom(const t_outilMesure& p_source) {
    Copier(p_source, false);
}

void t_outilMesure::Copier(const t_outilMesure& p_source, bool p_neuf) {
    if (&p_source == this) return;
    f_typeOutil = p_source.f_typeOutil;
    f_NomOutil = p_source.f_NomOutil;
    // A new tool's polygons are as new: from a source polygon also as new,
    // the copy would leave them so (a profile has no reference or measure
    // polyline, and no spline polygon until its analysis).
    const auto copier_polygone = [p_neuf](t_polygone_2d& p_vers, const t_polygone_2d& p_depuis) {
        if (!p_neuf || !p_depuis.EstCommeNeuf()) p_vers.transfererFrom(p_depuis);
    };
    copier_polygone(f_PolyRef, p_source.f_PolyRef);
    copier_polygone(f_PolyMesure, p_source.f_PolyMesure);
    f_Perpendicular = p_source.f_Perpendicular;
    f_bluePtOnRef = p_source.f_bluePtOnRef;
    f_RefLength = p_source.f_RefLength;
    copier_polygone(f_poly, p_source.f_poly);
    f_hauteur = p_source.f_hauteur;
    f_tiltRd = p_source.f_tiltRd;
    f_autoCalcTilt = p_source.f_autoCalcTilt;
    f_autoCalcTiltError = p_source.f_autoCalcTiltError;
    copier_textes(f_listeNomValeurs, p_source.f_listeNomValeurs);
    f_listeValeurs.transfererFrom(p_source.f_listeValeurs);
    copier_textes(f_listeUnitValeurs, p_source.f_listeUnitValeurs);
    f_listeValeursOk = p_source.f_listeValeursOk;
    f_listeTargets.transfererFrom(p_source.f_listeTargets);
    f_listeTargetsOk = p_source.f_listeTargetsOk;
    copier_textes(f_listeNomExport, p_source.f_listeNomExport);
    f_ListPolyCotes.clear();
    if (!p_source.f_ListPolyCotes.empty()) {
        f_ListPolyCotes.reserve(p_source.f_ListPolyCotes.size());
        for (const auto& poly : p_source.f_ListPolyCotes) f_ListPolyCotes.emplace_back(poly);
    }
    // A new tool's text positions and 3D profile are empty, without cached
    // values: from an empty source, the copy would leave them as they are.
    if (!p_neuf || p_source.f_listPosText.Count() > 0) f_listPosText.transfererFrom(p_source.f_listPosText);
    if (!p_neuf || p_source.f_listDirText.Count() > 0) f_listDirText.transfererFrom(p_source.f_listDirText);
    copier_textes(f_listText, p_source.f_listText);
    f_splineMode = p_source.f_splineMode;
    f_spline = p_source.f_spline ? p_source.f_spline->GetCopie() : nullptr;
    copier_polygone(f_polySpline, p_source.f_polySpline);
    if (!p_neuf || p_source.f_Profile3D.Count() > 0) f_Profile3D.transfererFrom(p_source.f_Profile3D);
}
