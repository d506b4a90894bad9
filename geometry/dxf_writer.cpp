#include "geometry/dxf_writer.h"

#include <algorithm>
#include <cmath>

#include "foundation/list_text_output.h"
#include "foundation/number_text.h"
#include "foundation/vector_geometry.h"
#include "geometry/aci_colours.h"
#include "geometry/dxf_model.h"
#include "geometry/dxf_reader.h"
#include "geometry/polygon_3d.h"

namespace {

constexpr int kMaxPolylineCount = 32765;  // larger meshes go out as 3DFACEs

// Collects the lines of one entity; a non-finite real names the entity.
class Lines {
public:
    Lines(t_liste_lignes& out, int decimals, bool force, std::string what)
        : f_out(out), f_decimals(decimals), f_force(force), f_what(std::move(what)) {}

    void Group(const char* code, std::string value) {
        f_out.emplace_back(code);
        f_out.push_back(std::move(value));
    }
    void Real(const char* code, double v) { Real(code, v, f_decimals); }
    void Real(const char* code, double v, int decimals) {
        if (!std::isfinite(v))
            throw tv::NonFiniteCoordinateError(f_what + " has a coordinate that is not a number");
        Group(code, tv::DxfReal(v, decimals, f_force));
    }
    void Point(const char* cx, const char* cy, const char* cz, const t_vect3& p) {
        Real(cx, p[0]);
        Real(cy, p[1]);
        Real(cz, p[2]);
    }
    void Int(const char* code, long long v) { Group(code, std::to_string(v)); }

private:
    t_liste_lignes& f_out;
    int f_decimals;
    bool f_force;
    std::string f_what;
};

// A value on one line: line breaks and other control characters become blanks.
std::string OneLine(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    return out;
}

std::string BlockName(const t_blocDxf2005& bloc) {
    return NettoyerNomDXF(OneLine(tv::TrimDxfName(bloc.f_identificateur)), true);
}

t_vect3 UnitNormal(const t_vect3& n) {
    t_vect3 u = n;
    if (normaliser_3d(u) == 0.0f || !std::isfinite(u[0] + u[1] + u[2])) u = vect3_Z;
    return u;
}

// World point to object coordinates of the extrusion direction.
t_vect3 WorldToObject(const t_vect3& n, const t_vect3& p) {
    t_vect3 ax, ay;
    RepereAxeArbitraire(n, ax, ay);
    return {produit_scalaire_3d(p, ax), produit_scalaire_3d(p, ay), produit_scalaire_3d(p, n)};
}

double AngleDegrees(const t_vect3& n, const t_vect3& centre, const t_vect3& p) {
    t_vect3 ax, ay;
    RepereAxeArbitraire(n, ax, ay);
    const t_vect3 d = vecteur_3d(centre, p);
    double a = std::atan2(double(produit_scalaire_3d(d, ay)), double(produit_scalaire_3d(d, ax))) * 180.0 /
               tv::geom::kPi;
    if (a < 0) a += 360.0;
    return a;
}

void Extrusion(Lines& out, const t_vect3& n) {
    if (n[0] == 0.0f && n[1] == 0.0f && n[2] == 1.0f) return;
    out.Point("210", "220", "230", n);
}

void WriteInsert(Lines& out, const t_instanceBloc& inst, const std::string& name, const std::string& layer) {
    out.Group("  0", "INSERT");
    out.Group("  2", name);
    out.Group("  8", layer);
    out.Real(" 10", inst.f_translation[0], 10);
    out.Real(" 20", inst.f_translation[1], 10);
    out.Real(" 30", inst.f_translation[2], 10);
    if (inst.f_echelle != t_vect3{1.0f, 1.0f, 1.0f}) {
        out.Real(" 41", inst.f_echelle[0], 10);
        out.Real(" 42", inst.f_echelle[1], 10);
        out.Real(" 43", inst.f_echelle[2], 10);
    }
    out.Real(" 50", inst.f_rotation, 10);
    if (inst.f_instanceExtrusionDirDefined) Extrusion(out, inst.f_instanceExtrusionDir);
}

void WritePolyline(Lines& out, const t_elementDxf2005& e, const std::string& layer,
                   const std::string& colour) {
    static const t_liste_vect3 kNoPoints;
    const std::vector<t_vect3>& pts = (e.f_listePoint ? *e.f_listePoint : kNoPoints).points();
    const bool mesh = e.f_listeFacette && e.f_listeFacette->Count() > 0;
    if (mesh && (e.f_listeFacette->Count() > kMaxPolylineCount ||
                 static_cast<long long>(pts.size()) > kMaxPolylineCount)) {
        const auto corner = [&](const char* cx, const char* cy, const char* cz, std::int32_t id) {
            if (id >= 0 && static_cast<std::size_t>(id) < pts.size())
                out.Point(cx, cy, cz, pts[static_cast<std::size_t>(id)]);
        };
        for (const t_facette& f : e.f_listeFacette->items()) {
            out.Group("  0", "3DFACE");
            out.Group("  8", layer);
            out.Group("100", "AcDbFace");
            out.Group(" 62", colour);
            corner(" 10", " 20", " 30", f.id1);
            corner(" 11", " 21", " 31", f.id2);
            corner(" 12", " 22", " 32", f.id3);
            corner(" 13", " 23", " 33", f.id4 >= 0 ? f.id4 : f.id1);  // a triangle repeats its first corner
        }
        return;
    }
    out.Group("  0", "POLYLINE");
    out.Group("  8", layer);
    out.Group("100", mesh ? "AcDbPolyFaceMesh" : "AcDb3dPolyline");
    out.Group(" 62", colour);
    out.Group(" 66", "     1");
    out.Group(" 10", "0.0");
    out.Group(" 20", "0.0");
    out.Group(" 30", "0.0");
    if (mesh) {
        out.Group(" 70", " 64");
        out.Int(" 71", static_cast<long long>(pts.size()));
        out.Int(" 72", e.f_listeFacette->Count());
    } else {
        out.Group(" 70", "  8");
    }
    for (const t_vect3& p : pts) {
        out.Group("  0", "VERTEX");
        out.Group("  8", layer);
        if (mesh) {
            out.Group("100", "AcDbPolyFaceMeshVertex");
            out.Group(" 70", "192");
        } else {
            out.Group("100", "AcDb3dPolylineVertex");
        }
        out.Point(" 10", " 20", " 30", p);
    }
    if (e.f_listeFacette) {
        for (const t_facette& f : e.f_listeFacette->items()) {
            out.Group("  0", "VERTEX");
            out.Group("  8", layer);
            out.Group("100", "AcDbFaceRecord");
            out.Group(" 70", "128");
            out.Group(" 62", colour);
            if (f.id1 >= 0) out.Int(" 71", f.id1 + 1LL);
            if (f.id2 >= 0) out.Int(" 72", f.id2 + 1LL);
            if (f.id3 >= 0) out.Int(" 73", f.id3 + 1LL);
            if (f.id4 >= 0) out.Int(" 74", f.id4 + 1LL);
            out.Group(" 10", "0");
            out.Group(" 20", "0");
            out.Group(" 30", "0");
        }
    }
    out.Group("  0", "SEQEND");
}

const char* KindName(t_fonction2005 f) {
    static const char* const kNames[] = {"line",     "circle", "arc",     "point",
                                         "polyline", "text",   "ellipse", "insertion"};
    return f <= F_INSTANCEBLOC2005 ? kNames[f] : "entity";
}

}  // namespace

