// The layer blocks of the study file: each layer by its path, placement,
// opacity and orientation; the picture is loaded from its file while reading.

#include <algorithm>
#include <utility>

#include "foundation/version_tag.h"
#include "picking/layer_bitmap.h"
#include "picking/study_lines.h"
#include "platform/exif_orientation.h"
#include "platform/picture_error.h"
#include "platform/picture_reader.h"

namespace tv {

// Refuses a picture whose decoded bytes would push the running total past max_, before counting
// it, so a refused picture leaves the total unchanged: with max_ 100 and 60 already counted, 50
// more bytes gives 110 and throws, while 40 gives exactly 100 and passes.
void LayerPictureCache::Add(const std::filesystem::path& file, std::uint64_t bytes) {
    if (total_ + bytes > max_)
        throw PictureError(file.string(), "the study's layer pictures take more than " +
                                              std::to_string(max_) + " bytes once decoded");
    total_ += bytes;
}

// Slot 0 of the (file, orientation) key holds the picture as decoded and unturned; Oriented maps
// orientation 0 to slot 1, so only this method fills slot 0. Add runs before emplace, so a picture
// that breaks the cap is never kept.
Bitmap32 LayerPictureCache::Picture(const std::filesystem::path& file) {
    const auto key = std::make_pair(file, 0);
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        Bitmap32 decoded = ReadPictureFile(file);
        Add(file, decoded.ByteCount());
        it = pictures_.emplace(key, std::move(decoded)).first;
    }
    return it->second.SharePixels();
}

// Each orientation of a file is turned once and kept, and orientations 0 and 1 share slot 1. The
// source comes from Picture, so the file itself is decoded at most once per cache.
Bitmap32 LayerPictureCache::Oriented(const std::filesystem::path& file, int orientation) {
    const auto key = std::make_pair(file, orientation == 0 ? 1 : orientation);
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        Bitmap32 turned = Picture(file);
        // The pointer is taken through the const overload, so reading it for the comparison goes
        // through no non-const accessor.
        const Color32* before = std::as_const(turned).Bits();
        ApplyExifOrientation(turned, orientation);
        // A turn that changed the pixels made a copy of them.
        if (std::as_const(turned).Bits() != before) Add(file, turned.ByteCount());
        it = pictures_.emplace(key, std::move(turned)).first;
    }
    return it->second.SharePixels();
}

}  // namespace tv

void t_LayerBitmap::loadFromStringList(tv::StudyLineCursor& p_lines,
                                       const std::filesystem::path& p_photoFolder,
                                       tv::LayerPictureCache* p_pictures) {
    // Without a shared cache, the pictures live only for this call, and the cap counts this
    // layer's pictures alone.
    tv::LayerPictureCache ownPictures;
    tv::LayerPictureCache& pictures = p_pictures ? *p_pictures : ownPictures;
    f_filename.clear();
    // Orientation 1 stays when the block carries no orientation section.
    f_orientation = 1;
    p_lines.SkipKey();  // "#Bitmap Layer"
    p_lines.SkipKey();  // "#Path"
    f_filename = p_lines.Text();
    p_lines.SkipKey();  // "#Angle"
    f_angle = p_lines.RealE6();
    p_lines.SkipKey();  // "#Translation"
    f_translation[0] = p_lines.RealE6();
    f_translation[1] = p_lines.RealE6();
    p_lines.SkipKey();  // "#Scale"
    f_scaleX = p_lines.RealE6();
    // A block without the later ScaleY section has one scale for both axes.
    f_scaleY = f_scaleX;

    const std::filesystem::path fichier = tv::FindLayerFile(f_filename, p_photoFolder);
    // The picture is loaded unturned here because the orientation is read only after the alpha. A
    // layer whose file is not found, or whose list does not load pictures, keeps no bitmap.
    if (f_loadBitmap && !fichier.empty()) {
        f_Bitmap32 = std::make_unique<TBitmap32>(pictures.Picture(fichier));
        f_Bitmap32->SetDrawMode(tv::DrawMode::Blend);
    } else {
        f_Bitmap32.reset();
    }

    p_lines.SkipKey();  // "#Alpha"
    // The stored alpha is clamped into a byte: 300 becomes 255 and -5 becomes 0.
    const auto alpha = static_cast<std::uint8_t>(std::clamp<std::int64_t>(p_lines.Int64(), 0, 255));
    // Kept even without a picture, so the layer's alpha survives a missing file.
    f_alphaWithoutPicture = alpha;
    if (f_Bitmap32) f_Bitmap32->SetMasterAlpha(alpha);
    f_Fixed = true;

    if (p_lines.Since("16092012")) {
        p_lines.SkipKey();  // "#Bitmap orientation"
        f_orientation = p_lines.Int32();
    }
    if (tv::CarriesScaleY(p_lines.Version())) {
        p_lines.SkipKey();  // "#ScaleY"
        f_scaleY = p_lines.RealE6();
    }

    // A negative orientation is replaced by the one in the JPEG's EXIF data. For other files it
    // stays negative and is passed on as it is.
    if (f_orientation < 0 && !fichier.empty() && IsJPEGFileName(f_filename))
        f_orientation = tv::ReadExifOrientation(fichier);
    if (f_Bitmap32) {
        // The turned picture is shared too; the layer keeps its own alpha and mode.
        const std::uint8_t layerAlpha = f_Bitmap32->MasterAlpha();
        *f_Bitmap32 = pictures.Oriented(fichier, f_orientation);
        f_Bitmap32->SetMasterAlpha(layerAlpha);
        f_Bitmap32->SetDrawMode(tv::DrawMode::Blend);
    }
}

