#include "picking/layer_bitmap.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "foundation/file_listing.h"
#include "foundation/text_helpers.h"
#include "picking/photograph_loading.h"
#include "platform/exif_orientation.h"
#include "platform/picture_reader.h"

t_LayerBitmap::t_LayerBitmap(bool p_loadBitmap) : f_loadBitmap(p_loadBitmap) {}

void t_LayerBitmap::TransfererFrom(const t_LayerBitmap& p_source) {
    if (&p_source == this) return;
    f_Bitmap32 = p_source.f_Bitmap32 ? std::make_unique<TBitmap32>(p_source.f_Bitmap32->Clone()) : nullptr;
    f_filename = p_source.f_filename;
    f_angle = p_source.f_angle;
    f_translation = p_source.f_translation;
    f_scaleX = p_source.f_scaleX;
    f_scaleY = p_source.f_scaleY;
    f_Fixed = p_source.f_Fixed;
    f_orientation = p_source.f_orientation;
    f_alphaWithoutPicture = p_source.f_alphaWithoutPicture;
    f_loadBitmap = p_source.f_loadBitmap;
}

bool t_LayerBitmap::IsSimilar(const t_LayerBitmap& p_layerBitmap) const {
    const t_LayerBitmap& o = p_layerBitmap;
    if (f_filename != o.f_filename) return false;
    if (!(std::fabs(f_angle - o.f_angle) < 1e-6f)) return false;
    if (!(std::fabs(f_translation[0] - o.f_translation[0]) < 1e-6f) ||
        !(std::fabs(f_translation[1] - o.f_translation[1]) < 1e-6f))
        return false;
    if (!(std::fabs(f_scaleX - o.f_scaleX) < 1e-6f) || !(std::fabs(f_scaleY - o.f_scaleY) < 1e-6f))
        return false;
    // Opacity only means something when both layers have a picture.
    if (f_Bitmap32 && o.f_Bitmap32 && f_Bitmap32->MasterAlpha() != o.f_Bitmap32->MasterAlpha()) return false;
    return f_orientation == o.f_orientation;
}

t_LayerBitmap* t_LayerBitmapList::get_LayerBitmap(std::int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) return nullptr;
    return f_layers[static_cast<std::size_t>(p_indice)].get();
}

void t_LayerBitmapList::set_LayerBitmap(std::int32_t p_indice, std::unique_ptr<t_LayerBitmap> p_value) {
    if (!p_value) return;
    if (p_indice >= 0 && p_indice < Count())
        f_layers[static_cast<std::size_t>(p_indice)] = std::move(p_value);
    else
        f_layers.push_back(std::move(p_value));
}

t_LayerBitmap& t_LayerBitmapList::ajouter(std::unique_ptr<t_LayerBitmap> p_layerBitmap) {
    if (!p_layerBitmap) p_layerBitmap = std::make_unique<t_LayerBitmap>(f_loadBitmap);
    f_layers.push_back(std::move(p_layerBitmap));
    return *f_layers.back();
}

void t_LayerBitmapList::supprimer(std::int32_t p_index) {
    if (p_index < 0 || p_index >= Count()) return;
    f_layers.erase(f_layers.begin() + p_index);
}

void t_LayerBitmapList::Deplacer(std::int32_t p_from, std::int32_t p_to) {
    if (p_from < 0 || p_from >= Count() || p_to < 0 || p_to >= Count() || p_from == p_to) return;
    std::unique_ptr<t_LayerBitmap> layer = std::move(f_layers[static_cast<std::size_t>(p_from)]);
    f_layers.erase(f_layers.begin() + p_from);
    f_layers.insert(f_layers.begin() + p_to, std::move(layer));
}

void t_LayerBitmapList::vider() {
    while (!f_layers.empty()) f_layers.pop_back();
}

void t_LayerBitmapList::Swap(t_LayerBitmapList& p_other) noexcept {
    std::swap(f_layers, p_other.f_layers);
    std::swap(f_loadBitmap, p_other.f_loadBitmap);
    std::swap(f_photoFolder, p_other.f_photoFolder);
}

void t_LayerBitmapList::TransfererFrom(const t_LayerBitmapList& p_source) {
    if (&p_source == this) return;
    // Copied aside first, so that a failed copy leaves the list as it was.
    std::vector<std::unique_ptr<t_LayerBitmap>> layers;
    layers.reserve(p_source.f_layers.size());
    for (const auto& layer : p_source.f_layers) {
        auto copy = std::make_unique<t_LayerBitmap>(layer->f_loadBitmap);
        copy->TransfererFrom(*layer);
        layers.push_back(std::move(copy));
    }
    f_layers = std::move(layers);
    f_loadBitmap = p_source.f_loadBitmap;
    f_photoFolder = p_source.f_photoFolder;
}

bool t_LayerBitmapList::IsSimilar(const t_LayerBitmapList& p_layerBitmapList) const {
    if (Count() != p_layerBitmapList.Count()) return false;
    for (std::size_t i = 0; i < f_layers.size(); ++i)
        if (!f_layers[i]->IsSimilar(*p_layerBitmapList.f_layers[i])) return false;
    return true;
}

