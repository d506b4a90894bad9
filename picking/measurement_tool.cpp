/*
 * Computes the values and drawings of a measuring tool, and copies tools. MajOutils saves the
 * export names by position and clears the value lists and the drawn shapes and texts. It then runs
 * the profile analysis or the measurer analysis. Each analysis appends its values through
 * AjouterValeur, which keeps seven parallel lists in step, so one index joins a name, value, unit,
 * flag, target and export name. GetValeur and GetNomExport read those lists back, IsSimilar
 * compares two tools within small tolerances, and Copier copies a tool field by field, skipping
 * work for a freshly built one.
 */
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

// snprintf cuts anything past 63 characters. The float is widened to double, as the %f formats
// expect.
std::string format_real(const char* p_format, float p_valeur) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, p_format, static_cast<double>(p_valeur));
    return buffer;
}

t_vect2 plus(const t_vect2& a, const t_vect2& b) {
    return {a[0] + b[0], a[1] + b[1]};
}
t_vect2 minus(const t_vect2& a, const t_vect2& b) {
    return {a[0] - b[0], a[1] - b[1]};
}
t_vect2 times(const t_vect2& a, float k) {
    return {a[0] * k, a[1] * k};
}
float dot(const t_vect2& a, const t_vect2& b) {
    return a[0] * b[0] + a[1] * b[1];
}
float norm(const t_vect2& a) {
    return std::sqrt(dot(a, a));
}
// Unit vector, or the null vector when a is (almost) null.
t_vect2 unit(const t_vect2& a) {
    const float n = norm(a);
    return n > 0.0f ? times(a, 1.0f / n) : vect2_nul;
}

// Copies the source's texts; a study copies several such lists per tool,
// mostly empty, so an empty one over another is skipped.
void copy_texts(std::vector<std::string>& pv_dest, const std::vector<std::string>& p_source) {
    if (!p_source.empty() || !pv_dest.empty()) pv_dest = p_source;
}

