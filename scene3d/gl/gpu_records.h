/*
 * Declares the records filled per vertex and per light. They are a 32-byte vertex with position,
 * normal, mesh-kind bits and a layout offset, a vertex with one colour, and a vertex carrying two
 * full materials and three colours. The lights come in one form built on t_BVector3D and two built
 * on t_vect3 arrays. Member functions only assign fields, so any record can be filled piece by
 * piece and used as it lies.
 */
#pragma once
// Vertex, material and light records with fixed byte layouts: the renderer
// describes these offsets to the GPU and uploads arrays of them as they lie
// in memory, so every size and offset is checked at compile time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene3d/element3d.h"
#include "scene3d/gl/gpu_vectors.h"

// The mesh-kind bits of t_BVertex::f_meshType (k_Voile, k_Panneau, k_Latte,
// k_Patch, k_PatchCouture) are the element model's: one definition, in
// scene3d/element3d.h (only its constants are used here).

struct t_BVertex {
    // Offset 0 and twelve bytes long; the normal follows at 12.
    t_BVector3D f_position;
    t_BVector3D f_normal;
    // Defaults to 0, meaning no kind bit is set.
    std::uint32_t f_meshType = 0;
    float f_layoutOffset = 0.0f;

    void SetPosition(float x, float y, float z) { f_position.SetPosition(x, y, z); }
    void SetPosition(const t_BVector3D& value) { f_position = value; }
    void SetNormal(float x, float y, float z) { f_normal.SetDirection(x, y, z); }
    void SetMeshType(std::uint32_t p_value) { f_meshType = p_value; }
    void SetLayoutOffset(float p_value) { f_layoutOffset = p_value; }
};

struct t_BVertexColor {
    // The whole 32-byte vertex comes first, so an array of these has the same position, normal and
    // kind offsets as a t_BVertex array, with a stride of 48 and a colour at 32.
    t_BVertex f_vertex;
    t_BVector4D f_color;

    // Position, normal and colour; mesh type and layout offset are kept.
    void Create(const t_BVector3D& p_position, const t_BVector3D& p_normal, const t_BVector4D& p_color);
    void Create(float x, float y, float z, float nx, float ny, float nz, float red, float green, float blue,
                float alpha);
    // Position and an opaque colour drawn from the process's random generator.
    void CreateWithRandomColor(float x, float y, float z);
    void SetPosition(float x, float y, float z) { f_vertex.SetPosition(x, y, z); }
    void SetNormal(float x, float y, float z) { f_vertex.SetNormal(x, y, z); }
    void SetColor(float red, float green, float blue, float alpha) {
        f_color.SetColor(red, green, blue, alpha);
    }
    void SetColor(const t_BVector4D& p_color) { f_color = p_color; }
};

// Three 16-byte colours and the shininess make 52 bytes with no trailing padding, as asserted
// below.
struct t_BMaterial {
    t_BVector4D f_ambientColor;
    t_BVector4D f_diffuseColor;
    t_BVector4D f_specularColor;
    float f_shininess = 0.0f;

    void SetColors(float p_ambientRed, float p_ambientGreen, float p_ambientBlue, float p_ambiantAlpha,
                   float p_diffuseRed, float p_diffuseGreen, float p_diffuseBlue, float p_diffuseAlpha,
                   float p_specularRed, float p_specularGreen, float p_specularBlue, float p_specularAlpha,
                   float p_shininess);
};

// After the vertex, 32 + 52 puts the point material at 84 and another 52 puts the wire colour at
// 136; 16-byte steps then give 152, 168 and a total of 184.
struct t_BVertexMaterials {
    t_BVertex f_vertex;
    t_BMaterial f_facetteColor;         // the node in a facet
    t_BMaterial f_pointColor;           // the node drawn as a point
    t_BVector4D f_facetteFilaireColor;  // the node in a wire facet
    t_BVector4D f_mailleColor;          // the node in a polyline
    t_BVector4D f_color;                // plain colour (coloured facets)

    void SetPosition(float x, float y, float z) { f_vertex.SetPosition(x, y, z); }
    void SetNormal(float x, float y, float z) { f_vertex.SetNormal(x, y, z); }
    void SetFacetteColors(float ar, float ag, float ab, float aa, float dr, float dg, float db, float da,
                          float sr, float sg, float sb, float sa, float shininess) {
        f_facetteColor.SetColors(ar, ag, ab, aa, dr, dg, db, da, sr, sg, sb, sa, shininess);
    }
    void SetPointColors(float ar, float ag, float ab, float aa, float dr, float dg, float db, float da,
                        float sr, float sg, float sb, float sa, float shininess) {
        f_pointColor.SetColors(ar, ag, ab, aa, dr, dg, db, da, sr, sg, sb, sa, shininess);
    }
    void SetFacetteFilaireColors(float p_red, float p_green, float p_blue, float p_alpha) {
        f_facetteFilaireColor.SetColor(p_red, p_green, p_blue, p_alpha);
    }
    void SetMailleColors(float p_red, float p_green, float p_blue, float p_alpha) {
        f_mailleColor.SetColor(p_red, p_green, p_blue, p_alpha);
    }
    void SetColor(float p_red, float p_green, float p_blue, float p_alpha) {
        f_color.SetColor(p_red, p_green, p_blue, p_alpha);
    }
};

