#include "geometry/dxf_reader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "geometry/arc_polylines.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_3d.h"

namespace {

constexpr float kTwoPiSingle = 6.2831855f;
constexpr double kBulgeZero = 1e-8;

std::string_view StripCr(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

bool Keyword(std::string_view value, std::string_view keyword) {
    return tv::SameTextIgnoringCase(value, keyword);
}

}  // namespace

std::vector<std::string_view> tv::SplitDxfLines(std::string_view p_text) {
    std::vector<std::string_view> lines;
    lines.reserve(p_text.size() / 8 + 1);
    std::size_t start = 0;
    while (start < p_text.size()) {
        std::size_t end = p_text.find('\n', start);
        if (end == std::string_view::npos) end = p_text.size();
        lines.push_back(p_text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void LirePaireDXF(const std::vector<std::string_view>& p_lines, std::size_t& pv_indice, std::int32_t& pv_code,
                  std::string_view& pv_valeur) {
    pv_valeur = {};
    if (pv_indice >= p_lines.size()) {
        pv_code = -1;
        ++pv_indice;
        return;
    }
    std::string_view codeText = StripCr(p_lines[pv_indice]);
    while (!codeText.empty() && codeText.front() == ' ') codeText.remove_prefix(1);
    std::int32_t code = -1;
    int err = 0;
    essayer_texte_vers_entier(codeText, code, err);
    pv_code = err == 0 ? code : -1;
    ++pv_indice;
    if (pv_indice < p_lines.size()) {
        pv_valeur = StripCr(p_lines[pv_indice]);
        ++pv_indice;
    }
}

void RepereAxeArbitraire(const t_vect3& p_N, t_vect3& pv_Ax, t_vect3& pv_Ay) {
    t_vect3 n = p_N;
    if (normaliser_3d(n) == 0.0f || !std::isfinite(n[0] + n[1] + n[2])) n = vect3_Z;
    const t_vect3 w = (std::fabs(n[0]) < 1.0f / 64 && std::fabs(n[1]) < 1.0f / 64) ? vect3_Y : vect3_Z;
    pv_Ax = produit_vectoriel_3d(w, n);
    normaliser_3d(pv_Ax);
    pv_Ay = produit_vectoriel_3d(n, pv_Ax);
    normaliser_3d(pv_Ay);
}

t_vect3 PointObjetVersMonde(const t_vect3& p_N, const t_vect3& p_point) {
    t_vect3 n = p_N;
    if (normaliser_3d(n) == 0.0f || !std::isfinite(n[0] + n[1] + n[2])) n = vect3_Z;
    t_vect3 ax, ay;
    RepereAxeArbitraire(n, ax, ay);
    t_vect3 out;
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<float>(double(p_point[0]) * ax[c] + double(p_point[1]) * ay[c] +
                                    double(p_point[2]) * n[c]);
    return out;
}

namespace {

// One pass over the lines into a fresh drawing.
class DxfReader {
public:
    DxfReader(const std::vector<std::string_view>& lines, bool lenient, t_fichierDxf2005& fresh,
              const t_listeInstanceBloc& existing, tv::DxfReadReport& report)
        : f_lines(lines), f_lenient(lenient), f_dxf(fresh), f_existing(existing), f_report(report) {}

    void Run();
    // Insertions of the ENTITIES section whose block was not defined yet.
    std::vector<std::pair<t_instanceBloc*, std::string>> f_pending;

private:
    // Reads a pair; false (code -1) past the end.
    void Pair(std::int32_t& code, std::string_view& value) {
        f_pairStart = f_idx;
        LirePaireDXF(f_lines, f_idx, code, value);
    }
    // Steps back to the start of the pair just read, so the caller reads it
    // again; nothing past the end.
    void Unread() {
        if (f_pairStart < f_lines.size()) f_idx = f_pairStart;
    }
    std::int64_t ValueLine() const { return static_cast<std::int64_t>(f_pairStart) + 2; }

    float Real(std::string_view value) const;
    std::int32_t Integer(std::string_view value) const;

    t_blocDxf2005& CurrentBlock() const {
        return *f_dxf.f_listeBloc.get_instanceBloc(f_currentBlock)->bloc();
    }
    t_blocDxf2005* FindBloc(std::string_view name) const {
        if (t_blocDxf2005* b = f_existing.FindBloc(name)) return b;
        return f_dxf.f_listeBloc.FindBloc(name);
    }
    void AddElement(std::unique_ptr<t_elementDxf2005> e, std::int32_t colour) {
        f_lastLayer = e->f_layer;
        f_dxf.SetCoulElementDXF(colour, *e);
        CurrentBlock().ajouter(std::move(e));
    }

    void ReadSection();
    void ReadTable();
    void ReadLine();
    void ReadPoint();
    void ReadText();
    void ReadCircleOrArc(bool arc);
    void ReadEllipse();
    void Read3DFace();
    void ReadLWPolyline();
    void ReadPolyline();
    bool ReadVertex(t_vect3& point, t_facette& facet, float& bulge);
    void InsertionPair(std::int32_t code, std::string_view value);

    const std::vector<std::string_view>& f_lines;
    bool f_lenient;
    t_fichierDxf2005& f_dxf;
    const t_listeInstanceBloc& f_existing;
    tv::DxfReadReport& f_report;

    std::size_t f_idx = 0;
    std::size_t f_pairStart = 0;
    int f_section = -1;
    std::string f_currentName;
    std::int32_t f_currentBlock = 0;
    t_instanceBloc* f_insertion = nullptr;
    t_elementDxf2005* f_insertionElement = nullptr;  // stands for a nested insertion
    std::int32_t f_insertionIndex = -1;
    bool f_nested = false;
    std::string f_lastLayer;
    float f_held210 = 0.0f, f_held220 = 0.0f;
};

float DxfReader::Real(std::string_view value) const {
    double v = 0.0;
    if (tv::ScanReal(tv::TrimBlanksView(value), v) == 0) {
        const float f = static_cast<float>(v);
        if (std::isfinite(f)) return f;
    }
    if (f_lenient) return 1.0e9f;
    throw tv::DxfReadError("DXF line " + std::to_string(ValueLine()) + ": \"" +
                               std::string(value.substr(0, 40)) + "\" is not a number",
                           ValueLine());
}

std::int32_t DxfReader::Integer(std::string_view value) const {
    std::int32_t v = 0;
    int err = 0;
    essayer_texte_vers_entier(tv::TrimBlanksView(value), v, err);
    if (err != 0)
        throw tv::DxfReadError("DXF line " + std::to_string(ValueLine()) + ": \"" +
                                   std::string(value.substr(0, 40)) + "\" is not an integer",
                               ValueLine());
    return v;
}

void DxfReader::Run() {
    std::int32_t code = 0;
    std::string_view value;
    while (f_idx < f_lines.size()) {
        Pair(code, value);
        if (code < 0) continue;
        if (code == 0) {
            f_insertionIndex = -1;
            f_nested = false;
            f_insertion = nullptr;
            f_insertionElement = nullptr;
            f_currentName.assign(value);
        }
        const bool inBlockHeader = f_currentBlock > 0 && f_section == 4 && Keyword(f_currentName, "BLOCK");
        if (code == 0 && Keyword(value, "SECTION")) {
            ReadSection();
        } else if (code == 0 && Keyword(value, "ENDSEC")) {
            f_section = -1;
        } else if (code == 0 && f_section == 3 && Keyword(value, "TABLE")) {
            ReadTable();
        } else if (code == 0 && f_section == 4 && Keyword(value, "BLOCK")) {
            auto inst = std::make_unique<t_instanceBloc>(true);
            inst->setBloc(std::make_unique<t_blocDxf2005>());
            f_currentBlock = f_dxf.f_listeBloc.Ajouter(std::move(inst));
            f_nested = false;
        } else if ((code == 2 || code == 3) && inBlockHeader) {
            CurrentBlock().f_identificateur.assign(value);
        } else if (code == 8 && inBlockHeader) {
            CurrentBlock().f_layer.assign(value);
        } else if ((code == 10 || code == 20 || code == 30) && inBlockHeader) {
            CurrentBlock().f_BasePoint[code / 10 - 1] = Real(value);
        } else if (code == 0 && f_section == 4 && Keyword(value, "ENDBLK")) {
            f_currentBlock = 0;
        } else if (code == 0 && f_section == 4 && Keyword(value, "INSERT")) {
            f_nested = true;
            auto element = std::make_unique<t_elementDxf2005>();
            element->f_fonction = F_INSTANCEBLOC2005;
            element->f_layer = "0";
            element->f_instanceBloc = std::make_unique<t_instanceBloc>(false);
            f_insertion = element->f_instanceBloc.get();
            f_insertionElement = element.get();
            f_dxf.SetCoulElementDXF(256, *element);
            CurrentBlock().ajouter(std::move(element));
            f_insertionIndex = -1;
        } else if (code == 0 && f_section == 5 && Keyword(value, "INSERT")) {
            auto inst = std::make_unique<t_instanceBloc>(false);
            f_insertion = inst.get();
            f_insertionIndex = f_dxf.f_listeInstanceBloc.Ajouter(std::move(inst));
        } else if (f_insertion &&
                   ((f_insertionIndex >= 0 && f_section == 5 && Keyword(f_currentName, "INSERT")) ||
                    f_nested)) {
            InsertionPair(code, value);
        } else if (code == 0) {
            if (Keyword(value, "LINE"))
                ReadLine();
            else if (Keyword(value, "POINT"))
                ReadPoint();
            else if (Keyword(value, "TEXT"))
                ReadText();
            else if (Keyword(value, "CIRCLE"))
                ReadCircleOrArc(false);
            else if (Keyword(value, "ARC"))
                ReadCircleOrArc(true);
            else if (Keyword(value, "ELLIPSE"))
                ReadEllipse();
            else if (Keyword(value, "3DFACE"))
                Read3DFace();
            else if (Keyword(value, "LWPOLYLINE"))
                ReadLWPolyline();
            else if (Keyword(value, "POLYLINE"))
                ReadPolyline();
        }
    }
}

void DxfReader::ReadSection() {
    std::int32_t code = 0;
    std::string_view value;
    Pair(code, value);
    if (code == 0) {
        f_currentName.assign(value);
        return;
    }
    if (code != 2) return;
    static constexpr std::string_view kSections[] = {"HEADER",   "CLASSES", "TABLES",        "BLOCKS",
                                                     "ENTITIES", "OBJECTS", "THUMBNAILIMAGE"};
    for (int i = 0; i < 7; ++i)
        if (Keyword(value, kSections[i])) f_section = i + 1;
}

void DxfReader::InsertionPair(std::int32_t code, std::string_view value) {
    t_instanceBloc& inst = *f_insertion;
    switch (code) {
        case 2: {
            inst.setBloc(FindBloc(value));
            if (f_nested && f_insertionElement)
                f_insertionElement->f_instanceBlocName.assign(value);
            else if (!inst.bloc())
                f_pending.emplace_back(&inst, std::string(value));
            break;
        }
        case 8:
            inst.f_layer.assign(value);
            f_dxf.SetCoulInstanceDXF(256, inst);
            // The element standing for a nested insertion lies on the
            // insertion's own layer.
            if (f_nested && f_insertionElement) {
                f_insertionElement->f_layer.assign(value);
                f_dxf.SetCoulElementDXF(256, *f_insertionElement);
            }
            break;
        case 10:
        case 20:
        case 30:
            inst.f_translation[code / 10 - 1] = Real(value);
            break;
        case 41:
        case 42:
        case 43:
            inst.f_echelle[code - 41] = Real(value);
            break;
        case 50:
            inst.f_rotation = Real(value);
            break;
        case 210:
            f_held210 = Real(value);
            break;
        case 220:
            f_held220 = Real(value);
            break;
        case 230:
            inst.f_instanceExtrusionDir = {f_held210, f_held220, Real(value)};
            inst.f_instanceExtrusionDirDefined = true;
            break;
        default:
            break;
    }
}

void DxfReader::ReadTable() {
    std::int32_t code = 0;
    std::string_view value;
    bool named = false, layerTable = false, inEntry = false;
    std::string name;
    std::int32_t colour = 7;
    const auto store = [&] {
        f_dxf.f_liste_Layers.push_back(name);
        f_dxf.f_listeColor.ajouter(colour);
    };
    for (;;) {
        Pair(code, value);
        if (code < 0 && f_idx > f_lines.size()) break;
        if (code == 0 && Keyword(value, "ENDTAB")) break;
        if (code == 0 && (Keyword(value, "TABLE") || Keyword(value, "ENDSEC") || Keyword(value, "SECTION") ||
                          Keyword(value, "EOF"))) {
            Unread();
            break;  // a table left open: let the main loop go on
        }
        if (code == 2 && !named) {
            named = true;
            layerTable = tv::TrimBlanksView(value) == "LAYER";
            continue;
        }
        if (!layerTable) continue;
        if (code == 0) {
            if (!Keyword(tv::TrimBlanksView(value), "LAYER")) continue;
            if (inEntry) store();
            inEntry = true;
            name.clear();
            colour = 7;  // an entry without a colour is white
        } else if (code == 2 && inEntry) {
            name.assign(tv::TrimDxfName(value));
        } else if (code == 62 && inEntry) {
            colour = Integer(value);
        }
    }
    if (inEntry) store();
}

void DxfReader::ReadLine() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_LINE2005;
    std::int32_t colour = 256;
    bool coloured = false;
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code <= 0) break;
        switch (code) {
            case 8:
                e->f_layer.assign(value);
                break;
            case 62:
                if (!coloured) {
                    colour = Integer(value);
                    coloured = true;
                }
                break;
            case 10:
            case 20:
            case 30:
                e->f_pt1[code / 10 - 1] = Real(value);
                break;
            case 11:
            case 21:
            case 31:
                e->f_pt2[code / 10 - 1] = Real(value);
                break;
            default:
                break;
        }
    }
    Unread();
    AddElement(std::move(e), colour);
}

void DxfReader::ReadPoint() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POINT2005;
    std::int32_t colour = 256;
    bool coloured = false;
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code <= 0) break;
        switch (code) {
            case 8:
                e->f_layer.assign(value);
                break;
            case 62:
                if (!coloured) {
                    colour = Integer(value);
                    coloured = true;
                }
                break;
            case 10:
            case 20:
            case 30:
                e->f_pt1[code / 10 - 1] = Real(value);
                break;
            default:
                break;
        }
    }
    Unread();
    AddElement(std::move(e), colour);
}

