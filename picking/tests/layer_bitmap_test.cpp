/*
 * Tests how bitmap layers are built, saved, read back and shared. A layer made from a JPEG is
 * turned once by its EXIF orientation, and the study stores that orientation, so a later change to
 * the file's EXIF is ignored; only a stored -1 sends the reader back to the EXIF. Layers whose
 * pictures cannot be loaded write back every value read, and a save reports pasted pictures and
 * missing files. Stored paths are looked up beside the photograph, layers naming one file share
 * decoded pixels until one is changed, and a cap limits the decoded bytes.
 */
#include "picking/layer_bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "picking/study_file.h"
#include "picking/study_lines.h"
#include "picking/tests/study_fixture.h"
#include "platform/exif_orientation.h"
#include "platform/picture_error.h"
#include "platform/png_codec.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::TempDir;

// Writes a JPEG of the picture whose EXIF orientation tag is p_orientation, so each test controls
// how the loader must turn it.
void WriteJpeg(const std::filesystem::path& p_file, const tv::Bitmap32& p_picture, uint16_t p_orientation) {
    const auto bytes = tv::test::JpegWithOrientation(p_picture, p_orientation);
    tv::test::WriteFileBytes(p_file, std::string(bytes.begin(), bytes.end()));
}

// The raw picture of a JPEG file, as decoded without any turn.
tv::Bitmap32 Raw(const std::filesystem::path& p_file) {
    return tv::ReadJpegFile(p_file);
}

// Orientation 8 is undone by one counter-clockwise turn of the raw decode. A new layer blends at
// full alpha, is unscaled and is not fixed.
TEST(LayerBitmap, JpegTurnedOnCreationAndOrientationStoredNotReread) {
    TempDir dir;
    const auto file = dir / "layer.JPG";
    WriteJpeg(file, tv::test::QuadrantPicture(16, 8), 8);

    auto layerEntry = tv::CreateLayerFromFile(file);
    EXPECT_EQ(layerEntry->f_orientation, 8);
    ASSERT_NE(layerEntry->f_Bitmap32, nullptr);
    tv::Bitmap32 expected = Raw(file);
    expected.RotateCounterClockwise();
    EXPECT_TRUE(layerEntry->f_Bitmap32->SamePixels(expected));
    EXPECT_EQ(layerEntry->f_Bitmap32->GetDrawMode(), tv::DrawMode::Blend);
    EXPECT_EQ(layerEntry->f_Bitmap32->MasterAlpha(), 255);
    EXPECT_FALSE(layerEntry->f_Fixed);
    EXPECT_EQ(layerEntry->f_scaleX, 1.0f);
    EXPECT_EQ(layerEntry->f_scaleY, 1.0f);

    t_TWVProject study;
    // The study's list takes ownership of the layer, so layerEntry is not used after the move.
    study.f_LayerBitmapList.ajouter(std::move(layerEntry));
    tv::SaveStudyFile(dir / "photo.twv", study, 0);

    // The picture's EXIF now says 6: the study's stored 8 is what counts.
    WriteJpeg(file, tv::test::QuadrantPicture(16, 8), 6);
    t_TWVProject read;
    std::int32_t colour = 0;
    tv::LoadStudyFile(dir / "photo.twv", read, colour);
    const t_LayerBitmap& reread = *read.f_LayerBitmapList.get_LayerBitmap(0);
    EXPECT_EQ(reread.f_orientation, 8);
    ASSERT_NE(reread.f_Bitmap32, nullptr);
    tv::Bitmap32 expectedReread = Raw(file);
    expectedReread.RotateCounterClockwise();
    EXPECT_TRUE(reread.f_Bitmap32->SamePixels(expectedReread));
    // A layer read back from a study comes back fixed, unlike a layer created from a file.
    EXPECT_TRUE(reread.f_Fixed);
}

