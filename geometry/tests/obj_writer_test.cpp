// OBJ geometry with its MTL materials from a DXF drawing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/text_streams.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_3d.h"
#include "platform/atomic_file.h"
#include "testsupport/temp_dir.h"

using tv::test::NamesIn;
using tv::test::ReadFileBytes;

namespace {

// Builds one DXF element of the given kind: a polyline takes every point into its point list, any
// other kind takes the first point as f_pt1 and the second, if given, as f_pt2. Further points are
// ignored, and an empty list leaves both points unset.
std::unique_ptr<t_elementDxf2005> Element(t_fonction2005 kind, std::vector<t_vect3> pts = {}) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = kind;
    if (kind == F_POLYLINE2005) {
        e->f_listePoint = std::make_unique<t_liste_vect3>();
        for (const auto& p : pts) e->f_listePoint->ajouter(p);
    } else if (!pts.empty()) {
        e->f_pt1 = pts[0];
        if (pts.size() > 1) e->f_pt2 = pts[1];
    }
    return e;
}

// Two lines: the materials text is longer than the geometry's.
void AddTwoLines(t_fichierDxf2005& dxf) {
    dxf.blocDefaut().ajouter(Element(F_LINE2005, {{0, 0, 0}, {1, 2, 3}}));
    dxf.blocDefaut().ajouter(Element(F_LINE2005, {{1, 2, 3}, {4, 5, 6}}));
}

}  // namespace

TEST(ObjWriter, GoldenFilesOfARedLine) {
    tv::test::TempDir dir;
    t_fichierDxf2005 dxf;
    auto line = Element(F_LINE2005, {{0, 0, 0}, {1, 2, 3}});
    line->f_color = {255, 0, 0};
    dxf.blocDefaut().ajouter(std::move(line));
    // The written files are compared byte for byte with golden copies kept under the test data
    // folder.
    dxf.SaveToObjMtlFiles((dir / "red.obj").string(), (dir / "red.mtl").string());
    const auto golden = tv::test::TestDataDir() / "geometry" / "dxf";
    EXPECT_EQ(ReadFileBytes(dir / "red.obj"), ReadFileBytes(golden / "red_line.obj"));
    EXPECT_EQ(ReadFileBytes(dir / "red.mtl"), ReadFileBytes(golden / "red_line.mtl"));

    t_liste_lignes obj, mtl;
    // An empty drawing still gets a header: the mtllib line names only the last path part,
    // "empty.mtl" from "/x/empty.mtl", and the materials text is its header line alone.
    t_fichierDxf2005().SaveToObjMtlStringLists(obj, mtl, "/x/empty.mtl");
    EXPECT_EQ(obj, (t_liste_lignes{"# Quendal", "", "mtllib empty.mtl"}));
    EXPECT_EQ(mtl, (t_liste_lignes{"# Quendal"}));
}

