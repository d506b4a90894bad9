/*
 * Builds GLSL program sources as strings at run time. Every stage begins with the version line,
 * then pastes in shared pieces: the std140 Matrices block, the mesh-kind uint constants taken from
 * the C++ values, and the lighting library with its light blocks and subroutines. Each public
 * function returns a t_BShaderSources holding vertex, fragment and optional geometry text; an
 * empty geometry string means no geometry stage. The lit programs pass world-space position and
 * normal to a fragment stage that calls whichever lighting subroutine the host selected.
 */
#include "scene3d/gl/colour_shader_sources.h"

#include "scene3d/gl/gpu_records.h"

namespace {

// GLSL requires #version before any other code, so every stage string below starts with this
// constant.
const char* const kVersion = "#version 420 core\n";

// Holds the three matrices and the clip planes in std140 layout. The block has no binding
// qualifier, unlike the light blocks bound at 2 and 3, so its binding point is set from the host
// or stays at OpenGL's default of zero.
std::string matricesBlock() {
    return R"(
layout (std140) uniform Matrices {
    mat4 model;
    mat4 view;
    mat4 projection;
    float nearPlane;
    float farPlane;
};
)";
}

// Writes each C++ mesh-kind value as a GLSL uint literal, so a value v becomes "const uint k_Patch
// = vu;". The vertex stage can then test the same bits the host stores in the uint meshType
// attribute.
std::string meshTypeConstants() {
    return "\nconst uint k_Voile = " + std::to_string(k_Voile) + "u;\n" +
           "const uint k_Panneau = " + std::to_string(k_Panneau) + "u;\n" +
           "const uint k_Latte = " + std::to_string(k_Latte) + "u;\n" +
           "const uint k_Patch = " + std::to_string(k_Patch) + "u;\n" +
           "const uint k_PatchCouture = " + std::to_string(k_PatchCouture) + "u;\n";
}

// Directional lights are given in eye coordinates and turned into world
// coordinates by the inverse of the view rotation. Both faces are lit
// (|N.l|). Each light adds its share of the ambient alpha, so that n lights
// sum to it. Point lights contribute nothing.
std::string lightingLibrary() {
    // The array sizes are pasted in from k_MaxDirLights and k_MaxPointLights, which are 4 each.
    // Under std140 each vec3 takes 16 bytes, so a directional light is 64 bytes. A point light's
    // three trailing floats sit at 64, 68 and 72 and round up to 80. These are the header's
    // strides. The loops read up to dirLightCount and pointLightCount, so the counts must stay
    // within the array sizes. A directional count of zero skips its loop, so the alpha division
    // never sees zero.
    return R"(
struct DirLightStruct {
    vec3 direction;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};

struct PointLightStruct {
    vec3 position;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float constant;
    float linear;
    float quadratic;
};

layout (std140, binding = 2) uniform DirLightBlock {
    DirLightStruct dirLights[)" +
           std::to_string(k_MaxDirLights) + R"(];
};

layout (std140, binding = 3) uniform PointLightBlock {
    PointLightStruct pointLights[)" +
           std::to_string(k_MaxPointLights) + R"(];
};

uniform int dirLightCount;
uniform int pointLightCount;
uniform vec3 viewPosition;

subroutine float PhongSpec(vec3 lightDir, vec3 normal, vec3 viewDir, vec3 reflectDir, float shininess);

subroutine (PhongSpec) float phong(vec3 lightDir, vec3 normal, vec3 viewDir, vec3 reflectDir, float shininess) {
    return pow(max(dot(viewDir, reflectDir), 0.0), shininess);
}

subroutine (PhongSpec) float blinnPhong(vec3 lightDir, vec3 normal, vec3 viewDir, vec3 reflectDir, float shininess) {
    vec3 halfway = normalize(viewDir + lightDir);
    return pow(max(dot(normal, halfway), 0.0), shininess);
}

subroutine uniform PhongSpec phongSpecSelection;

subroutine vec4 CalcLightsSpec(vec3 normal, vec3 fragPosition, mat4 viewMatrix, vec4 ambientColor,
                               vec4 diffuseColor, vec4 specularColor, float shininess);

subroutine (CalcLightsSpec) vec4 AmbientLight(vec3 normal, vec3 fragPosition, mat4 viewMatrix, vec4 ambientColor,
                                              vec4 diffuseColor, vec4 specularColor, float shininess) {
    return ambientColor;
}

vec4 dirLightTerm(DirLightStruct light, mat4 eyeToWorld, vec3 N, vec3 E, vec4 ambientColor, vec4 diffuseColor,
                  vec4 specularColor, float shininess) {
    vec3 l = normalize((eyeToWorld * vec4(-light.direction, 1.0)).xyz);
    float diff = abs(dot(N, l));
    vec3 r = reflect(-l, N);
    float spec = phongSpecSelection(l, N, E, r, shininess);
    vec3 rgb = light.ambient * ambientColor.rgb + light.diffuse * diff * diffuseColor.rgb
             + light.specular * spec * specularColor.rgb;
    return vec4(rgb, ambientColor.a / float(dirLightCount));
}

vec4 pointLightTerm(PointLightStruct light) {
    return vec4(0.0);
}

subroutine (CalcLightsSpec) vec4 CalcLights(vec3 normal, vec3 fragPosition, mat4 viewMatrix, vec4 ambientColor,
                                            vec4 diffuseColor, vec4 specularColor, float shininess) {
    vec3 N = normalize(normal);
    vec3 E = normalize(viewPosition - fragPosition);
    mat4 rotation = viewMatrix;
    rotation[3] = vec4(0.0, 0.0, 0.0, 1.0);
    mat4 eyeToWorld = inverse(rotation);
    vec4 result = vec4(0.0);
    for (int i = 0; i < dirLightCount; ++i) {
        result += dirLightTerm(dirLights[i], eyeToWorld, N, E, ambientColor, diffuseColor, specularColor, shininess);
    }
    for (int i = 0; i < pointLightCount; ++i) {
        result += pointLightTerm(pointLights[i]);
    }
    return result;
}

subroutine uniform CalcLightsSpec calcLightsSelection;
)";
}

