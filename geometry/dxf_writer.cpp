/*
 * Turns the drawing model into ASCII DXF text, either as one buffer for a file or as a list of
 * lines for the program. WriteDrawing does the work: it measures the extents, checks the
 * flattening limits in the mode without blocks, reserves the buffer once, then writes HEADER and
 * TABLES. After that it writes either BLOCKS plus ENTITIES with INSERTs, or a single ENTITIES
 * section with every insertion expanded. DxfOut appends each group to the shared buffer and
 * remembers the element being written, so a non-finite real can throw with a useful name. The
 * public Save and Ecrire functions call WriteDrawing or WriteEntity, then split the text into
 * lines or replace the file.
 */
#include "geometry/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "foundation/dxf_groups.h"
#include "foundation/list_text_output.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "geometry/aci_colours.h"
#include "geometry/dxf_code_page.h"
#include "geometry/dxf_flatten.h"
#include "geometry/dxf_model.h"
#include "geometry/dxf_reader.h"
#include "geometry/polygon_3d.h"

namespace {

// The test is strict and applies to either count: a mesh with 32766 faces, or with 32766 vertices,
// takes the 3DFACE route.
constexpr int kMaxPolylineCount = 32765;  // larger meshes go out as 3DFACEs

// Names the element's kind in the error on a non-finite coordinate. A kind at or below
// F_INSTANCEBLOC2005 indexes the eight-name table by its value; any other gives "entity".
const char* KindName(t_fonction2005 f) {
    static const char* const kNames[] = {"line",     "circle", "arc",     "point",
                                         "polyline", "text",   "ellipse", "insertion"};
    return f <= F_INSTANCEBLOC2005 ? kNames[f] : "entity";
}

// Appends groups to one buffer, "code CR LF value CR LF": no string per
// group. Texts of the drawing go out in Windows-1252 with "\U+XXXX" escapes
// for a file, or as they are (UTF-8) for a list of lines in the program.
class DxfOut {
public:
    // The buffer is held by reference and must outlive this object. fileText chooses between
    // Windows-1252 escaping through AppendDxfText and raw UTF-8 with control bytes blanked.
    DxfOut(std::string& buffer, bool fileText) : f_buf(buffer), f_fileText(fileText) {}

    // What the reals that follow belong to, for the error on a non-finite one.
    void Element(const t_elementDxf2005* element) { f_element = element; }
    // Sets the subject used by Who() while no element is set, for example the extents or a block's
    // base point.
    void What(std::string what) { f_what = std::move(what); }
    // Code and value are written as given, with no escaping. Here it carries only fixed ASCII
    // keywords and preformatted numbers.
    void Group(std::string_view code, std::string_view value) { tv::AppendDxfGroup(f_buf, code, value); }
    // A text of the drawing (layer, block name, text) on one line.
    void Text(std::string_view code, std::string_view value) {
        Code(code);
        if (f_fileText) {
            tv::AppendDxfText(f_buf, value);
        } else {
            // In list mode, a byte below a blank becomes a blank. Without this, a newline inside a
            // text would start an extra line, and a reader taking lines two by two would read the
            // next value as a group code.
            const std::size_t at = f_buf.size();
            f_buf.append(value);
            for (std::size_t i = at; i < f_buf.size(); ++i)
                if (static_cast<unsigned char>(f_buf[i]) < ' ') f_buf[i] = ' ';
        }
        f_buf.append("\r\n", 2);
    }
    void Int(std::string_view code, long long v) {
        Code(code);
        // 24 bytes hold any long long in decimal (at most 19 digits and a sign), so to_chars
        // always succeeds here.
        char text[24];
        const auto r = std::to_chars(text, text + sizeof text, v);
        f_buf.append(text, r.ptr);
        f_buf.append("\r\n", 2);
    }
    void Real(std::string_view code, double v, int decimals, bool force) {
        // The check runs before the code line is appended, so the buffer never ends in a code
        // without its value. The exception ends the whole write.
        if (!std::isfinite(v))
            throw tv::NonFiniteCoordinateError(Who() + " has a coordinate that is not a number");
        Code(code);
        // AppendDxfReal drops decimals for large magnitudes unless force is set.
        tv::AppendDxfReal(f_buf, v, decimals, force);
        f_buf.append("\r\n", 2);
    }
    void Point(std::string_view cx, std::string_view cy, std::string_view cz, const t_vect3& p, int decimals,
               bool force) {
        // Writes x, y, z in that order. A non-finite z throws after the x and y groups are already
        // in the buffer.
        Real(cx, p[0], decimals, force);
        Real(cy, p[1], decimals, force);
        Real(cz, p[2], decimals, force);
    }
    // Lines that are already text, one per line.
    void Lines(const t_liste_lignes& lines) {
        for (const std::string& line : lines) {
            // Escaping in file mode matches Text(). In list mode the lines are appended as they
            // are, with no control-byte blanking.
            if (f_fileText)
                tv::AppendDxfText(f_buf, line);
            else
                f_buf.append(line);
            f_buf.append("\r\n", 2);
        }
    }

private:
    void Code(std::string_view code) { tv::AppendDxfLine(f_buf, code); }
    // With an element set it gives, for example, The line on layer "A"; otherwise it gives the
    // subject last set by What().
    std::string Who() const {
        if (!f_element) return f_what;
        return std::string("The ") + KindName(f_element->f_fonction) + " on layer \"" + f_element->f_layer +
               "\"";
    }