void t_LayerBitmap::loadFromStringList(const t_liste_lignes& p_stringlist, std::int32_t& p_pos,
                                       const std::string& p_version,
                                       const std::filesystem::path& p_photoFolder) {
    // A negative position starts at the first line. End of lines is swallowed, so a truncated
    // block keeps the fields read so far, and p_pos moves to where the cursor stopped.
    tv::StudyLineCursor textLines(p_stringlist, static_cast<std::size_t>(std::max(p_pos, 0)), p_version);
    try {
        loadFromStringList(textLines, p_photoFolder);
    } catch (const tv::StudyLineCursor::EndOfLines&) {
    }
    p_pos = static_cast<std::int32_t>(textLines.Position());
}

void t_LayerBitmap::SaveToStringList(t_liste_lignes& p_stringlist, const std::string& p_version) const {
    tv::StudyLineList textLines(p_stringlist);
    SaveToLines(textLines, p_version);
}

// Writes the sections in the order the reader expects. The two later sections are written only for
// versions that carry them, and only f_scaleX goes under #Scale.
void t_LayerBitmap::SaveToLines(tv::StudyLineSink& p_lines, const std::string& p_version) const {
    p_lines.Line("#Bitmap Layer");
    p_lines.Line("#Path");
    p_lines.TextLine(f_filename);
    p_lines.Line("#Angle");
    p_lines.RealE6Line(f_angle);
    p_lines.Line("#Translation");
    p_lines.RealE6Line(f_translation[0]);
    p_lines.RealE6Line(f_translation[1]);
    p_lines.Line("#Scale");
    p_lines.RealE6Line(f_scaleX);
    p_lines.Line("#Alpha");
    p_lines.IntegerLine(AlphaEcrit());
    if (est_version_posterieure("16092012", p_version)) {
        p_lines.Line("#Bitmap orientation");
        p_lines.IntegerLine(f_orientation);
    }
    if (tv::CarriesScaleY(p_version)) {
        p_lines.Line("#ScaleY");
        p_lines.RealE6Line(f_scaleY);
    }
}

void t_LayerBitmapList::loadFromStringList(tv::StudyLineCursor& p_lines) {
    vider();
    p_lines.SkipKey();  // "#Bitmap Layer List"
    p_lines.SkipKey();  // "#Nb Layers"
    const std::int32_t n = p_lines.Int32();
    // One cache serves the whole list, so a file used by several layers is decoded once and its
    // bytes count once against the cap.
    tv::LayerPictureCache pictures;
    // The count never runs past the lines: each layer takes at least one.
    for (std::int32_t i = 0; i < n && !p_lines.AtEnd(); ++i) {
        // Each new layer takes the list's f_loadBitmap setting before it reads its block.
        t_LayerBitmap& layer = ajouter(std::make_unique<t_LayerBitmap>(f_loadBitmap));
        layer.loadFromStringList(p_lines, f_photoFolder, &pictures);
    }
}

void t_LayerBitmapList::loadFromStringList(const t_liste_lignes& p_stringlist, std::int32_t& p_pos,
                                           const std::string& p_version) {
    // Handles the position and the end of lines the same way as the single layer's reader.
    tv::StudyLineCursor textLines(p_stringlist, static_cast<std::size_t>(std::max(p_pos, 0)), p_version);
    try {
        loadFromStringList(textLines);
    } catch (const tv::StudyLineCursor::EndOfLines&) {
    }
    p_pos = static_cast<std::int32_t>(textLines.Position());
}

void t_LayerBitmapList::SaveToStringList(t_liste_lignes& p_stringlist, const std::string& p_version) const {
    tv::StudyLineList textLines(p_stringlist);
    SaveToLines(textLines, p_version);
}

void t_LayerBitmapList::SaveToLines(tv::StudyLineSink& p_lines, const std::string& p_version) const {
    p_lines.Line("#Bitmap Layer List");
    p_lines.Line("#Nb Layers");
    // The count comes first because the list reader reads it before the layers.
    p_lines.IntegerLine(Count());
    for (const auto& layer : f_layers) layer->SaveToLines(p_lines, p_version);
}