// Shared vertex stage of the plain-colour programs. The depth nudges add up for each set bit: a
// mesh flagged with both k_Patch and k_Latte gets 0.0001 + 0.0001 = 0.0002. The offset comes off
// clip-space z before the perspective divide, so the depth shift after the divide is offset/w.
std::string colourVertexStage() {
    return kVersion + matricesBlock() + meshTypeConstants() + R"(
layout (location = 0) in vec3 position;
layout (location = 1) in uint meshType;
layout (location = 2) in vec4 color;

out vec4 vColor;

void main() {
    gl_Position = projection * view * model * vec4(position, 1.0);
    // Patches, seams and battens are drawn slightly in front of the sail.
    float offset = 0.0;
    if ((meshType & k_Patch) != 0u) {
        offset += 0.0001;
    }
    if ((meshType & k_PatchCouture) != 0u) {
        offset += 0.002;
    }
    if ((meshType & k_Latte) != 0u) {
        offset += 0.0001;
    }
    gl_Position.z -= offset;
    vColor = color;
}
)";
}

// Copies one input varying to the output. It reads "vColor" when the vertex stage feeds it
// directly and "gColor" after the wireframe geometry stage. std::string(kVersion) is needed here
// because two char pointers cannot be added.
std::string plainColourFragmentStage(const char* input) {
    return std::string(kVersion) + "\nin vec4 " + input +
           ";\nout vec4 fragColor;\n\nvoid main() {\n    fragColor = " + input + ";\n}\n";
}

}  // namespace

t_BShaderSources MaterialProgramSources() {
    t_BShaderSources s;
    // Position and normal go out in world space. The normal uses the inverse transpose of model so
    // it stays perpendicular to the surface under non-uniform scale. layoutOffset comes from the
    // vertex buffer and is subtracted from clip z, in the same way as the mesh-kind offsets in
    // colourVertexStage.
    s.f_vertex = kVersion + matricesBlock() + R"(
layout (location = 0) in vec3 position;
layout (location = 1) in vec3 normal;
layout (location = 2) in uint meshType;
layout (location = 3) in float layoutOffset;
layout (location = 4) in vec4 ambient;
layout (location = 5) in vec4 diffuse;
layout (location = 6) in vec4 specular;
layout (location = 7) in float shininess;

out vec3 vPosition;
out vec3 vNormal;
out vec4 vAmbient;
out vec4 vDiffuse;
out vec4 vSpecular;
out float vShininess;

void main() {
    vec4 world = model * vec4(position, 1.0);
    vPosition = world.xyz;
    vNormal = mat3(transpose(inverse(model))) * normal;
    vAmbient = ambient;
    vDiffuse = diffuse;
    vSpecular = specular;
    vShininess = shininess;
    gl_Position = projection * view * world;
    gl_Position.z -= layoutOffset;
}
)";
    // calcLightsSelection picks AmbientLight, which returns vAmbient unchanged, or CalcLights.
    // CalcLights takes the view vector as viewPosition minus the world-space vPosition, so
    // viewPosition must be given in world coordinates.
    s.f_fragment = kVersion + matricesBlock() + lightingLibrary() + R"(
