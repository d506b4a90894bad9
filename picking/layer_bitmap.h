#pragma once
// Image layers: pictures superimposed on the photograph (another photograph
// of the same sail, a drawing, a pasted picture), each with its own
// placement, opacity and EXIF orientation. A study stores them by path and
// placement, never by their pixels.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text_streams.h"
#include "foundation/value_types.h"
#include "platform/bitmap32.h"

#include <map>
#include <utility>

namespace tv {
class StudyLineCursor;
class StudyLineSink;

// The pictures decoded while one study's layers are read. Layers naming the
// same file share its decoded pixels (copy-on-write: a layer's own master
// alpha and later edits do not reach the others), turned once per EXIF
// orientation; the total decoded size is capped, so a small study naming
// one large photograph many times, or many large ones, cannot exhaust memory.
class LayerPictureCache {
public:
    static constexpr std::uint64_t kMaxDecodedBytes = 2'000'000'000;
    explicit LayerPictureCache(std::uint64_t maxDecodedBytes = kMaxDecodedBytes) : max_(maxDecodedBytes) {}

    // The file's picture as decoded; PictureError when it cannot be read or
    // the pictures decoded so far would exceed the cap.
    Bitmap32 Picture(const std::filesystem::path& file);
    // The same picture turned by an EXIF orientation.
    Bitmap32 Oriented(const std::filesystem::path& file, int orientation);
    std::uint64_t DecodedBytes() const { return total_; }

private:
    void Add(const std::filesystem::path& file, std::uint64_t bytes);

    std::uint64_t max_;
    std::uint64_t total_ = 0;
    std::map<std::pair<std::filesystem::path, int>, Bitmap32> pictures_;  // orientation 0: as decoded
};

}  // namespace tv

class t_LayerBitmap {
public:
    explicit t_LayerBitmap(bool p_loadBitmap);
    t_LayerBitmap(const t_LayerBitmap&) = delete;
    t_LayerBitmap& operator=(const t_LayerBitmap&) = delete;

    // The layer's picture, owned; drawn in blend mode, its master alpha is
    // the layer's opacity. Absent when the file was missing or not loaded.
    std::unique_ptr<TBitmap32> f_Bitmap32;
    // Path of the picture file, or "Clipboard" and a number for a pasted one.
    std::string f_filename;
    float f_angle = 0.0f;  // degrees, about the scaled picture's centre
    t_vect2 f_translation{0.0f, 0.0f};
    float f_scaleX = 0.0f;  // world units per picture pixel
    float f_scaleY = 0.0f;
    bool f_Fixed = false;  // cannot be moved, turned or scaled with the mouse
    // EXIF orientation applied to the picture (3, 6, 8 turn it); -1 none yet.
    std::int32_t f_orientation = -1;
    // The opacity read for the layer from its study, kept while it has no
    // picture (its file missing, or not loaded) and written back, so that the
    // picture shows as it was once its file is there again.
    std::uint8_t f_alphaWithoutPicture = 255;
    bool f_loadBitmap;  // reading the layer from a study loads its picture

    bool IsSimilar(const t_LayerBitmap& p_layerBitmap) const;
    // Becomes an exact copy of the source, its picture a copy of its own.
    void TransfererFrom(const t_LayerBitmap& p_source);

    // The layer block of the study file. p_photoFolder is where a picture
    // whose stored path does not exist is looked for by its file name.
    void loadFromStringList(const t_liste_lignes& p_stringlist, std::int32_t& p_pos,
                            const std::string& p_version, const std::filesystem::path& p_photoFolder = {});
    // `p_pictures` shares the pictures among the layers of one list (one of
    // the layer's own when null).
    void loadFromStringList(tv::StudyLineCursor& p_lines, const std::filesystem::path& p_photoFolder,
                            tv::LayerPictureCache* p_pictures = nullptr);
    void SaveToStringList(t_liste_lignes& p_stringlist, const std::string& p_version) const;
    void SaveToLines(tv::StudyLineSink& p_lines, const std::string& p_version) const;

