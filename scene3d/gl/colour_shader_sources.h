#pragma once
// The GLSL 4.20 core sources of the colour renderer's nine programs, built
// from shared pieces: the std140 Matrices block, the mesh-kind constants and
// the lighting library (directional and point light blocks, the specular and
// lighting subroutines).

#include <string>

inline constexpr int k_MaxDirLights = 4;
inline constexpr int k_MaxPointLights = 4;

// Byte strides of one light in its std140 block.
inline constexpr int k_DirLightStride = 64;
inline constexpr int k_PointLightStride = 80;

struct t_BShaderSources {
    std::string f_vertex;
    std::string f_fragment;
    std::string f_geometry;  // empty: no geometry stage
};

t_BShaderSources MaterialProgramSources();
t_BShaderSources ColorProgramSources();
t_BShaderSources NormalProgramSources();
t_BShaderSources FacetteFilaireProgramSources();
t_BShaderSources TextureProgramSources();
t_BShaderSources TextureMaterialProgramSources();
t_BShaderSources RenderToTextureProgramSources();
t_BShaderSources LightProgramSources();
t_BShaderSources SelectionProgramSources();
