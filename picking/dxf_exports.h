#pragma once
// The DXF exports of the current photograph: the 3D stripes with the
// forestay and leech curves (or, for debugging, the 3D construction elements
// with the forestay points and the luff) as DXF files beside the photograph,
// named after the camera and sail category; and the 2D curve of one profile.
// The main window reads its combo boxes into Export3DDXFInputs and calls
// Export3DDXF.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class t_outilMesure;
class t_outilMesureList;
class t_SailConfigLibrary;
class t_TWPicking3DSettings;
struct t_SagMeasurements;

namespace tv {

// A combo box's text made part of a file name: blanks become "_", and so do
// the path separators "/" and "\", control characters and the dots of "..",
// so the text can never leave the photograph's folder.
std::string DxfFileNamePart(std::string_view text);
// Camera part + "_" + category part + "_": "MAIN PORT CAM" and "Main" give
// "MAIN_PORT_CAM_Main_".
std::string DxfFilePrefix(std::string_view camera, std::string_view sailCategory);

// The colour of a 3D DXF export: 1446066 when the camera's text, in lower
// case, holds "port", 2119688 when it holds "stbd" (the later test wins), 0
// otherwise.
std::int32_t DxfExportColour(std::string_view camera);

// The export's identifier for a host program: the CSV file's name without
// extension + "_" + the camera's text, blanks made "_"; empty without a CSV
// file.
std::string DxfExportIdentifier(const std::string& csvPath, std::string_view camera);

struct Export3DDXFInputs {
    std::string photographPath;
    std::string camera;  // the camera combo's text
    std::string sailCategory;
    std::string sailID;
    std::int32_t idCamera = -1;
    std::int32_t profilesMode = 0;
    bool starboardTack = true;
    bool removeTackMarginForLuffSag = false;
    t_outilMesureList* profiles = nullptr;  // the study's; their 3D stripes are rebuilt
    t_TWPicking3DSettings* settings = nullptr;
    const t_SailConfigLibrary* library = nullptr;
};

// What a 3D DXF export wrote, for a host program that loads the files.
struct Export3DDXFResult {
    std::vector<std::string> files;  // in writing order
    std::vector<std::int32_t> colours;
    std::string identifier;
};

// Rebuilds every profile's 3D stripe, recomputes the sags into pv_sags and
// writes, into the photograph's folder with the prefix of the camera and
// category: with p_stripes "stripes.dxf" (one layer "test" + index per
// stripe, all in the block "polys_test"), and with valid sags
// "Forestay.dxf" and "LeechPts.dxf"; with p_elems "elems.dxf" (the first
// profile's construction elements on layers named by their identifiers)
// and with valid sags "ForestayPts.dxf" and "Luff.dxf". Files that cannot be
// written raise the platform's file error; files written before stay.
Export3DDXFResult Export3DDXF(const Export3DDXFInputs& p_inputs, bool p_stripes, bool p_elems,
                              t_SagMeasurements& pv_sags);

// The chosen name with its extension made ".dxf" (".jpg" for the picture).
std::string WithExtension(const std::string& p_fileName, const std::string& p_extension);

// Writes the profile's sampled spline curve as one 2D polyline (layer
// "test", 6 decimals) to p_fileName with its extension made ".dxf"; returns
// the path written. A profile without curve points writes nothing and
// returns an empty path.
std::string ExportCurveToDXF(const t_outilMesure& p_profile, const std::string& p_fileName);

}  // namespace tv
