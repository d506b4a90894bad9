#pragma once
// The DXF drawing in memory: block definitions made of entities, insertions
// of those blocks and the layer table with its colour numbers. The reader
// (dxf_reader.cpp) fills it, the DXF writer (dxf_writer.cpp) and the OBJ
// writer (obj_writer.cpp) write it out, and the flattening (dxf_flatten.cpp)
// turns it into plain polylines and facets.
//
// Ownership: a drawing owns its definitions and insertions; a defining
// instance owns its block; a block owns its elements; an element owns its
// point list, facet list and insertion. An insertion that is not a defining
// instance only refers to a block owned elsewhere.
//
// A new drawing holds at index 0 of f_listeBloc the defining instance
// "INST_DEFAULT_BLOC" of the block "DEFAULT_BLOC", which receives every
// entity outside a block definition. Nothing removes it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/liste_vect3.h"
#include "foundation/text_streams.h"
#include "foundation/value_types.h"

class t_liste_bezier;
class t_liste_ecriture;
class t_polygone_2d;
class t_polygone_3d;
class t_liste_polygone_2d;
class t_liste_polygone_3d;
class t_liste_CoulRGB;
class t_liste_Boolean;

// Entity kinds; the ordinals are the system's.
enum t_fonction2005 : std::uint8_t {
    F_LINE2005 = 0,
    F_CIRCLE2005,
    F_ARC2005,
    F_POINT2005,
    F_POLYLINE2005,
    F_TEXT2005,
    F_ELLIPSE2005,
    F_INSTANCEBLOC2005,
};

// Zero-based indices into the point list of the same element; a negative
// index is an absent corner, and id4 < 0 makes the facet a triangle.
struct t_facette {
    std::int32_t id1 = -1;
    std::int32_t id2 = -1;
    std::int32_t id3 = -1;
    std::int32_t id4 = -1;
    friend bool operator==(const t_facette&, const t_facette&) = default;
};

// Owning list of facets. Reading and removal ignore indices outside the list.
class t_liste_facette {
public:
    t_liste_facette() = default;
    t_liste_facette(const t_liste_facette&) = default;  // copie
    t_liste_facette& operator=(const t_liste_facette&) = default;

    std::int32_t Count() const { return static_cast<std::int32_t>(f_items.size()); }
    void ajouter(const t_facette& p_element) { f_items.push_back(p_element); }
    // Outside the list: a facet with every corner absent.
    t_facette get_element(std::int32_t p_indice) const;
    // At or beyond Count: appends.
    void set_element(std::int32_t p_indice, const t_facette& p_valeur);
    void supprimer(std::int32_t p_indice);
    void vider() { f_items.clear(); }
    const std::vector<t_facette>& items() const { return f_items; }
    std::vector<t_facette>& items() { return f_items; }

private:
    std::vector<t_facette> f_items;
};

// Owning list of facet lists.
class t_liste_liste_facette {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(f_items.size()); }
    void ajouter(std::unique_ptr<t_liste_facette> p_liste) { f_items.push_back(std::move(p_liste)); }
    void supprimer(std::int32_t p_indice);
    void vider() { f_items.clear(); }
    // Null outside the list.
    t_liste_facette* get_element(std::int32_t p_indice) const;
    // Stores the list in place and hands the one it replaces back to the
    // caller; at or beyond Count it appends (nothing is handed back).
    std::unique_ptr<t_liste_facette> set_element(std::int32_t p_indice,
                                                 std::unique_ptr<t_liste_facette> p_liste);
    // Empties the list, handing every facet list to the caller.
    std::vector<std::unique_ptr<t_liste_facette>> viderSansDetruire() { return std::exchange(f_items, {}); }

private:
    std::vector<std::unique_ptr<t_liste_facette>> f_items;
};

class t_instanceBloc;
class t_blocDxf2005;

// One entity. Meaning of the points by kind:
//   line: pt1 start, pt2 end; point: pt1; text: pt1 insertion point;
//   circle: pt1 centre, pt2 = pt3 point at angle 0, pt4 normal;
//   arc: pt1 centre, pt2 start, pt3 end, pt4 normal;
//   ellipse: pt1 centre, pt2 = pt3 major-axis end (absolute), pt4 normal,
//            param1 minor/major ratio, param2 start and param3 end parameter;
//   polyline: f_listePoint, with f_listeFacette a mesh when it holds facets;
//   block reference: f_instanceBloc, f_instanceBlocName.
class t_elementDxf2005 {
public:
    t_elementDxf2005() = default;
    t_elementDxf2005(const t_elementDxf2005&) = delete;
    t_elementDxf2005& operator=(const t_elementDxf2005&) = delete;
    ~t_elementDxf2005();

