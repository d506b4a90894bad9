/*
 * Wraps OpenGL shader and program objects. A t_BOpenGLShader owns one shader name, compiles text
 * or a file, and keeps its status and log. t_BOpenGLShaderProgram owns a program and the shaders
 * attached to it. Its three-source constructor compiles, attaches, links and validates in turn,
 * raising EOpenGLError with the stage name and log at the first failure. Adding a shader marks the
 * program unlinked, and Bind relinks it before use. The other methods forward attribute, uniform,
 * block and subroutine calls for this program, skipping -1 locations.
 */
#include "scene3d/gl/gl_shader_program.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "scene3d/gl/shader_source_file.h"

namespace {

// The unsigned form of the -1 that glGetAttribLocation returns for an unknown name; the attribute
// setters below ignore it rather than passing it to OpenGL.
constexpr unsigned kNoLocation = 0xFFFFFFFFu;

// Accepts only the six stage kinds. The constructor checks it because ShaderTypeToGLEnum maps any
// other value to a vertex shader.
bool isShaderBit(std::uint8_t p_shaderType) {
    switch (p_shaderType) {
        case k_ShaderVertex:
        case k_ShaderFragment:
        case k_ShaderGeometry:
        case k_ShaderTessellationControl:
        case k_ShaderTessellationEvaluation:
        case k_ShaderCompute:
            return true;
        default:
            return false;
    }
}

// The reported length counts the terminating NUL, so 0 or 1 means no log. Cutting to the written
// count drops the NUL: a 40-character log reports 41 and writes 40.
std::string programInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) {
        return {};
    }
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(program, length, &written, log.data());
    log.resize(static_cast<std::size_t>(std::max(written, 0)));
    return log;
}

}  // namespace

// k_ShaderVertex and any unknown value both fall to the default branch and give GL_VERTEX_SHADER.
unsigned ShaderTypeToGLEnum(std::uint8_t p_shaderType) {
    switch (p_shaderType) {
        case k_ShaderFragment:
            return GL_FRAGMENT_SHADER;
        case k_ShaderGeometry:
            return GL_GEOMETRY_SHADER;
        case k_ShaderTessellationControl:
            return GL_TESS_CONTROL_SHADER;
        case k_ShaderTessellationEvaluation:
            return GL_TESS_EVALUATION_SHADER;
        case k_ShaderCompute:
            return GL_COMPUTE_SHADER;
        default:
            return GL_VERTEX_SHADER;
    }
}

// Provides the stage word used in the constructor's compile error, as in "Fragment shader does not
// compile: <log>".
std::string ShaderStageName(std::uint8_t p_shaderType) {
    switch (p_shaderType) {
        case k_ShaderVertex:
            return "Vertex";
        case k_ShaderFragment:
            return "Fragment";
        case k_ShaderGeometry:
            return "Geometry";
        case k_ShaderTessellationControl:
            return "TessellationControl";
        case k_ShaderTessellationEvaluation:
            return "TessellationEvaluation";
        case k_ShaderCompute:
            return "Compute";
        default:
            return "Unknown";
    }
}

// ---- t_BOpenGLShader ----

t_BOpenGLShader::t_BOpenGLShader(std::uint8_t p_shaderType) : f_shaderType(p_shaderType) {
    // A value outside the six kinds creates no GL shader, and CompileSourceCode then fails with a
    // log naming the number.
    if (isShaderBit(p_shaderType)) {
        f_shader = glCreateShader(ShaderTypeToGLEnum(p_shaderType));
    }
}

t_BOpenGLShader::~t_BOpenGLShader() {
    // An attached shader is only flagged; OpenGL frees it with its program.
    if (f_shader != 0) {
        glDeleteShader(f_shader);
    }
}

// Passing the byte length makes OpenGL take exactly p_source.size() characters rather than scan
// for a terminator. The result is whatever CheckCompileStatus stored.
bool t_BOpenGLShader::CompileSourceCode(const std::string& p_source) {
    if (f_shader == 0) {
        f_compiled = false;
        f_log = "no shader object of type " + std::to_string(f_shaderType);
        return false;
    }
    const GLchar* text = p_source.c_str();
    const GLint length = static_cast<GLint>(p_source.size());
    glShaderSource(f_shader, 1, &text, &length);
    CheckCompileStatus();
    return f_compiled;
}