void DxfReader::ReadText() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_TEXT2005;
    e->f_layer = f_lastLayer;
    std::int32_t colour = 256;
    bool coloured = false;
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code <= 0) break;
        switch (code) {
            case 8:
                e->f_layer.assign(value);
                break;
            case 62:
                if (!coloured) {
                    colour = Integer(value);
                    coloured = true;
                }
                break;
            case 10:
            case 20:
            case 30:
                e->f_pt1[code / 10 - 1] = Real(value);
                break;
            case 40:
                e->f_textHeight = Real(value);
                break;
            case 50:
                e->f_textRot = Real(value);
                break;
            case 1:
                e->f_text.assign(value);
                break;
            default:
                break;
        }
    }
    Unread();
    AddElement(std::move(e), colour);
}

void DxfReader::ReadCircleOrArc(bool arc) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = arc ? F_ARC2005 : F_CIRCLE2005;
    std::int32_t colour = 256;
    bool coloured = false;
    t_vect3 centre{}, n{0.0f, 0.0f, 1.0f};
    float r = 0.0f, a0 = 0.0f, a1 = 0.0f;
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code <= 0) break;
        switch (code) {
            case 8:
                e->f_layer.assign(value);
                break;
            case 62:
                if (!coloured) {
                    colour = Integer(value);
                    coloured = true;
                }
                break;
            case 10:
            case 20:
            case 30:
                centre[code / 10 - 1] = Real(value);
                break;
            case 40:
                r = Real(value);
                break;
            case 50:
                a0 = Real(value);
                break;
            case 51:
                a1 = Real(value);
                break;
            case 210:
                n[0] = Real(value);
                break;
            case 220:
                n[1] = Real(value);
                break;
            case 230:
                n[2] = Real(value);
                break;
            default:
                break;
        }
    }
    Unread();
    const double s = double(a0) / 180.0 * tv::geom::kPi, t = double(a1) / 180.0 * tv::geom::kPi;
    const auto onCircle = [&](double angle) {
        return PointObjetVersMonde(n, {static_cast<float>(centre[0] + r * std::cos(angle)),
                                       static_cast<float>(centre[1] + r * std::sin(angle)), centre[2]});
    };
    e->f_pt1 = PointObjetVersMonde(n, centre);
    e->f_pt4 = n;
    if (arc) {
        e->f_pt2 = onCircle(s);
        e->f_pt3 = onCircle(t);
    } else {
        e->f_pt2 = e->f_pt3 = onCircle(0.0);
    }
    AddElement(std::move(e), colour);
}