// The text of formater_reel with exponent code 4, both thresholds off, coarse
// caps and no zero stripping, without its large temporary buffer: the writer
// formats millions of reals.
std::string tv::DxfReal(double p_value, int p_decimals, bool p_forceDefaultDigits) {
    if (!std::isfinite(p_value) || p_decimals > 60)
        return formater_reel(p_value, p_decimals, p_forceDefaultDigits, 4, 0.0f, 0.0f, false, false);
    int n = std::max(p_decimals, 0);
    if (!p_forceDefaultDigits) {
        const double h = std::fabs(p_value);
        if (h > 10000)
            n = 0;
        else if (h > 1000)
            n = std::min(n, 1);
        else if (h > 100)
            n = std::min(n, 2);
        else if (h > 10)
            n = std::min(n, 3);
    }
    return FormatFixed(p_value, n);
}

std::string NettoyerNomDXF(std::string_view p_nom, bool p_blancsEnSouligne) {
    std::string out(p_nom);
    for (char& c : out) {
        switch (c) {
            case '<':
            case '>':
            case '/':
            case '\\':
            case '"':
            case ':':
            case ';':
            case '?':
            case '*':
            case '|':
            case '=':
            case '\'':
                c = ' ';
                break;
            default:
                break;
        }
        if (p_blancsEnSouligne && c == ' ') c = '_';
    }
    return out;
}