// Reads the file through LoadShaderSourceFile and compiles the result the same way as text.
bool t_BOpenGLShader::CompileSourceFile(const std::filesystem::path& p_filename) {
    std::string source;
    LoadShaderSourceFile(p_filename, source);
    return CompileSourceCode(source);
}

// Compiles, then refreshes both f_compiled and f_log and drops any log from an earlier compile.
// The log is also kept on success, since a compiler may report warnings.
void t_BOpenGLShader::CheckCompileStatus() {
    glCompileShader(f_shader);
    GLint status = 0;
    glGetShaderiv(f_shader, GL_COMPILE_STATUS, &status);
    f_compiled = status > 0;
    f_log.clear();
    GLint length = 0;
    glGetShaderiv(f_shader, GL_INFO_LOG_LENGTH, &length);
    if (length > 1) {
        f_log.assign(static_cast<std::size_t>(length), '\0');
        GLsizei written = 0;
        glGetShaderInfoLog(f_shader, length, &written, f_log.data());
        f_log.resize(static_cast<std::size_t>(std::max(written, 0)));
    }
}

// Reads the source back from OpenGL rather than from a stored copy. A length under 2 is at most
// the terminator and gives an empty string.
std::string t_BOpenGLShader::SourceCode() const {
    if (f_shader == 0) {
        return {};
    }
    GLint length = 0;
    glGetShaderiv(f_shader, GL_SHADER_SOURCE_LENGTH, &length);
    if (length < 2) {
        return {};
    }
    std::string source(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    glGetShaderSource(f_shader, length, &written, source.data());
    source.resize(static_cast<std::size_t>(std::max(written, 0)));
    return source;
}

// Shaders of different types always compare as 1. Within one type they order by GL name as -1, 0
// or 1.
int t_BOpenGLShader::Compare(const t_BOpenGLShader& Left, const t_BOpenGLShader& Right) {
    if (Left.f_shaderType != Right.f_shaderType) {
        return 1;
    }
    if (Left.f_shader < Right.f_shader) {
        return -1;
    }
    return Left.f_shader == Right.f_shader ? 0 : 1;
}

// ---- t_BOpenGLShaderProgram ----

t_BOpenGLShaderProgram::t_BOpenGLShaderProgram() : f_shaderProgram(glCreateProgram()) {}

t_BOpenGLShaderProgram::t_BOpenGLShaderProgram(const std::string& p_vertexSource,
                                               const std::string& p_fragmentSource,
                                               const std::string& p_geometrySource)
    : t_BOpenGLShaderProgram() {
    // Delegated construction: when this body raises, the destructor frees
    // the program and its shaders.
    struct Stage {
        std::uint8_t type;
        const std::string* source;
    };
    // Stages are built in this order, so an error names the first stage that fails. Vertex and
    // fragment are always compiled; geometry is compiled only when its source is non-empty.
    const Stage stages[] = {{k_ShaderVertex, &p_vertexSource},
                            {k_ShaderFragment, &p_fragmentSource},
                            {k_ShaderGeometry, &p_geometrySource}};
    for (const Stage& stage : stages) {
        if (stage.type == k_ShaderGeometry && stage.source->empty()) {
            continue;
        }
        auto shader = std::make_unique<t_BOpenGLShader>(stage.type);
        if (!shader->CompileSourceCode(*stage.source)) {
            const std::string message =
                ShaderStageName(stage.type) + " shader does not compile: " + shader->CompileLog();
            throw EOpenGLError(message);
        }
        // Ownership moves into f_shaders only after a successful compile. A failing shader is
        // freed by its unique_ptr when the exception leaves the loop.
        AddShader(std::move(shader));
    }
    if (!Link()) {
        const std::string message = "Shader program does not link: " + programInfoLog(f_shaderProgram);
        throw EOpenGLError(message);
    }
    // glValidateProgram judges the program against the context state current at construction.
    // Failure raises just as a link failure does, with the program log.
    if (!Validate()) {
        const std::string message = "Shader program does not validate: " + programInfoLog(f_shaderProgram);
        throw EOpenGLError(message);
    }
}

t_BOpenGLShaderProgram::~t_BOpenGLShaderProgram() {
    // The shader wrappers go first: each glDeleteShader only flags its attached shader, and the
    // glDeleteProgram that follows frees the program along with them.
    f_shaders.clear();
    if (f_shaderProgram != 0) {
        glDeleteProgram(f_shaderProgram);
    }
}

// Returns false only for null. A new shader is attached and clears f_linked, so the next Bind
// relinks with it included.
bool t_BOpenGLShaderProgram::AddShader(std::unique_ptr<t_BOpenGLShader> p_shader) {
    if (!p_shader) {
        return false;
    }
    const bool present = std::any_of(f_shaders.begin(), f_shaders.end(),
                                     [&](const auto& s) { return s.get() == p_shader.get(); });
    if (present) {
        // Already ours: keep the one owner.
        static_cast<void>(p_shader.release());
        return true;
    }
    glAttachShader(f_shaderProgram, p_shader->ShaderId());
    f_linked = false;
    f_shaders.push_back(std::move(p_shader));
    return true;
}

// On a compile failure the shader and its log are dropped and the call returns false, unlike the
// three-source constructor, which throws.
bool t_BOpenGLShaderProgram::AddShaderFromSourceCode(std::uint8_t p_shaderType, const std::string& p_source) {
    auto shader = std::make_unique<t_BOpenGLShader>(p_shaderType);
    if (!shader->CompileSourceCode(p_source)) {
        return false;
    }
    return AddShader(std::move(shader));
}

bool t_BOpenGLShaderProgram::AddShaderFromSourceFile(std::uint8_t p_shaderType,
                                                     const std::filesystem::path& p_filename) {
    auto shader = std::make_unique<t_BOpenGLShader>(p_shaderType);
    if (!shader->CompileSourceFile(p_filename)) {
        return false;
    }
    return AddShader(std::move(shader));
}

bool t_BOpenGLShaderProgram::HasShader(std::uint8_t p_shaderType) const {
    return std::any_of(f_shaders.begin(), f_shaders.end(),
                       [&](const auto& s) { return s->ShaderType() == p_shaderType; });
}

// Sets f_linked from the link status, so after a failed relink Bind also refuses to use the
// program.
bool t_BOpenGLShaderProgram::Link() {
    glLinkProgram(f_shaderProgram);
    GLint status = 0;
    glGetProgramiv(f_shaderProgram, GL_LINK_STATUS, &status);
    f_linked = status != 0;
    return f_linked;
}

bool t_BOpenGLShaderProgram::Validate() {
    glValidateProgram(f_shaderProgram);
    GLint status = 0;
    glGetProgramiv(f_shaderProgram, GL_VALIDATE_STATUS, &status);
    return status != 0;
}

std::string t_BOpenGLShaderProgram::ProgramLog() const {
    return programInfoLog(f_shaderProgram);
}

// Links lazily after shaders were added and calls glUseProgram only once linking has succeeded.
// The return value tells the caller whether the program is now current.
bool t_BOpenGLShaderProgram::Bind() {
    if (!f_linked) {
        Link();
    }
    if (f_linked) {
        glUseProgram(f_shaderProgram);
    }
    return f_linked;
}

void t_BOpenGLShaderProgram::Release() {
    glUseProgram(0);
}

// Reads a context-wide limit; the program object plays no part.
int t_BOpenGLShaderProgram::MaxSubroutines() {
    GLint value = 0;
    glGetIntegerv(GL_MAX_SUBROUTINES, &value);
    return value;
}

int t_BOpenGLShaderProgram::MaxSubroutineUniformLocations() {
    GLint value = 0;
    glGetIntegerv(GL_MAX_SUBROUTINE_UNIFORM_LOCATIONS, &value);
    return value;
}

int t_BOpenGLShaderProgram::MaxVertexUniformComponents() {
    GLint value = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &value);
    return value;
}