TEST(LayerBitmap, OrientationNotStoredIsTakenFromExif) {
    TempDir dir;
    WriteJpeg(dir / "late.jpeg", tv::test::QuadrantPicture(16, 8), 3);
    // Orientation -1 means none was stored, so the loader reads it from the file's EXIF (3, a half
    // turn). The alpha 300 is clamped to 255, and pos ends at 14, just past the last of the
    // fourteen lines.
    const t_liste_lignes textLines = {"#Bitmap Layer",
                                      "#Path",
                                      (dir / "late.jpeg").string(),
                                      "#Angle",
                                      "0",
                                      "#Translation",
                                      "0",
                                      "0",
                                      "#Scale",
                                      "1000000",
                                      "#Alpha",
                                      "300",
                                      "#Bitmap orientation",
                                      "-1"};
    t_LayerBitmap layerEntry(true);
    std::int32_t pos = 0;
    layerEntry.loadFromStringList(textLines, pos, "16062019");
    EXPECT_EQ(pos, 14);
    EXPECT_EQ(layerEntry.f_orientation, 3);
    ASSERT_NE(layerEntry.f_Bitmap32, nullptr);
    EXPECT_EQ(layerEntry.f_Bitmap32->MasterAlpha(), 255);  // alpha clamped to 0..255
    tv::Bitmap32 expected = Raw(dir / "late.jpeg");
    expected.Rotate180();
    EXPECT_TRUE(layerEntry.f_Bitmap32->SamePixels(expected));

    // Without the load switch no picture is read, but the EXIF still is.
    t_LayerBitmap without(false);
    pos = 0;
    without.loadFromStringList(textLines, pos, "16062019");
    EXPECT_EQ(without.f_Bitmap32, nullptr);
    EXPECT_EQ(without.f_orientation, 3);
}

