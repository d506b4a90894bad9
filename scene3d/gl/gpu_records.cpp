/*
 * Fills the vertex, material and light records from loose components, through each record's own
 * setters or by plain assignment. A per-thread generator supplies the random colours for coloured
 * vertices.
 */
#include "scene3d/gl/gpu_records.h"

#include <random>

namespace {

// Uniform in [0, 1); one generator per thread, seeded once from the system.
float randomUnit() {
    // thread_local gives each thread its own engine, seeded from std::random_device on first use,
    // so no locking is needed. The engine holds all the state, so a fresh distribution on each
    // call is enough.
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}

}  // namespace

void t_BVertexColor::Create(const t_BVector3D& p_position, const t_BVector3D& p_normal,
                            const t_BVector4D& p_color) {
    f_vertex.f_position = p_position;
    f_vertex.f_normal = p_normal;
    f_color = p_color;
}

void t_BVertexColor::Create(float x, float y, float z, float nx, float ny, float nz, float red, float green,
                            float blue, float alpha) {
    SetPosition(x, y, z);
    SetNormal(nx, ny, nz);
    SetColor(red, green, blue, alpha);
}

// The normal, mesh type and layout offset keep their previous values. Red, green and blue come
// from three separate draws, each in [0, 1).
void t_BVertexColor::CreateWithRandomColor(float x, float y, float z) {
    SetPosition(x, y, z);
    const float r = randomUnit();
    const float g = randomUnit();
    const float b = randomUnit();
    SetColor(r, g, b, 1.0f);
}

void t_BMaterial::SetColors(float p_ambientRed, float p_ambientGreen, float p_ambientBlue,
                            float p_ambiantAlpha, float p_diffuseRed, float p_diffuseGreen,
                            float p_diffuseBlue, float p_diffuseAlpha, float p_specularRed,
                            float p_specularGreen, float p_specularBlue, float p_specularAlpha,
                            float p_shininess) {
    // Each colour takes its alpha from its own argument; t_BLight colours take three components.
    f_ambientColor.SetColor(p_ambientRed, p_ambientGreen, p_ambientBlue, p_ambiantAlpha);
    f_diffuseColor.SetColor(p_diffuseRed, p_diffuseGreen, p_diffuseBlue, p_diffuseAlpha);
    f_specularColor.SetColor(p_specularRed, p_specularGreen, p_specularBlue, p_specularAlpha);
    f_shininess = p_shininess;
}

void t_BLight::SetColors(float p_ambientRed, float p_ambientGreen, float p_ambientBlue, float p_diffuseRed,
                         float p_diffuseGreen, float p_diffuseBlue, float p_specularRed,
                         float p_specularGreen, float p_specularBlue) {
    f_ambient.SetColor(p_ambientRed, p_ambientGreen, p_ambientBlue);
    f_diffuse.SetColor(p_diffuseRed, p_diffuseGreen, p_diffuseBlue);
    f_specular.SetColor(p_specularRed, p_specularGreen, p_specularBlue);
}

void t_BDirLight::SetLight(float x, float y, float z, float ar, float ag, float ab, float dr, float dg,
                           float db, float sr, float sg, float sb) {
    // The direction comes first, then the nine colour components in ambient, diffuse, specular
    // order.
    SetDirection(x, y, z);
    SetColors(ar, ag, ab, dr, dg, db, sr, sg, sb);
}

void t_BDirLight::SetColors(float ar, float ag, float ab, float dr, float dg, float db, float sr, float sg,
                            float sb) {
    f_ambient = {ar, ag, ab};
    f_diffuse = {dr, dg, db};
    f_specular = {sr, sg, sb};
}

void t_BPointLight::SetLight(float x, float y, float z, float p_constant, float p_linear, float p_quadratic,
                             float ar, float ag, float ab, float dr, float dg, float db, float sr, float sg,
                             float sb) {
    // The three factors are stored as given, between the position and the colours, matching the
    // record's layout.
    SetPosition(x, y, z);
    f_constant = p_constant;
    f_linear = p_linear;
    f_quadratic = p_quadratic;
    f_ambient = {ar, ag, ab};
    f_diffuse = {dr, dg, db};
    f_specular = {sr, sg, sb};
}