void t_BOpenGLShaderProgram::BindAttributeLocation(const char* p_name, unsigned p_location) {
    glBindAttribLocation(f_shaderProgram, p_location, p_name);
}

void t_BOpenGLShaderProgram::BindAttributeLocation(const std::string& p_name, unsigned p_location) {
    BindAttributeLocation(p_name.c_str(), p_location);
}

int t_BOpenGLShaderProgram::AttributeLocation(const char* p_name) const {
    return glGetAttribLocation(f_shaderProgram, p_name);
}

int t_BOpenGLShaderProgram::AttributeLocation(const std::string& p_name) const {
    return AttributeLocation(p_name.c_str());
}

// p_offset is a byte offset into the buffer bound to GL_ARRAY_BUFFER, passed in the pointer
// argument as OpenGL requires when a buffer is bound.
void t_BOpenGLShaderProgram::SetAttributeBuffer(unsigned p_location, int p_tupleSize, unsigned p_type,
                                                bool p_normalized, int p_stride, std::size_t p_offset) {
    if (p_location == kNoLocation) {
        return;
    }
    glVertexAttribPointer(p_location, p_tupleSize, p_type, p_normalized ? GL_TRUE : GL_FALSE, p_stride,
                          reinterpret_cast<const void*>(p_offset));
}

