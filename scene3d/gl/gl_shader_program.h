#pragma once
// Shaders and shader programs: compile, attach, link and validate, with
// uniform, attribute, uniform-block and subroutine access. Each wrapper owns
// its OpenGL object and deletes it when freed. A current context is assumed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/value_types.h"
#include "scene3d/gl/gl_error.h"
#include "scene3d/gl/gpu_matrix.h"

// Shader-type bits and their OpenGL kinds.
inline constexpr std::uint8_t k_ShaderVertex = 1;
inline constexpr std::uint8_t k_ShaderFragment = 2;
inline constexpr std::uint8_t k_ShaderGeometry = 4;
inline constexpr std::uint8_t k_ShaderTessellationControl = 8;
inline constexpr std::uint8_t k_ShaderTessellationEvaluation = 16;
inline constexpr std::uint8_t k_ShaderCompute = 32;

// The OpenGL kind of a bit; any other value gives the vertex shader.
unsigned ShaderTypeToGLEnum(std::uint8_t p_shaderType);
// "Vertex", "Fragment", "Geometry", "TessellationControl",
// "TessellationEvaluation", "Compute"; "Unknown" otherwise.
std::string ShaderStageName(std::uint8_t p_shaderType);

class t_BOpenGLShader {
public:
    // No shader object is created for a value that is not one of the bits.
    explicit t_BOpenGLShader(std::uint8_t p_shaderType);
    ~t_BOpenGLShader();
    t_BOpenGLShader(const t_BOpenGLShader&) = delete;
    t_BOpenGLShader& operator=(const t_BOpenGLShader&) = delete;

    // Compiles the source; false when it does not compile (CompileLog()
    // then holds the compiler's log).
    bool CompileSourceCode(const std::string& p_source);
    bool CompileSourceFile(const std::filesystem::path& p_filename);
    // The source as OpenGL holds it; empty when shorter than one character.
    std::string SourceCode() const;

    unsigned ShaderId() const { return f_shader; }
    std::uint8_t ShaderType() const { return f_shaderType; }
    bool IsCompiled() const { return f_compiled; }
    const std::string& CompileLog() const { return f_log; }

    // 1 when the types differ, otherwise the order of the shader names.
    static int Compare(const t_BOpenGLShader& Left, const t_BOpenGLShader& Right);

private:
    void CheckCompileStatus();

    unsigned f_shader = 0;
    std::uint8_t f_shaderType = 0;
    bool f_compiled = false;
    std::string f_log;
};

class t_BOpenGLShaderProgram {
public:
    t_BOpenGLShaderProgram();
    // Builds the program of the vertex, fragment and (when not empty)
    // geometry stages, links and validates it. A stage that does not compile,
    // or a link or validation that fails, raises EOpenGLError with the stage
    // name and OpenGL's log: a program missing a stage never runs silently.
    t_BOpenGLShaderProgram(const std::string& p_vertexSource, const std::string& p_fragmentSource,
                           const std::string& p_geometrySource);
    ~t_BOpenGLShaderProgram();
    t_BOpenGLShaderProgram(const t_BOpenGLShaderProgram&) = delete;
    t_BOpenGLShaderProgram& operator=(const t_BOpenGLShaderProgram&) = delete;

    // Attaches the shader and takes it over; true also when already attached.
    bool AddShader(std::unique_ptr<t_BOpenGLShader> p_shader);
    bool AddShaderFromSourceCode(std::uint8_t p_shaderType, const std::string& p_source);
    bool AddShaderFromSourceFile(std::uint8_t p_shaderType, const std::filesystem::path& p_filename);
    bool HasShader(std::uint8_t p_shaderType) const;
    int ShaderCount() const { return static_cast<int>(f_shaders.size()); }

    bool Link();
    bool IsLinked() const { return f_linked; }
    bool Validate();
    // The log of the last link or validation.
    std::string ProgramLog() const;
    // Links first when needed; makes the program current when linked.
    bool Bind();
    bool Use() { return Bind(); }
    void Release();
    unsigned ProgramId() const { return f_shaderProgram; }

    static int MaxSubroutines();
    static int MaxSubroutineUniformLocations();
    static int MaxVertexUniformComponents();