    // Master alpha written for the layer: its picture's, or without one the
    // opacity read for it.
    std::uint8_t AlphaEcrit() const { return f_Bitmap32 ? f_Bitmap32->MasterAlpha() : f_alphaWithoutPicture; }
};

class t_LayerBitmapList {
public:
    t_LayerBitmapList() = default;
    t_LayerBitmapList(const t_LayerBitmapList&) = delete;
    t_LayerBitmapList& operator=(const t_LayerBitmapList&) = delete;

    // Handed to every layer the list creates while reading.
    bool f_loadBitmap = true;
    // Folder of the photograph: where a layer's picture is also looked for.
    std::filesystem::path f_photoFolder;

    std::int32_t Count() const { return static_cast<std::int32_t>(f_layers.size()); }
    // The layer, or null when the index is outside the list.
    t_LayerBitmap* get_LayerBitmap(std::int32_t p_indice) const;
    // An index below Count replaces the layer there (the replaced one is
    // freed); any other index appends.
    void set_LayerBitmap(std::int32_t p_indice, std::unique_ptr<t_LayerBitmap> p_value);
    t_LayerBitmap& ajouter(std::unique_ptr<t_LayerBitmap> p_layerBitmap);
    // Frees and removes the layer; an index outside the list does nothing.
    void supprimer(std::int32_t p_index);
    // Moves the layer to another place of the list (drawing order); an
    // index outside the list does nothing.
    void Deplacer(std::int32_t p_from, std::int32_t p_to);
    void vider();
    void Swap(t_LayerBitmapList& p_other) noexcept;
    // Becomes an exact copy of the source: its own copy of each layer.
    void TransfererFrom(const t_LayerBitmapList& p_source);

    bool IsSimilar(const t_LayerBitmapList& p_layerBitmapList) const;

    void loadFromStringList(const t_liste_lignes& p_stringlist, std::int32_t& p_pos,
                            const std::string& p_version);
    void loadFromStringList(tv::StudyLineCursor& p_lines);
    void SaveToStringList(t_liste_lignes& p_stringlist, const std::string& p_version) const;
    void SaveToLines(tv::StudyLineSink& p_lines, const std::string& p_version) const;

private:
    std::vector<std::unique_ptr<t_LayerBitmap>> f_layers;
};

namespace tv {

// A new layer from a picture file, as the load command makes it: the
// picture in blend mode, angle 0, no translation, both scales 1, movable; a
// JPEG file (by its name) has its EXIF orientation read and the picture
// turned by it. PictureError when the file cannot be read or decoded.
std::unique_ptr<t_LayerBitmap> CreateLayerFromFile(const std::filesystem::path& p_file);
// A new layer from a pasted picture, named p_name ("Clipboard" and a number).
std::unique_ptr<t_LayerBitmap> CreateLayerFromPicture(TBitmap32 p_picture, const std::string& p_name);

// The picture file of a layer: the stored path when it names a file, else
// the same path with backslashes read as separators, else the file of that
// name in p_photoFolder (the study's folder). A relative stored path is
// taken from p_photoFolder, and names no file without one. Empty when none
// exists.
std::filesystem::path FindLayerFile(const std::string& p_storedPath,
                                    const std::filesystem::path& p_photoFolder);

// A study keeps its layers by their files: a layer whose file FindLayerFile
// does not find from the study's folder is kept without its picture, and
// shows it again once the file is there. What a save says of the layers
// whose pictures only this session holds (a pasted picture is in no file
// and is lost at the next opening), and what opening a study says of the
// layers it read without their files, each layer by its place in the list
// and its name; empty when there is none.
std::string LayersSavedWithoutFileMessage(const t_LayerBitmapList& p_layers,
                                          const std::filesystem::path& p_studyFolder);
std::string LayerFilesMissingMessage(const t_LayerBitmapList& p_layers,
                                     const std::filesystem::path& p_studyFolder);

}  // namespace tv

// True when the extension in lower case is ".jpg" or ".jpeg".
bool IsJPEGFileName(const std::string& p_fileName);