void DxfReader::ReadEllipse() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_ELLIPSE2005;
    std::int32_t colour = 256;
    bool coloured = false;
    t_vect3 centre{}, major{}, n{0.0f, 0.0f, 1.0f};
    float ratio = 1.0f, start = 0.0f, end = kTwoPiSingle;
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code <= 0) break;
        switch (code) {
            case 8:
                e->f_layer.assign(value);
                break;
            case 62:
                if (!coloured) {
                    colour = Integer(value);
                    coloured = true;
                }
                break;
            case 10:
            case 20:
            case 30:
                centre[code / 10 - 1] = Real(value);
                break;
            case 11:
            case 21:
            case 31:
                major[code / 10 - 1] = Real(value);
                break;
            case 40:
                ratio = Real(value);
                break;
            case 41:
                start = Real(value);
                break;
            case 42:
                end = Real(value);
                break;
            case 210:
                n[0] = Real(value);
                break;
            case 220:
                n[1] = Real(value);
                break;
            case 230:
                n[2] = Real(value);
                break;
            default:
                break;
        }
    }
    Unread();
    e->f_pt1 = centre;
    e->f_pt2 = e->f_pt3 = somme_3d(centre, major);
    e->f_pt4 = n;
    e->f_param1 = ratio;
    e->f_param2 = start;
    e->f_param3 = end;
    AddElement(std::move(e), colour);
}

