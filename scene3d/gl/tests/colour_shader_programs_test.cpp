// The nine programs of the colour renderer: they build on the headless
// context and pass the reference GLSL compiler; the colour, wire-facet and
// normal programs draw what they should.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <regex>

#include "scene3d/gl/colour_shader_sources.h"
#include "scene3d/gl/gl_shader_program.h"
#include "scene3d/gl/gpu_records.h"
#include "scene3d/gl/tests/core_gl_fixture.h"
#include "testsupport/temp_dir.h"

namespace tv::test {
namespace {

// Pairs a trace label with the function that builds that program's sources, so tests can loop over
// every program the same way.
struct NamedProgram {
    const char* name;
    t_BShaderSources (*sources)();
};

// Both the build test and the reference-compiler test walk each of these nine entries.
const NamedProgram kPrograms[] = {
    {"material", MaterialProgramSources},
    {"colour", ColorProgramSources},
    {"normal", NormalProgramSources},
    {"wire facet", FacetteFilaireProgramSources},
    {"texture", TextureProgramSources},
    {"texture material", TextureMaterialProgramSources},
    {"render to texture", RenderToTextureProgramSources},
    {"light", LightProgramSources},
    {"selection", SelectionProgramSources},
};

// Identity matrices in a Matrices block buffer bound to point 0.
std::unique_ptr<t_BOpenGLBuffer> identityMatrices(t_BOpenGLShaderProgram& program) {
    const unsigned block = program.GetUniformBlockIndex("Matrices");
    program.UniformBlockBinding(block, 0);
    auto buffer = std::make_unique<t_BOpenGLBuffer>(t_BOpenGLBuffer::kUniformBuffer);
    // Sized from the driver-reported block size rather than the declared members, so the std140
    // padding is covered too; everything starts at zero.
    std::vector<float> data(static_cast<std::size_t>(program.UniformBlockDataSize(block)) / sizeof(float),
                            0.0f);
    // Sets the diagonal of the first three 4x4 matrices at index 16*m + 5*d: m = 1, d = 2 gives
    // 26, row 2 column 2 of the second matrix. Floats past those 48 stay zero.
    for (int m = 0; m < 3; ++m) {
        for (int d = 0; d < 4; ++d) {
            data[static_cast<std::size_t>(16 * m + 5 * d)] = 1.0f;
        }
    }
    buffer->Allocate(data.size() * sizeof(float), data.data());
    // Point 0 matches the UniformBlockBinding above; the caller must keep the returned buffer
    // alive for as long as it draws.
    buffer->BindBufferBase(0);
    return buffer;
}

// Vertices of the colour program's layout: position, mesh type, colour.
struct ColourVertex {
    float x, y, z;
    std::uint32_t meshType;
    float r, g, b, a;
};

void drawColourTriangles(t_BOpenGLShaderProgram& program, const std::vector<ColourVertex>& vertices,
                         GLenum mode) {
    // The vertex buffer is local to this call and is destroyed once glDrawArrays has been issued.
    t_BOpenGLBuffer buffer;
    buffer.Allocate(vertices.size() * sizeof(ColourVertex), vertices.data());
    buffer.Bind();
    program.Bind();
    // Attribute 0 is the position, 1 the mesh type and 2 the RGBA colour, all with the
    // ColourVertex stride; the mesh type uses the integer setter so it reaches the shader
    // unconverted.
    program.EnableAttributeArray(0);
    program.SetAttributeBuffer(0, 3, GL_FLOAT, false, sizeof(ColourVertex), 0);
    program.EnableAttributeArray(1);
    program.SetAttributeIBuffer(1, 1, GL_UNSIGNED_INT, sizeof(ColourVertex),
                                offsetof(ColourVertex, meshType));
    program.EnableAttributeArray(2);
    program.SetAttributeBuffer(2, 4, GL_FLOAT, false, sizeof(ColourVertex), offsetof(ColourVertex, r));
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    // Being inside a helper, this assertion only leaves the helper; the calling test keeps
    // running.
    ASSERT_FALSE(CheckGLError());
}

// glslang has no subroutines: for its check the two subroutine uniforms
// become calls of one implementation each, so that everything else of the
// lighting library is compiled.
std::string withoutSubroutines(const std::string& source) {
    // Sources without the keyword go to the validator unchanged.
    if (source.find("subroutine") == std::string::npos) {
        return source;
    }
    // Removes, in order, the subroutine type declarations, the subroutine uniforms, and the
    // "subroutine (type) " qualifier in front of each implementation, which leaves the
    // implementations as plain functions.
    std::string text = std::regex_replace(source, std::regex(R"(subroutine \w+ \w+\([^)]*\);)"), "");
    text = std::regex_replace(text, std::regex(R"(subroutine uniform \w+ \w+;)"), "");
    text = std::regex_replace(text, std::regex(R"(subroutine \(\w+\) )"), "");
    // The source must begin with exactly this line: its length is cut from the text and the line
    // is put back ahead of the defines, because #version has to come first.
    const std::string version = "#version 420 core\n";
    return version + "#define phongSpecSelection blinnPhong\n#define calcLightsSelection CalcLights\n" +
           text.substr(version.size());
}

using ColourShaderProgramsTest = CoreGlTest;

// For each program, checks the 4.2 core version line, construction without throwing, linking, and
// two shaders or three depending on whether a geometry stage is given.
TEST_F(ColourShaderProgramsTest, AllNineBuildLinkAndValidate) {
    for (const NamedProgram& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const t_BShaderSources s = p.sources();
        EXPECT_NE(s.f_vertex.rfind("#version 420 core\n", 0), std::string::npos);
        std::unique_ptr<t_BOpenGLShaderProgram> program;
        ASSERT_NO_THROW(program =
                            std::make_unique<t_BOpenGLShaderProgram>(s.f_vertex, s.f_fragment, s.f_geometry));
        EXPECT_TRUE(program->IsLinked());
        EXPECT_EQ(program->ShaderCount(), s.f_geometry.empty() ? 2 : 3);
    }
    // The std140 Matrices block is at least the 200 bytes of its members.
    const t_BShaderSources colour = ColorProgramSources();
    t_BOpenGLShaderProgram program(colour.f_vertex, colour.f_fragment, colour.f_geometry);
    // 200 bytes is 50 floats, so this also ensures identityMatrices has room for its 48 values.
    EXPECT_GE(program.UniformBlockDataSize(program.GetUniformBlockIndex("Matrices")), 200);
}

// The exception text must name the failing stage and carry the compiler log, which quotes the
// unknown identifier.
TEST_F(ColourShaderProgramsTest, BrokenStageFailsWithItsNameAndLog) {
    const t_BShaderSources colour = ColorProgramSources();
    try {
        t_BOpenGLShaderProgram program(colour.f_vertex,
                                       "#version 420 core\nvoid main() { undefined_call(); }\n", "");
        FAIL() << "a broken fragment stage was accepted";
    } catch (const EOpenGLError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Fragment"), std::string::npos) << what;
        EXPECT_NE(what.find("undefined_call"), std::string::npos) << what;
    }
    // Stages that compile but do not fit together fail at link.
    EXPECT_THROW(
        t_BOpenGLShaderProgram(
            colour.f_vertex,
            "#version 420 core\nin vec3 missing;\nout vec4 c;\nvoid main() { c = vec4(missing, 1.0); }\n",
            ""),
        EOpenGLError);
}

// Each non-empty stage is written to its own file, numbered across all programs so no name
// repeats, with the extension from which the validator infers the stage.
TEST_F(ColourShaderProgramsTest, SourcesPassTheReferenceCompiler) {
    TempDir dir;
    int n = 0;
    for (const NamedProgram& p : kPrograms) {
        const t_BShaderSources s = p.sources();
        const std::pair<const std::string*, const char*> stages[] = {
            {&s.f_vertex, "vert"}, {&s.f_fragment, "frag"}, {&s.f_geometry, "geom"}};
        for (const auto& [source, extension] : stages) {
            if (source->empty()) {
                continue;
            }
            const auto file = dir / ("stage" + std::to_string(n++) + "." + extension);
            WriteFileBytes(file, withoutSubroutines(*source));
            // Each run overwrites log.txt; the log is printed only when the exit status is
            // non-zero.
            const std::string command = std::string(TV_GLSLANG_VALIDATOR) + " " + file.string() + " > " +
                                        (dir / "log.txt").string() + " 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << p.name << " " << extension << ":\n"
                                                       << ReadFileBytes(dir / "log.txt");
        }
    }
}

// Corners (-1,-1), (3,-1) and (-1,3) cover the whole clip square, so every pixel should carry the
// vertex colour.
TEST_F(ColourShaderProgramsTest, ColourProgramFillsWithTheVertexColour) {
    UseTarget();
    const t_BShaderSources s = ColorProgramSources();
    t_BOpenGLShaderProgram program(s.f_vertex, s.f_fragment, s.f_geometry);
    auto matrices = identityMatrices(program);
    // One triangle covering the whole target.
    drawColourTriangles(program,
                        {{-1, -1, 0, 0, 0.2f, 0.4f, 0.6f, 1},
                         {3, -1, 0, 0, 0.2f, 0.4f, 0.6f, 1},
                         {-1, 3, 0, 0, 0.2f, 0.4f, 0.6f, 1}},
                        GL_TRIANGLES);
    const PixelPicture picture = ReadTarget();
    for (const auto& [x, y] : {std::pair{1, 1}, {32, 32}, {62, 62}}) {
        // 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153; the tolerance of 2 absorbs rounding
        // differences.
        EXPECT_TRUE(PixelNear(picture, x, y, {51, 102, 153, 255}, 2));
    }
}

TEST_F(ColourShaderProgramsTest, WireFacetLeavesOutTheSecondToThirdEdge) {
    UseTarget();
    const t_BShaderSources s = FacetteFilaireProgramSources();
    t_BOpenGLShaderProgram program(s.f_vertex, s.f_fragment, s.f_geometry);
    auto matrices = identityMatrices(program);
    // First vertex at the lower left, second at the lower right, third at
    // the upper left: the bottom and left edges are drawn, the diagonal not.
    // Pixel centres 16.5 and 48.5 of the 64-pixel target.
    const float l = -0.484375f;
    const float h = 0.515625f;
    drawColourTriangles(program,
                        {{l, l, 0, 0, 1, 0, 0, 1}, {h, l, 0, 0, 1, 0, 0, 1}, {l, h, 0, 0, 1, 0, 0, 1}},
                        GL_TRIANGLES);
    const PixelPicture picture = ReadTarget();
    // On the 64-pixel target, NDC x maps to (x + 1) * 32, so l gives 16.5 and h gives 48.5.
    EXPECT_TRUE(PixelNear(picture, 32, 16, {255, 0, 0, 255}, 0));    // bottom edge (y = 16)
    EXPECT_TRUE(PixelNear(picture, 16, 32, {255, 0, 0, 255}, 0));    // left edge (x = 16)
    // Pixel (32,32) has centre (32.5,32.5), where x + y = 65, the same as the diagonal's end
    // points; the untouched background reads as transparent white.
    EXPECT_TRUE(PixelNear(picture, 32, 32, {255, 255, 255, 0}, 0));  // on the diagonal
    EXPECT_TRUE(PixelNear(picture, 24, 24, {255, 255, 255, 0}, 0));  // inside
}

// Both triangles lie at depth 0.3. With GL_LESS, an equally deep second fragment is rejected, so
// green in both draw orders requires the program to place the patch nearer than the sail at the
// same position.
TEST_F(ColourShaderProgramsTest, PatchDrawsInFrontOfACoplanarSail) {
    UseTarget();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    const t_BShaderSources s = ColorProgramSources();
    t_BOpenGLShaderProgram program(s.f_vertex, s.f_fragment, s.f_geometry);
    auto matrices = identityMatrices(program);
    auto triangle = [](std::uint32_t kind, float r, float g, float b) {
        return std::vector<ColourVertex>{{-1, -1, 0.3f, kind, r, g, b, 1},
                                         {3, -1, 0.3f, kind, r, g, b, 1},
                                         {-1, 3, 0.3f, kind, r, g, b, 1}};
    };
    for (bool patchFirst : {false, true}) {
        SCOPED_TRACE(patchFirst ? "patch drawn first" : "sail drawn first");
        // Clearing between the two orders keeps the first order's pixels from deciding the second
        // result.
        f_target->Clear();
        if (patchFirst) {
            drawColourTriangles(program, triangle(k_Patch, 0, 1, 0), GL_TRIANGLES);
            drawColourTriangles(program, triangle(k_Voile, 1, 0, 0), GL_TRIANGLES);
        } else {
            drawColourTriangles(program, triangle(k_Voile, 1, 0, 0), GL_TRIANGLES);
            drawColourTriangles(program, triangle(k_Patch, 0, 1, 0), GL_TRIANGLES);
        }
        EXPECT_TRUE(PixelNear(ReadTarget(), 20, 20, {0, 255, 0, 255}, 0));
    }
    // Turned off again so the depth state does not carry into later tests on the same context.
    glDisable(GL_DEPTH_TEST);
}

TEST_F(ColourShaderProgramsTest, NormalProgramDrawsYellowSegmentsOfLengthPointTwo) {
    UseTarget();
    const t_BShaderSources s = NormalProgramSources();
    t_BOpenGLShaderProgram program(s.f_vertex, s.f_fragment, s.f_geometry);
    auto matrices = identityMatrices(program);
    // A triangle in the plane x = -0.5 facing +x: each corner gets a segment
    // from x = -0.5 to x = -0.3 (pixels 16 to 22 on a 64 target); the middle
    // one lies on the centre line of pixel row 32.
    const float vertices[] = {-0.5f, -0.5f, 0.0f, 1,     0,    0,    -0.5f, 0.015625f, 0.0f,
                              1,     0,     0,    -0.5f, 0.5f, 0.0f, 1,     0,         0};
    t_BOpenGLBuffer buffer;
    buffer.Allocate(sizeof(vertices), vertices);
    buffer.Bind();
    program.Bind();
    program.EnableAttributeArray(0);
    // Each vertex is six floats: position at byte 0 and normal at byte 12, with a stride of 24.
    program.SetAttributeBuffer(0, 3, GL_FLOAT, false, 24, 0);
    program.EnableAttributeArray(1);
    program.SetAttributeBuffer(1, 3, GL_FLOAT, false, 24, 12);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ASSERT_FALSE(CheckGLError());
    const PixelPicture picture = ReadTarget();
    // Column 19 lies inside the segment from x = -0.5 (pixel 16) to x = -0.3 (pixel 22.4). Column
    // 25 lies beyond it and must still show the background. Row 32 holds the middle segment, since
    // y = 0.015625 maps to 32.5.
    EXPECT_TRUE(PixelNear(picture, 19, 32, {255, 255, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(picture, 25, 32, {255, 255, 255, 0}, 0));
}

}  // namespace
}  // namespace tv::test
