// Pictures written here must open in another program's reader with the same
// size and pixels. Python's PIL serves as that reader; skipped when absent.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/png_codec.h"
#include "platform/tests/picture_fixtures.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

// A Python interpreter with PIL, or empty.
std::string PythonWithPil() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string command = std::string(python) + " -c \"import PIL.Image\" >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) return python;
    }
    return {};
}

// Lets PIL decode the file to raw RGBA bytes; the picture as PIL sees it.
Bitmap32 ReadWithPil(const std::string& python, const std::filesystem::path& file,
                     const std::filesystem::path& raw) {
    const std::string script =
        "import sys; from PIL import Image; im = Image.open(sys.argv[1]); im.load(); "
        "open(sys.argv[2], 'w').write('%d %d\\n' % im.size); "
        "open(sys.argv[2] + '.rgba', 'wb').write(im.convert('RGBA').tobytes())";
    const std::string command =
        python + " -c \"" + script + "\" '" + file.string() + "' '" + raw.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    const std::string size = test::ReadFileBytes(raw);
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%d %d", &w, &h) != 2) return {};
    const std::string rgba = test::ReadFileBytes(raw.string() + ".rgba");
    if (rgba.size() != static_cast<size_t>(w) * h * 4) return {};
    Bitmap32 b(w, h);
    for (size_t i = 0; i < b.PixelCount(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(rgba.data()) + 4 * i;
        b.Bits()[i] = MakeColor32(p[0], p[1], p[2], p[3]);
    }
    return b;
}

TEST(IndependentReader, PilReadsWhatWeWrite) {
    const std::string python = PythonWithPil();
    if (python.empty()) GTEST_SKIP() << "Python with PIL not available";
    test::TempDir dir;
    const Bitmap32 source = test::TestPicture(53, 31, /*with_alpha=*/true);
    WriteBmpFile(dir / "p.bmp", source);
    WritePngFile(dir / "p.png", source);
    WriteJpegFile(dir / "p.jpg", source, 90);

    EXPECT_TRUE(ReadWithPil(python, dir / "p.bmp", dir / "bmp.txt").SamePixels(source)) << "BMP";
    EXPECT_TRUE(ReadWithPil(python, dir / "p.png", dir / "png.txt").SamePixels(source)) << "PNG";
    // JPEG carries no alpha; PIL and we must decode the same file alike.
    const Bitmap32 pil_jpeg = ReadWithPil(python, dir / "p.jpg", dir / "jpg.txt");
    const Bitmap32 our_jpeg = ReadJpegFile(dir / "p.jpg");
    ASSERT_EQ(pil_jpeg.Width(), 53);
    ASSERT_EQ(pil_jpeg.Height(), 31);
    EXPECT_LT(test::MeanChannelError(pil_jpeg, our_jpeg), 1.0);
    EXPECT_LT(test::MeanChannelError(pil_jpeg, source), 3.0);
}

}  // namespace
}  // namespace tv
