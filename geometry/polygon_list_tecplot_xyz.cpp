/*
 * Builds Tecplot ASCII and XYZ text from polygon lists, writes it to files, and reads XYZ text
 * back into a planar list. The Tecplot and XYZ writers check every coordinate (and every
 * parameter) first, then build the whole text as a vector of lines, and only then join it with CR
 * LF and hand it to tv::ReplaceFileWith, so a NaN or infinity throws before any file is touched.
 * Parameter values carry from one zone to the next through a t_vect7 that the zone loop owns.
 * Reading builds polygons in a private list and appends them to the caller's list only after the
 * whole text is parsed.
 */
#include "geometry/polygon_list_tecplot_xyz.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "foundation/errors.h"
#include "foundation/list_text_output.h"
#include "foundation/text_helpers.h"

namespace {

template <class Pts>
void CheckFinite(const Pts& pts, std::size_t polygon) {
    for (const auto& p : pts) {
        bool ok = std::isfinite(p[0]) && std::isfinite(p[1]);
        // Only three-component points also check z; the size is known at compile time, so planar
        // points never index p[2].
        if constexpr (std::tuple_size_v<std::decay_t<decltype(p)>> == 3) ok = ok && std::isfinite(p[2]);
        if (!ok)
            throw tv::NonFiniteCoordinateError("Polygon " + std::to_string(polygon) +
                                               " has a coordinate that is not a number");
    }
}

template <class List>
void CheckList(const List& p_liste) {
    // The index reported in the error counts null entries too, so it is the entry's position in
    // items().
    for (std::size_t i = 0; i < p_liste.items().size(); ++i)
        if (p_liste.items()[i]) CheckFinite(p_liste.items()[i]->points(), i);
}

void CheckParams(const t_liste_vect7* p_listeParam) {
    if (!p_listeParam) return;
    for (std::int32_t i = 0; i < p_listeParam->Count(); ++i)
        for (float v : p_listeParam->get_element(i))
            if (!std::isfinite(v))
                throw tv::NonFiniteCoordinateError("Parameter entry " + std::to_string(i) +
                                                   " is not a number");
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        // Every line gets CR LF, including the last, so a non-empty result always ends with a line
        // break.
        out += "\r\n";
    }
    return out;
}

std::string Header(const t_liste_vect7* p_listeParam, const std::vector<std::string>* p_names,
                   std::vector<std::string>& lines) {
    lines.emplace_back("TITLE = \"Multi-poly export\"");
    std::string vars = "VARIABLES = \"X\", \"Y\", \"Z\"";
    // The seven extra variable names appear only when parameters are given; a missing or short
    // name list falls back to "Param1".."Param7" for the rest, e.g. two names give them, then
    // Param3 to Param7.
    if (p_listeParam)
        for (std::size_t k = 0; k < 7; ++k)
            vars += ", \"" +
                    ((p_names && k < p_names->size()) ? (*p_names)[k] : "Param" + std::to_string(k + 1)) +
                    "\"";
    lines.push_back(vars);
    return {};
}

// The seven parameters of zone i: entry i when present, else the previous
// zone's values.
std::string ParamText(const t_liste_vect7* p_listeParam, std::size_t i, t_vect7& current, std::int32_t prec) {
    if (!p_listeParam) return {};
    // Entries past the end of the parameter list leave current unchanged, e.g. with 2 entries and
    // 4 zones, zones 2 and 3 repeat entry 1; before any entry current is all zeros.
    if (i < std::size_t(p_listeParam->Count())) current = p_listeParam->get_element(std::int32_t(i));
    std::string s;
    for (float v : current) {
        s += ' ';  // not " " + ...: a false -Wrestrict warning of GCC 12 at -O2
        s += tv::FormatFixed(v, prec);
    }
    return s;
}

void Emit(std::vector<std::string>& lines, const t_vect2& p) {
    lines.push_back(tv::FormatFixed(p[0], 8) + "\t" + tv::FormatFixed(p[1], 8) + "\t0.0");
}