void DxfReader::Read3DFace() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POLYLINE2005;
    std::int32_t colour = 256;
    bool coloured = false;
    t_vect3 corners[4]{};
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code <= 0) break;
        if (code == 8) {
            e->f_layer.assign(value);
        } else if (code == 62) {
            if (!coloured) colour = Integer(value);
            coloured = true;
        } else if (code >= 10 && code <= 33 && code % 10 <= 3) {
            corners[code % 10][code / 10 - 1] = Real(value);
        }
    }
    Unread();
    e->f_listePoint = std::make_unique<t_liste_vect3>();
    for (const t_vect3& p : corners) e->f_listePoint->ajouter(p);
    e->f_listeFacette = std::make_unique<t_liste_facette>();
    e->f_listeFacette->ajouter({0, 1, 2, 3});
    AddElement(std::move(e), colour);
}

// Appends to out the arc from its last point to p with the bulge (the arc's
// first point, already there, is not repeated), or p itself for no bulge.
void AppendBulged(t_liste_vect3& out, const t_vect3& p, float bulge, const t_vect3& axis) {
    if (out.Count() == 0 || std::fabs(double(bulge)) < kBulgeZero) {
        out.ajouter(p);
        return;
    }
    const auto arc = CalcPolyArc3DBulge(out.dernier(), p, axis, bulge);
    for (std::int32_t k = 1; k < arc->Count(); ++k) out.ajouter(arc->points()[static_cast<std::size_t>(k)]);
}