// OBJ vertex numbers start at 1 and count across the whole file. Here the point is vertex 1, the
// circle adds none, the line takes 2 and 3, the open polyline 4 to 6, and the mesh starts at 7.
TEST(ObjWriter, VertexNumbersRunOverTheFile) {
    t_fichierDxf2005 dxf;
    dxf.blocDefaut().ajouter(Element(F_POINT2005, {{1, 1, 1}}));
    dxf.blocDefaut().ajouter(Element(F_CIRCLE2005));  // a group, a material, no vertex
    dxf.blocDefaut().ajouter(Element(F_LINE2005, {{0, 0, 0}, {1, 0, 0}}));
    dxf.blocDefaut().ajouter(Element(F_POLYLINE2005, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    auto mesh = Element(F_POLYLINE2005, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh->f_listeFacette = std::make_unique<t_liste_facette>();
    // Facet indices point into the mesh's own three points and are shifted by its first vertex
    // number, so {0,1,2,-1} becomes "f 7 8 9" and {0,1,1,2} becomes "f 7 8 8 9". In the expected
    // text, {0,0,1,-1} and {0,1,7,-1} give no face line.
    for (const t_facette& f :
         {t_facette{0, 1, 2, -1}, t_facette{0, 0, 1, -1}, t_facette{0, 1, 1, 2}, t_facette{0, 1, 7, -1}})
        mesh->f_listeFacette->ajouter(f);
    dxf.blocDefaut().ajouter(std::move(mesh));
    // A polyline with no points still gets its group and material, and writes a bare "l".
    dxf.blocDefaut().ajouter(Element(F_POLYLINE2005));
    t_liste_lignes obj, mtl;
    dxf.SaveToObjMtlStringLists(obj, mtl, "m.mtl");
    const t_liste_lignes expected{"# Quendal",
                                  "",
                                  "mtllib m.mtl",
                                  "g 0 object_1",
                                  "usemtl material1",
                                  "v 1.000000 1.000000 1.000000",
                                  "g 0 object_2",
                                  "usemtl material2",
                                  "g 0 object_3",
                                  "usemtl material3",
                                  "v 0.000000 0.000000 0.000000",
                                  "v 1.000000 0.000000 0.000000",
                                  "l 2 3",
                                  "g 0 object_4",
                                  "usemtl material4",
                                  "v 0.000000 0.000000 0.000000",
                                  "v 1.000000 0.000000 0.000000",
                                  "v 1.000000 1.000000 0.000000",
                                  "l 4 5 6",
                                  "g 0 object_5",
                                  "usemtl material5",
                                  "v 0.000000 0.000000 0.000000",
                                  "v 1.000000 0.000000 0.000000",
                                  "v 1.000000 1.000000 0.000000",
                                  "f 7 8 9",
                                  "f 7 8 8 9",
                                  "g 0 object_6",
                                  "usemtl material6",
                                  "l"};
    EXPECT_EQ(obj, expected);
    // Six elements give six materials: the materials text is one header line plus eight lines per
    // material, and its third line is the first material's ambient colour, all zeros.
    EXPECT_EQ(mtl.size(), 1u + 6 * 8);
    EXPECT_EQ(mtl[2], "Ka 0.0000 0.0000 0.0000");

    // Once one coordinate is infinite, the whole save throws, and neither file may exist
    // afterwards.
    auto bad = Element(F_LINE2005, {{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}});
    dxf.blocDefaut().ajouter(std::move(bad));
    tv::test::TempDir dir;
    EXPECT_THROW(dxf.SaveToObjMtlFiles((dir / "a.obj").string(), (dir / "a.mtl").string()),
                 tv::NonFiniteCoordinateError);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.obj"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.mtl"));
}

// The materials file cannot take its place (a folder stands there): the
// geometry file already replaced is put back as it was.
TEST(ObjWriter, MaterialsThatCannotBeReplacedLeaveTheGeometryAsItWas) {
    tv::test::TempDir dir;
    tv::test::WriteFileBytes(dir / "sail.obj", "# the previous geometry\n");
    std::filesystem::create_directories(dir / "sail.mtl" / "inside");
    t_fichierDxf2005 dxf;
    AddTwoLines(dxf);
    EXPECT_THROW(dxf.SaveToObjMtlFiles((dir / "sail.obj").string(), (dir / "sail.mtl").string()),
                 EFCreateError);
    EXPECT_EQ(ReadFileBytes(dir / "sail.obj"), "# the previous geometry\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sail.mtl" / "inside"));
    // Only the two target names remain, so no temporary file is left beside them.
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"sail.mtl", "sail.obj"}));
}

// The materials text cannot be written whole (a file size limit the geometry
// text keeps within, in a child process so that it binds nothing else):
// both previous files stay as they were, byte for byte.
TEST(ObjWriter, MaterialsCutShortLeaveBothFilesAsTheyWere) {
    tv::test::TempDir dir;
    const auto obj = dir / "sail.obj";
    const auto mtl = dir / "sail.mtl";
    tv::test::WriteFileBytes(obj, "# the previous geometry\n");
    tv::test::WriteFileBytes(mtl, "# the previous materials\n");
    t_fichierDxf2005 dxf;
    AddTwoLines(dxf);
    t_liste_lignes objLines, mtlLines;
    // Both texts are built in memory first so they can be measured. The size limit is then set to
    // the geometry text's length: the geometry file fits, and the longer materials text cannot be
    // written whole.
    dxf.SaveToObjMtlStringLists(objLines, mtlLines, mtl.string());
    const std::size_t objSize = tv::StringListText(objLines).size();
    ASSERT_LT(objSize, tv::StringListText(mtlLines).size());
    // The limit is set only in the forked child, so the test process and the rest of the suite
    // keep their own limit.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // With the file size limit signal ignored, a write past the limit fails with an error
        // instead of ending the child.
        tv::IgnoreFileSizeLimitSignal();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = objSize;
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            dxf.SaveToObjMtlFiles(obj.string(), mtl.string());
            _exit(2);  // reported as saved
        } catch (const EFCreateError& e) {
            // Exit code 0 means the error names the materials file, 3 means it names something
            // else, and 4 means another kind of exception.
            _exit(std::string(e.what()).find(mtl.string()) != std::string::npos ? 0 : 3);
        } catch (...) {
            _exit(4);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: saved, 3: the message does not name the materials file";
    // After the failed save, both files must still hold their earlier bytes.
    EXPECT_EQ(ReadFileBytes(obj), "# the previous geometry\n");
    EXPECT_EQ(ReadFileBytes(mtl), "# the previous materials\n");
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"sail.mtl", "sail.obj"}));
}