// Integer attributes such as the uint meshType need this variant, because glVertexAttribPointer
// would convert them to float.
void t_BOpenGLShaderProgram::SetAttributeIBuffer(unsigned p_location, int p_tupleSize, unsigned p_type,
                                                 int p_stride, std::size_t p_offset) {
    if (p_location == kNoLocation) {
        return;
    }
    glVertexAttribIPointer(p_location, p_tupleSize, p_type, p_stride,
                           reinterpret_cast<const void*>(p_offset));
}

// Double-precision attributes keep their full precision through this variant.
void t_BOpenGLShaderProgram::SetAttributeLBuffer(unsigned p_location, int p_tupleSize, unsigned p_type,
                                                 int p_stride, std::size_t p_offset) {
    if (p_location == kNoLocation) {
        return;
    }
    glVertexAttribLPointer(p_location, p_tupleSize, p_type, p_stride,
                           reinterpret_cast<const void*>(p_offset));
}

void t_BOpenGLShaderProgram::EnableAttributeArray(unsigned p_location) {
    if (p_location != kNoLocation) {
        glEnableVertexAttribArray(p_location);
    }
}

void t_BOpenGLShaderProgram::DisableAttributeArray(unsigned p_location) {
    if (p_location != kNoLocation) {
        glDisableVertexAttribArray(p_location);
    }
}

int t_BOpenGLShaderProgram::UniformLocation(const char* p_name) const {
    return glGetUniformLocation(f_shaderProgram, p_name);
}

int t_BOpenGLShaderProgram::UniformLocation(const std::string& p_name) const {
    return UniformLocation(p_name.c_str());
}

int t_BOpenGLShaderProgram::SubroutineUniformLocation(std::uint8_t p_shaderType, const char* p_name) const {
    return glGetSubroutineUniformLocation(f_shaderProgram, ShaderTypeToGLEnum(p_shaderType), p_name);
}