void DxfReader::ReadLWPolyline() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POLYLINE2005;
    std::int32_t colour = 256;
    bool coloured = false, closed = false;
    t_vect3 n{0.0f, 0.0f, 1.0f};
    float elevation = 0.0f;
    struct Vertex {
        float x = 0, y = 0, z = 0, bulge = 0;
        bool hasZ = false;
    };
    std::vector<Vertex> vertices;
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code <= 0) break;
        switch (code) {
            case 8:
                e->f_layer.assign(value);
                break;
            case 62:
                if (!coloured) {
                    colour = Integer(value);
                    coloured = true;
                }
                break;
            case 70: {
                std::int32_t flags = 0;
                int err = 0;
                essayer_texte_vers_entier(tv::TrimBlanksView(value), flags, err);
                closed = err == 0 && (flags & 1) != 0;
                break;
            }
            case 38:
                elevation = Real(value);
                break;
            case 210:
                n[0] = Real(value);
                break;
            case 220:
                n[1] = Real(value);
                break;
            case 230:
                n[2] = Real(value);
                break;
            case 10:
                vertices.emplace_back();
                vertices.back().x = Real(value);
                break;
            case 20:
                if (vertices.empty()) vertices.emplace_back();
                vertices.back().y = Real(value);
                break;
            case 30:
                if (vertices.empty()) vertices.emplace_back();
                vertices.back().z = Real(value);
                vertices.back().hasZ = true;
                break;
            case 42:
                if (!vertices.empty()) vertices.back().bulge = Real(value);
                break;
            default:
                break;
        }
    }
    Unread();
    // The vertices are object coordinates at the elevation; arcs are built
    // there, then everything goes to world coordinates with the extrusion,
    // wherever the file placed the extrusion and elevation groups.
    t_liste_vect3 ocs;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        const t_vect3 p{v.x, v.y, v.hasZ ? v.z : elevation};
        AppendBulged(ocs, p, i > 0 ? vertices[i - 1].bulge : 0.0f, vect3_Z);
    }
    if (closed && !vertices.empty()) {
        const Vertex& f = vertices.front();
        AppendBulged(ocs, {f.x, f.y, f.hasZ ? f.z : elevation}, vertices.back().bulge, vect3_Z);
    }
    const bool defaultAxis = n[0] == 0.0f && n[1] == 0.0f && n[2] == 1.0f;
    e->f_listePoint = std::make_unique<t_liste_vect3>();
    e->f_listePoint->reserver(ocs.Count());
    for (const t_vect3& p : ocs.points())
        e->f_listePoint->ajouter(defaultAxis ? p : PointObjetVersMonde(n, p));
    AddElement(std::move(e), colour);
}