bool ParseReal(std::string_view s, float& out) {
    s = tv::TrimBlanksView(s);
    // std::from_chars does not accept a leading '+', so it is removed here; e.g. "  +1.5 " becomes
    // "1.5" and parses.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    double v = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), v);
    if (result.ec != std::errc() || result.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    // Values beyond the largest finite float are rejected, so the cast below never turns a finite
    // double into an infinite float.
    if (std::fabs(v) > 3.4028234663852886e38) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

std::vector<std::string> tv::TecplotLines(const t_liste_polygone_2d& p_liste, std::int32_t p_precision,
                                          const t_liste_vect7* p_listeParam,
                                          const std::vector<std::string>* p_listeParamNames) {
    CheckList(p_liste);
    CheckParams(p_listeParam);
    std::vector<std::string> lines;
    Header(p_listeParam, p_listeParamNames, lines);
    t_vect7 params{};
    for (std::size_t i = 0; i < p_liste.items().size(); ++i) {
        const t_polygone_2d* poly = p_liste.items()[i].get();
        lines.push_back("ZONE T=\"poly" + std::to_string(i) + "\", F=FEPOINT, N=3, E=1, ET=TRIANGLE");
        const std::string par = ParamText(p_listeParam, i, params, p_precision);
        // node starts at (0, 0) in each zone and keeps the last copied point, so a polygon with
        // one point repeats it three times and a null entry gives three origin nodes.
        t_vect2 node{0, 0};
        for (std::size_t k = 0; k < 3; ++k) {
            if (poly && k < poly->points().size()) node = poly->points()[k];
            lines.push_back(FormatFixed(node[0], p_precision) + " " + FormatFixed(node[1], p_precision) +
                            " " + FormatFixed(0.0, p_precision) + par);
        }
        // The single triangle element lists its three nodes by their 1-based numbers in reverse
        // order.
        lines.emplace_back("   3   2   1");
    }
    return lines;
}

std::vector<std::string> tv::TecplotLines(const t_liste_polygone_3d& p_liste, std::int32_t p_precision,
                                          const t_liste_vect7* p_listeParam,
                                          const std::vector<std::string>* p_listeParamNames) {
    CheckList(p_liste);
    CheckParams(p_listeParam);
    std::vector<std::string> lines;
    Header(p_listeParam, p_listeParamNames, lines);
    t_vect7 params{};
    for (std::size_t i = 0; i < p_liste.items().size(); ++i) {
        const t_polygone_3d* poly = p_liste.items()[i].get();
        // A null or empty polyline still gets a zone header, with N=0 and E=0 and no node or
        // element lines.
        const std::size_t n = poly ? poly->points().size() : 0;
        lines.push_back("ZONE T=\"poly" + std::to_string(i) + "\", F=FEPOINT, N=" + std::to_string(n) +
                        ", E=" + std::to_string(n == 0 ? 0 : n - 1) + ", ET=LINESEG");
        const std::string par = ParamText(p_listeParam, i, params, p_precision);
        for (std::size_t k = 0; k < n; ++k) {
            const t_vect3& p = poly->points()[k];
            lines.push_back(FormatFixed(p[0], p_precision) + " " + FormatFixed(p[1], p_precision) + " " +
                            FormatFixed(p[2], p_precision) + par);
        }
        // Each element joins consecutive 1-based nodes, e.g. n=4 gives E=3 and the lines "1 2", "2
        // 3", "3 4".
        for (std::size_t k = 0; k + 1 < n; ++k)
            lines.push_back("   " + std::to_string(k + 1) + "   " + std::to_string(k + 2));
    }
    return lines;
}

std::int32_t tv::ReadXYZText(t_liste_polygone_2d& p_liste, std::string_view p_text) {
    t_liste_polygone_2d read;
    t_polygone_2d* current = nullptr;
    std::int32_t skipped = 0;
    while (!p_text.empty()) {
        const std::size_t eol = p_text.find('\n');
        std::string_view line = p_text.substr(0, eol);
        p_text = eol == std::string_view::npos ? std::string_view{} : p_text.substr(eol + 1);
        line = tv::TrimBlanksView(line);
        // A blank line closes the current polygon; several blank lines in a row create nothing,
        // since a polygon is only made at its first valid point.
        if (line.empty()) {
            current = nullptr;
            continue;
        }
        if (line.front() == '#') {
            ++skipped;
            continue;
        }
        // x is the text before the first tab and y the text up to the second tab; anything after
        // is ignored. A line without a tab leaves ys empty, so ParseReal fails and the line is
        // counted as skipped.
        const std::size_t t1 = line.find('\t');
        const std::string_view xs = line.substr(0, t1);
        std::string_view ys;
        if (t1 != std::string_view::npos) {
            ys = line.substr(t1 + 1);
            ys = ys.substr(0, ys.find('\t'));
        }
        float x = 0, y = 0;
        if (!ParseReal(xs, x) || !ParseReal(ys, y)) {
            ++skipped;
            continue;
        }
        if (!current) {
            auto poly = std::make_unique<t_polygone_2d>();
            current = poly.get();
            read.Ajouter(std::move(poly));
        }
        current->Ajouter(t_vect2{x, y});
    }
    // The caller's list only grows here, after all lines are read; its earlier entries are kept.
    for (auto& poly : read.viderSansDetruire()) p_liste.Ajouter(std::move(poly));
    return skipped;
}

void EcrireListeTrianglesDansFichierTecplot(const t_liste_polygone_2d& p_liste,
                                            const std::string& p_nomFichier, std::int32_t p_precision,
                                            const t_liste_vect7* p_listeParam,
                                            const std::vector<std::string>* p_listeParamNames) {
    tv::ReplaceFileWith(p_nomFichier,
                        Join(tv::TecplotLines(p_liste, p_precision, p_listeParam, p_listeParamNames)));
}

void EcrireListePolyDansFichierTecplot(const t_liste_polygone_3d& p_liste, const std::string& p_nomFichier,
                                       std::int32_t p_precision, const t_liste_vect7* p_listeParam,
                                       const std::vector<std::string>* p_listeParamNames) {
    tv::ReplaceFileWith(p_nomFichier,
                        Join(tv::TecplotLines(p_liste, p_precision, p_listeParam, p_listeParamNames)));
}

void SaveToXYZFile(const t_liste_polygone_3d& p_liste, const std::string& p_filename) {
    CheckList(p_liste);
    std::vector<std::string> lines;
    for (const auto& poly : p_liste.items()) {
        if (poly)
            for (const t_vect3& p : poly->points())
                lines.push_back(tv::FormatFixed(p[0], 8) + "\t" + tv::FormatFixed(p[1], 8) + "\t" +
                                tv::FormatFixed(p[2], 8));
        // One blank line after each entry, a null one included, so a null entry shows as an extra
        // blank line that reading back turns into no polygon.
        lines.emplace_back();
    }
    tv::ReplaceFileWith(p_filename, Join(lines));
}

namespace {
void AppendXYZ2D(const t_liste_polygone_2d& p_liste, std::vector<std::string>& lines) {
    CheckList(p_liste);
    for (const auto& poly : p_liste.items()) {
        if (poly)
            for (const t_vect2& p : poly->points()) Emit(lines, p);
        // Two blank lines per polygon; ReadXYZText treats them as one separator, and null or empty
        // entries come back as no polygon at all.
        lines.emplace_back();
        lines.emplace_back();
    }
}
}  // namespace

void SaveToXYZFile(const t_liste_polygone_2d& p_liste, const std::string& p_filename) {
    std::vector<std::string> lines;
    AppendXYZ2D(p_liste, lines);
    tv::ReplaceFileWith(p_filename, Join(lines));
}

void SaveToStringList(const t_liste_polygone_2d& p_liste, std::vector<std::string>& p_stringlist) {
    // The count includes null entries, which then have no points in the lines that follow.
    std::vector<std::string> lines{"#Nb element", std::to_string(p_liste.Count())};
    AppendXYZ2D(p_liste, lines);
    p_stringlist.insert(p_stringlist.end(), lines.begin(), lines.end());
}

std::int32_t LoadFromXYZFile(t_liste_polygone_2d& p_liste, const std::string& p_filename) {
    return tv::ReadXYZText(p_liste, tv::ReadFileBytesOrRaise(p_filename));
}