    std::string f_identificateur;
    std::string f_tag;
    std::string f_layer;
    t_fonction2005 f_fonction = F_LINE2005;
    t_vect3 f_pt1{}, f_pt2{}, f_pt3{}, f_pt4{};
    std::unique_ptr<t_liste_vect3> f_listePoint;
    std::unique_ptr<t_liste_facette> f_listeFacette;
    t_coulRGB f_color{};
    std::string f_text;
    float f_textHeight = 0.01f;
    float f_textRot = 0.0f;  // degrees
    float f_param1 = 0.0f, f_param2 = 0.0f, f_param3 = 0.0f;
    std::unique_ptr<t_instanceBloc> f_instanceBloc;
    std::string f_instanceBlocName;
    bool f_visible = true;
    // True while the colour and visibility are those of the element's layer
    // (colour number 256 read, the layer listed): written back as 256.
    bool f_colorByLayer = false;

    // Bounding box; false with both corners at the origin for a text, a block
    // reference or an element without points.
    bool GetRange(t_vect3& pv_min, t_vect3& pv_max) const;
    // The four points, every vertex and the text height times the factor;
    // also the three parameters, except for an ellipse.
    void Scale(float p_scaleFactor);
    // (x, y, z) becomes (x, -z, y) for the four points and every vertex.
    void ZAxisUp();
    // Removes duplicate vertices of a polyline and renumbers its facets;
    // triangles that lose a corner go, quadrilaterals stay.
    void supprimerDoublons();
    // The element's own polyline for a circle, an arc or an ellipse; null
    // for the other kinds.
    std::unique_ptr<t_polygone_3d> CreerPolyligneCourbe() const;

    // Appends the DXF lines of the entity (dxf_writer.cpp).
    void SaveToDXFStringList(t_liste_lignes& p_stringList, std::int32_t p_precision,
                             bool p_forceDefaultDigits) const;
    // Appends the OBJ lines of the entity and advances the vertex number
    // (obj_writer.cpp).
    void SaveToObjStringList(t_liste_lignes& p_stringList, std::int32_t& pv_idFirstVertex) const;
    // The element as a 2D polyline through an insertion (dxf_flatten.cpp);
    // null for an invisible element, a text or a block reference.
    std::unique_ptr<t_polygone_2d> CreatePolyline2dFromElement(const t_instanceBloc& p_instanceBloc) const;
    std::unique_ptr<t_polygone_2d> CreatePolyline2dFromElement(const t_vect3& p_basePoint,
                                                               const t_vect3& p_translation, float p_rotation,
                                                               const t_vect3& p_echelle, bool p_symX,
                                                               bool p_symY) const;
};

// A block definition: an owning list of elements.
class t_blocDxf2005 {
public:
    t_blocDxf2005() = default;
    t_blocDxf2005(const t_blocDxf2005&) = delete;
    t_blocDxf2005& operator=(const t_blocDxf2005&) = delete;

    std::string f_identificateur;
    std::string f_tag;
    std::string f_layer = "0";
    t_vect3 f_BasePoint{};

    std::int32_t Count() const { return static_cast<std::int32_t>(f_elements.size()); }
    t_elementDxf2005* get_elementDxf2005(std::int32_t p_indice) const;
    // Frees the element in place; at or beyond Count appends.
    void set_elementDxf2005(std::int32_t p_indice, std::unique_ptr<t_elementDxf2005> p_element);
    void ajouter(std::unique_ptr<t_elementDxf2005> p_element) { f_elements.push_back(std::move(p_element)); }
    void supprimer(std::int32_t p_indice);
    void vider() { f_elements.clear(); }
    const std::vector<std::unique_ptr<t_elementDxf2005>>& elements() const { return f_elements; }
    std::vector<std::unique_ptr<t_elementDxf2005>>& elements() { return f_elements; }

    void Scale(float p_scaleFactor);
    void ZAxisUp();

private:
    std::vector<std::unique_ptr<t_elementDxf2005>> f_elements;
};

// One insertion of a block, or the defining instance of a block definition
// (which owns its block).
class t_instanceBloc {
public:
    explicit t_instanceBloc(bool p_isBlocOriginal);
    t_instanceBloc(const t_instanceBloc&) = delete;
    t_instanceBloc& operator=(const t_instanceBloc&) = delete;

    std::string f_identificateur;
    std::string f_tag;
    std::string f_layer = "0";
    t_vect3 f_translation{};
    float f_rotation = 0.0f;  // degrees
    t_vect3 f_echelle{1.0f, 1.0f, 1.0f};
    bool f_symX = false, f_symY = false;  // kept, never applied
    t_vect3 f_instanceExtrusionDir{0.0f, 0.0f, 1.0f};
    bool f_instanceExtrusionDirDefined = false;
    bool f_visible = true;