bool DxfReader::ReadVertex(t_vect3& point, t_facette& facet, float& bulge) {
    bool face = false;
    point = vect3_nul;
    facet = t_facette{};
    bulge = 0.0f;
    const auto corner = [&](std::string_view value) {
        const std::int64_t v = Integer(value);
        const std::int64_t id = (v < 0 ? -v : v) - 1;  // a negative number flags an invisible edge
        return static_cast<std::int32_t>(
            std::min<std::int64_t>(id, std::numeric_limits<std::int32_t>::max()));
    };
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code <= 0) break;
        switch (code) {
            case 70: {
                std::int32_t flags = 0;
                int err = 0;
                essayer_texte_vers_entier(tv::TrimBlanksView(value), flags, err);
                // Bit 128 without bit 64: a face record of a polyface mesh.
                face = err == 0 && (flags & 128) != 0 && (flags & 64) == 0;
                break;
            }
            case 71:
                if (face) facet.id1 = corner(value);
                break;
            case 72:
                if (face) facet.id2 = corner(value);
                break;
            case 73:
                if (face) facet.id3 = corner(value);
                break;
            case 74:
                if (face) facet.id4 = corner(value);
                break;
            case 10:
            case 20:
            case 30:
                point[code / 10 - 1] = Real(value);
                break;
            case 42:
                bulge = Real(value);
                break;
            default:
                break;
        }
    }
    Unread();
    return face;
}

