#pragma once
// The OpenGL drawer of the element model: immediate-mode (fixed-function)
// drawing and picking of meshes, and the filling of the colour shader
// renderer's arrays by the scene walk. Installed once per process with
// InstallFixedFunctionDrawer; the renderer given to it resolves the texture keys
// of projected textures for the immediate path.
#include <cstdint>

#include "scene3d/element_drawing.h"
#include "scene3d/mesh_element.h"

class t_BOpenGLColorShaderProgram;

// Texture coordinates (s, t) of a point given in the mesh's own coordinates:
// projective bilinear mapping (textureRef 3) or planar projection, then the
// offset of textureRef.
t_vect2 CoordonneesTexture(const t_projectionTexture& R, const t_vect3& P);

// Render-target coordinates of a world position on the reference plane of a
// render-to-texture record (400 texels per unit), each clamped to 0 .. 1.
t_vect2 RenderTargetCoordinates(const t_RenduSurTexture& p_infos, const t_vect3& p_position);

// Texel density of composite render targets.
inline constexpr float k_renderTargetTexelsPerUnit = 400.0f;

class FixedFunctionDrawer : public ElementGlDrawer {
public:
    // The renderer whose texture map resolves projectionTexture.idTexture
    // (null: meshes are drawn without their texture).
    void SetRenderer(t_BOpenGLColorShaderProgram* p_renderer) { f_renderer = p_renderer; }

    void Mailles(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                 bool p_selectionLockedElements, bool p_parentUnlocked,
                 const t_arrayOfVect3* p_coordGlobales) override;
    void Facettes(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                  bool p_selectionLockedElements, bool p_parentUnlocked, bool p_UseTexture,
                  std::int32_t p_TextureMode, const t_arrayOfVect3* p_coordGlobales) override;
    void WireFacets(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                    bool p_selectionLockedElements, bool p_parentUnlocked,
                    const t_arrayOfVect3* p_coordGlobales) override;
    void Points(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                bool p_selectionLockedElements, bool p_parentUnlocked) override;
    void Normales(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_selection,
                  bool p_selectionLockedElements, bool p_parentUnlocked) override;
    void Shadow(t_3dFilaire& p_mesh, const t_mat44& p_repere, const t_vect3& p_dirShadow,
                const t_vect3& p_dirShadowDec) override;
    void IndicesElems(t_3dFilaire& p_mesh, const t_mat44& p_repere, bool p_noeuds, bool p_facettes,
                      bool p_selection, bool p_selectionLockedElements, bool p_parentUnlocked,
                      std::int32_t p_indiceFont) override;
    void SetWriteMasks(bool p_depth, bool p_colour) override;
    void SetupBuffer(t_3dFilaire& p_mesh, t_BOpenGLColorShaderProgram& p_shaderProgram,
                     const t_mat44& p_repere, bool p_dessinFilaire, bool p_DessinNormales,
                     bool p_DessinVolume, bool p_DessinMailles, bool p_DessinPoints, bool p_DessinTextures,
                     std::int32_t p_idTextureCourante,
                     const t_RenduSurTexture& p_infosPourRenduSurTexture) override;
    std::int32_t OpenRenderToTexture(t_BOpenGLColorShaderProgram& p_shaderProgram,
                                     const t_elt3d_complexe& p_composite,
                                     t_RenduSurTexture& pv_infos) override;

private:
    t_BOpenGLColorShaderProgram* f_renderer = nullptr;
};

// The process's drawer (created on first call), installed in the element
// model together with the selection-name loader (glLoadName); answers it.
FixedFunctionDrawer& InstallFixedFunctionDrawer();

// Writes an 8-bit text at the current raster position with the bitmap font
// whose display lists start at p_indiceFont for code 32; nothing for a base
// of 0 or less.
void glEcrireTexte(const std::string& p_texte, std::int32_t p_indiceFont);