namespace tv {

std::unique_ptr<t_LayerBitmap> CreateLayerFromPicture(TBitmap32 p_picture, const std::string& p_name) {
    auto layer = std::make_unique<t_LayerBitmap>(true);
    layer->f_Bitmap32 = std::make_unique<TBitmap32>(std::move(p_picture));
    layer->f_Bitmap32->SetDrawMode(DrawMode::Blend);
    layer->f_filename = p_name;
    layer->f_scaleX = 1.0f;
    layer->f_scaleY = 1.0f;
    return layer;
}

std::unique_ptr<t_LayerBitmap> CreateLayerFromFile(const std::filesystem::path& p_file) {
    auto layer = CreateLayerFromPicture(ReadPictureFile(p_file), p_file.string());
    if (IsJPEGFileName(p_file.string())) {
        layer->f_orientation = ReadExifOrientation(p_file);
        ApplyExifOrientation(*layer->f_Bitmap32, layer->f_orientation);
    }
    return layer;
}

std::filesystem::path FindLayerFile(const std::string& p_storedPath,
                                    const std::filesystem::path& p_photoFolder) {
    if (p_storedPath.empty()) return {};
    // A relative name is the study's: it is looked for from the study's
    // folder (a study moved with its pictures finds them), never from the
    // program's working folder; without a folder it names no file.
    auto resolved = [&](const std::filesystem::path& path) -> std::filesystem::path {
        if (path.is_absolute()) return path;
        return p_photoFolder.empty() ? std::filesystem::path() : p_photoFolder / path;
    };
    const std::filesystem::path stored = resolved(p_storedPath);
    if (FileExists(stored)) return stored;
    std::string slashes = p_storedPath;
    for (char& c : slashes)
        if (c == '\\') c = '/';
    if (slashes != p_storedPath && FileExists(resolved(slashes))) return resolved(slashes);
    const std::size_t cut = slashes.find_last_of('/');
    const std::string name = cut == std::string::npos ? slashes : slashes.substr(cut + 1);
    if (!p_photoFolder.empty() && !name.empty() && FileExists(p_photoFolder / name))
        return p_photoFolder / name;
    return {};
}

namespace {

// What is told of layers without their picture file, for one layer and for
// several.
struct LayersWording {
    const char* one;
    const char* many;
};
// What the opening says of layers kept without their picture file, and a
// save of layers whose picture file has gone since they were made.
constexpr LayersWording kKeptWithoutFile = {
    "This layer has no picture file: the study keeps the layer without its picture, and shows its picture "
    "again once the file is there.",
    "These layers have no picture file: the study keeps the layers without their pictures, and shows each "
    "picture again once its file is there."};
// What a save says of pasted layers, whose pictures no file will ever give
// back.
constexpr LayersWording kPastedLost = {
    "The pasted picture of this layer is in no file, and will not be there when the study is opened again: "
    "the study keeps the layer without its picture.",
    "The pasted pictures of these layers are in no file, and will not be there when the study is opened "
    "again: the study keeps the layers without their pictures."};

// The wording, then "layer n: \"name\"" for each of p_layers, one a line;
// empty when there is none.
std::string LayersText(const std::vector<std::string>& p_layers, const LayersWording& p_wording) {
    if (p_layers.empty()) return {};
    std::string text = p_layers.size() == 1 ? p_wording.one : p_wording.many;
    for (const std::string& layer : p_layers) text += "\n" + layer;
    return text;
}

// True for the name a pasted picture's layer is given: "Clipboard" and a
// number.
bool IsPastedLayerName(std::string_view p_name) {
    const std::string_view pasted = kClipboardName;
    if (p_name.size() <= pasted.size() || !p_name.starts_with(pasted)) return false;
    const std::string_view number = p_name.substr(pasted.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "layer n: \"name\"" for each layer whose file is not found from the
// study's folder and that p_pick takes.
template <class Pick>
std::vector<std::string> LayersWithoutFile(const t_LayerBitmapList& p_layers,
                                           const std::filesystem::path& p_studyFolder, Pick p_pick) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < p_layers.Count(); ++i) {
        const t_LayerBitmap& layer = *p_layers.get_LayerBitmap(i);
        if (!p_pick(layer)) continue;
        if (!FindLayerFile(layer.f_filename, p_studyFolder).empty()) continue;
        lines.push_back("layer " + std::to_string(i + 1) + ": \"" + layer.f_filename + "\"");
    }
    return lines;
}

}  // namespace

std::string LayersSavedWithoutFileMessage(const t_LayerBitmapList& p_layers,
                                          const std::filesystem::path& p_studyFolder) {
    // Only a layer whose picture this session holds and no file gives back:
    // one opened without its file was told at the opening, and saving it
    // again changes nothing. A pasted picture is in no file and is lost at
    // the next opening; a picture whose file has gone since shows again
    // once the file is back.
    const std::string pasted =
        LayersText(LayersWithoutFile(p_layers, p_studyFolder,
                                     [](const t_LayerBitmap& layer) {
                                         return layer.f_Bitmap32 && IsPastedLayerName(layer.f_filename);
                                     }),
                   kPastedLost);
    const std::string gone =
        LayersText(LayersWithoutFile(p_layers, p_studyFolder,
                                     [](const t_LayerBitmap& layer) {
                                         return layer.f_Bitmap32 && !IsPastedLayerName(layer.f_filename);
                                     }),
                   kKeptWithoutFile);
    if (pasted.empty() && gone.empty()) return {};
    return "The study is saved. " + pasted + (pasted.empty() || gone.empty() ? "" : "\n") + gone;
}

std::string LayerFilesMissingMessage(const t_LayerBitmapList& p_layers,
                                     const std::filesystem::path& p_studyFolder) {
    return LayersText(LayersWithoutFile(p_layers, p_studyFolder,
                                        [](const t_LayerBitmap& layer) { return !layer.f_Bitmap32; }),
                      kKeptWithoutFile);
}

}  // namespace tv

bool IsJPEGFileName(const std::string& p_fileName) {
    const std::size_t dot = p_fileName.find_last_of('.');
    if (dot == std::string::npos) return false;
    const std::string ext = tv::LowerAscii(std::string_view(p_fileName).substr(dot));
    return ext == ".jpg" || ext == ".jpeg";
}