in vec3 vPosition;
in vec3 vNormal;
in vec4 vAmbient;
in vec4 vDiffuse;
in vec4 vSpecular;
in float vShininess;

out vec4 fragColor;

void main() {
    fragColor = calcLightsSelection(vNormal, vPosition, view, vAmbient, vDiffuse, vSpecular, vShininess);
}
)";
    return s;
}

// Aggregate initialisation fills f_vertex, f_fragment and f_geometry in that order, and the empty
// third member means no geometry stage.
t_BShaderSources ColorProgramSources() {
    return {colourVertexStage(), plainColourFragmentStage("vColor"), {}};
}

t_BShaderSources FacetteFilaireProgramSources() {
    // The geometry stage reads the vertex stage's vColor and writes gColor, so the fragment stage
    // is built to read gColor.
    t_BShaderSources s{colourVertexStage(), plainColourFragmentStage("gColor"), {}};
    // One line strip third, first, second: the edge from the second to the
    // third vertex is left out.
    s.f_geometry = std::string(kVersion) + R"(
layout (triangles) in;
layout (line_strip, max_vertices = 3) out;

in vec4 vColor[];
out vec4 gColor;

void main() {
    const int order[3] = int[3](2, 0, 1);
    for (int i = 0; i < 3; ++i) {
        gl_Position = gl_in[order[i]].gl_Position;
        gColor = vColor[order[i]];
        EmitVertex();
    }
    EndPrimitive();
}
)";
    return s;
}

t_BShaderSources NormalProgramSources() {
    t_BShaderSources s;
    // The vertex stage stops at eye space. gl_Position holds view*model*position and the normal
    // uses the inverse transpose of view*model, so the geometry stage can add the normal in eye
    // space before projecting.
    s.f_vertex = kVersion + matricesBlock() + R"(
layout (location = 0) in vec3 position;
layout (location = 1) in vec3 normal;

out vec3 vNormal;

void main() {
    mat4 modelView = view * model;
    gl_Position = modelView * vec4(position, 1.0);
    vNormal = normalize(mat3(transpose(inverse(modelView))) * normal);
}
)";
    // For each corner, emits a two-point strip from the corner to the corner plus 0.2 times its
    // normal. That is 3 × 2 = 6 vertices, which matches max_vertices.
    s.f_geometry = kVersion + matricesBlock() + R"(
layout (triangles) in;
layout (line_strip, max_vertices = 6) out;

in vec3 vNormal[];

const float kNormalLength = 0.2;

void main() {
    for (int i = 0; i < 3; ++i) {
        gl_Position = projection * gl_in[i].gl_Position;
        EmitVertex();
        gl_Position = projection * (gl_in[i].gl_Position + vec4(vNormal[i] * kNormalLength, 0.0));
        EmitVertex();
        EndPrimitive();
    }
}
)";
    s.f_fragment = std::string(kVersion) + R"(
out vec4 fragColor;

void main() {
    fragColor = vec4(1.0, 1.0, 0.0, 1.0);
}
)";
    return s;
}

// Locations 0, 2 and 6 match position, ambient and texCoord in TextureMaterialProgramSources, so
// one vertex layout can feed both programs.
t_BShaderSources TextureProgramSources() {
    t_BShaderSources s;
    s.f_vertex = kVersion + matricesBlock() + R"(
layout (location = 0) in vec3 position;
layout (location = 2) in vec4 ambient;
layout (location = 6) in vec2 texCoord;

out vec4 vAmbient;
out vec2 vTexCoord;

void main() {
    gl_Position = projection * view * model * vec4(position, 1.0);
    vAmbient = ambient;
    vTexCoord = texCoord;
}
)";
    // Outside [0,1] in either coordinate, the ambient colour is shown alone. Inside, the texel is
    // blended over it by its own alpha: with t.a = 0.25 the result is 0.25 of the texel plus 0.75
    // of ambient, alpha included.
    s.f_fragment = std::string(kVersion) + R"(
in vec4 vAmbient;
in vec2 vTexCoord;

uniform sampler2D texture_sample;

out vec4 fragColor;

void main() {
    vec4 t = texture(texture_sample, vTexCoord);
    if (vTexCoord.x < 0.0 || vTexCoord.x > 1.0 || vTexCoord.y < 0.0 || vTexCoord.y > 1.0) {
        fragColor = vAmbient;
    } else {
        fragColor = t.a * t + (1.0 - t.a) * vAmbient;
    }
}
)";
    return s;
}