    void BindAttributeLocation(const char* p_name, unsigned p_location);
    void BindAttributeLocation(const std::string& p_name, unsigned p_location);
    int AttributeLocation(const char* p_name) const;
    int AttributeLocation(const std::string& p_name) const;
    // Vertex attribute descriptions; nothing for location -1.
    void SetAttributeBuffer(unsigned p_location, int p_tupleSize, unsigned p_type, bool p_normalized,
                            int p_stride, std::size_t p_offset);
    void SetAttributeIBuffer(unsigned p_location, int p_tupleSize, unsigned p_type, int p_stride,
                             std::size_t p_offset);
    void SetAttributeLBuffer(unsigned p_location, int p_tupleSize, unsigned p_type, int p_stride,
                             std::size_t p_offset);
    void EnableAttributeArray(unsigned p_location);
    void DisableAttributeArray(unsigned p_location);

    int UniformLocation(const char* p_name) const;
    int UniformLocation(const std::string& p_name) const;
    int SubroutineUniformLocation(std::uint8_t p_shaderType, const char* p_name) const;

    // Uniform values by location; nothing for location -1. The name forms
    // look the location up first.
    void SetUniformValue(int p_location, bool p_value);
    void SetUniformValue(int p_location, int p_value);
    void SetUniformValue(int p_location, unsigned p_value);
    void SetUniformValue(int p_location, float p_value);
    void SetUniformValue(int p_location, float p_x, float p_y);
    void SetUniformValue(int p_location, const t_BVector2D& p_value);
    void SetUniformValue(int p_location, float p_x, float p_y, float p_z);
    void SetUniformValue(int p_location, const t_BVector3D& p_value);
    void SetUniformValue(int p_location, const t_vect3& p_value);
    void SetUniformValue(int p_location, float p_x, float p_y, float p_z, float p_w);
    void SetUniformValue(int p_location, const t_BVector4D& p_value);
    void SetUniformValue(int p_location, const t_vect4& p_value);
    // Column-major record: sent as it lies.
    void SetUniformValue(int p_location, const t_BMatrix4x4& p_value);
    // Row-major t_mat44: sent transposed.
    void SetUniformValue(int p_location, const t_mat44& p_value);
    // A window colour: sent as (R, G, B, 255) / 255.
    void SetUniformValue(int p_location, const t_coulRGB& p_value);
    template <class... Values>
    void SetUniformValue(const char* p_name, const Values&... p_values) {
        SetUniformValue(UniformLocation(p_name), p_values...);
    }
    template <class... Values>
    void SetUniformValue(const std::string& p_name, const Values&... p_values) {
        SetUniformValue(UniformLocation(p_name), p_values...);
    }

    void SetUniformSubroutineValues(std::uint8_t p_shaderType, int p_count, const unsigned* p_indices);
    unsigned GetUniformBlockIndex(const char* p_uniformBlockName) const;
    unsigned GetUniformBlockIndex(const std::string& p_uniformBlockName) const;
    void UniformBlockBinding(unsigned p_blockIndex, unsigned p_uniformBlockBinding);
    // The std140 size of a uniform block (GL_UNIFORM_BLOCK_DATA_SIZE).
    int UniformBlockDataSize(unsigned p_blockIndex) const;
    unsigned GetSubroutineIndex(std::uint8_t p_shaderType, const char* p_name) const;
    unsigned GetSubroutineIndex(std::uint8_t p_shaderType, const std::string& p_name) const;

    // Subroutine queries; an OpenGL error raises "OpenGL error: <code>".
    int ActiveSubroutines(std::uint8_t p_shaderType) const;
    int ActiveSubroutineUniforms(std::uint8_t p_shaderType) const;
    int ActiveSubroutineUniformLocations(std::uint8_t p_shaderType) const;
    int ActiveSubroutineUniformMaxLength(std::uint8_t p_shaderType) const;
    int ActiveSubroutineMaxLength(std::uint8_t p_shaderType) const;
    int ActiveSubroutineNumCompatibleSubroutines(std::uint8_t p_shaderType, unsigned p_index) const;
    // A new list the caller owns.
    std::unique_ptr<t_liste_entiers> ActiveSubroutineCompatibleSubroutines(std::uint8_t p_shaderType,
                                                                           unsigned p_index) const;
    // The name, or "error" when OpenGL gives none.
    std::string ActiveSubroutineUniformName(std::uint8_t p_shaderType, unsigned p_index) const;
    std::string ActiveSubroutineName(std::uint8_t p_shaderType, unsigned p_index) const;

private:
    int StageValue(std::uint8_t p_shaderType, unsigned p_name) const;

    unsigned f_shaderProgram = 0;
    bool f_linked = false;
    std::vector<std::unique_ptr<t_BOpenGLShader>> f_shaders;
};