// glUniform calls act on the program currently in use, so Bind must come first. Location -1, which
// OpenGL returns for an unknown or optimised-out name, is skipped.
void t_BOpenGLShaderProgram::SetUniformValue(int p_location, bool p_value) {
    if (p_location != -1) {
        glUniform1i(p_location, p_value ? 1 : 0);
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, int p_value) {
    if (p_location != -1) {
        glUniform1i(p_location, p_value);
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, unsigned p_value) {
    if (p_location != -1) {
        glUniform1ui(p_location, p_value);
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, float p_value) {
    if (p_location != -1) {
        glUniform1fv(p_location, 1, &p_value);
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, float p_x, float p_y) {
    if (p_location != -1) {
        const float values[2] = {p_x, p_y};
        glUniform2fv(p_location, 1, values);
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, const t_BVector2D& p_value) {
    if (p_location != -1) {
        glUniform2fv(p_location, 1, p_value.DataPtr());
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, float p_x, float p_y, float p_z) {
    if (p_location != -1) {
        const float values[3] = {p_x, p_y, p_z};
        glUniform3fv(p_location, 1, values);
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, const t_BVector3D& p_value) {
    if (p_location != -1) {
        glUniform3fv(p_location, 1, p_value.DataPtr());
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, const t_vect3& p_value) {
    if (p_location != -1) {
        glUniform3fv(p_location, 1, p_value.data());
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, float p_x, float p_y, float p_z, float p_w) {
    if (p_location != -1) {
        const float values[4] = {p_x, p_y, p_z, p_w};
        glUniform4fv(p_location, 1, values);
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, const t_BVector4D& p_value) {
    if (p_location != -1) {
        glUniform4fv(p_location, 1, p_value.DataPtr());
    }
}

void t_BOpenGLShaderProgram::SetUniformValue(int p_location, const t_vect4& p_value) {
    if (p_location != -1) {
        glUniform4fv(p_location, 1, p_value.data());
    }
}

// Passed untransposed, so the matrix data must already be column-major.
void t_BOpenGLShaderProgram::SetUniformValue(int p_location, const t_BMatrix4x4& p_value) {
    if (p_location != -1) {
        glUniformMatrix4fv(p_location, 1, GL_FALSE, p_value.DataPtr());
    }
}

// Sent with transpose set, so the 16 floats starting at p_value[0] are read row by row; the rows
// must lie contiguously.
void t_BOpenGLShaderProgram::SetUniformValue(int p_location, const t_mat44& p_value) {
    if (p_location != -1) {
        glUniformMatrix4fv(p_location, 1, GL_TRUE, p_value[0].data());
    }
}

// Bytes 0 to 255 map to 0.0 to 1.0, so 128 gives about 0.502, and alpha is fixed at 1.
void t_BOpenGLShaderProgram::SetUniformValue(int p_location, const t_coulRGB& p_value) {
    if (p_location != -1) {
        const float values[4] = {static_cast<float>(p_value.R) / 255.0f,
                                 static_cast<float>(p_value.G) / 255.0f,
                                 static_cast<float>(p_value.B) / 255.0f, 1.0f};
        glUniform4fv(p_location, 1, values);
    }
}

// Sets every subroutine uniform of the stage at once. p_count must equal the stage's active
// subroutine uniform locations, and p_indices[i] selects the subroutine for location i.
// glUseProgram discards these selections, so this must be called after each Bind.
void t_BOpenGLShaderProgram::SetUniformSubroutineValues(std::uint8_t p_shaderType, int p_count,
                                                        const unsigned* p_indices) {
    glUniformSubroutinesuiv(ShaderTypeToGLEnum(p_shaderType), p_count, p_indices);
}

// Returns GL_INVALID_INDEX when the program has no active block of that name.
unsigned t_BOpenGLShaderProgram::GetUniformBlockIndex(const char* p_uniformBlockName) const {
    return glGetUniformBlockIndex(f_shaderProgram, p_uniformBlockName);
}

unsigned t_BOpenGLShaderProgram::GetUniformBlockIndex(const std::string& p_uniformBlockName) const {
    return GetUniformBlockIndex(p_uniformBlockName.c_str());
}

// Ties the block to a binding point. A buffer attached at the same index with
// t_BOpenGLBuffer::BindBufferBase or BindBufferRange then feeds the block.
void t_BOpenGLShaderProgram::UniformBlockBinding(unsigned p_blockIndex, unsigned p_uniformBlockBinding) {
    glUniformBlockBinding(f_shaderProgram, p_blockIndex, p_uniformBlockBinding);
}

// Gives the byte size OpenGL computed for the block, which is how much a uniform buffer must hold
// for it.
int t_BOpenGLShaderProgram::UniformBlockDataSize(unsigned p_blockIndex) const {
    GLint size = 0;
    glGetActiveUniformBlockiv(f_shaderProgram, p_blockIndex, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    return size;
}

unsigned t_BOpenGLShaderProgram::GetSubroutineIndex(std::uint8_t p_shaderType, const char* p_name) const {
    return glGetSubroutineIndex(f_shaderProgram, ShaderTypeToGLEnum(p_shaderType), p_name);
}

unsigned t_BOpenGLShaderProgram::GetSubroutineIndex(std::uint8_t p_shaderType,
                                                    const std::string& p_name) const {
    return GetSubroutineIndex(p_shaderType, p_name.c_str());
}

// Clearing first means CheckGLError sees only an error raised by this query, and such an error
// throws EOpenGLError instead of returning a value.
int t_BOpenGLShaderProgram::StageValue(std::uint8_t p_shaderType, unsigned p_name) const {
    ClearGLErrors();
    GLint value = 0;
    glGetProgramStageiv(f_shaderProgram, ShaderTypeToGLEnum(p_shaderType), p_name, &value);
    CheckGLError();
    return value;
}

int t_BOpenGLShaderProgram::ActiveSubroutines(std::uint8_t p_shaderType) const {
    return StageValue(p_shaderType, GL_ACTIVE_SUBROUTINES);
}

int t_BOpenGLShaderProgram::ActiveSubroutineUniforms(std::uint8_t p_shaderType) const {
    return StageValue(p_shaderType, GL_ACTIVE_SUBROUTINE_UNIFORMS);
}

int t_BOpenGLShaderProgram::ActiveSubroutineUniformLocations(std::uint8_t p_shaderType) const {
    return StageValue(p_shaderType, GL_ACTIVE_SUBROUTINE_UNIFORM_LOCATIONS);
}

int t_BOpenGLShaderProgram::ActiveSubroutineUniformMaxLength(std::uint8_t p_shaderType) const {
    return StageValue(p_shaderType, GL_ACTIVE_SUBROUTINE_UNIFORM_MAX_LENGTH);
}

int t_BOpenGLShaderProgram::ActiveSubroutineMaxLength(std::uint8_t p_shaderType) const {
    return StageValue(p_shaderType, GL_ACTIVE_SUBROUTINE_MAX_LENGTH);
}

int t_BOpenGLShaderProgram::ActiveSubroutineNumCompatibleSubroutines(std::uint8_t p_shaderType,
                                                                     unsigned p_index) const {
    ClearGLErrors();
    GLint value = 0;
    glGetActiveSubroutineUniformiv(f_shaderProgram, ShaderTypeToGLEnum(p_shaderType), p_index,
                                   GL_NUM_COMPATIBLE_SUBROUTINES, &value);
    CheckGLError();
    return value;
}

// Uses two queries: the count sizes the vector and the second call fills it. A count of 0 or less
// returns an empty list without the second query.
std::unique_ptr<t_liste_entiers> t_BOpenGLShaderProgram::ActiveSubroutineCompatibleSubroutines(
    std::uint8_t p_shaderType, unsigned p_index) const {
    const int count = ActiveSubroutineNumCompatibleSubroutines(p_shaderType, p_index);
    auto list = std::make_unique<t_liste_entiers>();
    if (count <= 0) {
        return list;
    }
    std::vector<GLint> values(static_cast<std::size_t>(count));
    ClearGLErrors();
    glGetActiveSubroutineUniformiv(f_shaderProgram, ShaderTypeToGLEnum(p_shaderType), p_index,
                                   GL_COMPATIBLE_SUBROUTINES, values.data());
    CheckGLError();
    for (GLint v : values) {
        list->ajouter(v);
    }
    return list;
}

// The maximum length includes the NUL, and the floor of 1 keeps the buffer non-empty when the
// stage reports 0. Errors from the call are cleared rather than thrown, so a bad index yields
// "error" instead of an exception.
std::string t_BOpenGLShaderProgram::ActiveSubroutineUniformName(std::uint8_t p_shaderType,
                                                                unsigned p_index) const {
    const int capacity = std::max(ActiveSubroutineUniformMaxLength(p_shaderType), 1);
    std::string name(static_cast<std::size_t>(capacity), '\0');
    GLsizei length = 0;
    ClearGLErrors();
    glGetActiveSubroutineUniformName(f_shaderProgram, ShaderTypeToGLEnum(p_shaderType), p_index, capacity,
                                     &length, name.data());
    // An index without a name leaves the length at 0: answered below.
    ClearGLErrors();
    if (length <= 0) {
        return "error";
    }
    name.resize(static_cast<std::size_t>(length));
    return name;
}

// Follows the same pattern as ActiveSubroutineUniformName, but for subroutine names.
std::string t_BOpenGLShaderProgram::ActiveSubroutineName(std::uint8_t p_shaderType, unsigned p_index) const {
    const int capacity = std::max(ActiveSubroutineMaxLength(p_shaderType), 1);
    std::string name(static_cast<std::size_t>(capacity), '\0');
    GLsizei length = 0;
    ClearGLErrors();
    glGetActiveSubroutineName(f_shaderProgram, ShaderTypeToGLEnum(p_shaderType), p_index, capacity, &length,
                              name.data());
    // An index without a name leaves the length at 0: answered below.
    ClearGLErrors();
    if (length <= 0) {
        return "error";
    }
    name.resize(static_cast<std::size_t>(length));
    return name;
}
