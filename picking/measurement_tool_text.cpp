// The tool and tool-list blocks of the study file: the polylines, name,
// flags, reference length, height, tilt and spline mode of each tool, and
// its last computed values as a record; the list's colours and label style.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "foundation/colour_integers.h"
#include "foundation/number_text.h"
#include "foundation/version_tag.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/study_lines.h"

namespace {

// A key line (p_key as the writer puts it), a count line, then x and y of
// each point. Points read before the lines end stay in the polygon.
template <std::size_t N>
void ReadPolygonFromLines(tv::StudyLineCursor& p_lines, const char (&p_key)[N], t_polygone_2d& pv_poly) {
    p_lines.SkipKey(p_key);
    const std::int64_t n = p_lines.Int64();
    // Room made once for the points the lines can still hold (two lines
    // each), up to a bound: a damaged count, negative ones included, never
    // reserves more than that.
    constexpr std::int64_t kMaxReserved = 1 << 16;
    const auto left =
        static_cast<std::int64_t>(std::min<std::size_t>(p_lines.LinesLeftAtMost() / 2, kMaxReserved));
    if (n > 0) pv_poly.reserver(static_cast<std::int32_t>(std::min(n, left)));
    // The points written plainly are taken in runs; a point any of whose
    // lines is written otherwise is read line by line.
    constexpr std::int64_t kRun = 64;
    t_vect2 run[kRun];
    std::int64_t i = 0;
    while (i < n && !p_lines.AtEnd()) {
        const std::size_t wanted = static_cast<std::size_t>(std::min(n - i, kRun));
        const std::size_t taken = p_lines.RealE6Points(run, wanted);
        pv_poly.AjouterPoints(run, taken);
        i += static_cast<std::int64_t>(taken);
        if (taken == wanted || p_lines.AtEnd()) continue;
        const float x = p_lines.RealE6();
        const float y = p_lines.RealE6();
        pv_poly.Ajouter({x, y});
        ++i;
    }
}

void WritePolygonToLines(tv::StudyLineSink& p_lines, const char* p_key, const t_polygone_2d& p_poly) {
    p_lines.Line(p_key);
    p_lines.IntegerLine(p_poly.Count());
    for (const t_vect2& p : p_poly.points()) {
        p_lines.RealE6Line(p[0]);
        p_lines.RealE6Line(p[1]);
    }
}

// A colour as the platform's colour integer holds it: red in the low byte.
t_coulRGB ColourFromInteger(std::int32_t p_couleur) {
    const auto c = static_cast<std::uint32_t>(p_couleur);
    return CreerCoulRGB(static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                        static_cast<std::uint8_t>((c >> 16) & 0xFF));
}

template <class F>
void ReadPosition(const t_liste_lignes& p_stringlist, std::int32_t& p_pos, const std::string& p_version,
                  F&& p_read) {
    tv::StudyLineCursor textLines(p_stringlist, static_cast<std::size_t>(std::max(p_pos, 0)), p_version);
    try {
        p_read(textLines);
    } catch (const tv::StudyLineCursor::EndOfLines&) {
    }
    p_pos = static_cast<std::int32_t>(textLines.Position());
}

}  // namespace

// Which of the tool block's later sections a version tag holds, found once
// for a whole list rather than for every tool.
struct t_outilMesure::Sections {
    // For the writer: the tag it writes.
    explicit Sections(const std::string& p_version)
        : nom(est_version_posterieure("01032009", p_version)),
          perp(est_version_posterieure("28042009", p_version)),
          bluePtOnRef(est_version_posterieure("06052009", p_version)),
          refLength(est_version_posterieure("14052009", p_version)),
          exportedValues(est_version_posterieure("06052009", p_version)),
          exportName(est_version_posterieure("11052009", p_version)),
          splineMode(est_version_posterieure("22052019", p_version)),
          tilt(est_version_posterieure("30092019", p_version)) {}
    // For the reader: the tag the lines carry, as the cursor compares it.
    explicit Sections(const tv::StudyLineCursor& p_lines)
        : nom(p_lines.Since("01032009")),
          perp(p_lines.Since("28042009")),
          bluePtOnRef(p_lines.Since("06052009")),
          refLength(p_lines.Since("14052009")),
          exportedValues(p_lines.Since("06052009")),
          exportName(p_lines.Since("11052009")),
          splineMode(p_lines.Since("22052019")),
          tilt(p_lines.Since("30092019")) {}

    bool nom, perp, bluePtOnRef, refLength, exportedValues, exportName, splineMode, tilt;
};

void t_outilMesure::loadFromStringList(tv::StudyLineCursor& p_lines) {
    f_PolyRef.vider();
    f_PolyMesure.vider();
    f_poly.vider();
    f_polySpline.vider();
    f_spline.reset();
    f_splineMode = 0;
    ViderValeurs();
    std::optional<Sections> sections;
    ReadBlock(p_lines, sections);
}