// A layer read without its picture (its file missing, or pictures not
// loaded) writes back every value read for it, its opacity with the rest,
// and so does its copy: once the file is there, the picture shows as it was.
TEST(LayerBitmap, ALayerWithoutItsPictureWritesBackEveryValueRead) {
    TempDir dir;
    tv::WritePngFile(dir / "here.png", tv::test::QuadrantPicture(8, 6));
    struct Case {
        const char* what;
        std::string path;
        std::string version;
        const char* orientation;
        const char* alpha;
        bool loadBitmap;
    };
    const std::string usual(tv::kStudyVersion), scaleY(tv::kStudyVersionScaleY);
    // Each case leaves the layer without a picture. The cases are a missing file; a missing JPEG,
    // whose -1 orientation cannot be read and is written back as -1; a version that adds a #ScaleY
    // line; loading switched off; and a Clipboard name that is no file.
    const std::vector<Case> cases = {
        {"file moved away", (dir / "gone.png").string(), usual, "8", "205", true},
        {"JPEG moved away, orientation still to read", (dir / "gone.jpg").string(), usual, "-1", "0", true},
        {"vertical scale of its own", (dir / "gone.png").string(), scaleY, "6", "17", true},
        {"pictures not loaded", (dir / "here.png").string(), usual, "3", "205", false},
        {"pasted picture", "Clipboard3", usual, "1", "128", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t_liste_lignes block = {"#Bitmap Layer", "#Path", c.path, "#Angle", "-12500000"};
        block.insert(block.end(), {"#Translation", "3000250000", "-41000000", "#Scale", "1500000"});
        block.insert(block.end(), {"#Alpha", c.alpha, "#Bitmap orientation", c.orientation});
        if (c.version == scaleY) block.insert(block.end(), {"#ScaleY", "250000"});
        t_LayerBitmap layer(c.loadBitmap);
        std::int32_t pos = 0;
        layer.loadFromStringList(block, pos, c.version, dir.path());
        ASSERT_EQ(pos, static_cast<std::int32_t>(block.size()));
        ASSERT_EQ(layer.f_Bitmap32, nullptr);
        t_liste_lignes written;
        layer.SaveToStringList(written, c.version);
        // The written lines must equal the read block exactly, so angle, translation, scale, alpha
        // and orientation survive with no picture to hold them.
        EXPECT_EQ(written, block);

        t_LayerBitmap copy(true);
        // TransfererFrom must carry the same read values, since the copy has no picture to take
        // them from either.
        copy.TransfererFrom(layer);
        t_liste_lignes copyWritten;
        copy.SaveToStringList(copyWritten, c.version);
        EXPECT_EQ(copyWritten, block);
    }
}

// What a save tells of the layers whose pictures only this session holds:
// a pasted picture is in no file and is lost at the next opening; a picture
// whose file has gone since shows again once the file is back. A layer
// without its picture was told at the opening, one whose file is found is
// not told.
TEST(LayerBitmap, ASaveTellsPastedPicturesLostAndPicturesWhoseFileHasGone) {
    TempDir dir;
    tv::WritePngFile(dir / "here.png", tv::test::QuadrantPicture(8, 6));
    const std::string gone = (dir / "gone.png").string(), here = (dir / "here.png").string();
    const std::string pastedOne =
        "The pasted picture of this layer is in no file, and will not be there when the study is opened "
        "again: the study keeps the layer without its picture.";
    const std::string pastedMany =
        "The pasted pictures of these layers are in no file, and will not be there when the study is "
        "opened again: the study keeps the layers without their pictures.";
    const std::string goneOne =
        "This layer has no picture file: the study keeps the layer without its picture, and shows its "
        "picture again once the file is there.";
    struct Layer {
        std::string name;
        bool picture;
    };
    // Pasted pictures (Clipboard names holding a picture) are listed before missing files,
    // whatever their positions. Layer numbers count from 1, and one layer gets the singular text
    // while two get the plural. Layers with no picture and files that are found are not listed,
    // and with nothing to tell the message is empty.
    const struct {
        std::vector<Layer> layers;
        std::string told;
    } cases[] = {
        {{{"Clipboard1", true}}, "The study is saved. " + pastedOne + "\nlayer 1: \"Clipboard1\""},
        {{{here, true}, {"Clipboard1", true}, {"Clipboard12", true}},
         "The study is saved. " + pastedMany + "\nlayer 2: \"Clipboard1\"\nlayer 3: \"Clipboard12\""},
        {{{gone, true}}, "The study is saved. " + goneOne + "\nlayer 1: \"" + gone + "\""},
        {{{"Clipboard2", false}, {gone, true}, {"Clipboard4", true}, {gone, false}},
         "The study is saved. " + pastedOne + "\nlayer 3: \"Clipboard4\"\n" + goneOne + "\nlayer 2: \"" +
             gone + "\""},
        {{{"Clipboard2", false}, {gone, false}, {here, true}}, ""},
    };
    for (const auto& c : cases) {
        t_LayerBitmapList layers;
        for (const Layer& l : c.layers) {
            auto layer = std::make_unique<t_LayerBitmap>(true);
            layer->f_filename = l.name;
            if (l.picture) layer->f_Bitmap32 = std::make_unique<TBitmap32>(tv::test::QuadrantPicture(4, 4));
            layers.ajouter(std::move(layer));
        }
        EXPECT_EQ(tv::LayersSavedWithoutFileMessage(layers, dir.path()), c.told);
    }
}

// FindLayerFile returns the stored path when it exists, with backslashes turned into slashes. A
// missing absolute path falls back to its file name in the given folder. Relative names resolve
// only against that folder and keep any "..". A name that is not found, a Clipboard name, an empty
// name or a name ending in a separator gives an empty path.
TEST(LayerBitmap, StoredPathsAreFoundBesideThePhotograph) {
    TempDir dir;
    std::filesystem::create_directories(dir / "sub");
    tv::test::WriteFileBytes(dir / "sub" / "over.png", "x");
    tv::test::WriteFileBytes(dir / "here.png", "x");
    std::filesystem::create_directories(dir / "moved");
    const std::filesystem::path photo = dir.path();
    const std::filesystem::path moved = dir / "moved";  // a study without its pictures
    // Relative names are the study's: the pictures in the working folder
    // are not found for a study elsewhere.
    const std::filesystem::path working = std::filesystem::current_path();
    // Moving the working folder into dir makes here.png reachable as a bare relative name; the
    // last case shows it is still not found without a folder.
    std::filesystem::current_path(dir.path());
    struct Case {
        std::string stored;
        std::filesystem::path dossier;
        std::filesystem::path expected;
    };
    const std::vector<Case> testCase = {
        {(dir / "here.png").string(), {}, dir / "here.png"},
        {(dir.path().string() + "\\sub\\over.png"), {}, dir.path().string() + "/sub/over.png"},
        {"D:\\Old machine\\Pictures\\here.png", photo, photo / "here.png"},
        {"/gone/folder/here.png", photo, photo / "here.png"},
        {"D:\\Old machine\\Pictures\\here.png", {}, {}},
        {"Clipboard2", photo, {}},
        {"", photo, {}},
        {"/gone/folder/", photo, {}},
        {"sub/over.png", photo, photo / "sub/over.png"},
        {"sub\\over.png", photo, photo / "sub/over.png"},
        {"../sub/over.png", moved, moved / "../sub/over.png"},
        {"sub/over.png", moved, {}},
        {"here.png", moved, {}},
        {"here.png", {}, {}},
    };
    for (const Case& c : testCase) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(tv::FindLayerFile(c.stored, c.dossier), c.expected);
    }
    // EXPECT checks do not leave the test, so this line still runs after failed cases and restores
    // the working folder.
    std::filesystem::current_path(working);
}