// Its attribute locations differ from MaterialProgramSources, with ambient at 2 rather than 4, so
// the two programs need different vertex layouts. The fragment stage passes a fixed shininess of
// 0.25.
t_BShaderSources TextureMaterialProgramSources() {
    t_BShaderSources s;
    s.f_vertex = kVersion + matricesBlock() + R"(
layout (location = 0) in vec3 position;
layout (location = 1) in vec3 normal;
layout (location = 2) in vec4 ambient;
layout (location = 3) in vec4 diffuse;
layout (location = 4) in vec4 specular;
layout (location = 5) in float shininess;
layout (location = 6) in vec2 texCoord;

out vec3 vPosition;
out vec3 vNormal;
out vec4 vAmbient;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord;

void main() {
    vec4 world = model * vec4(position, 1.0);
    vPosition = world.xyz;
    vNormal = mat3(transpose(inverse(model))) * normal;
    vAmbient = ambient;
    vDiffuse = diffuse;
    vSpecular = specular;
    vTexCoord = texCoord;
    gl_Position = projection * view * world;
}
)";
    // Applies the same texture-coordinate test and alpha blend as the plain texture program, but
    // to the lit colour instead of vAmbient.
    s.f_fragment = kVersion + matricesBlock() + lightingLibrary() + R"(
in vec3 vPosition;
in vec3 vNormal;
in vec4 vAmbient;
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;

uniform sampler2D texture_sample;

out vec4 fragColor;

void main() {
    vec4 lit = calcLightsSelection(vNormal, vPosition, view, vAmbient, vDiffuse, vSpecular, 0.25);
    if (vTexCoord.x < 0.0 || vTexCoord.x > 1.0 || vTexCoord.y < 0.0 || vTexCoord.y > 1.0) {
        fragColor = lit;
    } else {
        vec4 t = texture(texture_sample, vTexCoord);
        fragColor = t.a * t + (1.0 - t.a) * lit;
    }
}
)";
    return s;
}

// The material comes wholly from the texel: ambient is the texel, diffuse is 0.65 of it, specular
// is 0.28 of it, and shininess is 0.25.
t_BShaderSources RenderToTextureProgramSources() {
    t_BShaderSources s;
    s.f_vertex = kVersion + matricesBlock() + R"(
layout (location = 0) in vec3 position;
layout (location = 1) in vec3 normal;
layout (location = 2) in vec2 texCoord;

out vec3 vPosition;
out vec3 vNormal;
out vec2 vTexCoord;

void main() {
    vec4 world = model * vec4(position, 1.0);
    vPosition = world.xyz;
    vNormal = mat3(transpose(inverse(model))) * normal;
    vTexCoord = texCoord;
    gl_Position = projection * view * world;
}
)";
    s.f_fragment = kVersion + matricesBlock() + lightingLibrary() + R"(
in vec3 vPosition;
in vec3 vNormal;
in vec2 vTexCoord;

uniform sampler2D texture_sample;

out vec4 fragColor;

void main() {
    vec4 t = texture(texture_sample, vTexCoord);
    fragColor = calcLightsSelection(vNormal, vPosition, view, t, 0.65 * t, 0.28 * t, 0.25);
}
)";
    return s;
}

// Declares model, view and projection as plain uniforms instead of using the Matrices block, so
// they must be set on this program with SetUniformValue. Alpha is fixed at 1.
t_BShaderSources LightProgramSources() {
    t_BShaderSources s;
    s.f_vertex = std::string(kVersion) + R"(
layout (location = 0) in vec3 position;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

void main() {
    gl_Position = projection * view * model * vec4(position, 1.0);
}
)";
    s.f_fragment = std::string(kVersion) + R"(
uniform vec3 color;

out vec4 fragColor;

void main() {
    fragColor = vec4(color, 1.0);
}
)";
    return s;
}

// Positions are 2D and used directly as clip coordinates with z 0 and w 1, so callers give them in
// normalised device coordinates.
t_BShaderSources SelectionProgramSources() {
    t_BShaderSources s;
    s.f_vertex = std::string(kVersion) + R"(
layout (location = 0) in vec2 position;

void main() {
    gl_Position = vec4(position, 0.0, 1.0);
}
)";
    s.f_fragment = std::string(kVersion) + R"(
uniform vec4 color;

out vec4 fragColor;

void main() {
    fragColor = color;
}
)";
    return s;
}
