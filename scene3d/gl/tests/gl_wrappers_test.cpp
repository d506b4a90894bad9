// Error checks, shader-source files, programs, buffers and the contexts.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <QGuiApplication>
#include <QOffscreenSurface>

#include "foundation/logger.h"
#include "scene3d/gl/colour_shader_sources.h"
#include "scene3d/gl/gl_shader_program.h"
#include "scene3d/gl/qt_gl_context.h"
#include "scene3d/gl/shader_source_file.h"
#include "scene3d/gl/tests/core_gl_fixture.h"
#include "testsupport/temp_dir.h"

namespace tv::test {
namespace {

using GlWrappersTest = CoreGlTest;

TEST_F(GlWrappersTest, CheckGLErrorRaisesThePendingCode) {
    // CheckGLError returns false when nothing is pending. With an error pending it throws
    // EOpenGLError carrying the numeric code, 1280 for GL_INVALID_ENUM.
    EXPECT_FALSE(CheckGLError());
    glEnable(0xFFFF);  // GL_INVALID_ENUM
    try {
        CheckGLError();
        FAIL() << "no exception";
    } catch (const EOpenGLError& e) {
        EXPECT_STREQ(e.what(), "OpenGL error: 1280");
    }
    glEnable(0xFFFF);
    glEnable(0xFFFF);
    // Two errors are queued here, and ClearGLErrors must drain them all, not just one.
    ClearGLErrors();
    EXPECT_FALSE(CheckGLError());
}

TEST_F(GlWrappersTest, ShaderSourceFileEndsEveryLineWithLineFeed) {
    TempDir dir;
    WriteFileBytes(dir / "two.glsl", "line1\r\nline2");
    std::string text;
    LoadShaderSourceFile(dir / "two.glsl", text);
    // The "\r\n" becomes "\n", and the last line, which had no line feed, gets one.
    EXPECT_EQ(text, "line1\nline2\n");
    EXPECT_THROW(LoadShaderSourceFile(dir / "missing.glsl", text), EFOpenError);
    // The failed load throws EFOpenError and leaves the earlier text untouched.
    EXPECT_EQ(text, "line1\nline2\n");

    const std::uint8_t bytes[] = {'a', 'b', 'c'};
    std::string appended = "x";
    AppendAnsiBytes(bytes, 1, appended);
    EXPECT_EQ(appended, "xab");
}

TEST_F(GlWrappersTest, ProgramShadersAndSubroutines) {
    const t_BShaderSources s = MaterialProgramSources();
    t_BOpenGLShaderProgram program(s.f_vertex, s.f_fragment, s.f_geometry);
    // The material sources give a vertex and a fragment shader but no geometry shader.
    EXPECT_EQ(program.ShaderCount(), 2);
    EXPECT_TRUE(program.HasShader(k_ShaderVertex));
    EXPECT_TRUE(program.HasShader(k_ShaderFragment));
    EXPECT_FALSE(program.HasShader(k_ShaderGeometry));

    // A shader added a second time is kept once.
    auto shader = std::make_unique<t_BOpenGLShader>(k_ShaderGeometry);
    // The geometry shader from the normal-drawing sources is compiled on its own before the
    // program takes it.
    ASSERT_TRUE(shader->CompileSourceCode(NormalProgramSources().f_geometry));
    t_BOpenGLShader* raw = shader.get();
    EXPECT_FALSE(raw->SourceCode().empty());
    EXPECT_TRUE(program.AddShader(std::move(shader)));
    EXPECT_FALSE(program.IsLinked());
    EXPECT_TRUE(program.AddShader(std::unique_ptr<t_BOpenGLShader>(raw)));
    // After the geometry shader is added twice, the count is 3, not 4.
    EXPECT_EQ(program.ShaderCount(), 3);

    t_BOpenGLShader broken(k_ShaderFragment);
    EXPECT_FALSE(broken.CompileSourceCode("#version 420 core\nvoid main() { nonsense }\n"));
    EXPECT_FALSE(broken.IsCompiled());
    EXPECT_FALSE(broken.CompileLog().empty());
    // An unknown shader type 99 gets no OpenGL name and maps to GL_VERTEX_SHADER.
    EXPECT_EQ(t_BOpenGLShader(99).ShaderId(), 0u);
    EXPECT_EQ(ShaderTypeToGLEnum(99), static_cast<unsigned>(GL_VERTEX_SHADER));

    const t_BShaderSources m = MaterialProgramSources();
    t_BOpenGLShaderProgram material(m.f_vertex, m.f_fragment, m.f_geometry);
    EXPECT_EQ(material.ActiveSubroutines(k_ShaderFragment), 4);
    EXPECT_EQ(material.ActiveSubroutineUniforms(k_ShaderFragment), 2);
    // Looks up the phong subroutine by name and checks that its index maps back to that name.
    const unsigned phong = material.GetSubroutineIndex(k_ShaderFragment, "phong");
    EXPECT_EQ(material.ActiveSubroutineName(k_ShaderFragment, phong), "phong");
    const int location = material.SubroutineUniformLocation(k_ShaderFragment, "phongSpecSelection");
    ASSERT_GE(location, 0);
    EXPECT_EQ(material.ActiveSubroutineUniformName(k_ShaderFragment, static_cast<unsigned>(location)),
              "phongSpecSelection");
    // An index with no subroutine uniform, 57 here, gives the name "error".
    EXPECT_EQ(material.ActiveSubroutineUniformName(k_ShaderFragment, 57), "error");
    auto compatible =
        material.ActiveSubroutineCompatibleSubroutines(k_ShaderFragment, static_cast<unsigned>(location));
    // Two subroutines can fill the phongSpecSelection uniform.
    EXPECT_EQ(compatible->Count(), 2);

    // Location -1 is ignored without an OpenGL error.
    ASSERT_TRUE(material.Bind());
    material.SetUniformValue("no_such_uniform", 1.0f, 2.0f, 3.0f);
    material.SetUniformValue(-1, t_BMatrix4x4::Identity());
    material.SetUniformValue("dirLightCount", 3);
    EXPECT_FALSE(CheckGLError());
    GLint count = 0;
    // Reading dirLightCount back from OpenGL checks that the integer setter reached the program.
    glGetUniformiv(material.ProgramId(), material.UniformLocation("dirLightCount"), &count);
    EXPECT_EQ(count, 3);
    material.Release();
}

TEST_F(GlWrappersTest, BindLinksLazily) {
    const t_BShaderSources s = ColorProgramSources();
    t_BOpenGLShaderProgram program;
    ASSERT_TRUE(program.AddShaderFromSourceCode(k_ShaderVertex, s.f_vertex));
    ASSERT_TRUE(program.AddShaderFromSourceCode(k_ShaderFragment, s.f_fragment));
    // A geometry shader that fails to compile is not added, so the count stays 2.
    EXPECT_FALSE(program.AddShaderFromSourceCode(k_ShaderGeometry, "#version 420 core\nbroken"));
    EXPECT_EQ(program.ShaderCount(), 2);
    EXPECT_FALSE(program.IsLinked());
    // Bind links the program on first use and makes it the current program.
    EXPECT_TRUE(program.Bind());
    EXPECT_TRUE(program.IsLinked());
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<unsigned>(current), program.ProgramId());
    program.Release();
}

TEST_F(GlWrappersTest, BufferOfANeverBoundNameAllocatesWritesAndReads) {
    t_BOpenGLBuffer buffer(t_BOpenGLBuffer::kUniformBuffer, t_BOpenGLBuffer::kStaticDraw);
    const std::array<float, 4> values{1.0f, 2.0f, 3.0f, 4.0f};
    buffer.Allocate(sizeof(values), values.data());
    const float replacement = 9.0f;
    // Replaces the third float, bytes 8 to 11.
    buffer.Write(8, sizeof(float), &replacement);
    std::array<float, 4> read{};
    ASSERT_TRUE(buffer.Read(0, sizeof(read), read.data()));
    EXPECT_EQ(read, (std::array<float, 4>{1.0f, 2.0f, 9.0f, 4.0f}));
    // Past the end of the store the read fails.
    EXPECT_FALSE(buffer.Read(8, sizeof(read), read.data()));

    const unsigned name = buffer.BufferId();
    {
        // Another buffer and vertex array made and destroyed in this scope must leave the first
        // buffer's name alive.
        t_BOpenGLBuffer gone;
        t_BOpenGLVertexArrayObject vao;
        EXPECT_TRUE(glIsVertexArray(vao.ObjecID()));
    }
    EXPECT_TRUE(glIsBuffer(name));
}

TEST(GlContexts, CompatibilityProfileOffersTheFixedPipeline) {
    tv::EglContext context(tv::GlProfile::Compatibility45);
    ASSERT_TRUE(context.Available()) << context.Reason();
    EXPECT_TRUE(context.IsCurrent());
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Computes major * 10 + minor, so 4.6 gives 46 and any version from 4.5 up passes.
    EXPECT_GE(major * 10 + minor, 45);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT);
    // Display lists, materials and selection mode, as immediate-mode drawing uses them.
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    const GLfloat diffuse[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glEndList();
    glCallList(list);
    GLfloat back[4] = {};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, back);
    EXPECT_FLOAT_EQ(back[2], 0.3f);
    // Selection needs a complete framebuffer; the headless context has none.
    t_BRenderToTextureBuffer target;
    ASSERT_TRUE(target.Initialize(true, 4, 8, 8, GL_UNSIGNED_BYTE));
    target.Use(true);
    GLuint selection[16] = {};
    glSelectBuffer(16, selection);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(7);
    glBegin(GL_POINTS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    // A select hit record holds the name count, the minimum and maximum depth, then the names, so
    // the pushed name 7 sits at index 3. The point at the origin lies inside the identity view
    // volume, giving one hit.
    EXPECT_EQ(selection[3], 7u);
    glDeleteLists(list, 1);
    target.Release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Releasing the context and making it current again checks that it can be switched back.
    context.DoneCurrent();
    EXPECT_FALSE(context.IsCurrent());
    EXPECT_TRUE(context.MakeCurrent());
}

TEST(GlContexts, QtContextReportsWhetherItExists) {
    int argc = 1;
    char name[] = "tv_scene3d_gl_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QOffscreenSurface surface;
    surface.create();
    // Asks for version 4.5. The major version is checked before it is known whether the context is
    // valid.
    QtGlContext context(&surface, 4, 5);
    EXPECT_EQ(context.OpenGLMajorVersion(), 4);
    EXPECT_FALSE(context.IsOpenGLES());
    if (!context.IsValid()) {
        // The windowless test platform offers no OpenGL: nothing reaches it.
        EXPECT_FALSE(context.MakeCurrent());
        EXPECT_FALSE(context.IsCurrent());
        // SwapBuffers on an invalid context must return without failing.
        context.SwapBuffers();
        return;
    }
    EXPECT_TRUE(context.IsCurrent());
    context.DoneCurrent();
    EXPECT_FALSE(context.IsCurrent());
}

}  // namespace
}  // namespace tv::test