    bool isBlocOriginal() const { return f_isBlocOriginal; }
    t_blocDxf2005* bloc() const { return f_bloc; }
    // A defining instance takes ownership of the block; an insertion only
    // refers to it.
    void setBloc(t_blocDxf2005* p_block);
    void setBloc(std::unique_ptr<t_blocDxf2005> p_block);

    // Box of the block's elements in block coordinates; false without a block
    // or without elements.
    bool GetRange(t_vect3& pv_min, t_vect3& pv_max) const;
    void Scale(float p_scaleFactor, bool p_ScaleBloc);
    void ZAxisUp(bool p_ChangeBloc);

private:
    bool f_isBlocOriginal;
    t_blocDxf2005* f_bloc = nullptr;
    std::unique_ptr<t_blocDxf2005> f_blocPossede;
};

// Owning list of instances (indices checked: EListError).
class t_listeInstanceBloc {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(f_items.size()); }
    t_instanceBloc* get_instanceBloc(std::int32_t p_indice) const;
    void set_instanceBloc(std::int32_t p_indice, std::unique_ptr<t_instanceBloc> p_instance);
    std::int32_t Ajouter(std::unique_ptr<t_instanceBloc> p_instance);
    void supprimer(std::int32_t p_indice);
    void vider() { f_items.clear(); }
    // First instance whose block name equals the name, both trimmed of blanks
    // and control characters, without regard to case; null when none.
    t_instanceBloc* FindInstanceBloc(std::string_view p_identificateurBloc) const;
    t_blocDxf2005* FindBloc(std::string_view p_identificateurBloc) const;
    const std::vector<std::unique_ptr<t_instanceBloc>>& items() const { return f_items; }
    std::vector<std::unique_ptr<t_instanceBloc>>& items() { return f_items; }

private:
    std::vector<std::unique_ptr<t_instanceBloc>> f_items;
};

namespace tv {

// What a DXF read met and set aside.
struct DxfReadReport {
    int droppedFacets = 0;         // facets naming a point the polyline does not have
    int unresolvedInsertions = 0;  // insertions of a block defined nowhere
    int paperSpaceEntities = 0;    // entities of paper-space blocks, not read
};

// How far the flattening of a drawing may go. Every insertion expanded
// counts as one point against the point budget, so blocks inserting each
// other many times over stop at it even when they hold little geometry.
struct DxfFlattenLimits {
    int maxDepth = 64;                      // nested insertion levels below a top-level one
    std::int64_t maxPoints = 20'000'000;    // points and insertions
    std::int64_t maxPolylines = 5'000'000;  // polylines
};

// What a DXF write set aside.
struct DxfWriteReport {
    int skippedInsertions = 0;  // insertions without a block
};

}  // namespace tv

// The drawing.
class t_fichierDxf2005 {
public:
    t_fichierDxf2005();
    t_fichierDxf2005(const t_fichierDxf2005&) = delete;
    t_fichierDxf2005& operator=(const t_fichierDxf2005&) = delete;

    t_listeInstanceBloc f_listeBloc;          // one defining instance per block definition
    t_listeInstanceBloc f_listeInstanceBloc;  // insertions of the ENTITIES section
    std::vector<std::string> f_liste_Layers;  // layer table names
    t_liste_indice f_listeColor;              // ACI number per layer, negative when off

    // The block of the defining instance at index 0.
    t_blocDxf2005& blocDefaut() const;

    // Box of the block definitions (insertions are not taken into account).
    bool GetRange(t_vect3& p_min, t_vect3& p_max) const;
    void Scale(float p_scaleFactor);
    void ZAxisUp();
    // Colour and visibility of an element from a colour number (256: by layer;
    // a layer the table does not list leaves the element as it was).
    void SetCoulElementDXF(std::int32_t p_colorIndex, t_elementDxf2005& p_element) const;
    // Visibility of an insertion from a colour number.
    void SetCoulInstanceDXF(std::int32_t p_colorIndex, t_instanceBloc& p_instanceBloc) const;
    // Removes insertions and definitions on the first layer and, in the other
    // definitions, elements on the second. The default block and blocks that
    // remaining insertions still use are kept (only their elements on the
    // second layer go).
    void SupprimeToutCeQuiEstDansLayer(std::string_view p_sBLocLayerToDelete,
                                       std::string_view p_sElemLayerToDelete);
    // Kept for callers; changes nothing.
    void extraire2(t_liste_bezier& p_liste_bezier, float& p_eps, std::vector<std::string>& p_liste_layer,
                   t_liste_ecriture* p_liste_ecriture);