void t_outilMesure::ReadBlock(tv::StudyLineCursor& p_lines, std::optional<Sections>& pv_sections) {
    p_lines.SkipKey("#ProfilTool");  // or "#MesureTool": the type comes from "#type"
    // Found where the first section is asked for: a tag the cursor cannot
    // read raises there, after the tool's first line, as each test would.
    if (!pv_sections) pv_sections.emplace(p_lines);
    const Sections& from = *pv_sections;
    if (from.nom) {
        p_lines.SkipKey("#Nom tool");
        f_NomOutil = p_lines.Text();
    }
    p_lines.SkipKey("#type");
    f_typeOutil = p_lines.Int32();
    if (f_typeOutil == type_mesureur) {
        ReadPolygonFromLines(p_lines, "#PolyRef", f_PolyRef);
        ReadPolygonFromLines(p_lines, "#PolyMesure", f_PolyMesure);
        if (from.perp) {
            p_lines.SkipKey("#Perp");
            f_Perpendicular = p_lines.IsOne();
        }
        f_bluePtOnRef = false;
        if (from.bluePtOnRef) {
            p_lines.SkipKey("#BluePtOnRef");
            f_bluePtOnRef = p_lines.IsOne();
        }
        f_RefLength = 1.0f;
        if (from.refLength) {
            p_lines.SkipKey("#RefLength");
            f_RefLength = p_lines.RealE6();
        }
    } else if (f_typeOutil == type_profil) {
        ReadPolygonFromLines(p_lines, "#Poly", f_poly);
        p_lines.SkipKey("#hauteur");
        f_hauteur = p_lines.RealE6();
    }
    if (from.exportedValues) {
        p_lines.SkipKey("#ExportedValues");
        const std::int32_t n = p_lines.Int32();
        for (std::int32_t i = 0; i < n && !p_lines.AtEnd(); ++i) {
            const std::string nom = p_lines.Text();
            const float valeur = p_lines.RealE6();
            const std::string unite = p_lines.Text();
            const bool ok = p_lines.IsOne();
            const std::string exportLabel = from.exportName ? p_lines.Text() : std::string();
            AjouterValeur(nom, unite, valeur, ok, exportLabel, 0.0f, false);
        }
    }
    if (from.splineMode) {
        p_lines.SkipKey("#splinemode");
        f_splineMode = p_lines.Int32();
    }
    if (from.tilt) {
        p_lines.SkipKey("#tiltRd");
        f_tiltRd = p_lines.RealE6();
        p_lines.SkipKey("#auto-tilt");
        f_autoCalcTilt = p_lines.Int64() != 0;
    }
}

void t_outilMesure::loadFromStringList(const t_liste_lignes& p_stringlist, std::int32_t& p_pos,
                                       const std::string& p_version) {
    ReadPosition(p_stringlist, p_pos, p_version, [this](tv::StudyLineCursor& l) { loadFromStringList(l); });
}

namespace {

using ToolSections = t_outilMesure::Sections;

void WriteToolToLines(const t_outilMesure& p_outil, const ToolSections& p_from, tv::StudyLineSink& p_lines) {
    p_lines.Line(p_outil.f_typeOutil != t_outilMesure::type_mesureur ? "#ProfilTool" : "#MesureTool");
    if (p_from.nom) {
        p_lines.Line("#Nom tool");
        p_lines.TextLine(p_outil.f_NomOutil);
    }
    p_lines.Line("#type");
    p_lines.IntegerLine(p_outil.f_typeOutil);
    if (p_outil.f_typeOutil == t_outilMesure::type_mesureur) {
        WritePolygonToLines(p_lines, "#PolyRef", p_outil.f_PolyRef);
        WritePolygonToLines(p_lines, "#PolyMesure", p_outil.f_PolyMesure);
        if (p_from.perp) {
            p_lines.Line("#Perp");
            p_lines.Line(tv::FlagB10(p_outil.f_Perpendicular));
        }
        if (p_from.bluePtOnRef) {
            p_lines.Line("#BluePtOnRef");
            p_lines.Line(tv::FlagB10(p_outil.f_bluePtOnRef));
        }
        if (p_from.refLength) {
            p_lines.Line("#RefLength");
            p_lines.RealE6Line(p_outil.f_RefLength);
        }
    } else if (p_outil.f_typeOutil == t_outilMesure::type_profil) {
        WritePolygonToLines(p_lines, "#Poly", p_outil.f_poly);
        p_lines.Line("#hauteur");
        p_lines.RealE6Line(p_outil.f_hauteur);
    }
    if (p_from.exportedValues) {
        const std::size_t n = std::min(
            {p_outil.f_listeNomValeurs.size(), static_cast<std::size_t>(p_outil.f_listeValeurs.Count()),
             p_outil.f_listeUnitValeurs.size(), static_cast<std::size_t>(p_outil.f_listeValeursOk.Count()),
             p_outil.f_listeNomExport.size()});
        p_lines.Line("#ExportedValues");
        p_lines.IntegerLine(n);
        for (std::size_t i = 0; i < n; ++i) {
            const int k = static_cast<int>(i);
            p_lines.TextLine(p_outil.f_listeNomValeurs[i]);
            p_lines.RealE6Line(p_outil.f_listeValeurs[k]);
            p_lines.TextLine(p_outil.f_listeUnitValeurs[i]);
            p_lines.Line(tv::FlagB10(p_outil.f_listeValeursOk[k]));
            // The group has the export name line exactly when the reader of
            // that version takes one.
            if (p_from.exportName) p_lines.TextLine(p_outil.f_listeNomExport[i]);
        }
    }
    if (p_from.splineMode) {
        p_lines.Line("#splinemode");
        p_lines.IntegerLine(p_outil.f_splineMode);
    }
    if (p_from.tilt) {
        p_lines.Line("#tiltRd");
        p_lines.RealE6Line(p_outil.f_tiltRd);
        p_lines.Line("#auto-tilt");
        p_lines.Line(tv::FlagB10(p_outil.f_autoCalcTilt));
    }
}

}  // namespace

