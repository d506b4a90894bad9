#pragma once
// t_3dFilaire, the mesh element: nodes, normals, mesh polylines (rows of
// node indices drawn as lines), facet rows and interior points, with
// optional per-item colour lists. Every concrete shape is a mesh: derived
// classes build their geometry in CalculerMaillage, which the lazy
// accessors call the first time the geometry is read.
//
// Facet rows hold whole triangles: six entries, (normal index, node index)
// for each of the three corners, possibly several triangles one after the
// other in a row. Every node index of a row is a valid node index and every
// normal index a valid normal index.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/boolean_list.h"
#include "foundation/liste_vect3.h"
#include "foundation/nested_lists.h"
#include "scene3d/element3d.h"
#include "scene3d/element_lists.h"

class t_polygone_2d;
class t_liste_liste_indice;

// How a texture is projected onto a mesh.
struct t_projectionTexture {
    std::int32_t idTexture = -1;
    float ratioTexture = 1.0f;
    t_vect2 offsetTexture{0.0f, 0.0f};
    t_vect2 sizeBitmap{1.0f, 1.0f};
    t_vect3 projection3DVector{};
    t_vect3 projection3DCenter{};
    t_vect3 projection3DRefU{};
    t_vect3 projection3DRefV{};
    std::string textureIdent;
    std::int32_t textureRef = 0;
    t_vect2 texturePos{0.0f, 0.0f};
    float textureScale = 1.0f;
    float textureRotation = 0.0f;
    t_vect2 ProjectiveDef_SrcRef{0.0f, 0.0f};
    t_vect2 ProjectiveDef_SrcSize{1.0f, 1.0f};
    t_vect2 ProjectiveDef_DstPt0{0.0f, 0.0f};
    t_vect2 ProjectiveDef_DstPt1{1.0f, 0.0f};
    t_vect2 ProjectiveDef_DstPt2{0.0f, 1.0f};
    t_vect2 ProjectiveDef_DstPt3{1.0f, 1.0f};
    friend bool operator==(const t_projectionTexture&, const t_projectionTexture&) = default;
};

// The thirteen optional colour lists of a mesh.
enum class MeshColourList : int {
    AmbientFacets,
    DiffuseFacets,
    SpecularFacets,
    EmissionsFacets,
    AmbientMeshes,
    AmbientNodes,
    DiffuseNodes,
    SpecularNodes,
    EmissionsNodes,
    AmbientPointsInt,
    DiffusePointsInt,
    SpecularPointsInt,
    EmissionsPointsInt,
};
inline constexpr int k_nbListesCouleursMaillage = 13;

class t_3dFilaire : public t_element3D {
public:
    t_3dFilaire();
    ~t_3dFilaire() override;