void t_elementDxf2005::SaveToDXFStringList(t_liste_lignes& p_stringList, std::int32_t p_precision,
                                           bool p_forceDefaultDigits) const {
    Lines out(p_stringList, p_precision, p_forceDefaultDigits,
              std::string("The ") + KindName(f_fonction) + " on layer \"" + f_layer + "\"");
    const std::string layer = OneLine(f_layer);
    const std::string colour = std::to_string(CoulRGBToIndiceACI(false, f_color));
    const auto head = [&](const char* kind) {
        out.Group("  0", kind);
        out.Group("  8", layer);
        out.Group(" 62", colour);
    };
    switch (f_fonction) {
        case F_LINE2005:
            head("LINE");
            out.Point(" 10", " 20", " 30", f_pt1);
            out.Point(" 11", " 21", " 31", f_pt2);
            break;
        case F_POINT2005:
            head("POINT");
            out.Point(" 10", " 20", " 30", f_pt1);
            break;
        case F_TEXT2005:
            head("TEXT");
            out.Point(" 10", " 20", " 30", f_pt1);
            out.Real(" 40", f_textHeight);
            out.Real(" 50", f_textRot);
            out.Group("  1", OneLine(f_text));
            break;
        case F_CIRCLE2005:
        case F_ARC2005: {
            const t_vect3 n = UnitNormal(f_pt4);
            head(f_fonction == F_CIRCLE2005 ? "CIRCLE" : "ARC");
            out.Point(" 10", " 20", " 30", WorldToObject(n, f_pt1));
            out.Real(" 40", distance_3d(f_pt1, f_pt2));
            if (f_fonction == F_ARC2005) {
                out.Real(" 50", AngleDegrees(n, f_pt1, f_pt2));
                out.Real(" 51", AngleDegrees(n, f_pt1, f_pt3));
            }
            Extrusion(out, n);
            break;
        }
        case F_ELLIPSE2005:
            head("ELLIPSE");
            out.Point(" 10", " 20", " 30", f_pt1);
            out.Point(" 11", " 21", " 31", vecteur_3d(f_pt1, f_pt2));
            Extrusion(out, UnitNormal(f_pt4));
            out.Real(" 40", f_param1);
            out.Real(" 41", f_param2);
            out.Real(" 42", f_param3);
            break;
        case F_POLYLINE2005:
            WritePolyline(out, *this, layer, colour);
            break;
        case F_INSTANCEBLOC2005: {
            // A nested insertion; one whose block is unknown keeps its name.
            if (!f_instanceBloc) break;
            const std::string name = f_instanceBloc->bloc()
                                         ? BlockName(*f_instanceBloc->bloc())
                                         : NettoyerNomDXF(OneLine(tv::TrimDxfName(f_instanceBlocName)), true);
            if (name.empty()) break;
            WriteInsert(out, *f_instanceBloc, name, NettoyerNomDXF(layer, true));
            break;
        }
    }
}

void EcrireBlocsEspacesDXF(t_liste_lignes& p_lignes, bool p_avecZ) {
    const auto add = [&](std::initializer_list<const char*> lines) {
        for (const char* l : lines) p_lignes.emplace_back(l);
    };
    add({"  0", "BLOCK", "  8", "0", "  2", "$MODEL_SPACE", " 70", "     0", " 10", "0.0", " 20", "0.0"});
    if (p_avecZ) add({" 30", "0.0"});
    add({"  3", "$MODEL_SPACE", "  1", "", "  0", "ENDBLK", "  5", "20", "  8", "0"});
    add({"  0", "BLOCK", " 67", "     1", "  8", "0", "  2", "$PAPER_SPACE", " 70", "     0", " 10", "0.0",
         " 20", "0.0"});
    if (p_avecZ) add({" 30", "0.0"});
    add({"  3", "$PAPER_SPACE", "  1", "", "  0", "ENDBLK", "  5", "1C", " 67", "     1", "  8", "0"});
}