void DxfReader::ReadPolyline() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POLYLINE2005;
    e->f_listePoint = std::make_unique<t_liste_vect3>();
    t_liste_vect3& pts = *e->f_listePoint;
    std::unique_ptr<t_liste_facette> facets;
    std::int32_t colour = 256;
    bool coloured = false, closed = false, started = false, transform = false;
    t_vect3 n{0.0f, 0.0f, 1.0f};
    float previousBulge = 0.0f;
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code < 0) break;
        if (code == 0) {
            if (Keyword(value, "SEQEND")) break;
            if (!Keyword(value, "VERTEX")) {
                Unread();  // no SEQEND: the polyline ends where the next entity starts
                break;
            }
            t_vect3 p;
            t_facette f;
            float bulge = 0.0f;
            started = true;
            if (ReadVertex(p, f, bulge)) {
                if (!facets) facets = std::make_unique<t_liste_facette>();
                facets->ajouter(f);
            } else {
                if (transform) p = PointObjetVersMonde(n, p);
                AppendBulged(pts, p, previousBulge, n);
            }
            previousBulge = bulge;
            continue;
        }
        switch (code) {
            case 8:
                e->f_layer.assign(value);
                break;
            case 62:
                if (!coloured) {
                    colour = Integer(value);
                    coloured = true;
                }
                break;
            case 70:
                if (!started) {
                    std::int32_t flags = 0;
                    int err = 0;
                    essayer_texte_vers_entier(tv::TrimBlanksView(value), flags, err);
                    closed = err == 0 && (flags & 1) != 0;
                }
                break;
            case 71:
            case 72:
                if (!started) Integer(value);
                break;
            case 210:
                n[0] = Real(value);
                break;
            case 220:
                n[1] = Real(value);
                break;
            case 230:
                n[2] = Real(value);
                transform = true;
                break;
            default:
                break;
        }
    }
    if (closed && pts.Count() > 1 && distance_3d(pts.premier(), pts.dernier()) > 1e-7f)
        AppendBulged(pts, pts.premier(), previousBulge, n);
    if (facets) {
        // Facets naming a point the polyline does not have are dropped.
        std::vector<t_facette> valid;
        valid.reserve(facets->items().size());
        for (const t_facette& f : facets->items()) {
            if (f.id1 >= pts.Count() || f.id2 >= pts.Count() || f.id3 >= pts.Count() || f.id4 >= pts.Count())
                ++f_report.droppedFacets;
            else
                valid.push_back(f);
        }
        facets->items() = std::move(valid);
        e->f_listeFacette = std::move(facets);
    }
    AddElement(std::move(e), colour);
}

}  // namespace

bool t_fichierDxf2005::LireDXFFromLines(const std::vector<std::string_view>& p_lines, bool p_lenient,
                                        tv::DxfReadReport* p_report) {
    tv::DxfReadReport report;
    t_fichierDxf2005 fresh;
    DxfReader reader(p_lines, p_lenient, fresh, f_listeBloc, report);
    reader.Run();

    // The whole file read: add it to this drawing.
    f_liste_Layers = std::move(fresh.f_liste_Layers);
    f_listeColor.transfererFrom(fresh.f_listeColor);
    for (auto& e : fresh.blocDefaut().elements()) blocDefaut().ajouter(std::move(e));
    auto& defs = fresh.f_listeBloc.items();
    for (std::size_t i = 1; i < defs.size(); ++i) f_listeBloc.Ajouter(std::move(defs[i]));
    for (auto& inst : fresh.f_listeInstanceBloc.items()) f_listeInstanceBloc.Ajouter(std::move(inst));

    // Blocks defined after their use.
    for (const auto& def : f_listeBloc.items()) {
        if (!def->bloc()) continue;
        for (const auto& e : def->bloc()->elements()) {
            if (!e->f_instanceBloc || e->f_instanceBloc->bloc() || e->f_instanceBlocName.empty()) continue;
            e->f_instanceBloc->setBloc(f_listeBloc.FindBloc(e->f_instanceBlocName));
            if (!e->f_instanceBloc->bloc()) ++report.unresolvedInsertions;
        }
    }
    for (auto& [inst, name] : reader.f_pending) {
        inst->setBloc(f_listeBloc.FindBloc(name));
        if (!inst->bloc()) ++report.unresolvedInsertions;
    }
    if (p_report) *p_report = report;
    return true;
}

bool t_fichierDxf2005::LireDXFFromStringList(const t_liste_lignes* p_StringList,
                                             tv::DxfReadReport* p_report) {
    if (!p_StringList) return false;
    std::vector<std::string_view> lines(p_StringList->begin(), p_StringList->end());
    return LireDXFFromLines(lines, false, p_report);
}

bool t_fichierDxf2005::LireDXFFromFile(const std::string& p_filename, tv::DxfReadReport* p_report) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p_filename, ec)) {
        if (std::filesystem::exists(p_filename, ec)) throw EFOpenError("Cannot open file " + p_filename);
        return false;
    }
    std::ifstream in(p_filename, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file " + p_filename);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text = tv::DecodeTextToUtf8(bytes);
    try {
        return LireDXFFromLines(tv::SplitDxfLines(text), false, p_report);
    } catch (const tv::DxfReadError& err) {
        throw tv::DxfReadError(p_filename + ": " + err.what(), err.line());
    }
}