// Only the PNG signature is valid, so decoding fails during the load. The throw comes before read
// is changed: it keeps its own comments and has no layers.
TEST(LayerBitmap, UndecodablePictureRaisesAndLeavesTheStudyAsItWas) {
    TempDir dir;
    tv::test::WriteFileBytes(dir / "broken.png", "\x89PNG\r\n\x1a\n not really");
    t_TWVProject study;
    auto layerEntry = std::make_unique<t_LayerBitmap>(true);
    layerEntry->f_filename = (dir / "broken.png").string();
    study.f_LayerBitmapList.ajouter(std::move(layerEntry));
    study.f_Comments = {"kept"};
    t_liste_lignes textLines;
    study.SaveStudyToStringList(textLines, 0);

    t_TWVProject read;
    read.f_Comments = {"before"};
    std::int32_t colour = 0;
    std::string error;
    EXPECT_THROW(read.LoadStudyFromStringList(textLines, colour, error), tv::PictureError);
    EXPECT_EQ(read.f_Comments, std::vector<std::string>{"before"});
    EXPECT_EQ(read.f_LayerBitmapList.Count(), 0);
}

// ajouter takes ownership of each layer, and get_LayerBitmap returns nullptr for indices outside
// 0..Count()-1.
TEST(LayerBitmap, ListOwnershipAndSimilarity) {
    t_LayerBitmapList a, b;
    for (t_LayerBitmapList* l : {&a, &b})
        for (const char* nom : {"one.png", "two.png"}) {
            auto c = std::make_unique<t_LayerBitmap>(true);
            c->f_filename = nom;
            l->ajouter(std::move(c));
        }
    EXPECT_TRUE(a.IsSimilar(b));
    EXPECT_EQ(a.get_LayerBitmap(2), nullptr);
    EXPECT_EQ(a.get_LayerBitmap(-1), nullptr);

    // Alphas count only when both layers have a picture.
    a.get_LayerBitmap(0)->f_Bitmap32 = std::make_unique<tv::Bitmap32>(2, 2);
    a.get_LayerBitmap(0)->f_Bitmap32->SetMasterAlpha(10);
    EXPECT_TRUE(a.IsSimilar(b));
    b.get_LayerBitmap(0)->f_Bitmap32 = std::make_unique<tv::Bitmap32>(2, 2);
    EXPECT_FALSE(a.IsSimilar(b));
    b.get_LayerBitmap(0)->f_Bitmap32->SetMasterAlpha(10);
    EXPECT_TRUE(a.IsSimilar(b));
    // The fixed flag is not compared; the vertical scale is.
    a.get_LayerBitmap(1)->f_Fixed = true;
    EXPECT_TRUE(a.IsSimilar(b));
    a.get_LayerBitmap(1)->f_scaleY = 0.5f;
    EXPECT_FALSE(a.IsSimilar(b));
    a.get_LayerBitmap(1)->f_scaleY = 0.0f;

    // Same layers in another order are not similar.
    auto first = std::make_unique<t_LayerBitmap>(true);
    first->f_filename = "one.png";
    // b now lists two.png, then one.png: the same names in the other order.
    b.supprimer(0);
    b.ajouter(std::move(first));
    EXPECT_FALSE(a.IsSimilar(b));

    // supprimer ignores an index beyond the list, and set_LayerBitmap past the end appends, which
    // gives 3.
    b.supprimer(5);
    EXPECT_EQ(b.Count(), 2);
    auto replaced = std::make_unique<t_LayerBitmap>(true);
    replaced->f_filename = "three.png";
    b.set_LayerBitmap(0, std::move(replaced));
    EXPECT_EQ(b.get_LayerBitmap(0)->f_filename, "three.png");
    b.set_LayerBitmap(9, std::make_unique<t_LayerBitmap>(true));
    EXPECT_EQ(b.Count(), 3);
    b.vider();
    EXPECT_EQ(b.Count(), 0);
}

// Only the extension of the last path component counts, matched without regard to case, so
// dir.jpg/g and e.jpg.bmp are not JPEG names.
TEST(LayerBitmap, JpegNamesByExtension) {
    for (const auto& [nom, jpeg] : std::vector<std::pair<std::string, bool>>{{"a.jpg", true},
                                                                             {"b.JPEG", true},
                                                                             {"c.JpG", true},
                                                                             {"d.png", false},
                                                                             {"e.jpg.bmp", false},
                                                                             {"f", false},
                                                                             {"dir.jpg/g", false}})
        EXPECT_EQ(IsJPEGFileName(nom), jpeg) << nom;
}

}  // namespace