void EcrireTablesDXF(t_liste_lignes& p_lignes, bool p_formeHandles, const t_liste_lignes* p_nomsBlocs) {
    const auto add = [&](std::initializer_list<const char*> lines) {
        for (const char* l : lines) p_lignes.emplace_back(l);
    };
    if (p_formeHandles) {
        const auto table = [&](const char* name, const char* handle, const char* count) {
            add({"  0", "TABLE", "  2", name, "  5", handle, "100", "AcDbSymbolTable", " 70", count});
        };
        const auto entry = [&](const char* type, const char* handle, const char* subclass) {
            add({"  0", type, "  5", handle, "100", "AcDbSymbolTableRecord", "100", subclass});
        };
        const auto ltype = [&](const char* handle, const char* name, const char* description) {
            entry("LTYPE", handle, "AcDbLinetypeTableRecord");
            add({"  2", name, " 70", "     0", "  3", description, " 72", "    65", " 73", "     0", " 40",
                 "0.0"});
        };
        add({"  0", "SECTION", "  2", "TABLES"});
        table("VPORT", "8", "     5");
        add({"  0", "ENDTAB"});
        table("LTYPE", "5", "     1");
        ltype("14", "BYBLOCK", "");
        ltype("15", "BYLAYER", "");
        ltype("16", "CONTINUOUS", "Solid line");
        add({"  0", "ENDTAB"});
        table("LAYER", "2", "     1");
        entry("LAYER", "10", "AcDbLayerTableRecord");
        add({"  2", "0", " 70", "     0", " 62", "     7", "  6", "CONTINUOUS", "  0", "ENDTAB"});
        table("STYLE", "3", "     1");
        entry("STYLE", "11", "AcDbTextStyleTableRecord");
        add({"  2", "STANDARD", " 70", "     0", "  0", "ENDTAB"});
        table("VIEW", "6", "     0");
        add({"  0", "ENDTAB"});
        table("UCS", "7", "     0");
        add({"  0", "ENDTAB"});
        table("APPID", "9", "     1");
        entry("APPID", "12", "AcDbRegAppTableRecord");
        add({"  2", "ACAD", " 70", "     0", "  0", "ENDTAB"});
        table("DIMSTYLE", "A", "     1");
        add({"  0", "DIMSTYLE", "105", "27", "100", "AcDbSymbolTableRecord", "100", "AcDbDimStyleTableRecord",
             "  2", "STANDARD", " 70", "     0", "  0", "ENDTAB"});
        table("BLOCK_RECORD", "1", "     1");
        entry("BLOCK_RECORD", "1F", "AcDbBlockTableRecord");
        add({"  2", "*MODEL_SPACE"});
        entry("BLOCK_RECORD", "1B", "AcDbBlockTableRecord");
        add({"  2", "*PAPER_SPACE"});
        if (p_nomsBlocs)
            for (const std::string& name : *p_nomsBlocs) {
                add({"  0", "BLOCK_RECORD", "100", "AcDbSymbolTableRecord", "100", "AcDbBlockTableRecord",
                     "  2"});
                p_lignes.push_back(name);
            }
        add({"  0", "ENDTAB", "  0", "ENDSEC"});
    }
    add({"  0", "SECTION", "  2", "TABLES"});
    add({"  0", "TABLE", "  2", "VPORT", " 70", "     2", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "LTYPE", " 70", "     1"});
    add({"  0", "LTYPE", "  2", "CONTINUOUS", " 70", "     0", "  3", "Solid line", " 72", "    65", " 73",
         "     0", " 40", "0.0"});
    add({"  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "LAYER", " 70", "     5"});
    static const char* const kLayers[][2] = {
        {"0", "    12"}, {"1", "    10"}, {"19", "    70"}, {"8", "    50"}, {"11", "    20"}};
    for (const auto& layer : kLayers)
        add({"  0", "LAYER", "  2", layer[0], " 70", "     0", " 62", layer[1], "  6", "CONTINUOUS"});
    add({"  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "STYLE", " 70", "     1", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "VIEW", " 70", "     0", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "UCS", " 70", "     0", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "APPID", " 70", "     1", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "DIMSTYLE", " 70", "     1", "  0", "ENDTAB"});
    add({"  0", "ENDSEC"});
}

void t_fichierDxf2005::SaveToDXFStringList(t_liste_lignes& p_lines, bool p_useInstancesBlocs,
                                           std::int32_t p_precision, bool p_forceDefaultDigits,
                                           tv::DxfWriteReport* p_report) const {
    tv::DxfWriteReport report;
    t_liste_lignes& out = p_lines;
    t_vect3 lo, hi;
    GetRange(lo, hi);
    Lines header(out, p_precision, p_forceDefaultDigits, "The drawing extents");
    out.insert(out.end(), {"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN"});
    header.Point(" 10", " 20", " 30", lo);
    out.insert(out.end(), {"  9", "$EXTMAX"});
    header.Point(" 10", " 20", " 30", hi);
    out.insert(out.end(), {"  0", "ENDSEC"});
    EcrireTablesDXF(out, false, nullptr);
    if (p_useInstancesBlocs) {
        out.insert(out.end(), {"  0", "SECTION", "  2", "BLOCKS"});
        EcrireBlocsEspacesDXF(out, true);
        for (std::int32_t i = 0; i < f_listeBloc.Count(); ++i) {
            const t_blocDxf2005* bloc = f_listeBloc.get_instanceBloc(i)->bloc();
            if (!bloc) continue;
            const std::string name = BlockName(*bloc);
            const std::string layer = NettoyerNomDXF(OneLine(bloc->f_layer), true);
            Lines def(out, 10, p_forceDefaultDigits, "The base point of block \"" + name + "\"");
            out.insert(out.end(), {"  0", "BLOCK", "  8", layer, "  2", name, " 70", "0"});
            def.Point(" 10", " 20", " 30", bloc->f_BasePoint);
            out.insert(out.end(), {"  3", name});
            // The default block's entities are model-space entities: they are
            // written in the ENTITIES section, where a reader finds them.
            if (i > 0)
                for (const auto& e : bloc->elements()) e->SaveToDXFStringList(out, 6, p_forceDefaultDigits);
            out.insert(out.end(), {"  0", "ENDBLK", "  8", layer});
        }
        out.insert(out.end(), {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
        for (const auto& e : blocDefaut().elements()) e->SaveToDXFStringList(out, 6, p_forceDefaultDigits);
        for (const auto& inst : f_listeInstanceBloc.items()) {
            if (!inst->bloc()) {
                ++report.skippedInsertions;
                continue;
            }
            Lines ins(out, 10, p_forceDefaultDigits,
                      "An insertion of block \"" + BlockName(*inst->bloc()) + "\"");
            WriteInsert(ins, *inst, BlockName(*inst->bloc()), NettoyerNomDXF(OneLine(inst->f_layer), true));
        }
        out.insert(out.end(), {"  0", "ENDSEC"});
    } else {
        out.insert(out.end(), {"  0", "SECTION", "  2", "ENTITIES"});
        for (const auto& inst : f_listeBloc.items()) {
            if (!inst->bloc()) continue;
            for (const auto& e : inst->bloc()->elements())
                if (e->f_fonction != F_INSTANCEBLOC2005)
                    e->SaveToDXFStringList(out, p_precision, p_forceDefaultDigits);
        }
        out.insert(out.end(), {"  0", "ENDSEC"});
    }
    out.insert(out.end(), {"  0", "EOF"});
    if (p_report) *p_report = report;
}

void t_fichierDxf2005::SaveToDXFFile(const std::string& p_filename, bool p_useInstancesBlocs,
                                     std::int32_t p_precision, bool p_forceDefaultDigits,
                                     tv::DxfWriteReport* p_report) const {
    t_liste_lignes lines;
    SaveToDXFStringList(lines, p_useInstancesBlocs, p_precision, p_forceDefaultDigits, p_report);
    tv::ReplaceFileWith(p_filename, tv::StringListText(lines));
}
