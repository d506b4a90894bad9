/*
 * Writes polylines as IGES text, building the Start, Global, Directory, Parameter and Terminate
 * records in Windows-1252. Each polyline with two or more points becomes one entity 126 with two
 * directory records and 3n+5 parameter records. The parameter records point back to the first
 * directory record, and the directory records point to where the parameter records start.
 * IgesFileLines returns the records converted back to UTF-8, and EcrireFichierIGES writes the
 * bytes with CRLF line ends. The generation date comes from the clock set by SetHorlogeIGES, or
 * from local time when none is set.
 */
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

// When empty, DateGeneration falls back to local time.
HorlogeIGES g_clock;

std::tm LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// Pads on the left with spaces. Text already as wide as p_width or wider is returned unchanged,
// because ChaineEspaces gives an empty string for zero or negative counts.
std::string Droite(const std::string& p_texte, int p_width) {
    return ChaineEspaces(p_width - static_cast<int>(p_texte.size())) + p_texte;
}

// One record: data padded to 72 columns, the section letter and the
// sequence number right-aligned in columns 74 to 80 (text in Windows-1252).
std::string Line(const std::string& p_donnees, char p_section, int p_sequence) {
    // Data longer than 72 columns is not cut, so callers keep records within 72. For example,
    // sequence 12 becomes the section letter followed by "     12".
    return p_donnees + ChaineEspaces(72 - static_cast<int>(p_donnees.size())) + p_section +
           Droite(std::to_string(p_sequence), 7);
}

// The length prefix counts bytes, so the text must already be in Windows-1252 for the count to
// match the file.
std::string Hollerith(const std::string& p_bytes) {
    return std::to_string(p_bytes.size()) + "H" + p_bytes;
}

// Each field is reduced modulo its width, so the text is always 15 characters and fits the buffer.
std::string DateGeneration() {
    const std::tm t = g_clock ? g_clock() : LocalNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d.%02d%02d%02d", (t.tm_year + 1900) % 10000,
                  (t.tm_mon + 1) % 100, t.tm_mday % 100, t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
    return text;
}

// The polylines that become curves: two points or more.
std::vector<const t_polygone_3d*> Curves(const t_liste_polygone_3d& p_polylines) {
    std::vector<const t_polygone_3d*> curves;
    for (int i = 0; i < p_polylines.Count(); ++i) {
        const t_polygone_3d& p = *p_polylines.get_element(i);
        // Empty and single-point polylines are skipped, so the directory and parameter counts
        // cover only the curves kept.
        if (p.Count() < 2) continue;
        for (int k = 0; k < p.Count(); ++k)
            CheckCoordinates(p.get_element(k), "IGES curve " + std::to_string(i + 1));
        curves.push_back(&p);
    }
    return curves;
}

