#pragma once
// The boat's 3D description held in memory: mast, sail categories with their
// anchors, and the fixed cameras with their calibration. Read from and
// written to the boat file (boat_file.cpp); the computed anchors and luff
// points are filled by the measurement update.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/integer_lists.h"
#include "foundation/liste_vect3.h"
#include "foundation/value_types.h"

namespace tv {

// A boat file that cannot be read: the reader's text, the file and the
// line (text form) or byte (XML form) in the fields.
class BoatFileError : public FileFormatError {
public:
    explicit BoatFileError(const std::string& message, std::string file = {},
                           std::optional<std::uint64_t> line = std::nullopt,
                           std::optional<std::uint64_t> offset = std::nullopt)
        : Error(message), FileFormatError(std::move(file), line, offset) {}
};

}  // namespace tv

// One fixed camera and its calibration.
struct t_TWPicking3DSettingsCam {
    std::string f_comment;  // the camera's ID
    std::string f_imageFilenameForCalibration;
    std::int32_t f_CamType = 0;  // 0 main sail camera, 1 foresail camera
    t_vect3 f_CamPos{};
    t_vect3 f_RefPtA{};
    t_vect3 f_RefPtB{};
    t_vect2 f_RefPtA_Image{};  // calibration pixels, row from the top
    t_vect2 f_RefPtB_Image{};
    std::int32_t f_ImageWidth = 0;
    std::int32_t f_ImageHeight = 0;

    bool operator==(const t_TWPicking3DSettingsCam&) const = default;
};

class t_TWPicking3DSettings {
public:
    t_TWPicking3DSettings() = default;
    t_TWPicking3DSettings(const t_TWPicking3DSettings&) = delete;
    t_TWPicking3DSettings& operator=(const t_TWPicking3DSettings&) = delete;

    std::int32_t f_version = -1;
    std::string f_comment;
    std::vector<std::unique_ptr<t_TWPicking3DSettingsCam>> f_CamSettingsList;
    t_vect3 f_MastBall{};
    t_vect3 f_MastRotAxisTopPos{};
    float f_MastTracksDistance = 0.0f;
    std::vector<std::string> f_listeSailCat;
    t_liste_indice f_listeSailType;  // 0 main sail, 1 foresail
    t_liste_vect3 f_listeSailTackAncPos;
    t_liste_vect3 f_listeSailHeadAncPos;

    // Computed for the current photograph by the measurement update.
    float f_MastRotationRad = 0.0f;
    t_vect3 f_SailTackAncPosIni_StraightMast{};
    t_vect3 f_SailTackAncPosIni_RotatedMast{};
    t_vect3 f_SailHeadAncPosIni_StraightMast{};
    t_vect3 f_SailHeadAncPosIni_RotatedMast{};
    t_vect3 f_SailTackAncPosFinal{};
    t_vect3 f_SailHeadAncPosFinal{};
    t_vect3 f_SailTackPtPosFinal{};
    t_vect3 f_SailHeadPtPosFinal{};
    bool f_SailHeadAncDefined = false;
    bool f_SailHeadPtDefined = false;

    // Whether the boat data above came from a boat file that was read: set
    // when a file is read whole, cleared when the data are emptied. A file
    // that cannot be read leaves it, with the data, as it was.
    bool readFromFile = false;

    // Frees every camera and empties the category lists, which no longer
    // hold a boat file's data; version, comment and mast data stay.
    void Vider();

    std::int32_t CamCount() const { return static_cast<std::int32_t>(f_CamSettingsList.size()); }
    // EListError for an index outside the camera list.
    t_TWPicking3DSettingsCam& GetCamSettings(std::int32_t p_index) const;

    // Category lookups: the ID is trimmed and compared without case; an
    // unlisted category gives the first category's entry, and with no
    // category at all (0, 0, 0) and type 0.
    t_vect3 GetSailTackAncPos(const std::string& p_SailCat) const;
    t_vect3 GetSailHeadAncPos(const std::string& p_SailCat) const;
    std::int32_t GetSailType(const std::string& p_SailCat) const;

    void AddSailCategory(const std::string& p_id, std::int32_t p_type, const t_vect3& p_tack,
                         const t_vect3& p_head);

    // Boat file reading and writing (boat_file.cpp).
    // Shows the missing-name or missing-file message and leaves the settings
    // emptied; a file that cannot be read raises tv::BoatFileError and leaves
    // the settings exactly as they were.
    void LoadFromBoatFile(const std::string& p_filename);
    void LoadFromXMLBoatFile(const std::filesystem::path& p_filename);
    void LoadFromTXTBoatFile(const std::filesystem::path& p_filename);
    // Raises tv::FileWriteError when the file cannot be written.
    bool SaveToXMLBoatFile(const std::filesystem::path& p_filename) const;
    // The calibration written into an existing boat file, its other bytes
    // kept. False after the message of a refusal; tv::FileWriteError when
    // the file cannot be written (a file its owner may not write included).
    // An XML file is written in its own encoding, or in UTF-8 declared so
    // when that cannot hold the picture name. One not read in the encoding
    // it declares (unknown here, or its bytes not in it) keeps every byte
    // but those of the values written, and is refused for a new picture
    // name beyond ASCII; one declared in an encoding that reads ASCII bytes
    // as other characters is refused. A text file is written in the
    // encoding it was read in (Windows-1252, UTF-8 with or without its
    // byte-order mark, UTF-16), or in UTF-8 when that cannot hold the
    // picture name; one holding bytes its byte-order mark does not read as
    // text is refused.
    bool SaveCalibrationDataToBoatFile(const std::string& p_filename) const;
    bool SaveCalibrationDataToXMLBoatFile(const std::filesystem::path& p_filename) const;
    bool SaveCalibrationDataToTXTBoatFile(const std::filesystem::path& p_filename) const;

private:
    std::int32_t CategoryIndex(const std::string& p_SailCat) const;
    // Takes over the boat data of a freshly read object.
    void CommitFrom(t_TWPicking3DSettings& p_read);
};