namespace {

// Builds a list block of p_count layers that all name p_path. Layer i has alpha i % 256; odd
// layers take p_orientation and even ones orientation 1.
t_liste_lignes LayerBlock(const std::string& p_path, int p_count, const char* p_orientation) {
    t_liste_lignes lines = {"#Bitmap Layer List", "#Nb Layers", std::to_string(p_count)};
    for (int i = 0; i < p_count; ++i) {
        const t_liste_lignes layer = {"#Bitmap Layer",
                                      "#Path",
                                      p_path,
                                      "#Angle",
                                      "0",
                                      "#Translation",
                                      "0",
                                      "0",
                                      "#Scale",
                                      "1000000",
                                      "#Alpha",
                                      std::to_string(i % 256),
                                      "#Bitmap orientation",
                                      i % 2 ? p_orientation : "1"};
        lines.insert(lines.end(), layer.begin(), layer.end());
    }
    return lines;
}

// With orientation 6 on odd layers, the 40x30 photograph is decoded once and turned once. Even
// layers share the straight pixels (width 40) and odd ones the turned copy (width 30), each with
// its own alpha.
TEST(LayerBitmap, LayersNamingOnePictureShareItsPixelsCopyOnWrite) {
    TempDir dir;
    tv::WritePngFile(dir / "photo.png", tv::test::QuadrantPicture(40, 30));
    // A small study naming the same photograph 1,000 times: decoded once
    // (and once more turned), not 1,000 times.
    t_LayerBitmapList list;
    std::int32_t pos = 0;
    list.loadFromStringList(LayerBlock((dir / "photo.png").string(), 1000, "6"), pos, "16062019");
    ASSERT_EQ(list.Count(), 1000);
    const tv::Bitmap32& straight = *list.get_LayerBitmap(0)->f_Bitmap32;
    const tv::Bitmap32& turned = *list.get_LayerBitmap(1)->f_Bitmap32;
    EXPECT_EQ(straight.Width(), 40);
    EXPECT_EQ(turned.Width(), 30);
    for (std::int32_t i = 0; i < 1000; ++i) {
        const tv::Bitmap32& b = *list.get_LayerBitmap(i)->f_Bitmap32;
        // Equal Bits() pointers show that the pixel storage is shared, not copied for each layer.
        EXPECT_EQ(b.Bits(), (i % 2 ? turned : straight).Bits()) << i;
        EXPECT_EQ(b.MasterAlpha(), i % 256) << i;  // each layer's own opacity
        EXPECT_EQ(b.GetDrawMode(), tv::DrawMode::Blend);
    }
    // A change to one layer's picture stays in that layer.
    tv::Bitmap32& edited = *list.get_LayerBitmap(2)->f_Bitmap32;
    const tv::Color32 before = straight.Pixel(0, 0);
    // XOR with 0xFF changes the pixel's low byte, so the new value always differs from before.
    edited.Pixel(0, 0) = before ^ 0xFFu;
    edited.FlipVertical();
    // Layers 0 and 4 shared storage with layer 2, yet they keep their pixel, so the write gave
    // layer 2 its own copy.
    EXPECT_EQ(straight.Pixel(0, 0), before);
    EXPECT_EQ(list.get_LayerBitmap(4)->f_Bitmap32->Pixel(0, 0), before);
    // std::as_const picks the const Bits() overload, which reads the pointer without asking for
    // write access.
    EXPECT_NE(std::as_const(edited).Bits(), straight.Bits());
}

TEST(LayerBitmap, DecodedSizeOfAStudysLayersIsCapped) {
    TempDir dir;
    tv::WritePngFile(dir / "a.png", tv::test::QuadrantPicture(40, 30));
    tv::WritePngFile(dir / "b.png", tv::test::QuadrantPicture(40, 30));
    // One 40x30 picture at 4 bytes a pixel is 4800 bytes, so the cache allows 9600.
    const std::uint64_t one = 40 * 30 * 4;
    tv::LayerPictureCache pictures(2 * one);
    pictures.Picture(dir / "a.png");
    pictures.Picture(dir / "a.png");  // shared: nothing more decoded
    // Orientation 1 needs no turn, so the count stays at one picture.
    pictures.Oriented(dir / "a.png", 1);
    EXPECT_EQ(pictures.DecodedBytes(), one);
    pictures.Oriented(dir / "a.png", 8);  // a turned copy counts
    EXPECT_EQ(pictures.DecodedBytes(), 2 * one);
    // A third decode would pass 9600 bytes, so reading b.png must throw a PictureError that names
    // the file and the limit.
    try {
        pictures.Picture(dir / "b.png");
        ADD_FAILURE();
    } catch (const tv::PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("b.png"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("layer pictures take more than"), std::string::npos) << e.what();
    }
}

}  // namespace

// The fuzz entry point for layer pictures. ReplayCorpus feeds it each stored input of the
// layer_pictures corpus, and the test expects at least 5 back.
int tv_fuzz_layer_pictures(const uint8_t* data, size_t size);

TEST(LayerBitmap, PicturesFuzzCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("layer_pictures", tv_fuzz_layer_pictures), 5);
}
