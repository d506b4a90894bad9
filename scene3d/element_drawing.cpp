// Forwarding of the mesh drawing to the installed OpenGL drawer, and the two
// scene walks of meshes and composites: immediate drawing of everything
// (glDessiner3d_Tout) and filling of the renderer's arrays (glSetupBuffer).
#include "scene3d/element_drawing.h"

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"

namespace {

// The installed drawer is not owned. While it is null, every forwarding method does nothing and
// t_3dFilaire::glSetupBuffer raises.
ElementGlDrawer* g_drawer = nullptr;
// Starts at 1; composites marked for group drawing draw only while it is still 1.
std::int32_t g_groupDrawingMode = 1;

// A bitwise AND, so an operation reaches the children only if both the caller's set and the
// composite's own set hold it: 0b0110 & 0b0011 gives 0b0010.
t_ensemble_a_dessiner Intersection(t_ensemble_a_dessiner a, t_ensemble_a_dessiner b) {
    return t_ensemble_a_dessiner{static_cast<std::uint8_t>(a.bits & b.bits)};
}

}  // namespace

// Replaces the pointer without deleting the previous drawer; the caller keeps ownership.
void SetElementGlDrawer(ElementGlDrawer* p_drawer) {
    g_drawer = p_drawer;
}

ElementGlDrawer* CurrentElementGlDrawer() {
    return g_drawer;
}

void SetGroupDrawingMode(std::int32_t p_mode) {
    g_groupDrawingMode = p_mode;
}

std::int32_t GroupDrawingMode() {
    return g_groupDrawingMode;
}

// ---- Mesh: forwarding ----

void t_3dFilaire::glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection,
                                       bool p_selectionLockedElements, bool p_parentUnlocked,
                                       const t_arrayOfVect3* p_coord) {
    // Each forwarding method silently draws nothing when no drawer is installed.
    if (g_drawer != nullptr)
        g_drawer->Mailles(*this, p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked, p_coord);
}

void t_3dFilaire::glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection,
                                        bool p_selectionLockedElements, bool p_parentUnlocked,
                                        bool p_UseTexture, std::int32_t p_TextureMode,
                                        const t_arrayOfVect3* p_coord) {
    if (g_drawer != nullptr)
        g_drawer->Facettes(*this, p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked,
                           p_UseTexture, p_TextureMode, p_coord);
}

void t_3dFilaire::glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection,
                                               bool p_selectionLockedElements, bool p_parentUnlocked,
                                               const t_arrayOfVect3* p_coord) {
    if (g_drawer != nullptr)
        g_drawer->WireFacets(*this, p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked,
                             p_coord);
}

void t_3dFilaire::glDessiner3d_Points(const t_mat44& p_repere, bool p_selection,
                                      bool p_selectionLockedElements, bool p_parentUnlocked) {
    if (g_drawer != nullptr)
        g_drawer->Points(*this, p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked);
}

void t_3dFilaire::glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection,
                                        bool p_selectionLockedElements, bool p_parentUnlocked) {
    if (g_drawer != nullptr)
        g_drawer->Normales(*this, p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked);
}

void t_3dFilaire::glDessiner3d_Shadow(const t_mat44& p_repere, const t_vect3& p_dirShadow,
                                      const t_vect3& p_dirShadowDec) {
    if (g_drawer != nullptr) g_drawer->Shadow(*this, p_repere, p_dirShadow, p_dirShadowDec);
}

void t_3dFilaire::glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes,
                                            bool p_selection, bool p_selectionLockedElements,
                                            bool p_parentUnlocked, std::int32_t p_indiceFont) {
    if (g_drawer != nullptr)
        g_drawer->IndicesElems(*this, p_repere, p_noeuds, p_facettes, p_selection, p_selectionLockedElements,
                               p_parentUnlocked, p_indiceFont);
}

// ---- Mesh: the two walks ----

