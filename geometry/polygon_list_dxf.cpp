/*
 * Builds ASCII DXF text for planar and spatial polygon lists in one string and hands it to
 * tv::ReplaceFileWith. Each export first runs CheckFinite over every non-null polygon, so a bad
 * coordinate throws before any group is built. It then writes an empty HEADER section, for 3D an
 * optional BLOCKS section, and an ENTITIES section, as code and value pairs through DxfText. Names
 * pass through DxfName and coordinates through DxfCoordinate. A 3D polygon of one point becomes a
 * POINT; any other polygon becomes a POLYLINE with one VERTEX per point and a closing SEQEND.
 */
#include "geometry/polygon_list_dxf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/dxf_groups.h"
#include "foundation/list_text_output.h"
#include "foundation/text_codec.h"
#include "geometry/aci_colours.h"

namespace {

// Collects the output in one string; Take moves it out, so call it once, after the last group.
class DxfText {
public:
    void Line(std::string_view s) { tv::AppendDxfLine(f_text, s); }
    // Codes are passed already right-aligned in three characters, as "  8" or "100".
    void Group(std::string_view code, std::string_view value) { tv::AppendDxfGroup(f_text, code, value); }
    std::string Take() { return std::move(f_text); }

private:
    std::string f_text;
};

// A layer or block name as the file holds it: in Windows-1252, a control
// character as a blank so that the name keeps to its line, and a character
// the code page lacks as "_" (a "?" in the layer of a polyline makes ezdxf
// refuse the whole file, and CAD programs refuse it in layer names).
std::string DxfName(std::string_view p_nom) {
    std::string name;
    name.reserve(p_nom.size());
    std::size_t i = 0;
    while (i < p_nom.size()) {
        // tv::NextCodePoint reads the code point at i and moves i past it, so from..i spans that
        // character's bytes.
        const std::size_t from = i;
        const char32_t c = tv::NextCodePoint(p_nom, i);
        // A tab or line feed becomes ' ', so the name cannot break its value line.
        if (c < 0x20) {
            name += ' ';
        } else if (c < 0x80) {
            name += static_cast<char>(c);
        } else {
            // Only characters from 0x80 up are converted, one at a time, so a "?" result can only
            // mean the code page lacks them; a literal "?" below 0x80 is kept as it is.
            const std::string byte = tv::Utf8ToWindows1252(p_nom.substr(from, i - from));
            name += byte == "?" ? "_" : byte;
        }
    }
    return name;
}

// The polygon is named by its index in the list, the index of the loop that calls this; the first
// NaN or infinite component throws.
void CheckFinite(const std::vector<t_vect3>& pts, std::size_t polygon) {
    for (const auto& p : pts)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            throw tv::NonFiniteCoordinateError("Polygon " + std::to_string(polygon) +
                                               " has a coordinate that is not a number");
}

void CheckFinite(const std::vector<t_vect2>& pts, std::size_t polygon) {
    for (const auto& p : pts)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            throw tv::NonFiniteCoordinateError("Polygon " + std::to_string(polygon) +
                                               " has a coordinate that is not a number");
}

}  // namespace

