/*
 * Turns the main window's export inputs into DXF files beside the photograph and reports what it
 * wrote. Export3DDXF first passes every profile through Get3DData, gathering all 3D stripes into
 * one list; only the first profile also yields the construction elements and their identifiers. It
 * then recomputes the sag measurements into the caller's structure, and the forestay, leech and
 * luff files are written only when that structure is flagged valid. Each written path is pushed
 * together with the camera's colour, so result.files and result.colours always have the same
 * length.
 */
#include "picking/dxf_exports.h"

#include <filesystem>

#include "foundation/text_helpers.h"
#include "geometry/polygon_list_dxf.h"
#include "geometry/polygon_lists.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/sags.h"
#include "picking/situation_file_editing.h"
#include "picking/stripe_3d_values.h"

namespace tv {

namespace {

constexpr std::int32_t kPortColour = 1446066;  // red 178, green 16, blue 22
constexpr std::int32_t kStbdColour = 2119688;  // red 8, green 88, blue 32
constexpr std::int32_t kPrecision = 6;

// Only blanks change here; unlike DxfFileNamePart, slashes, dots and control characters are kept,
// since the result names the export rather than a file.
std::string BlanksToUnderscores(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == ' ') c = '_';
    }
    return out;
}

}  // namespace

std::string DxfFileNamePart(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A dot is replaced when either neighbour is also a dot, so "a..b" gives "a__b", while the
        // single dot of "v1.2" is kept.
        const bool dotOfDots =
            c == '.' && ((i + 1 < text.size() && text[i + 1] == '.') || (i > 0 && text[i - 1] == '.'));
        // The unsigned cast keeps bytes from 0x80 up, such as UTF-8 letters, out of the
        // control-character test, so they pass through unchanged.
        if (c == ' ' || c == '/' || c == '\\' || c < 0x20 || c == 0x7F || dotOfDots) {
            out += '_';
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string DxfFilePrefix(std::string_view camera, std::string_view sailCategory) {
    return DxfFileNamePart(camera) + "_" + DxfFileNamePart(sailCategory) + "_";
}

std::int32_t DxfExportColour(std::string_view camera) {
    const std::string lower = LowerAscii(camera);
    std::int32_t colour = 0;
    // Matching is on substrings, so a camera text like "Support" also counts as port.
    if (lower.find("port") != std::string::npos) colour = kPortColour;
    if (lower.find("stbd") != std::string::npos) colour = kStbdColour;
    return colour;
}

std::string DxfExportIdentifier(const std::string& csvPath, std::string_view camera) {
    // An empty path gives an empty identifier rather than "_" plus the camera.
    if (csvPath.empty()) return {};
    // For example "runs/Day 3.csv" with camera "MAIN CAM" gives "Day_3_MAIN_CAM".
    return BlanksToUnderscores(std::filesystem::path(csvPath).stem().string() + "_" + std::string(camera));
}

Export3DDXFResult Export3DDXF(const Export3DDXFInputs& p_inputs, bool p_stripes, bool p_elems,
                              t_SagMeasurements& pv_sags) {
    Export3DDXFResult result;
    // A bare file name has an empty parent, so the CSV search falls back to "."; the output names
    // then join onto the empty folder, which leaves them relative to the current directory.
    const std::filesystem::path folder = std::filesystem::path(p_inputs.photographPath).parent_path();
    result.identifier = DxfExportIdentifier(
        FindSituationCSVFile(folder.empty() ? std::string(".") : folder.string()), p_inputs.camera);
    const std::int32_t colour = DxfExportColour(p_inputs.camera);
    const std::string prefix = DxfFilePrefix(p_inputs.camera, p_inputs.sailCategory);
    const auto fileName = [&](const char* name) { return (folder / (prefix + name)).string(); };
    const auto wrote = [&](const std::string& file) {
        result.files.push_back(file);
        result.colours.push_back(colour);
    };

    t_liste_polygone_3d stripes;
    // Without a profile list nothing is gathered, and no elems file is written even when p_elems
    // is set.
    const std::int32_t count = p_inputs.profiles ? p_inputs.profiles->Count() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        t_outilMesure& profile = *(*p_inputs.profiles)[i];
        t_liste_polygone_3d elems;
        std::vector<std::string> idents;
        // Only the first profile receives the element and identifier outputs; every profile
        // appends to the shared stripe list. The normal is filled and then not used.
        const bool first = i == 0;
        t_vect3 normal{};
        Get3DData(profile, p_inputs.settings, p_inputs.library, p_inputs.idCamera, p_inputs.profilesMode,
                  p_inputs.sailCategory, p_inputs.sailID, first ? &elems : nullptr, first ? &idents : nullptr,
                  &stripes, normal);
        // This sits inside the loop, so the elements file is written at most once and only when
        // there is at least one profile.
        if (first && p_elems) {
            // An element without identifier goes on the layer named by its index.
            std::vector<std::string> layers(static_cast<std::size_t>(elems.Count()));
            for (std::size_t k = 0; k < layers.size(); ++k) {
                // Three elements with identifiers {"luff", ""} give the layers "luff", "1" and
                // "2".
                layers[k] = k < idents.size() && !idents[k].empty() ? idents[k] : std::to_string(k);
            }
            const std::string file = fileName("elems.dxf");
            EcrireDansFichierDXF(elems, file, true, "", false, &layers, kPrecision, nullptr);
            wrote(file);
        }
    }

    if (p_inputs.profiles) {
        // The computation reads the stripes that the loop above has just rebuilt, so it must come
        // after it.
        ComputeSagMeasurements(*p_inputs.profiles, p_inputs.settings, p_inputs.library, p_inputs.sailCategory,
                               p_inputs.sailID, p_inputs.removeTackMarginForLuffSag, p_inputs.starboardTack,
                               pv_sags);
    } else {
        // Only the flag is cleared; the other fields of pv_sags keep their earlier values but are
        // not written, because every sag file checks the flag.
        pv_sags.f_AssociatedProfilMeasurements_ok = false;
    }
    const bool sagsOk = pv_sags.f_AssociatedProfilMeasurements_ok;

    const auto writePolyline = [&](const t_polygone_3d& poly, const char* name) {
        const std::string file = fileName(name);
        poly.EcrireDansFichierDXF(file, -1, false);
        wrote(file);
    };
    // With both flags set and valid sags, six files result, in this order: elems, stripes,
    // Forestay, LeechPts, ForestayPts and Luff.
    if (p_stripes) {
        const std::string file = fileName("stripes.dxf");
        EcrireDansFichierDXF(stripes, file, true, "test", true, nullptr, kPrecision, nullptr);
        wrote(file);
        if (sagsOk) {
            writePolyline(pv_sags.f_AssociatedProfilMeasurements_ForestayPoly, "Forestay.dxf");
            writePolyline(pv_sags.f_AssociatedProfilMeasurements_LeechPolyPts, "LeechPts.dxf");
        }
    }
    if (p_elems && sagsOk) {
        writePolyline(pv_sags.f_AssociatedProfilMeasurements_ForestayPolyPts, "ForestayPts.dxf");
        writePolyline(pv_sags.f_AssociatedProfilMeasurements_LuffPoly, "Luff.dxf");
    }
    return result;
}

std::string WithExtension(const std::string& p_fileName, const std::string& p_extension) {
    // "plan.txt" and "plan" both become "plan.dxf".
    return std::filesystem::path(p_fileName).replace_extension(p_extension).string();
}

std::string ExportCurveToDXF(const t_outilMesure& p_profile, const std::string& p_fileName) {
    if (p_profile.f_polySpline.Count() == 0) return {};
    const std::string file = WithExtension(p_fileName, ".dxf");
    p_profile.f_polySpline.EcrireDansFichierDXF(file, false);
    return file;
}

}  // namespace tv
