#pragma once
// The OpenGL side of element drawing. The element model links no OpenGL: a
// mesh forwards its immediate-mode drawing and its filling of the renderer's
// arrays to the one drawer the OpenGL layer installs, and a composite asks
// that drawer for the write masks of group drawing and for its render target.
// Without a drawer nothing is drawn and filling the renderer raises.
#include <cstdint>

#include "foundation/value_types.h"
#include "scene3d/element3d.h"

class t_3dFilaire;
class t_elt3d_complexe;

class ElementGlDrawer {
public:
    virtual ~ElementGlDrawer() = default;

    // The mesh operations, with the arguments of the element operations of
    // the same names.
    virtual void Mailles(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                         bool p_selectionLockedElements, bool p_parentUnlocked,
                         const t_arrayOfVect3* p_coordGlobales) = 0;
    virtual void Facettes(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                          bool p_selectionLockedElements, bool p_parentUnlocked, bool p_UseTexture,
                          std::int32_t p_TextureMode, const t_arrayOfVect3* p_coordGlobales) = 0;
    virtual void WireFacets(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                            bool p_selectionLockedElements, bool p_parentUnlocked,
                            const t_arrayOfVect3* p_coordGlobales) = 0;
    virtual void Points(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                        bool p_selectionLockedElements, bool p_parentUnlocked) = 0;
    virtual void Normales(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                          bool p_selectionLockedElements, bool p_parentUnlocked) = 0;
    virtual void Shadow(t_3dFilaire& p_mesh, const t_mat44& p_repere, const t_vect3& p_dirShadow,
                        const t_vect3& p_dirShadowDec) = 0;
    virtual void IndicesElems(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_noeuds, bool p_facettes,
                              bool p_selection, bool p_selectionLockedElements, bool p_parentUnlocked,
                              std::int32_t p_indiceFont) = 0;

    // Depth and colour writes on or off (the two passes of group drawing).
    virtual void SetWriteMasks(bool p_depth, bool p_colour) = 0;

    // Writes the mesh into the renderer's arrays (T = p_idTextureCourante).
    virtual void SetupBuffer(t_3dFilaire& p_mesh, t_BOpenGLColorShaderProgram& p_shaderProgram,
                             const t_mat44& p_repere, bool p_dessinFilaire, bool p_DessinNormales,
                             bool p_DessinVolume, bool p_DessinMailles, bool p_DessinPoints,
                             bool p_DessinTextures, std::int32_t p_idTextureCourante,
                             const t_RenduSurTexture& p_infosPourRenduSurTexture) = 0;
    // Opens (or reuses) the composite's render target and sizes it; answers
    // its index and the reference plane turned by the composite's placement.
    virtual std::int32_t OpenRenderToTexture(t_BOpenGLColorShaderProgram& p_shaderProgram,
                                             const t_elt3d_complexe& p_composite,
                                             t_RenduSurTexture& pv_infos) = 0;
};

// The drawer of the process (not owned; null uninstalls).
void SetElementGlDrawer(ElementGlDrawer* p_drawer);
ElementGlDrawer* CurrentElementGlDrawer();

// The process-wide group drawing mode: composites draw as a group only while
// it is 1 (its initial value).
void SetGroupDrawingMode(std::int32_t p_mode);
std::int32_t GroupDrawingMode();