// Four 12-byte vectors back to back, 48 bytes in all.
struct t_BLight {
    t_BVector3D f_position;
    t_BVector3D f_ambient;
    t_BVector3D f_diffuse;
    t_BVector3D f_specular;

    void SetPosition(float x, float y, float z) { f_position.SetPosition(x, y, z); }
    t_BVector3D Position() const { return f_position; }
    void SetColors(float p_ambientRed, float p_ambientGreen, float p_ambientBlue, float p_diffuseRed,
                   float p_diffuseGreen, float p_diffuseBlue, float p_specularRed, float p_specularGreen,
                   float p_specularBlue);
    // Points at the position's storage; with the other vectors at 12, 24 and 36, the record reads
    // as twelve consecutive floats.
    const float* DataPtr() const { return f_position.DataPtr(); }
};

// Has the same 48-byte shape as t_BLight, but uses plain t_vect3 arrays and holds a direction
// where t_BLight holds a position.
struct t_BDirLight {
    t_vect3 f_direction{};
    t_vect3 f_ambient{};
    t_vect3 f_diffuse{};
    t_vect3 f_specular{};

    void SetLight(float x, float y, float z, float ar, float ag, float ab, float dr, float dg, float db,
                  float sr, float sg, float sb);
    void SetDirection(float x, float y, float z) { f_direction = {x, y, z}; }
    t_vect3 Direction() const { return f_direction; }
    // Where a light of this direction is drawn: the negated direction.
    t_vect3 Position() const { return {-f_direction[0], -f_direction[1], -f_direction[2]}; }
    void SetColors(float ar, float ag, float ab, float dr, float dg, float db, float sr, float sg, float sb);
};

// Position first, then the three scalar factors at 12, 16 and 20 and the colours at 24, 36 and 48,
// for 60 bytes.
struct t_BPointLight {
    t_vect3 f_position{};
    float f_constant = 0.0f;
    float f_linear = 0.0f;
    float f_quadratic = 0.0f;
    t_vect3 f_ambient{};
    t_vect3 f_diffuse{};
    t_vect3 f_specular{};

    void SetLight(float x, float y, float z, float p_constant, float p_linear, float p_quadratic, float ar,
                  float ag, float ab, float dr, float dg, float db, float sr, float sg, float sb);
    void SetPosition(float x, float y, float z) { f_position = {x, y, z}; }
    t_vect3 Position() const { return f_position; }
};

using t_BLightArray = std::vector<t_BLight>;
using t_BDirLightArray = std::vector<t_BDirLight>;
using t_BPointLightArray = std::vector<t_BPointLight>;
using ptr_BVertex = t_BVertex*;
using ptr_BVertexColor = t_BVertexColor*;
using ptr_BMaterial = t_BMaterial*;

// Changing a member's type or order, or adding padding, fails the build here rather than showing
// up when the records are used.
static_assert(sizeof(t_BVertex) == 32);
static_assert(offsetof(t_BVertex, f_normal) == 12);
static_assert(offsetof(t_BVertex, f_meshType) == 24);
static_assert(offsetof(t_BVertex, f_layoutOffset) == 28);
static_assert(sizeof(t_BVertexColor) == 48);
static_assert(offsetof(t_BVertexColor, f_color) == 32);
static_assert(sizeof(t_BMaterial) == 52);
static_assert(offsetof(t_BMaterial, f_diffuseColor) == 16);
static_assert(offsetof(t_BMaterial, f_specularColor) == 32);
static_assert(offsetof(t_BMaterial, f_shininess) == 48);
static_assert(sizeof(t_BVertexMaterials) == 184);
static_assert(offsetof(t_BVertexMaterials, f_facetteColor) == 32);
static_assert(offsetof(t_BVertexMaterials, f_pointColor) == 84);
static_assert(offsetof(t_BVertexMaterials, f_facetteFilaireColor) == 136);
static_assert(offsetof(t_BVertexMaterials, f_mailleColor) == 152);
static_assert(offsetof(t_BVertexMaterials, f_color) == 168);
static_assert(sizeof(t_BLight) == 48);
static_assert(offsetof(t_BLight, f_ambient) == 12);
static_assert(offsetof(t_BLight, f_diffuse) == 24);
static_assert(offsetof(t_BLight, f_specular) == 36);
static_assert(sizeof(t_BDirLight) == 48);
static_assert(offsetof(t_BDirLight, f_specular) == 36);
static_assert(sizeof(t_BPointLight) == 60);
static_assert(offsetof(t_BPointLight, f_constant) == 12);
static_assert(offsetof(t_BPointLight, f_quadratic) == 20);
static_assert(offsetof(t_BPointLight, f_ambient) == 24);
static_assert(offsetof(t_BPointLight, f_specular) == 48);