    std::string_view ClassName() const override { return "t_3dFilaire"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    // Builds nodes, polylines and facets from the element's own parameters;
    // nothing in the base mesh.
    virtual void CalculerMaillage();

    // ---- Geometry: the lazy accessors build the mesh when it is not built ----
    t_liste_vect3& Noeuds();
    t_Mat_entiers& Mailles();
    t_Mat_entiers& facettes();
    t_liste_vect3& PointsInt();
    t_liste_vect3& Normales() { return *f_Normales; }
    t_liste_Boolean& Mailles_a_dessiner() { return *f_Mailles_a_dessiner; }
    // Replace the node or interior-point list; the previous list is handed
    // back to the caller.
    std::unique_ptr<t_liste_vect3> set_Noeuds(std::unique_ptr<t_liste_vect3> p_noeuds);
    std::unique_ptr<t_liste_vect3> set_PointsInt(std::unique_ptr<t_liste_vect3> p_points);
    bool maillage_Ok() const { return f_maillage_Ok; }

    // ---- Colour lists: created empty on first use ----
    t_liste_coul4Byte& ListeCoul(MeshColourList p_liste);
    // The list when it exists, else null (for readers that only inspect).
    t_liste_coul4Byte* ListeCoulSiExiste(MeshColourList p_liste) const;
    t_liste_coul4Byte& ListeCoulAmbiantesFacettes() { return ListeCoul(MeshColourList::AmbientFacets); }
    t_liste_coul4Byte& ListeCoulDiffusesFacettes() { return ListeCoul(MeshColourList::DiffuseFacets); }
    t_liste_coul4Byte& ListeCoulSpeculairesFacettes() { return ListeCoul(MeshColourList::SpecularFacets); }
    t_liste_coul4Byte& ListeCoulEmissionsFacettes() { return ListeCoul(MeshColourList::EmissionsFacets); }
    t_liste_coul4Byte& ListeCoulAmbiantesMailles() { return ListeCoul(MeshColourList::AmbientMeshes); }
    t_liste_coul4Byte& ListeCoulAmbiantesNoeuds() { return ListeCoul(MeshColourList::AmbientNodes); }
    t_liste_coul4Byte& ListeCoulDiffusesNoeuds() { return ListeCoul(MeshColourList::DiffuseNodes); }
    t_liste_coul4Byte& ListeCoulSpeculairesNoeuds() { return ListeCoul(MeshColourList::SpecularNodes); }
    t_liste_coul4Byte& ListeCoulEmissionsNoeuds() { return ListeCoul(MeshColourList::EmissionsNodes); }
    t_liste_coul4Byte& ListeCoulAmbiantesPointsInt() { return ListeCoul(MeshColourList::AmbientPointsInt); }
    t_liste_coul4Byte& ListeCoulDiffusesPointsInt() { return ListeCoul(MeshColourList::DiffusePointsInt); }
    t_liste_coul4Byte& ListeCoulSpeculairesPointsInt() {
        return ListeCoul(MeshColourList::SpecularPointsInt);
    }
    t_liste_coul4Byte& ListeCoulEmissionsPointsInt() { return ListeCoul(MeshColourList::EmissionsPointsInt); }

    // ---- Other properties ----
    float PointSize() const { return f_glPointSize; }
    void set_PointSize(float p_value) { f_glPointSize = p_value; }
    float LineWidth() const { return f_glLineWidth; }
    void set_LineWidth(float p_value) { f_glLineWidth = p_value; }
    float ZOffset() const { return f_ZOffset; }
    void set_ZOffset(float p_value) { f_ZOffset = p_value; }
    bool ViderContenuSiInvalidation() const { return f_ViderContenuSiInvalidation; }
    void set_ViderContenuSiInvalidation(bool p_value) { f_ViderContenuSiInvalidation = p_value; }
    bool DessinerFacettesCompletement() const { return f_DessinerFacettesCompletement; }
    void set_DessinerFacettesCompletement(bool p_value) { f_DessinerFacettesCompletement = p_value; }
    const t_projectionTexture& projectionTexture() const { return f_projectionTexture; }
    void set_projectionTexture(const t_projectionTexture& p_value) { f_projectionTexture = p_value; }
    float Donne_angleH() const { return f_angleH; }
    std::int32_t vbo_start() const { return f_vbo_start; }
    std::int32_t vbo_end() const { return f_vbo_end; }
    void set_vbo_range(std::int32_t p_start, std::int32_t p_end) {
        f_vbo_start = p_start;
        f_vbo_end = p_end;
    }

    // ---- Appending ----
    std::int32_t Allouer_Noeud(const t_vect3& p_vect3);
    // Appends the node with (colour, 255) as ambient colour; the diffuse
    // colour and a zero emission only when p_AddCoulDiffAndEmis and the
    // ambient and diffuse lists were of equal length; p_coulSpec as specular
    // when p_AddCoulSpec.
    std::int32_t Allouer_NoeudWithColor(const t_vect3& p_vect3, t_coulRGB p_color,
                                        const t_coul4Byte& p_coulSpec, bool p_AddCoulDiffAndEmis,
                                        bool p_AddCoulSpec);
    std::int32_t Allouer_PointInt(const t_vect3& p_vect3);
    std::int32_t Allouer_PointIntWithColor(const t_vect3& p_vect3, t_coulRGB p_color,
                                           const t_coul4Byte& p_coulSpec, bool p_AddCoulDiffAndEmis,
                                           bool p_AddCoulSpec);
    std::int32_t Allouer_Normale(const t_vect3& p_vect3);
    // A new polyline row of node indices; answers its row index.
    std::int32_t Allouer_maille(std::span<const std::int32_t> p_indices);
    // A new facet row. It must hold whole triangles (a multiple of six
    // entries); a four-corner row of eight entries becomes the two triangles
    // (1, 2, 3) and (1, 3, 4) in that row. Any other length raises tv::Error.
    std::int32_t Allouer_facette(std::span<const std::int32_t> p_indices);

    // One triangle with its own normal unit((P3 - P1) x (P2 - P1)); nothing
    // for an index outside the nodes or a degenerate triangle.
    void faireFacette(std::int32_t p_iNoeud1, std::int32_t p_iNoeud2, std::int32_t p_iNoeud3,
                      t_coulRGB p_SpecificColor, bool p_UseSpecificColor, bool p_AddCoulDiffAndEmisAndSpec);
    // The facets of the strip between two polyline rows. Both rows are
    // checked first (the second at least as long as the first, every node
    // index valid): EListError before anything is changed.
    void faireFacettes_entreMailles(std::int32_t p_i_maille1, std::int32_t p_i_maille2, bool p_sensInverse,
                                    bool p_symetrieFacettes, bool p_maillesFermees,
                                    bool p_nePasGenererFacettesAvecPtsConfondus, float p_seuilPtsConfondus);

    // ---- Maintenance ----
    void ScaleNoeuds3dFilaire(const t_vect3& p_facteur);
    void ApplyTransfoNoeudsNormalesPointsInt3dFilaire(const t_mat44& p_transfo);

    // ---- Clean-up (in place; the mesh is not rebuilt) ----
    // Folds every node closer than p_seuilDist to an earlier node i (each
    // compared with the unchanged node i, i from p_idFirstNoeudToTest) into
    // it, renumbering polylines, facet rows and per-node colours.
    void RetirerDoublonsNoeuds(float p_seuilDist, std::int32_t p_idFirstNoeudToTest);
    // Removes the nodes no facet row and no polyline uses, renumbering both
    // and the per-node colours.
    void SupprimerNoeudsIsoles();
    // Removes the triangles whose three node indices are not all different
    // (a row left without triangles is removed).
    void SupprimerFacettesAvecDoublonNoeud();
    // Cuts the triangles crossing the level y = p_niveauY into three (two new
    // nodes and two new rows before the row, with the cut triangle's normal
    // indices), then removes the triangles whose centroid lies below it.
    void SupprimerFacettesSousNiveau(float p_niveauY);
    // Reverses the corner order of every triangle; normals are not negated.
    void InverserFacettes();

    // ---- Geometry services ----
    // For each node, the rows naming it, in ascending order, once per corner.
    void FillListeIndicesFacettesConnecteesNoeuds(t_liste_liste_indice& p_listeListeIndices);
    // The normal at an index; (1, 0, 0) outside the list.
    t_vect3 GetNormale(std::int32_t p_indice) const;
    // Corner normals averaged by area over the facets around each node whose
    // normals turn by less than the threshold from one facet to the next (all
    // of them for a negative threshold). Normals no row names any more are
    // dropped, so smoothing again does not grow the list.
    void LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) override;
    // Area-weighted centroid of the triangles, in the local frame; the total
    // area in pv_surface. Zero without triangles.
    t_vect3 GetCentreGravite(float& pv_surface);
    // Appends p_source's nodes placed where p_elemRoot places p_source, its
    // normals turned by that placement, and its renumbered facet rows.
    void FusionnerAvec(t_3dFilaire& p_source, t_elt3d_complexe& p_elemRoot);
    void FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_3DFilaireDest,
                                bool p_onlyVisibleElems) override;
    // The outer contour of the triangles projected on the plane (p_orig,
    // p_normProj) in the axes p_uProj, p_vProj: the outer path of largest
    // area of their union, closed. Empty without triangles.
    void ContourProjete3DFilaire(t_polygone_2d& p_contourProjete, const t_vect3& p_orig,
                                 const t_vect3& p_uProj, const t_vect3& p_vProj, const t_vect3& p_normProj);
    void FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                         bool p_onlyVisibleElements) override;
    void FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                       const t_mat44& p_repere, bool p_onlyVisibleElements) override;

    // ---- Intersections ----
    // Ray (p_A, p_dir) against the facets, then, when no facet is hit, the
    // polylines. With p_takePositionAndRotationIntoAccount the ray is brought
    // into the mesh frame by the inverse of p_rep and the hit is in that
    // frame. True on a hit; the point and its distance from p_A written then.
    bool intersection3dFilaire(const t_vect3& p_A, const t_vect3& p_dir, t_vect3& pv_resIntersection,
                               float& pv_distInterPtRef, bool p_findInterSectionPlusProcheA,
                               bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep,
                               float p_epsilon, bool p_TestFacettes, bool p_TestMailles, bool p_modeOrtho,
                               float p_marge, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan);
    // The rubber-band cone (four base points, four inward plane normals)
    // against the facet edges, then the polylines.
    bool intersection3dFilaireAvecConeBaseRect(const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA,
                                               const t_vect3& p_MousePos3dB, const t_vect3& p_NormPlanB,
                                               const t_vect3& p_MousePos3dC, const t_vect3& p_NormPlanC,
                                               const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
                                               bool p_takePositionAndRotationIntoAccount,
                                               const t_mat44& p_rep, bool p_TestFacettes, bool p_TestMailles,
                                               bool p_modeOrtho, bool p_useClipPlans, float p_NearClipPlan,
                                               float p_FarClipPlan, float p_averageDiscretisationDistance,
                                               std::int32_t& pv_DebugCount);
    // Whether the triangle meets a facet of this mesh placed by p_repere x
    // position; each tested facet is appended closed to p_liste_polyDebug.
    bool TriangleIntersecteFacettes(const t_mat44& p_repere, const t_vect3& p_A1, const t_vect3& p_A2,
                                    const t_vect3& p_A3, t_liste_polygone_3d* p_liste_polyDebug);
    bool FacettesElementIntersecteFacettes(const t_mat44& p_repere, t_3dFilaire& p_elem,
                                           const t_mat44& p_repereElem);
    void FillIntersectionAvecDroite(const t_mat44& p_repere, const t_vect3& p_PtDroite,
                                    const t_vect3& p_VecDroite, bool p_selectionLockedElements,
                                    bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
                                    t_liste_vect3& p_listeIntersections,
                                    t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon,
                                    bool p_modeOrtho, float p_marge, bool p_useClipPlans,
                                    float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire,
                                    bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles,
                                    bool p_DessinNormales) override;
    void FillIntersectionAvecConeBaseRect(
        const t_mat44& p_repere, const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA,
        const t_vect3& p_MousePos3dB, const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC,
        const t_vect3& p_NormPlanC, const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
        bool p_selectionLockedElements, bool p_parentUnlocked,
        t_liste_elements_3d& p_listeElemsAvecIntersection, bool p_modeOrtho, bool p_useClipPlans,
        float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire, bool p_DessinVolume,
        bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales,
        float p_averageDiscretisationDistance, std::int32_t& pv_DebugCount) override;

    // ---- Explode ----
    // Pushes the nodes outward (offsets f(node) x step, computed on the first
    // push) while a facet meets a mesh of p_otherElements on a strictly lower
    // explode layer. The pushes against one mesh are bounded
    // (k_maxExplosionPushes): the mesh then stays where it stands and
    // ExplosionCapped() answers true.
    void Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
                 const TFunctionVect3Parameter& p_FuncFindNormale, float p_PasEclatement) override;
    void DecallerNoeudsPourEclatement(const t_mat44& p_repere,
                                      const TFunctionVect3Parameter& p_FuncFindNormale, float p_PasEclatement,
                                      t_liste_vect3& p_listeNormales);
    // Whether the last Eclater stopped at the push bound.
    bool ExplosionCapped() const { return f_explosionCapped; }
    static constexpr int k_maxExplosionPushes = 1000;

    // ---- Overrides ----
    void invalider3D() override;
    void Recalculer3D() override;
    void Recalculer3DSiNecessaire() override;
    void NbNoeuds(std::int32_t& p_value) override;
    void NbFacettes(std::int32_t& p_value) override;
    void NbFacettesFilaires(std::int32_t& p_value) override;
    void NbMailles(std::int32_t& p_value) override;
    // Drawing: forwarded to the OpenGL drawer (element_drawing.h).
    void glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                              bool p_parentUnlocked,
                              const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal) override;
    void glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                               bool p_parentUnlocked, bool p_UseTexture, std::int32_t p_TextureMode,
                               const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal) override;
    void glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection,
                                      bool p_selectionLockedElements, bool p_parentUnlocked,
                                      const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal) override;
    void glDessiner3d_Points(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                             bool p_parentUnlocked) override;
    void glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                               bool p_parentUnlocked) override;
    void glDessiner3d_Shadow(const t_mat44& p_repere, const t_vect3& p_dirShadow,
                             const t_vect3& p_dirShadowDec) override;
    void glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes, bool p_selection,
                                   bool p_selectionLockedElements, bool p_parentUnlocked,
                                   std::int32_t p_indiceFont) override;
    void glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                           t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire,
                           bool p_DessinNormales, bool p_DessinVolume, bool p_DessinMailles,
                           bool p_DessinPoints, bool p_parentUnlocked, bool p_UseTexture,
                           std::int32_t p_TextureMode) override;
    void glSetupBuffer(t_BOpenGLColorShaderProgram& p_shaderProgram, const t_mat44& p_repere,
                       t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire, bool p_DessinNormales,
                       bool p_DessinVolume, bool p_DessinMailles, bool p_DessinPoints, bool p_DessinTextures,
                       bool p_aRendreSurTexture, std::int32_t p_idTextureCourante,
                       const t_RenduSurTexture& p_infosPourRenduSurTexture) override;

    // ---- Exchange writers ----
    // The mesh polylines with nodes placed by p_repere x position (identity
    // when globally placed). DAT3D and IGES write nothing of a mesh that is
    // not exportable; DXF writes it all the same.
    void EcrireDAT3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere = mat44_identite) override;
    void EcrireDXF3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere = mat44_identite) override;
    void AjouterTexteDXF3D(std::vector<std::string>& p_pieces, const t_mat44& p_repere) override;
    void EcrireIGS3D(tv::Stream& p_stream, bool p_parent, t_liste_polygone_3d& p_listeCourbes,
                     const std::string& p_nom, const t_mat44& p_repere = mat44_identite) override;
    // The R12 file of the mesh alone, put in place whole.
    void EcrireDXF3DDebug(const std::string& p_filename);
    // The older three-file output beside p_basePath (".3dp" nodes, ".3dm"
    // polylines, ".3df" one line per triangle), then two "[FICHIER" lines in
    // the scene file.
    void ecrireFichierDES_OLD(t_fichierTexteDes& p_sceneFile, const std::string& p_basePath);
    // ASCII PLY and STL of the facets in the mesh's own frame, every triangle
    // of every row; files are put in place whole.
    void SaveFacettesToPlyFile(const std::string& p_filename);
    void SaveFacettesToSTLFile(const std::string& p_filename);
    // Shown polylines and one facet entity per mesh, in scene coordinates.
    void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_liste,
                                      bool p_onlyVisibleElems, bool p_doubleFacettes) override;