    // ---- Reading (dxf_reader.cpp) ----
    // False when the file does not exist; otherwise reads it. A malformed
    // file raises tv::DxfReadError naming the line and leaves the drawing as
    // it was.
    bool LireDXFFromFile(const std::string& p_filename, tv::DxfReadReport* p_report = nullptr);
    bool LireDXFFromStringList(const t_liste_lignes* p_StringList, tv::DxfReadReport* p_report = nullptr);
    // p_lenient: a real that does not read is taken as 1.0e9 instead of
    // failing the read.
    bool LireDXFFromLines(const std::vector<std::string_view>& p_lines, bool p_lenient,
                          tv::DxfReadReport* p_report = nullptr);

    // ---- Writing (dxf_writer.cpp, obj_writer.cpp) ----
    void SaveToDXFStringList(t_liste_lignes& p_lines, bool p_useInstancesBlocs, std::int32_t p_precision,
                             bool p_forceDefaultDigits, tv::DxfWriteReport* p_report = nullptr) const;
    void SaveToDXFFile(const std::string& p_filename, bool p_useInstancesBlocs, std::int32_t p_precision,
                       bool p_forceDefaultDigits, tv::DxfWriteReport* p_report = nullptr) const;
    void SaveToObjMtlStringLists(t_liste_lignes& p_ObjStringList, t_liste_lignes& p_MtlStringList,
                                 const std::string& p_MtlFilename) const;
    // Both files are replaced or neither (EFCreateError naming the one that
    // failed): a geometry file never names materials it was not written with.
    void SaveToObjMtlFiles(const std::string& p_ObjFilename, const std::string& p_MtlFilename) const;

    // ---- Flattening (dxf_flatten.cpp); every output may be null ----
    void ExtraireListePolyLines2D(t_liste_polygone_2d& p_listePolylines,
                                  std::vector<std::string>* p_listeLayers) const;
    void AjouterInstance2D(const t_instanceBloc& p_instanceBloc, t_liste_polygone_2d& p_listePolylines,
                           std::vector<std::string>* p_listeLayers, std::int32_t p_level,
                           std::vector<const t_blocDxf2005*>* p_listeBlocAntiRecurse) const;
    void ExtraireListePolyLines3DEtListeFacettes(t_liste_polygone_3d& p_listePolylines,
                                                 std::vector<std::string>* p_listePolylinesLayers,
                                                 t_liste_CoulRGB* p_listeColorPoly,
                                                 t_liste_facette* p_liste_facettes,
                                                 t_liste_CoulRGB* p_listeColorFacettes,
                                                 t_liste_Boolean* p_polyIsMesh) const;
    void ExtraireListePolyLines3DEtListeFacettesSepare(t_liste_polygone_3d& p_listePolylines,
                                                       std::vector<std::string>* p_listePolylinesLayers,
                                                       t_liste_CoulRGB* p_listeColorPoly,
                                                       t_liste_liste_facette* p_liste_liste_facettes) const;
    void AjouterInstance(const t_instanceBloc& p_instanceBloc, std::int32_t& p_idNoeud,
                         t_liste_polygone_3d& p_listePolylines,
                         std::vector<std::string>* p_listePolylinesLayers, t_liste_CoulRGB* p_listeColorPoly,
                         t_liste_liste_facette* p_liste_liste_facettes, t_liste_facette* p_liste_facettes,
                         t_liste_CoulRGB* p_listeColorFacettes, t_liste_Boolean* p_polyIsMesh,
                         std::int32_t p_level,
                         std::vector<const t_blocDxf2005*>* p_listeBlocAntiRecurse) const;
    void ExtraireListePolyLines3DEtListeFacettesSepareFromPoints(
        t_liste_polygone_3d& p_listePolylines, t_liste_CoulRGB* p_listeColorPoly,
        t_liste_liste_facette* p_liste_liste_facettes, std::int32_t p_nbPtsHoriz,
        std::int32_t p_nbPtsVerti) const;
    // Limits of the flattening (depth, points and insertions, polylines):
    // a drawing whose blocks insert each other many times over, or nest very
    // deep, raises tv::DxfFlattenError before anything is produced.
    const tv::DxfFlattenLimits& FlattenLimits() const { return f_flattenLimits; }
    void SetFlattenLimits(const tv::DxfFlattenLimits& p_limits) { f_flattenLimits = p_limits; }
    void AjouterInstanceDXFFabric(const t_instanceBloc& p_instanceBloc, std::int32_t& p_idNoeud,
                                  t_liste_polygone_3d& p_listePolylines, t_liste_CoulRGB* p_listeColorPoly,
                                  t_liste_liste_facette* p_liste_liste_facettes, std::int32_t p_nbPtsHoriz,
                                  std::int32_t p_nbPtsVerti) const;

private:
    tv::DxfFlattenLimits f_flattenLimits;
};

namespace tv {

// Trimmed of leading and trailing blanks and control characters.
std::string_view TrimDxfName(std::string_view p_text);

}  // namespace tv

// (x, y, z) becomes (x, -z, y).
t_vect3 ZAxisUpPoint(const t_vect3& p_point);