// Trace with precision -1 and -12345.678: "%.1E" of the magnitude gives "1.2E+04", e is 3, the
// exponent is 4, exp is "+0004", and the result is "-1.2E+0004". A positive value gets a leading
// blank in place of the sign.
std::string tv::DxfCoordinate(double p_value, std::int32_t p_precision) {
    if (p_precision >= 0 && std::fabs(p_value) <= 1e35) return FormatFixedWidth(p_value, 10, p_precision);
    // Scientific: sign or space, one digit, ".", one digit, "E", sign, four
    // exponent digits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1E", std::fabs(p_value));
    std::string s(buf);
    // Turns a comma decimal point from the C locale into '.'.
    for (char& c : s)
        if (c == ',') c = '.';
    const std::size_t e = s.find('E');
    // atoi reads the exponent with its sign, so "E-07" gives -7 and the '-' is written back by
    // hand.
    const int exponent = std::atoi(s.c_str() + e + 1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    // Appended in steps: a string + a temporary string sets off a false
    // -Wrestrict warning of GCC 12 at -O2.
    std::string out = p_value < 0 ? "-" : " ";
    out.append(s, 0, e + 1);
    out += exp;
    return out;
}

std::string tv::DxfText3D(const t_liste_polygone_3d& p_liste, bool p_useBlock, const std::string& p_layerName,
                          bool p_addLayerIndex, const std::vector<std::string>* p_listeLayers,
                          std::int32_t p_precision, const t_liste_CoulRGB* p_listeColors) {
    for (std::size_t i = 0; i < p_liste.items().size(); ++i)
        if (p_liste.items()[i]) CheckFinite(p_liste.items()[i]->points(), i);
    DxfText out;
    // The float coordinates are widened to double before formatting.
    const auto num = [&](float v) { return DxfCoordinate(v, p_precision); };
    // The entities are written once: inside the block when p_useBlock is set, otherwise straight
    // into ENTITIES.
    const auto entities = [&] {
        for (std::size_t i = 0; i < p_liste.items().size(); ++i) {
            const t_polygone_3d* poly = p_liste.items()[i].get();
            if (!poly || poly->Count() == 0) continue;
            std::string layer;
            // A layer entry for i wins; otherwise p_layerName, with the index appended when asked,
            // so "route" at index 3 gives "route3".
            if (p_listeLayers && i < p_listeLayers->size())
                layer = DxfName((*p_listeLayers)[i]);
            else
                layer = DxfName(p_layerName + (p_addLayerIndex ? std::to_string(i) : std::string()));
            std::string colour;
            // Group 62 is written only when a colour exists for i, as the ACI index of that RGB
            // value.
            if (p_listeColors && i < std::size_t(p_listeColors->Count()))
                colour = std::to_string(CoulRGBToIndiceACI(false, p_listeColors->get_valeur(int(i))));
            const auto layerAndColour = [&] {
                out.Group("  8", layer);
                if (!colour.empty()) out.Group(" 62", colour);
            };
            const auto& pts = poly->points();
            // A single point cannot form a polyline, so it goes out as a POINT.
            if (pts.size() == 1) {
                out.Group("  0", "POINT");
                layerAndColour();
                out.Group(" 10", num(pts[0][0]));
                out.Group(" 20", num(pts[0][1]));
                out.Group(" 30", num(pts[0][2]));
                continue;
            }
            out.Group("  0", "POLYLINE");
            layerAndColour();
            out.Group("100", "AcDb3dPolyline");
            // Group 66 set to 1 says vertices follow; flag 70 set to 8 marks a 3D polyline.
            out.Group(" 66", "     1");
            out.Group(" 10", "0.0");
            out.Group(" 20", "0.0");
            out.Group(" 30", "0.0");
            out.Group(" 70", "     8");
            for (const t_vect3& p : pts) {
                out.Group("  0", "VERTEX");
                layerAndColour();
                out.Group("100", "AcDb3dPolylineVertex");
                out.Group(" 10", num(p[0]));
                out.Group(" 20", num(p[1]));
                out.Group(" 30", num(p[2]));
                // Vertex flag 32 marks a 3D polyline vertex.
                out.Group(" 70", "    32");
            }
            // SEQEND closes the vertex list of this polyline.
            out.Group("  0", "SEQEND");
        }
    };
    out.Group("  0", "SECTION");
    out.Group("  2", "HEADER");
    out.Group("  0", "ENDSEC");
    // The block name is derived from the layer name, as "polys_" plus it; the INSERT below uses
    // the same name.
    const std::string block = DxfName("polys_" + p_layerName);
    if (p_useBlock) {
        out.Group("  0", "SECTION");
        out.Group("  2", "BLOCKS");
        out.Group("  0", "BLOCK");
        out.Group("  2", block);
        out.Group(" 10", "0");
        out.Group(" 20", "0");
        out.Group(" 30", "0");
        out.Group(" 70", "0");
        entities();
        out.Group("  0", "ENDBLK");
        out.Group("  0", "ENDSEC");
    }
    out.Group("  0", "SECTION");
    out.Group("  2", "ENTITIES");
    if (p_useBlock) {
        // One INSERT at the origin places the block, so the drawing shows the entities once.
        out.Group("  0", "INSERT");
        out.Group("  2", block);
        out.Group(" 10", "0");
        out.Group(" 20", "0");
        out.Group(" 30", "0");
    } else {
        entities();
    }
    out.Group("  0", "ENDSEC");
    out.Group("  0", "EOF");
    return out.Take();
}

// Layers are "test" plus the list index plus the optional suffix, so index 2 with suffix "_a"
// gives "test2_a"; every vertex sits on layer "test" with z written as a fixed zero literal. An
// empty polygon still gets its POLYLINE and SEQEND with no VERTEX between them.
std::string tv::DxfText2D(const t_liste_polygone_2d& p_liste, std::int32_t p_precision,
                          const std::vector<std::string>* p_listePolyIdentSuffix) {
    for (std::size_t i = 0; i < p_liste.items().size(); ++i)
        if (p_liste.items()[i]) CheckFinite(p_liste.items()[i]->points(), i);
    DxfText out;
    out.Group("  0", "SECTION");
    out.Group("  2", "HEADER");
    out.Group("  0", "ENDSEC");
    out.Group("  0", "SECTION");
    out.Group("  2", "ENTITIES");
    for (std::size_t i = 0; i < p_liste.items().size(); ++i) {
        const t_polygone_2d* poly = p_liste.items()[i].get();
        if (!poly) continue;
        std::string layer = "test" + std::to_string(i);
        if (p_listePolyIdentSuffix && i < p_listePolyIdentSuffix->size())
            layer += DxfName((*p_listePolyIdentSuffix)[i]);
        out.Group("  0", "POLYLINE");
        out.Group("  8", layer);
        out.Group(" 66", "     1");
        out.Group(" 10", "0.0");
        out.Group(" 20", "0.0");
        out.Group(" 30", "0.0");
        // Flag 0: a plain open 2D polyline.
        out.Group(" 70", "     0");
        for (const t_vect2& p : poly->points()) {
            out.Group("  0", "VERTEX");
            out.Group("  8", "test");
            out.Group(" 10", DxfCoordinate(p[0], p_precision));
            out.Group(" 20", DxfCoordinate(p[1], p_precision));
            out.Group(" 30", " 0.00000000000000E+0000");
        }
        out.Group("  0", "SEQEND");
    }
    out.Group("  0", "ENDSEC");
    out.Group("  0", "EOF");
    return out.Take();
}

void EcrireDansFichierDXF(const t_liste_polygone_3d& p_liste, const std::string& p_nomFichier,
                          bool p_useBlock, const std::string& p_layerName, bool p_addLayerIndex,
                          const std::vector<std::string>* p_listeLayers, std::int32_t p_precision,
                          const t_liste_CoulRGB* p_listeColors) {
    tv::ReplaceFileWith(p_nomFichier, tv::DxfText3D(p_liste, p_useBlock, p_layerName, p_addLayerIndex,
                                                    p_listeLayers, p_precision, p_listeColors));
}

void EcrireDansFichierDXF(const t_liste_polygone_2d& p_liste, const std::string& p_nomFichier,
                          std::int32_t p_precision, const std::vector<std::string>* p_listePolyIdentSuffix) {
    tv::ReplaceFileWith(p_nomFichier, tv::DxfText2D(p_liste, p_precision, p_listePolyIdentSuffix));
}