void t_3dFilaire::glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                                    t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire,
                                    bool p_DessinNormales, bool p_DessinVolume, bool p_DessinMailles,
                                    bool p_DessinPoints, bool p_parentUnlocked, bool p_UseTexture,
                                    std::int32_t p_TextureMode) {
    // Runs before the node points are read and before any operation is forwarded.
    AssurerMaillage();
    // Every node's drawing position, computed once for the three operations
    // that take them. The operations get the parent frame: each composes it
    // with the placement itself (normals and interior points need it).
    const t_mat44 M = RepereElement(p_repere);
    const std::vector<t_vect3>& nodes = f_Noeuds->points();
    t_arrayOfVect3 positions(nodes.size());
    // With f_positionnementGlobal the nodes are copied as they are; otherwise each one is
    // transformed by M.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (f_positionnementGlobal)
            positions[i] = nodes[i];
        else
            mat44_transformer_point(M, nodes[i], positions[i]);
    }
    // Order is wire facets, normals, facets, mesh, then points. Each needs both its flag and its
    // bit in the set, and points and normals get no precomputed positions.
    if (p_dessinFilaire && p_ensembleADessiner.contient(DFACETTESFILAIRES))
        glDessiner3d_FacettesFilaire(p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked,
                                     &positions);
    if (p_DessinNormales && p_ensembleADessiner.contient(DNORMALE))
        glDessiner3d_Normales(p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked);
    if (p_DessinVolume && p_ensembleADessiner.contient(DFACETTE))
        glDessiner3d_Facettes(p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked,
                              p_UseTexture, p_TextureMode, &positions);
    if (p_DessinMailles && p_ensembleADessiner.contient(DMAILLAGE))
        glDessiner3d_Mailles(p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked, &positions);
    if (p_DessinPoints && p_ensembleADessiner.contient(DPOINTS))
        glDessiner3d_Points(p_repere, p_selection, p_selectionLockedElements, p_parentUnlocked);
}

void t_3dFilaire::glSetupBuffer(t_BOpenGLColorShaderProgram& p_shaderProgram, const t_mat44& p_repere,
                                t_ensemble_a_dessiner /*p_ensembleADessiner*/, bool p_dessinFilaire,
                                bool p_DessinNormales, bool p_DessinVolume, bool p_DessinMailles,
                                bool p_DessinPoints, bool p_DessinTextures, bool /*p_aRendreSurTexture*/,
                                std::int32_t p_idTextureCourante,
                                const t_RenduSurTexture& p_infosPourRenduSurTexture) {
    // A hidden mesh adds nothing and, because this check comes first, does not raise even when no
    // drawer is installed.
    if (!f_aDessiner) return;
    // Unlike immediate drawing, filling the renderer without a drawer is an error.
    if (g_drawer == nullptr) throw tv::Error("No OpenGL drawer is installed to fill the renderer");
    AssurerMaillage();
    // The set and the render-to-texture flag are not used here; the texture index and infos come
    // from the composite walk.
    g_drawer->SetupBuffer(*this, p_shaderProgram, p_repere, p_dessinFilaire, p_DessinNormales, p_DessinVolume,
                          p_DessinMailles, p_DessinPoints, p_DessinTextures, p_idTextureCourante,
                          p_infosPourRenduSurTexture);
}

// ---- Composite: the two walks ----

