// Fuzz harness of the study's layer pictures path: a layer list block read
// with its pictures loaded. The first byte picks the form: odd, the rest is
// the text of the block, naming pictures of a small fixed set; even, the rest
// is the content of a picture file that a fixed block names three times
// (with two orientations). The pictures' own PictureError is the expected
// answer to a bad picture, and the study reader's StudyFormatError to a
// block line that does not hold the number it should. Layers naming the same
// file with the same orientation must hold the same pixels, and a change to
// one must not reach the others (they share them copy-on-write).

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/text_codec.h"
#include "foundation/text_streams.h"
#include "picking/layer_bitmap.h"
#include "picking/study_lines.h"
#include "platform/atomic_file.h"
#include "platform/picture_error.h"
#include "platform/png_codec.h"
#include "testsupport/fuzz_replay.h"

namespace {

const std::filesystem::path& PictureFolder() {
    static const tv::test::FuzzScratchFolder scratch;
    static const bool written = [] {
        tv::Bitmap32 a(5, 3, tv::MakeColor32(200, 10, 10));
        a.SetAt(0, 0, tv::MakeColor32(1, 2, 3, 4));
        tv::WritePngFile(scratch.path() / "a.png", a);
        tv::WritePngFile(scratch.path() / "b.png", tv::Bitmap32(2, 7, tv::MakeColor32(0, 90, 0, 128)));
        return true;
    }();
    (void)written;
    return scratch.path();
}

t_liste_lignes FixedBlock(const std::string& picture) {
    t_liste_lignes lines = {"#Bitmap Layer List", "#Nb Layers", "3"};
    for (const char* orientation : {"1", "6", "1"}) {
        for (const std::string& l :
             t_liste_lignes{"#Bitmap Layer", "#Path", picture, "#Angle", "0", "#Translation", "0", "0",
                            "#Scale", "1000000", "#Alpha", "128", "#Bitmap orientation", orientation})
            lines.push_back(l);
    }
    return lines;
}

void CheckSharing(const t_LayerBitmapList& list) {
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        for (std::int32_t j = i + 1; j < list.Count(); ++j) {
            t_LayerBitmap& a = *list.get_LayerBitmap(i);
            const t_LayerBitmap& b = *list.get_LayerBitmap(j);
            if (!a.f_Bitmap32 || !b.f_Bitmap32 || a.f_filename != b.f_filename ||
                a.f_orientation != b.f_orientation)
                continue;
            if (!a.f_Bitmap32->SamePixels(*b.f_Bitmap32)) __builtin_trap();
            if (a.f_Bitmap32->Empty()) continue;
            const tv::Color32 before = b.f_Bitmap32->Pixel(0, 0);
            a.f_Bitmap32->Pixel(0, 0) ^= 1;
            if (b.f_Bitmap32->Pixel(0, 0) != before) __builtin_trap();
            a.f_Bitmap32->Pixel(0, 0) ^= 1;
        }
    }
}

}  // namespace

int tv_fuzz_layer_pictures(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::filesystem::path& folder = PictureFolder();
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    t_liste_lignes lines;
    if (data[0] & 1) {
        lines = tv::SplitLines(tv::DecodeTextToUtf8(rest));
    } else {
        tv::WriteFileAtomically(folder / "fuzz.png", rest);
        lines = FixedBlock("fuzz.png");
    }
    t_LayerBitmapList list;
    list.f_photoFolder = folder;
    std::int32_t pos = 0;
    try {
        list.loadFromStringList(lines, pos, "16062019");
    } catch (const tv::PictureError&) {
        return 0;
    } catch (const tv::StudyFormatError&) {
        return 0;
    }
    CheckSharing(list);
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_layer_pictures)