void t_outilMesure::SaveToStringList(t_liste_lignes& p_stringlist, const std::string& p_version) const {
    tv::StudyLineList textLines(p_stringlist);
    SaveToLines(textLines, p_version);
}

void t_outilMesure::SaveToLines(tv::StudyLineSink& p_lines, const std::string& p_version) const {
    WriteToolToLines(*this, ToolSections(p_version), p_lines);
}

void t_outilMesureList::loadFromStringList(tv::StudyLineCursor& p_lines) {
    vider();
    p_lines.SkipKey();  // "#Tools List"
    p_lines.SkipKey();  // "#Nb Tools"
    const std::int32_t n = p_lines.Int32();
    // Room made once for the tools the lines can still hold (three lines at
    // least each), up to a bound, as for a polygon's points.
    constexpr std::size_t kMaxReserved = 1 << 20;
    if (n > 0)
        f_outils.reserve(
            std::min({static_cast<std::size_t>(n), p_lines.LinesLeftAtMost() / 3, kMaxReserved}));
    std::optional<t_outilMesure::Sections> sections;
    for (std::int32_t i = 0; i < n && !p_lines.AtEnd(); ++i) {
        auto tool = std::make_unique<t_outilMesure>();
        try {
            tool->ReadBlock(p_lines, sections);
        } catch (const tv::StudyLineCursor::EndOfLines&) {
            ajouter(std::move(tool));  // what was read of it stays
            throw;
        }
        ajouter(std::move(tool));
    }
    if (p_lines.Since("03102019")) {
        t_coulRGB* const colours[] = {&f_couleurOutilMesure,
                                      &f_couleurProfileNonSelectionneSansNom,
                                      &f_couleurProfileNonSelectionneAvecNom,
                                      &f_couleurProfileNonSelectionneAvecErreurAutoTilt,
                                      &f_couleurProfileSelectionneAvecErreurAutoTilt,
                                      &f_couleurProfileSelectionneStd};
        for (t_coulRGB* couleur : colours) {
            p_lines.SkipKey();  // "#Color1" .. "#Color6"
            *couleur = ColourFromInteger(p_lines.Int32());
        }
    }
    if (p_lines.Since("04102019")) {
        p_lines.SkipKey();  // "#LabelBackgroundTransparent"
        f_labelBackgroundTransparent = texte_vers_booleen(p_lines.Text(), f_labelBackgroundTransparent);
    }
}

void t_outilMesureList::loadFromStringList(const t_liste_lignes& p_stringlist, std::int32_t& p_pos,
                                           const std::string& p_version) {
    ReadPosition(p_stringlist, p_pos, p_version, [this](tv::StudyLineCursor& l) { loadFromStringList(l); });
}

void t_outilMesureList::SaveToStringList(t_liste_lignes& p_stringlist, const std::string& p_version) const {
    tv::StudyLineList textLines(p_stringlist);
    SaveToLines(textLines, p_version);
}

void t_outilMesureList::SaveToLines(tv::StudyLineSink& p_lines, const std::string& p_version) const {
    p_lines.Line("#Tools List");
    p_lines.Line("#Nb Tools");
    p_lines.IntegerLine(Count());
    const ToolSections sections(p_version);
    for (const auto& tool : f_outils) WriteToolToLines(*tool, sections, p_lines);
    if (est_version_posterieure("03102019", p_version)) {
        const t_coulRGB colours[] = {f_couleurOutilMesure,
                                     f_couleurProfileNonSelectionneSansNom,
                                     f_couleurProfileNonSelectionneAvecNom,
                                     f_couleurProfileNonSelectionneAvecErreurAutoTilt,
                                     f_couleurProfileSelectionneAvecErreurAutoTilt,
                                     f_couleurProfileSelectionneStd};
        for (int i = 0; i < 6; ++i) {
            p_lines.Line("#Color" + std::to_string(i + 1));
            p_lines.IntegerLine(coulRGB_vers_tcolor(colours[i]));
        }
    }
    if (est_version_posterieure("04102019", p_version)) {
        p_lines.Line("#LabelBackgroundTransparent");
        p_lines.Line(tv::FlagB10(f_labelBackgroundTransparent));
    }
}