// All records in Windows-1252.
std::vector<std::string> Records(const t_liste_polygone_3d& p_polylines, const std::string& p_nomFichier) {
    const std::vector<const t_polygone_3d*> curves = Curves(p_polylines);
    std::vector<std::string> textLines;
    textLines.push_back(Line("Tervane-Vision IGES export", 'S', 1));

    // The name is converted before Hollerith so that its length prefix counts bytes.
    const std::string name = tv::Utf8ToWindows1252(p_nomFichier);
    const std::vector<std::string> global = {",,7HTERVANE,", Hollerith("\\" + name) + ",",
                                             "7HTERVANE,",   "1H3,",
                                             "16,",          "8,",
                                             "24,",          "8,",
                                             "56,",          "7HTERVANE,",
                                             "1.0,",         "6,",
                                             "1HM,",         "1,",
                                             "1,",           Hollerith(DateGeneration()) + ",",
                                             "0.00001,",     "1.0E5,",
                                             "1H ,",         "1H ;"};
    int gCount = 0;
    // A parameter longer than 72 characters is split over several G records, numbered one after
    // another.
    for (const std::string& parameter : global)
        for (std::size_t from = 0; from < parameter.size(); from += 72)
            textLines.push_back(Line(parameter.substr(from, 72), 'G', ++gCount));

    // Parameter line where the next curve starts. Each curve takes 1 header + 2 + (n-1) + 1 knots
    // + n weights + n points + 2 closing records = 3n+5 records.
    int pointerP = 1;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const int n = curves[k]->Count();
        const auto champ = [](const std::string& s) { return Droite(s, 8); };
        // Each curve has a pair of D records numbered 2k+1 and 2k+2. The second records its 3n+5
        // parameter lines.
        textLines.push_back(Line(champ("126") + champ(std::to_string(pointerP)) + champ("0") + champ("0") +
                                     champ("0") + champ("0") + champ("0") + champ("0") + "00000000",
                                 'D', static_cast<int>(2 * k + 1)));
        textLines.push_back(Line(champ("126") + champ("0") + champ("0") + champ(std::to_string(3 * n + 5)) +
                                     champ("0") + ChaineEspaces(24) + champ("0"),
                                 'D', static_cast<int>(2 * k + 2)));
        pointerP += 3 * n + 5;
    }

    // P numbering runs across all curves, so each curve starts on the line pointerP gave it.
    int pCount = 0;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const t_polygone_3d& p = *curves[k];
        const int n = p.Count();
        const std::string pointerD = Droite(std::to_string(2 * k + 1), 8);
        const auto add = [&](const std::string& groupe) {
            // The group is padded to 64 columns so that the directory pointer fills columns 65 to
            // 72.
            textLines.push_back(
                Line(groupe + ChaineEspaces(64 - static_cast<int>(groupe.size())) + pointerD, 'P', ++pCount));
        };
        const auto reel = [](double v) { return tv::FormatIges7(v) + ","; };
        add("126," + std::to_string(n - 1) + ",1,0,0,0,0,");
        add(reel(0));
        add(reel(0));
        // Knots run 0, 0, i/(n-1) for i = 1 to n-1, then 1. For n = 3 that gives 0, 0, 0.5, 1, 1.
        for (int i = 1; i <= n - 1; ++i) add(reel(static_cast<double>(i) / (n - 1)));
        add(reel(1));
        for (int i = 0; i < n; ++i) add(reel(1));
        for (int i = 0; i < n; ++i) {
            const t_vect3 v = p.get_element(i);
            add(reel(v[0]) + reel(v[1]) + reel(v[2]));
        }
        add("0.0,1.0,");
        add("0.0,0.0,1.0;");
    }

    // Appended piece by piece: "S" + a temporary string sets off a false
    // -Wrestrict warning of GCC 12 at -O2.
    std::string end = "S";
    end += Droite("1", 7);
    end += 'G';
    end += Droite(std::to_string(gCount), 7);
    end += 'D';
    end += Droite(std::to_string(2 * curves.size()), 7);
    end += 'P';
    end += Droite(std::to_string(pCount), 7);
    textLines.push_back(Line(end, 'T', 1));
    return textLines;
}

}  // namespace

// Passing an empty clock returns dates to local time.
void SetHorlogeIGES(HorlogeIGES p_clock) {
    g_clock = std::move(p_clock);
}

std::string ChaineEspaces(int p_number) {
    return p_number > 0 ? std::string(static_cast<std::size_t>(p_number), ' ') : std::string();
}

// The records are returned without line ends, converted to UTF-8.
t_liste_lignes IgesFileLines(const t_liste_polygone_3d& p_polylines, const std::string& p_nomFichier) {
    t_liste_lignes textLines;
    for (const std::string& l : Records(p_polylines, p_nomFichier))
        textLines.push_back(tv::Windows1252ToUtf8(l));
    return textLines;
}

void EcrireFichierIGES(tv::Stream& p_stream, const t_liste_polygone_3d& p_polylines,
                       const std::string& p_nomFichier) {
    std::string bytes;
    // CRLF follows every record, including the last, and the whole file goes out in one write.
    for (const std::string& l : Records(p_polylines, p_nomFichier)) bytes += l + "\r\n";
    p_stream.WriteBuffer(bytes.data(), bytes.size());
}