void t_elt3d_complexe::glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection,
                                         bool p_selectionLockedElements,
                                         t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire,
                                         bool p_DessinNormales, bool p_DessinVolume, bool p_DessinMailles,
                                         bool p_DessinPoints, bool p_parentUnlocked, bool p_UseTexture,
                                         std::int32_t p_TextureMode) {
    // A hidden composite draws none of its children.
    if (!f_aDessiner) return;
    const t_ensemble_a_dessiner ensemble = Intersection(p_ensembleADessiner, f_ensemble_a_dessiner);
    // The composed frame is passed to the children as their parent frame.
    const t_mat44 frame = RepereElement(p_repere);
    // The selection name is loaded with f_numero before the selection check, so it is set even
    // when that check returns.
    LoadSelectionName(static_cast<std::uint32_t>(f_numero));
    // The composite is locked when any ancestor is locked, since the parent passes !isLocked down
    // as p_parentUnlocked, or when f_locked is set.
    const bool isLocked = !p_parentUnlocked || f_locked;
    // In selection mode the whole subtree is skipped when the composite is not selectable, or when
    // it is locked and locked elements are excluded: p_selection true, f_locked true and
    // p_selectionLockedElements false returns here.
    if (p_selection && (!f_estSelectionnable || (isLocked && !p_selectionLockedElements))) return;

    // Each child gets the intersected set, this composite's frame, and !isLocked as its
    // p_parentUnlocked.
    auto draw = [&](t_element3D& e) {
        e.glDessiner3d_Tout(frame, p_selection, p_selectionLockedElements, ensemble, p_dessinFilaire,
                            p_DessinNormales, p_DessinVolume, p_DessinMailles, p_DessinPoints, !isLocked,
                            p_UseTexture, p_TextureMode);
    };
    if (f_DessinGroupe) {
        // The group shows as one surface: every child draws its colour
        // without depth, then the main children lay down the depth alone.
        if (g_groupDrawingMode != 1 || g_drawer == nullptr) return;
        // First pass writes colour only, for every non-null child.
        g_drawer->SetWriteMasks(false, true);
        for (t_element3D* e : f_elements)
            if (e != nullptr) draw(*e);
        // Second pass writes depth only, for the children whose DessinGroupeIsElemSecondaire() is
        // -1.
        g_drawer->SetWriteMasks(true, false);
        for (t_element3D* e : f_elements)
            if (e != nullptr && e->DessinGroupeIsElemSecondaire() == -1) draw(*e);
        // Both writes are restored for whatever draws next; group drawing skips the per-child
        // selection filter below.
        g_drawer->SetWriteMasks(true, true);
        return;
    }
    for (t_element3D* e : f_elements) {
        if (e == nullptr) continue;
        bool lockedChild = isLocked;
        // A child composite's own lock also counts; for any other child lockedChild stays
        // isLocked.
        if (const auto* c = dynamic_cast<const t_elt3d_complexe*>(e)) lockedChild = isLocked || c->locked();
        // Outside selection every child draws. In selection a child draws only if it is selectable
        // and is either unlocked or allowed as a locked element.
        if (!p_selection || (e->estSelectionnable() && (p_selectionLockedElements || !lockedChild))) draw(*e);
    }
}

void t_elt3d_complexe::glSetupBuffer(t_BOpenGLColorShaderProgram& p_shaderProgram, const t_mat44& p_repere,
                                     t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire,
                                     bool p_DessinNormales, bool p_DessinVolume, bool p_DessinMailles,
                                     bool p_DessinPoints, bool p_DessinTextures, bool p_aRendreSurTexture,
                                     std::int32_t p_idTextureCourante,
                                     const t_RenduSurTexture& p_infosPourRenduSurTexture) {
    // A hidden composite fills nothing for its subtree.
    if (!f_aDessiner) return;
    const t_mat44 frame = RepereElement(p_repere);
    // Local copies, so a render target opened here reaches only this composite's children.
    std::int32_t idTexture = p_idTextureCourante;
    t_RenduSurTexture infos = p_infosPourRenduSurTexture;
    // Only a k_Voile composite being rendered to a texture opens a target; its children then get
    // that index and the infos the drawer updated.
    if (p_aRendreSurTexture && HasFlags(f_MeshType, k_Voile)) {
        // This path raises without a drawer; other composites leave the check to each mesh.
        if (g_drawer == nullptr) throw tv::Error("No OpenGL drawer is installed to fill the renderer");
        idTexture = g_drawer->OpenRenderToTexture(p_shaderProgram, *this, infos);
    }
    // Children get the caller's set unchanged, since this walk does no intersection, together with
    // this composite's frame.
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->glSetupBuffer(p_shaderProgram, frame, p_ensembleADessiner, p_dessinFilaire, p_DessinNormales,
                             p_DessinVolume, p_DessinMailles, p_DessinPoints, p_DessinTextures,
                             p_aRendreSurTexture, idTexture, infos);
}