    std::string& f_buf;
    bool f_fileText;
    // Non-owning. WriteEntity sets it and then clears it, so errors outside an entity fall back to
    // f_what.
    const t_elementDxf2005* f_element = nullptr;
    std::string f_what = "The drawing";
};

// A layer or block name as a case-blind key: trimmed as DXF names are, in upper case.
std::string NameKey(std::string_view s) {
    // Used by LayerColours and LayersToWrite so that "walls" and "WALLS" give the same key and
    // count as one layer.
    return tv::UpperAscii(tv::TrimDxfName(s));
}

// The drawing's layers, to tell whether an element still has its layer's
// colour and visibility.
class LayerColours {
public:
    explicit LayerColours(const t_fichierDxf2005& dxf) {
        // Layer names pair with colours by index, up to the shorter of the two lists. When names
        // repeat, emplace keeps the first colour.
        for (std::size_t i = 0;
             i < dxf.f_liste_Layers.size() && static_cast<std::int32_t>(i) < dxf.f_listeColor.Count(); ++i)
            f_map.emplace(NameKey(dxf.f_liste_Layers[i]), dxf.f_listeColor.get_valeur(static_cast<int>(i)));
    }
    // True only when the element's layer is known, its ACI number converted to RGB equals the
    // element's colour, and the activity that conversion reports equals the element's visibility.
    bool Gives(const t_elementDxf2005& e) const {
        const auto it = f_map.find(NameKey(e.f_layer));
        if (it == f_map.end()) return false;
        bool perLayer = false, active = true;
        const t_coulRGB colour = IndiceACIToCoulRGB(it->second, perLayer, active);
        return colour == e.f_color && active == e.f_visible;
    }

private:
    std::unordered_map<std::string, std::int32_t> f_map;
};

// The colour number of an element: 256 while it takes its layer's colour,
// negative when it is hidden by its own colour.
long long ColourNumber(const t_elementDxf2005& e, const LayerColours* layers) {
    // 256 (by layer) is written only when the by-layer flag is set and there is no layer map, or
    // the layer still gives this colour and visibility. Example: an element flagged by layer but
    // recoloured red on a layer of ACI 7 writes red's ACI number instead.
    if (e.f_colorByLayer && (!layers || layers->Gives(e))) return 256;
    const long long aci = CoulRGBToIndiceACI(false, e.f_color);
    // A hidden element writes the negated number; ACI 5 hidden becomes -5.
    return e.f_visible ? aci : -aci;
}

std::string BlockName(const t_blocDxf2005& bloc) {
    // Trimmed, then cleaned with blanks as underscores. BLOCK, INSERT and nested insertions all
    // call this, so they agree on the name.
    return NettoyerNomDXF(tv::TrimDxfName(bloc.f_identificateur), true);
}

t_vect3 UnitNormal(const t_vect3& n) {
    t_vect3 u = n;
    // Falls back to the z axis when normalising gives zero length. It also falls back when any
    // component is not finite; the sum catches a NaN or infinity in any of the three.
    if (normaliser_3d(u) == 0.0f || !std::isfinite(u[0] + u[1] + u[2])) u = vect3_Z;
    return u;
}

// World point to object coordinates of the extrusion direction.
t_vect3 WorldToObject(const t_vect3& n, const t_vect3& p) {
    t_vect3 ax, ay;
    RepereAxeArbitraire(n, ax, ay);
    // Object coordinates are dot products with the arbitrary-axis frame. For the normal (0,0,1)
    // the DXF algorithm gives ax = x and ay = y, so the point is unchanged.
    return {produit_scalaire_3d(p, ax), produit_scalaire_3d(p, ay), produit_scalaire_3d(p, n)};
}

double AngleDegrees(const t_vect3& n, const t_vect3& centre, const t_vect3& p) {
    t_vect3 ax, ay;
    RepereAxeArbitraire(n, ax, ay);
    const t_vect3 d = vecteur_3d(centre, p);
    // The angle of p around the centre in the object plane, measured from ax toward ay. Example: d
    // along -ax gives 180, and d along -ay gives -90, which the next step turns into 270.
    double a = std::atan2(double(produit_scalaire_3d(d, ay)), double(produit_scalaire_3d(d, ax))) * 180.0 /
               tv::geom::kPi;
    if (a < 0) a += 360.0;
    return a;
}

void Extrusion(DxfOut& out, const t_vect3& n, int decimals, bool force) {
    // (0,0,1) is the DXF default and is left out. The comparison is exact, so a normal only nearly
    // equal to z still writes 210/220/230.
    if (n[0] == 0.0f && n[1] == 0.0f && n[2] == 1.0f) return;
    out.Point("210", "220", "230", n, decimals, force);
}

// Writes the 41-43 scale groups only when the scale is not (1,1,1). Rotation is always written,
// and every real uses 10 decimals whatever the drawing's precision.
void WriteInsert(DxfOut& out, const t_instanceBloc& inst, const std::string& name, std::string_view layer,
                 bool force) {
    out.Group("  0", "INSERT");
    out.Text("  2", name);
    out.Text("  8", layer);
    out.Point(" 10", " 20", " 30", inst.f_translation, 10, force);
    if (inst.f_echelle != t_vect3{1.0f, 1.0f, 1.0f})
        out.Point(" 41", " 42", " 43", inst.f_echelle, 10, force);
    out.Real(" 50", inst.f_rotation, 10, force);
    if (inst.f_instanceExtrusionDirDefined) Extrusion(out, inst.f_instanceExtrusionDir, 10, force);
}

void WritePolyline(DxfOut& out, const t_elementDxf2005& e, long long colour, int n, bool force) {
    static const t_liste_vect3 kNoPoints;
    // A missing point list counts as empty, so the code below needs no null checks.
    const std::vector<t_vect3>& pts = (e.f_listePoint ? *e.f_listePoint : kNoPoints).points();
    // The element is a polyface mesh only when it has at least one facet; otherwise it is a 3D
    // polyline.
    const bool mesh = e.f_listeFacette && e.f_listeFacette->Count() > 0;
    if (mesh && (e.f_listeFacette->Count() > kMaxPolylineCount ||
                 static_cast<long long>(pts.size()) > kMaxPolylineCount)) {
        const auto corner = [&](const char* cx, const char* cy, const char* cz, std::int32_t id) {
            // A facet index outside the point list writes no corner, so such a 3DFACE lacks that
            // corner's three groups.
            if (id >= 0 && static_cast<std::size_t>(id) < pts.size())
                out.Point(cx, cy, cz, pts[static_cast<std::size_t>(id)], n, force);
        };
        for (const t_facette& f : e.f_listeFacette->items()) {
            out.Group("  0", "3DFACE");
            out.Text("  8", e.f_layer);
            out.Group("100", "AcDbFace");
            out.Int(" 62", colour);
            corner(" 10", " 20", " 30", f.id1);
            corner(" 11", " 21", " 31", f.id2);
            corner(" 12", " 22", " 32", f.id3);
            corner(" 13", " 23", " 33", f.id4 >= 0 ? f.id4 : f.id1);  // a triangle repeats its first corner
        }
        return;
    }
    out.Group("  0", "POLYLINE");
    out.Text("  8", e.f_layer);
    out.Group("100", mesh ? "AcDbPolyFaceMesh" : "AcDb3dPolyline");
    out.Int(" 62", colour);
    // 66 = 1 says VERTEX entities follow, ended by SEQEND. The 10/20/30 groups are a zero
    // placeholder point.
    out.Group(" 66", "     1");
    out.Group(" 10", "0.0");
    out.Group(" 20", "0.0");
    out.Group(" 30", "0.0");
    if (mesh) {
        // In the DXF POLYLINE flags, 64 marks a polyface mesh and 8 a 3D polyline. For a mesh, 71
        // and 72 give the vertex and face counts.
        out.Group(" 70", " 64");
        out.Int(" 71", static_cast<long long>(pts.size()));
        out.Int(" 72", e.f_listeFacette->Count());
    } else {
        out.Group(" 70", "  8");
    }
    for (const t_vect3& p : pts) {
        out.Group("  0", "VERTEX");
        out.Text("  8", e.f_layer);
        if (mesh) {
            out.Group("100", "AcDbPolyFaceMeshVertex");
            // 192 is 128 + 64, the flags of a polyface mesh vertex that carries coordinates.
            out.Group(" 70", "192");
        } else {
            out.Group("100", "AcDb3dPolylineVertex");
        }
        out.Point(" 10", " 20", " 30", p, n, force);
    }
    // An empty facet list writes no records here, because the loop runs zero times.
    if (e.f_listeFacette) {
        for (const t_facette& f : e.f_listeFacette->items()) {
            out.Group("  0", "VERTEX");
            out.Text("  8", e.f_layer);
            out.Group("100", "AcDbFaceRecord");
            out.Group(" 70", "128");
            out.Int(" 62", colour);
            // Face records use 1-based vertex numbers. A triangle with ids 0, 1, 2, -1 writes
            // 71=1, 72=2, 73=3 and no 74.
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

// One entity; reals with n decimals.
void WriteEntity(DxfOut& out, const t_elementDxf2005& e, int n, bool force, const LayerColours* layers) {
    out.Element(&e);
    const long long colour = ColourNumber(e, layers);
    // Every kind except polylines and insertions starts with entity name, layer and colour.
    // WritePolyline writes its own header, and insertions write no colour.
    const auto head = [&](const char* kind) {
        out.Group("  0", kind);
        out.Text("  8", e.f_layer);
        out.Int(" 62", colour);
    };
    switch (e.f_fonction) {
        case F_LINE2005:
            head("LINE");
            out.Point(" 10", " 20", " 30", e.f_pt1, n, force);
            out.Point(" 11", " 21", " 31", e.f_pt2, n, force);
            break;
        case F_POINT2005:
            head("POINT");
            out.Point(" 10", " 20", " 30", e.f_pt1, n, force);
            break;
        case F_TEXT2005:
            head("TEXT");
            out.Point(" 10", " 20", " 30", e.f_pt1, n, force);
            out.Real(" 40", e.f_textHeight, n, force);
            out.Real(" 50", e.f_textRot, n, force);
            out.Text("  1", e.f_text);
            break;
        case F_CIRCLE2005:
        case F_ARC2005: {
            // A circle or arc is stored as centre f_pt1, a point on it f_pt2, the arc's end point
            // f_pt3 and the normal f_pt4. The radius and both angles are derived from these; only
            // the centre goes to object coordinates.
            const t_vect3 normal = UnitNormal(e.f_pt4);
            head(e.f_fonction == F_CIRCLE2005 ? "CIRCLE" : "ARC");
            out.Point(" 10", " 20", " 30", WorldToObject(normal, e.f_pt1), n, force);
            out.Real(" 40", distance_3d(e.f_pt1, e.f_pt2), n, force);
            if (e.f_fonction == F_ARC2005) {
                out.Real(" 50", AngleDegrees(normal, e.f_pt1, e.f_pt2), n, force);
                out.Real(" 51", AngleDegrees(normal, e.f_pt1, e.f_pt3), n, force);
            }
            Extrusion(out, normal, n, force);
            break;
        }
        case F_ELLIPSE2005:
            head("ELLIPSE");
            out.Point(" 10", " 20", " 30", e.f_pt1, n, force);
            // The 11-31 groups are the major-axis end relative to the centre, so they are written
            // as f_pt2 - f_pt1.
            out.Point(" 11", " 21", " 31", vecteur_3d(e.f_pt1, e.f_pt2), n, force);
            Extrusion(out, UnitNormal(e.f_pt4), n, force);
            out.Real(" 40", e.f_param1, n, force);
            out.Real(" 41", e.f_param2, n, force);
            out.Real(" 42", e.f_param3, n, force);
            break;
        case F_POLYLINE2005:
            WritePolyline(out, e, colour, n, force);
            break;
        case F_INSTANCEBLOC2005: {
            // A nested insertion; one whose block is unknown keeps its name.
            if (!e.f_instanceBloc) break;
            // An insertion with no block, or whose cleaned name is empty, writes nothing.
            const std::string name = e.f_instanceBloc->bloc()
                                         ? BlockName(*e.f_instanceBloc->bloc())
                                         : NettoyerNomDXF(tv::TrimDxfName(e.f_instanceBlocName), true);
            if (name.empty()) break;
            WriteInsert(out, *e.f_instanceBloc, name, NettoyerNomDXF(e.f_layer, true), force);
            break;
        }
    }
    // Cleared so that later errors name the subject set by What() instead of this element.
    out.Element(nullptr);
}

// An element of an inserted block as the flattening places it: lines and
// points stay lines and points, curves and polylines become polylines, a
// text moves with its insertion point and turns and scales with the
// insertions.
void WritePlaced(DxfOut& out, const t_elementDxf2005& e, const tv::DxfInsertionChain& chain, int n,
                 bool force, const LayerColours& layers) {
    // A temporary copy that carries only the kind, layer, colour and visibility. Each case below
    // fills in the placed geometry, and WriteEntity then writes it like any other element.
    t_elementDxf2005 placed;
    placed.f_fonction = e.f_fonction;
    placed.f_layer = e.f_layer;
    placed.f_color = e.f_color;
    placed.f_visible = e.f_visible;
    placed.f_colorByLayer = e.f_colorByLayer;
    switch (e.f_fonction) {
        case F_LINE2005:
            placed.f_pt1 = tv::PlaceThroughChain(chain, e.f_pt1);
            placed.f_pt2 = tv::PlaceThroughChain(chain, e.f_pt2);
            break;
        case F_POINT2005:
            placed.f_pt1 = tv::PlaceThroughChain(chain, e.f_pt1);
            break;
        case F_TEXT2005: {
            placed.f_pt1 = tv::PlaceThroughChain(chain, e.f_pt1);
            placed.f_text = e.f_text;
            double rotation = e.f_textRot, height = e.f_textHeight;
            // The insertions apply in chain order. Example: height 2.5 inside y scales -2 then 3
            // gives 15, and rotation 10 inside rotations 30 and 45 gives 85.
            for (const t_instanceBloc* inst : chain) {
                rotation += inst->f_rotation;
                height *= std::fabs(double(inst->f_echelle[1]));
            }
            placed.f_textRot = static_cast<float>(rotation);
            placed.f_textHeight = static_cast<float>(height);
            break;
        }
        case F_CIRCLE2005:
        case F_ARC2005:
        case F_ELLIPSE2005:
        case F_POLYLINE2005: {
            placed.f_fonction = F_POLYLINE2005;
            placed.f_listePoint = std::make_unique<t_liste_vect3>();
            // A curve comes back as a polyline when CreerPolyligneCourbe gives one. Otherwise the
            // element's own points are used; with neither, an empty polyline is written.
            const std::unique_ptr<t_polygone_3d> curve = e.CreerPolyligneCourbe();
            const std::vector<t_vect3>* pts = curve            ? &curve->points()
                                              : e.f_listePoint ? &e.f_listePoint->points()
                                                               : nullptr;
            if (pts) {
                placed.f_listePoint->reserver(static_cast<std::int32_t>(pts->size()));
                for (const t_vect3& p : *pts) placed.f_listePoint->ajouter(tv::PlaceThroughChain(chain, p));
            }
            // The facets index the points, and placing keeps their order, so the facets are copied
            // unchanged.
            if (e.f_fonction == F_POLYLINE2005 && e.f_listeFacette)
                placed.f_listeFacette = std::make_unique<t_liste_facette>(*e.f_listeFacette);
            break;
        }
        default:
            // Any other kind, insertions included, writes nothing here.
            return;
    }
    WriteEntity(out, placed, n, force, &layers);
}

// The TABLES section with the given layers (name, colour number).
void AppendPlainTables(t_liste_lignes& p_lines,
                       const std::vector<std::pair<std::string, std::int32_t>>& layers) {
    const auto add = [&](std::initializer_list<const char*> lines) {
        for (const char* l : lines) p_lines.emplace_back(l);
    };
    // Right-aligns a number to six columns: 3 becomes "     3". A longer number is left as it is.
    const auto width6 = [](long long v) {
        std::string text = std::to_string(v);
        if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
        return text;
    };
    add({"  0", "SECTION", "  2", "TABLES"});
    add({"  0", "TABLE", "  2", "VPORT", " 70", "     2", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "LTYPE", " 70", "     1"});
    add({"  0", "LTYPE", "  2", "CONTINUOUS", " 70", "     0", "  3", "Solid line", " 72", "    65", " 73",
         "     0", " 40", "0.0"});
    add({"  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "LAYER", " 70"});
    // The LAYER table's count is the number of entries that follow.
    p_lines.push_back(width6(static_cast<long long>(layers.size())));
    for (const auto& [name, colour] : layers) {
        add({"  0", "LAYER", "  2"});
        // Names go into the list unescaped. When the list is written to a file, Lines() escapes
        // them.
        p_lines.push_back(name);
        add({" 70", "     0", " 62"});
        p_lines.push_back(width6(colour));
        add({"  6", "CONTINUOUS"});
    }
    add({"  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "STYLE", " 70", "     1", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "VIEW", " 70", "     0", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "UCS", " 70", "     0", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "APPID", " 70", "     1", "  0", "ENDTAB"});
    add({"  0", "TABLE", "  2", "DIMSTYLE", " 70", "     1", "  0", "ENDTAB"});
    add({"  0", "ENDSEC"});
}

// The drawing's own layers, then the standard ones it lacks; a name is
// listed once (without regard to case), with its first colour.
std::vector<std::pair<std::string, std::int32_t>> LayersToWrite(const t_fichierDxf2005& dxf) {
    std::vector<std::pair<std::string, std::int32_t>> layers;
    std::unordered_map<std::string, bool> seen;
    const auto add = [&](std::string_view name, std::int32_t colour) {
        // emplace reports whether the key is new, so a name that differs only in case or
        // surrounding blanks is dropped. The first spelling and its colour are kept.
        if (seen.emplace(NameKey(name), true).second)
            layers.emplace_back(std::string(tv::TrimDxfName(name)), colour);
    };
    for (std::size_t i = 0; i < dxf.f_liste_Layers.size(); ++i)
        add(dxf.f_liste_Layers[i], static_cast<std::int32_t>(i) < dxf.f_listeColor.Count()
                                       ? dxf.f_listeColor.get_valeur(static_cast<int>(i))
                                       : 7);
    // The standard layers are added only when missing, after the drawing's own, so a drawing layer
    // of the same name keeps its colour.
    for (const auto& [name, colour] : {std::pair{"0", 12}, {"1", 10}, {"19", 70}, {"8", 50}, {"11", 20}})
        add(name, colour);
    return layers;
}

// Bytes an entity's reals may take: sign, integer digits up to the largest
// magnitude, point and decimals.
std::size_t RealBound(double maxAbs, int decimals) {
    std::size_t digits = 1;
    // Counts integer digits, capped at 40. Example: 12345.6 with 6 decimals gives 5 digits and 3 +
    // 5 + 6 + 2 = 16 bytes. A NaN gives 1 digit.
    for (double v = maxAbs; v >= 10.0 && digits < 40; v /= 10.0) ++digits;
    return 3 + digits + static_cast<std::size_t>(std::clamp(decimals, 0, 60)) + 2;
}

// About the size of an element's text, so the buffer is sized once.
std::size_t EntityBound(const t_elementDxf2005& e, std::size_t realBound) {
    // An estimate for reserve() only; an underestimate just lets the string grow. Text bytes count
    // 7 each, the length of one "\U+XXXX" escape.
    const std::size_t layer = e.f_layer.size() * 2 + 12;
    std::size_t bytes = 160 + layer + e.f_text.size() * 7 + 15 * realBound;
    if (e.f_listePoint)
        bytes += static_cast<std::size_t>(e.f_listePoint->Count()) * (60 + layer + 3 * realBound);
    if (e.f_listeFacette)
        bytes += static_cast<std::size_t>(e.f_listeFacette->Count()) * (130 + layer + 12 * realBound);
    return bytes;
}

void WriteDrawing(const t_fichierDxf2005& dxf, std::string& buffer, bool fileText, bool p_useInstancesBlocs,
                  std::int32_t p_precision, bool p_forceDefaultDigits, tv::DxfWriteReport* p_report) {
    // A local report, copied out only at the end, so a throw leaves the caller's report unchanged.
    tv::DxfWriteReport report;
    const bool force = p_forceDefaultDigits;
    t_vect3 lo, hi;
    dxf.GetRange(lo, hi);
    double maxAbs = 0.0;
    for (int c = 0; c < 3; ++c)
        maxAbs = std::max({maxAbs, std::fabs(double(lo[c])), std::fabs(double(hi[c]))});

    // The placed geometry of the mode without blocks is checked against the
    // flattening limits before anything is written.
    std::vector<const t_instanceBloc*> roots;
    tv::DxfFlattenCount placed;
    if (!p_useInstancesBlocs) {
        for (const auto& inst : dxf.f_listeInstanceBloc.items()) roots.push_back(inst.get());
        // The default block's instance joins the roots only for the limit check, which also counts
        // its placed geometry. It is removed afterwards because the default block is written
        // separately below.
        roots.push_back(dxf.f_listeBloc.get_instanceBloc(0));
        placed = tv::CheckFlattenLimits(dxf, roots, nullptr, false);
        roots.pop_back();
    }
    {
        // In block mode, inserts and base points use 10 decimals, so at least 10 are allowed for
        // when sizing.
        const std::size_t real = RealBound(maxAbs, std::max(p_precision, p_useInstancesBlocs ? 10 : 0));
        std::size_t bound = 4096 + dxf.f_liste_Layers.size() * 80;
        for (const auto& def : dxf.f_listeBloc.items())
            if (def->bloc())
                for (const auto& e : def->bloc()->elements()) bound += EntityBound(*e, real);
        bound += static_cast<std::size_t>(dxf.f_listeInstanceBloc.Count()) * (200 + 12 * real);
        bound += static_cast<std::size_t>(placed.points) * (60 + 3 * real) +
                 static_cast<std::size_t>(placed.polylines) * 200;
        buffer.reserve(buffer.size() + bound);
    }

    DxfOut out(buffer, fileText);
    out.What("The drawing extents");
    out.Group("  0", "SECTION");
    out.Group("  2", "HEADER");
    out.Group("  9", "$DWGCODEPAGE");
    // Declared in both modes, though list mode keeps texts as UTF-8.
    out.Group("  3", "ANSI_1252");
    out.Group("  9", "$EXTMIN");
    out.Point(" 10", " 20", " 30", lo, p_precision, force);
    out.Group("  9", "$EXTMAX");
    out.Point(" 10", " 20", " 30", hi, p_precision, force);
    out.Group("  0", "ENDSEC");
    {
        t_liste_lignes tables;
        AppendPlainTables(tables, LayersToWrite(dxf));
        out.Lines(tables);
    }
    const LayerColours layers(dxf);
    if (p_useInstancesBlocs) {
        out.Group("  0", "SECTION");
        out.Group("  2", "BLOCKS");
        {
            t_liste_lignes spaces;
            EcrireBlocsEspacesDXF(spaces, true);
            out.Lines(spaces);
        }
        // Index 0 is the default block. Its BLOCK/ENDBLK pair is still written, but empty.
        for (std::int32_t i = 0; i < dxf.f_listeBloc.Count(); ++i) {
            const t_blocDxf2005* bloc = dxf.f_listeBloc.get_instanceBloc(i)->bloc();
            if (!bloc) continue;
            const std::string name = BlockName(*bloc);
            const std::string layer = NettoyerNomDXF(bloc->f_layer, true);
            out.What("The base point of block \"" + name + "\"");
            out.Group("  0", "BLOCK");
            out.Text("  8", layer);
            out.Text("  2", name);
            out.Group(" 70", "0");
            out.Point(" 10", " 20", " 30", bloc->f_BasePoint, 10, force);
            out.Text("  3", name);
            // The default block's entities are model-space entities: they are
            // written in the ENTITIES section, where a reader finds them.
            if (i > 0)
                for (const auto& e : bloc->elements()) WriteEntity(out, *e, 6, force, &layers);
            out.Group("  0", "ENDBLK");
            out.Text("  8", layer);
        }
        out.Group("  0", "ENDSEC");
        out.Group("  0", "SECTION");
        out.Group("  2", "ENTITIES");
        for (const auto& e : dxf.blocDefaut().elements()) WriteEntity(out, *e, 6, force, &layers);
        for (const auto& inst : dxf.f_listeInstanceBloc.items()) {
            // An insertion whose block is missing is counted in the report and not written.
            if (!inst->bloc()) {
                ++report.skippedInsertions;
                continue;
            }
            out.What("An insertion of block \"" + BlockName(*inst->bloc()) + "\"");
            WriteInsert(out, *inst, BlockName(*inst->bloc()), NettoyerNomDXF(inst->f_layer, true), force);
        }
        out.Group("  0", "ENDSEC");
    } else {
        // The geometry as the flattening places it: every insertion expanded,
        // then the default block, whose own entities are written as they are.
        out.Group("  0", "SECTION");
        out.Group("  2", "ENTITIES");
        const auto write = [&](const t_elementDxf2005& e, const tv::DxfInsertionChain& chain) {
            WritePlaced(out, e, chain, p_precision, force, layers);
        };
        // Each top-level insertion is expanded. WritePlaced gets the insertion chain for every
        // element it places.
        for (const t_instanceBloc* root : roots) tv::ForEachPlacedElement(*root, nullptr, write);
        const std::vector<const t_blocDxf2005*> defaultBlock{&dxf.blocDefaut()};
        for (const auto& e : dxf.blocDefaut().elements()) {
            // Insertions in the default block are expanded only when visible and attached to a
            // block; other elements are written unplaced.
            if (e->f_fonction != F_INSTANCEBLOC2005)
                WriteEntity(out, *e, p_precision, force, &layers);
            else if (e->f_visible && e->f_instanceBloc)
                tv::ForEachPlacedElement(*e->f_instanceBloc, &defaultBlock, write);
        }
        out.Group("  0", "ENDSEC");
    }
    out.Group("  0", "EOF");
    // Reached only when nothing has thrown.
    if (p_report) *p_report = report;
}

// Splits CR LF ended text into lines appended to the list.
void AppendLinesOf(t_liste_lignes& lines, std::string_view text) {
    // Splits on LF and drops one CR before it. "A\r\nB\r\n" gives "A" and "B", with no empty last
    // line; empty text adds nothing.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
}

}  // namespace

// The text of formater_reel with exponent code 4, both thresholds off, coarse
// caps and no zero stripping, without its large temporary buffer: the writer
// formats millions of reals.
void tv::AppendDxfReal(std::string& p_out, double p_value, int p_decimals, bool p_forceDefaultDigits) {
    // A non-finite value, or more than 60 decimals, goes through formater_reel. Negative decimals
    // count as 0.
    if (!std::isfinite(p_value) || p_decimals > 60) {
        p_out += formater_reel(p_value, p_decimals, p_forceDefaultDigits, 4, 0.0f, 0.0f, false, false);
        return;
    }
    int n = std::max(p_decimals, 0);
    if (!p_forceDefaultDigits) n = tv::CoarseCappedDecimals(std::fabs(p_value), n);
    // 309 integer digits, a sign, a point and at most 60 decimals fit in 400 bytes.
    char text[400];  // the largest double has 309 integer digits
    const auto r = std::to_chars(text, text + sizeof text, p_value, std::chars_format::fixed, n);
    if (r.ec == std::errc()) p_out.append(text, r.ptr);
}

std::string tv::DxfReal(double p_value, int p_decimals, bool p_forceDefaultDigits) {
    std::string text;
    AppendDxfReal(text, p_value, p_decimals, p_forceDefaultDigits);
    return text;
}

// Each listed character becomes a blank. With the flag, every blank, original or replaced, then
// becomes '_'. "A/B C" gives "A_B_C", or "A B C" without the flag.
std::string NettoyerNomDXF(std::string_view p_nom, bool p_blanksAsUnderscores) {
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
        if (p_blanksAsUnderscores && c == ' ') c = '_';
    }
    return out;
}

void t_elementDxf2005::SaveToDXFStringList(t_liste_lignes& p_stringList, std::int32_t p_precision,
                                           bool p_forceDefaultDigits) const {
    std::string text;
    DxfOut out(text, false);
    // List mode with no layer map: texts stay UTF-8 with control bytes blanked, and a by-layer
    // element writes 256.
    WriteEntity(out, *this, p_precision, p_forceDefaultDigits, nullptr);
    AppendLinesOf(p_stringList, text);
}

void EcrireBlocsEspacesDXF(t_liste_lignes& p_lines, bool p_withZ) {
    // No handles: nothing else in the file has one, and a reader that numbers
    // the entities itself must not meet fixed ones.
    const auto add = [&](std::initializer_list<const char*> lines) {
        for (const char* l : lines) p_lines.emplace_back(l);
    };
    // p_withZ adds the base point's 30 group. The empty group 1 and the 3 group repeat the block's
    // fixed layout.
    add({"  0", "BLOCK", "  8", "0", "  2", "$MODEL_SPACE", " 70", "     0", " 10", "0.0", " 20", "0.0"});
    if (p_withZ) add({" 30", "0.0"});
    add({"  3", "$MODEL_SPACE", "  1", "", "  0", "ENDBLK", "  8", "0"});
    // 67 = 1 marks the paper-space block as paper space.
    add({"  0", "BLOCK", " 67", "     1", "  8", "0", "  2", "$PAPER_SPACE", " 70", "     0", " 10", "0.0",
         " 20", "0.0"});
    if (p_withZ) add({" 30", "0.0"});
    add({"  3", "$PAPER_SPACE", "  1", "", "  0", "ENDBLK", " 67", "     1", "  8", "0"});
}

void EcrireTablesDXF(t_liste_lignes& p_lines, bool p_formeHandles, const t_liste_lignes* p_blockNames) {
    const auto add = [&](std::initializer_list<const char*> lines) {
        for (const char* l : lines) p_lines.emplace_back(l);
    };
    // With handles, a full TABLES section is written first, with hexadecimal handles, subclass
    // markers and BLOCK_RECORD entries for model space, paper space and each given name.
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
        if (p_blockNames)
            for (const std::string& name : *p_blockNames) {
                add({"  0", "BLOCK_RECORD", "100", "AcDbSymbolTableRecord", "100", "AcDbBlockTableRecord",
                     "  2"});
                // Block names are written as given, without cleaning.
                p_lines.push_back(name);
            }
        add({"  0", "ENDTAB", "  0", "ENDSEC"});
    }
    // The plain TABLES section with the five standard layers is appended in every case, after the
    // handled section when there is one.
    AppendPlainTables(p_lines, {{"0", 12}, {"1", 10}, {"19", 70}, {"8", 50}, {"11", 20}});
}

void t_fichierDxf2005::SaveToDXFStringList(t_liste_lignes& p_lines, bool p_useInstancesBlocs,
                                           std::int32_t p_precision, bool p_forceDefaultDigits,
                                           tv::DxfWriteReport* p_report) const {
    std::string text;
    // List mode: texts stay UTF-8, and the CR LF text is split into lines appended to p_lines.
    WriteDrawing(*this, text, false, p_useInstancesBlocs, p_precision, p_forceDefaultDigits, p_report);
    AppendLinesOf(p_lines, text);
}

void t_fichierDxf2005::SaveToDXFFile(const std::string& p_filename, bool p_useInstancesBlocs,
                                     std::int32_t p_precision, bool p_forceDefaultDigits,
                                     tv::DxfWriteReport* p_report) const {
    // The whole file in one buffer sized beforehand, then replacing the
    // target at once.
    std::string text;
    // A non-finite coordinate throws here, before ReplaceFileWith runs, so the target file is not
    // touched.
    WriteDrawing(*this, text, true, p_useInstancesBlocs, p_precision, p_forceDefaultDigits, p_report);
    tv::ReplaceFileWith(p_filename, text);
}