// Indices past the stored names yield a static empty string. A tool with fewer export names than
// values still gets a name for each, and IsSimilar can compare lists of different lengths.
const std::string& export_name(const std::vector<std::string>& p_exports, std::size_t p_index) {
    static const std::string isEmpty;
    return p_index < p_exports.size() ? p_exports[p_index] : isEmpty;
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

// Adds one entry to each of the seven lists, so they keep equal lengths as long as values are
// added only here and cleared only by ViderValeurs.
void t_outilMesure::AjouterValeur(const std::string& p_nom, const std::string& p_unit, float p_valeur,
                                  bool p_ok, const std::string& p_exportName, float p_target,
                                  bool p_targetOk) {
    f_listeNomValeurs.push_back(p_nom);
    f_listeValeurs.ajouter(p_valeur);
    f_listeUnitValeurs.push_back(p_unit);
    f_listeValeursOk.ajouter(p_ok);
    f_listeTargets.ajouter(p_target);
    f_listeTargetsOk.ajouter(p_targetOk);
    f_listeNomExport.push_back(p_exportName);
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

void t_outilMesure::MajOutils(const t_AnalyseOutilEntrees& p_entries) {
    // The user's export names survive the recomputation by position.
    std::vector<std::string> exports = f_listeNomExport;
    // ViderValeurs empties f_listeNomExport too, so the copy taken above is what hands each name
    // back to the value at the same index.
    ViderValeurs();
    f_ListPolyCotes.clear();
    f_listPosText.vider();
    f_listDirText.vider();
    f_listText.clear();
    f_autoCalcTiltError = false;
    if (f_typeOutil == type_profil)
        AnalyseProfile2D(p_entries, exports);
    else
        AnalyserMesureur(exports);
}

// Values are always appended in the order Length, Pos, Angle, AbsLength, RefLength, so export
// names 0 to 4 always belong to them. Without both polylines, or without a usable crossing, the
// zeros stand.
void t_outilMesure::AnalyserMesureur(std::vector<std::string>& pv_exports) {
    float length = 0.0f;
    float pos = 0.0f;
    float angle = 0.0f;
    const bool presentLines = f_PolyRef.Count() >= 1 && f_PolyMesure.Count() >= 1;
    if (presentLines) {
        const t_vect2 R0 = f_PolyRef.premier();
        const t_vect2 R1 = f_PolyRef.dernier();
        t_vect2 dRef = minus(R1, R0);
        const t_vect2 midRef = times(plus(R0, R1), 0.5f);
        const float chord = norm(dRef);
        // A degenerate reference chord gives no direction: the options that
        // move the measure line are skipped so no NaN is ever stored.
        const bool chordOk = chord >= tolerance_corde;
        t_vect2 n = vect2_nul;
        // Turns the measure line to stand perpendicular on the reference chord, keeping its last
        // point. With the chord (0,0)-(10,0) and the measure line (2,1)-(3,5), n becomes (0,1), t
        // is 4 and the first point moves to (3,1).
        if (f_Perpendicular && chordOk) {
            n = {-dRef[1], dRef[0]};
            const t_vect2 dMes = minus(f_PolyMesure.dernier(), f_PolyMesure.premier());
            // The normal is turned toward the measure line's direction, so t is never negative and
            // the first point stays behind the last.
            if (dot(n, dMes) < 0.0f) n = times(n, -1.0f);
            n = unit(n);
            const float t = dot(dMes, n);
            f_PolyMesure.set_element(0, minus(f_PolyMesure.dernier(), times(n, t)));
        }
        // Drops the measure line's first point onto the reference line, so in the example above
        // (3,1) goes to (3,0). dRef becomes the unit chord direction, which is the same line for
        // the intersection.
        if (f_bluePtOnRef && chordOk) {
            const t_vect2 u = unit(minus(R1, R0));
            const float t = dot(u, minus(f_PolyMesure.premier(), R0));
            f_PolyMesure.set_element(0, plus(R0, times(u, t)));
            dRef = u;
        }
        const t_vect2 M0 = f_PolyMesure.premier();
        const t_vect2 M1 = f_PolyMesure.dernier();
        const t_vect2 dMes = minus(M1, M0);
        const t_vect2 midMes = times(plus(M0, M1), 0.5f);
        t_vect2 I = vect2_nul;
        // The angle and its symbol need two chords of usable length and a finite crossing of their
        // lines. Otherwise the angle stays 0 and nothing is drawn.
        if (chordOk && norm(dMes) >= tolerance_corde &&
            intersection_droites_vecteurs_2d(R0, dRef, M0, dMes, I) && std::isfinite(I[0]) &&
            std::isfinite(I[1])) {
            angle = angle_signe_2d(dRef, dMes);
            // L is the longer developed length and D the distance from the crossing to the farther
            // midpoint; together they set the symbol's size and shape. With the first point on the
            // reference, D is 0, so the symbol is always closed at the crossing.
            float L = std::max(f_PolyRef.longueur_dev(), f_PolyMesure.longueur_dev());
            float D = std::max(norm(minus(I, midRef)), norm(minus(I, midMes)));
            if (f_bluePtOnRef) {
                L = 2.0f * std::min(f_PolyRef.longueur_dev(), norm(minus(I, M1)));
                D = 0.0f;
            }
            if (L > 0.0f) {
                t_polygone_2d symbol;
                // The symbol's first arm points from the crossing toward the first measure point,
                // or toward the last point when the first lies within 0.001 of the crossing.
                t_vect2 a = norm(minus(I, M0)) < 0.001f ? unit(minus(M1, I)) : unit(minus(M0, I));
                // A crossing farther than L from the lines draws an open arc at the distance of
                // the measure line's midpoint. Otherwise the arc has radius L/10 and starts at the
                // crossing, and the point added after the arc closes it there.
                if (D > L) {
                    a = times(a, norm(minus(I, midMes)));
                } else {
                    a = times(a, L / 10.0f);
                    symbol.Ajouter(I);
                }
                const t_vect2 S = plus(I, a);
                if (f_Perpendicular) {
                    symbol.Ajouter(S);
                    // Draws a square corner: the half-angle point pushed out by √2 is the corner
                    // opposite the crossing when the angle is 90°.
                    const t_vect2 middle = rotation_autour_point_2d(I, S, -angle / 2.0f);
                    symbol.Ajouter(plus(I, times(minus(middle, I), std::sqrt(2.0f))));
                    symbol.Ajouter(rotation_autour_point_2d(I, S, -angle));
                } else {
                    // Sweeps 21 points from S through the whole signed angle in 20 equal steps.
                    for (int k = 0; k <= 20; ++k)
                        symbol.Ajouter(
                            rotation_autour_point_2d(I, S, -angle * static_cast<float>(k) / 20.0f));
                }
                if (L >= D) symbol.Ajouter(I);
                f_ListPolyCotes.push_back(std::move(symbol));
                if (f_Perpendicular) {
                    // The parallel to the reference chord through the measure line's end.
                    const t_vect2 shift = times(n, dot(n, minus(M1, R0)));
                    t_polygone_2d parallel;
                    parallel.Ajouter(plus(R0, shift));
                    parallel.Ajouter(plus(R1, shift));
                    f_ListPolyCotes.push_back(std::move(parallel));
                } else {
                    // The degree label sits at the middle of the arc, with the crossing as its
                    // direction point.
                    f_listPosText.Ajouter(rotation_autour_point_2d(I, S, -angle / 2.0f));
                    f_listDirText.Ajouter(I);
                    f_listText.push_back(format_real("%0.1f", angle * kRadToDeg) + "\xC2\xB0");
                }
            }
            // Converted only here, because the symbol and the label above work in radians.
            angle *= kRadToDeg;
        }
        const float Lr = f_PolyRef.longueur_dev();
        if (Lr > 0.0f) {
            // Length is the measure's developed length as a percentage of the reference's, and Pos
            // is the end's projection on the chord as a percentage of the chord. With a chord of
            // 10, a measure of length 4 ending above abscissa 3 gives "40.00%" and "@30.00%".
            length = f_PolyMesure.longueur_dev() / Lr * 100.0f;
            if (chordOk) pos = dot(unit(minus(R1, R0)), minus(M1, R0)) / chord * 100.0f;
            f_listPosText.Ajouter(M1);
            f_listDirText.Ajouter(M0);
            f_listText.push_back(format_real("%0.2f", length) + "%\r\n@" + format_real("%0.2f", pos) + "%");
        }
    }
    AjouterValeur("Length", "%", length, true, export_name(pv_exports, 0), 0.0f, false);
    AjouterValeur("Pos", "%", pos, true, export_name(pv_exports, 1), 0.0f, false);
    AjouterValeur("Angle", "\xC2\xB0", angle, true, export_name(pv_exports, 2), 0.0f, false);
    // Scales the percentage by the reference length the user gives: 40% of 2.5 is 1.
    AjouterValeur("AbsLength", "", length * f_RefLength / 100.0f, true, export_name(pv_exports, 3), 0.0f,
                  false);
    AjouterValeur("RefLength", "", f_RefLength, true, export_name(pv_exports, 4), 0.0f, false);
}

// A name set by the user wins. A profile below hauteur_absente, as the default -0.5 is, is
// numbered from 1. Any other profile is named by its height, so 0.35 gives "stripe_35.0%".
std::string t_outilMesure::GetNomOutil(bool p_profile, std::int32_t p_idOutil) const {
    if (!f_NomOutil.empty()) return f_NomOutil;
    if (p_profile) {
        if (f_hauteur < hauteur_absente) return "stripe_" + std::to_string(p_idOutil + 1);
        return "stripe_" + format_real("%0.1f", f_hauteur * 100.0f) + "%";
    }
    return "tool_" + std::to_string(p_idOutil + 1);
}

// An index out of range gives an empty name; stored names come back with their blanks trimmed.
std::string t_outilMesure::GetNomExport(std::int32_t p_index) const {
    if (p_index < 0 || static_cast<std::size_t>(p_index) >= f_listeNomExport.size()) return {};
    return tv::TrimBlanks(f_listeNomExport[static_cast<std::size_t>(p_index)]);
}

// Names are compared in lower-case ASCII, whole or as substrings, and the first match in order
// wins: a partial "length" finds "Length" before "AbsLength". An unknown name gives 0 with
// pv_valOk false. The index is also checked against the value and flag lists.
float t_outilMesure::GetValeur(const std::string& p_nom, bool p_recherchePartielle, bool& pv_valOk) const {
    const std::string search = tv::LowerAscii(p_nom);
    for (std::size_t i = 0; i < f_listeNomValeurs.size(); ++i) {
        const std::string name = tv::LowerAscii(f_listeNomValeurs[i]);
        const bool match = p_recherchePartielle ? name.find(search) != std::string::npos : name == search;
        if (match) {
            const int index = static_cast<int>(i);
            pv_valOk = index < f_listeValeursOk.Count() && f_listeValeursOk[index];
            return index < f_listeValeurs.Count() ? f_listeValeurs[index] : 0.0f;
        }
    }
    pv_valOk = false;
    return 0.0f;
}

// Polygons, reference length and height must agree within 0.001, and tilt within 1e-6. Values and
// their names are compared only when asked. Export names go through export_name, so ["a"] and
// ["a", ""] count as similar.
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
        if (export_name(f_listeNomExport, i) != export_name(p_outil.f_listeNomExport, i)) return false;
    return f_splineMode == p_outil.f_splineMode;
}

void t_outilMesure::SetSplineMode(std::int32_t p_splineMode) {
    // Only a real change drops the spline, which then stays empty here.
    if (p_splineMode == f_splineMode) return;
    f_splineMode = p_splineMode;
    f_spline.reset();
}

// Treats this tool as an existing one, so every polygon and list is copied, even from an empty
// source.
void t_outilMesure::TransfererFrom(const t_outilMesure& p_source) {
    Copier(p_source, false);
}

void t_outilMesure::Copier(const t_outilMesure& p_source, bool p_new) {
    // Copying onto itself would clear f_ListPolyCotes before reading it.
    if (&p_source == this) return;
    f_typeOutil = p_source.f_typeOutil;
    f_NomOutil = p_source.f_NomOutil;
    // A new tool's polygons are as new: from a source polygon also as new,
    // the copy would leave them so (a profile has no reference or measure
    // polyline, and no spline polygon until its analysis).
    const auto copy_polygon = [p_new](t_polygone_2d& p_to, const t_polygone_2d& p_from) {
        if (!p_new || !p_from.EstCommeNeuf()) p_to.transfererFrom(p_from);
    };
    copy_polygon(f_PolyRef, p_source.f_PolyRef);
    copy_polygon(f_PolyMesure, p_source.f_PolyMesure);
    f_Perpendicular = p_source.f_Perpendicular;
    f_bluePtOnRef = p_source.f_bluePtOnRef;
    f_RefLength = p_source.f_RefLength;
    copy_polygon(f_poly, p_source.f_poly);
    f_hauteur = p_source.f_hauteur;
    f_tiltRd = p_source.f_tiltRd;
    f_autoCalcTilt = p_source.f_autoCalcTilt;
    f_autoCalcTiltError = p_source.f_autoCalcTiltError;
    copy_texts(f_listeNomValeurs, p_source.f_listeNomValeurs);
    f_listeValeurs.transfererFrom(p_source.f_listeValeurs);
    copy_texts(f_listeUnitValeurs, p_source.f_listeUnitValeurs);
    f_listeValeursOk = p_source.f_listeValeursOk;
    f_listeTargets.transfererFrom(p_source.f_listeTargets);
    f_listeTargetsOk = p_source.f_listeTargetsOk;
    copy_texts(f_listeNomExport, p_source.f_listeNomExport);
    // The dimension shapes are rebuilt as copies, so the two tools share none of them.
    f_ListPolyCotes.clear();
    if (!p_source.f_ListPolyCotes.empty()) {
        f_ListPolyCotes.reserve(p_source.f_ListPolyCotes.size());
        for (const auto& poly : p_source.f_ListPolyCotes) f_ListPolyCotes.emplace_back(poly);
    }
    // A new tool's text positions and 3D profile are empty, without cached
    // values: from an empty source, the copy would leave them as they are.
    if (!p_new || p_source.f_listPosText.Count() > 0) f_listPosText.transfererFrom(p_source.f_listPosText);
    if (!p_new || p_source.f_listDirText.Count() > 0) f_listDirText.transfererFrom(p_source.f_listDirText);
    copy_texts(f_listText, p_source.f_listText);
    f_splineMode = p_source.f_splineMode;
    // Each tool owns its own spline, so the source's spline is duplicated through GetCopie, and a
    // source without one leaves none here.
    f_spline = p_source.f_spline ? p_source.f_spline->GetCopie() : nullptr;
    copy_polygon(f_polySpline, p_source.f_polySpline);
    if (!p_new || p_source.f_Profile3D.Count() > 0) f_Profile3D.transfererFrom(p_source.f_Profile3D);
}