protected:
    // The frame of the mesh's nodes under a parent frame.
    t_mat44 NodesFrame(const t_mat44& p_repere) const { return RepereElement(p_repere); }
    // The nodes of polyline row i placed by M, checked finite.
    std::vector<t_vect3> PlacedMeshNodes(int p_i, const t_mat44& p_M);
    // Appends the R12 POLYLINE, VERTEX and SEQEND entities of the polylines
    // with at least one node, placed by M and checked finite.
    void AjouterPolylignesDXF(std::string& p_texte, const t_mat44& p_M);

    // copie: the base copy plus deep copies of the geometry and of the colour
    // lists that exist; the GPU range is not copied.
    t_3dFilaire(const t_3dFilaire& p_elt);

    // Builds the mesh when it is not built.
    void AssurerMaillage();
    // Empties the geometry and every existing colour list.
    void ViderContenu();

    std::unique_ptr<t_liste_vect3> f_Noeuds;
    std::unique_ptr<t_liste_vect3> f_Normales;
    std::unique_ptr<t_Mat_entiers> f_Mailles;
    std::unique_ptr<t_Mat_entiers> f_facettes;
    std::unique_ptr<t_liste_vect3> f_PointsInt;
    std::int32_t f_vbo_start = 0;
    std::int32_t f_vbo_end = 0;
    float f_angleH = 0.0f;
    bool f_maillage_Ok = false;
    std::unique_ptr<t_liste_Boolean> f_Mailles_a_dessiner;
    std::array<std::unique_ptr<t_liste_coul4Byte>, k_nbListesCouleursMaillage> f_listesCouleurs;
    float f_glPointSize = -1.0f;
    float f_glLineWidth = -1.0f;
    float f_ZOffset = 0.0f;
    bool f_ViderContenuSiInvalidation = true;
    bool f_DessinerFacettesCompletement = true;
    t_projectionTexture f_projectionTexture;
    // The present geometry came from CalculerMaillage (it changed the mesh),
    // so an explicit rebuild replaces it instead of appending to it.
    bool f_contenuConstruit = false;
    bool f_explosionCapped = false;

private:
    void ConstruireMaillage();
};

// Area of the triangles of a facet row (the sum over every triangle).
float SurfaceFacette(const t_liste_entiers& p_facet, const t_liste_vect3& p_noeuds);
