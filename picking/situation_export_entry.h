#pragma once
// The sail entry that the JSON export adds for the current photograph: built
// from the stripe profiles' 3D values and the measured sags, with the side
// the camera saw. The export window only gathers these inputs.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "picking/situation.h"

class t_outilMesure;

namespace tv {

// The 3D values of one stripe profile, in the units of its value list
// (percent, degrees, metres).
struct ProfileValues3D {
    float camber = 0;
    float draft = 0;
    float twist = 0;
    float front = 0;
    float back = 0;
    float entry = 0;
    float exit = 0;
    float devLength = 0;
    float luffX = 0;
    float luffY = 0;
    float luffZ = 0;
};

// One stripe profile as the export sees it.
struct ExportProfile {
    std::string name;      // the profile's name; a number there is the stripe height in percent
    float height = -0.5f;  // fraction of the luff
    // Absent when the profile has no valid 3D values (never exported as zeros).
    std::optional<ProfileValues3D> values3D;
};

// The names under which a profile's value list carries its 3D values, in the
// order of ProfileValues3D.
extern const std::array<const char*, 11> kExportedValueNames3D;

// A profile's export view read from its value list (names found ignoring
// case): every 3D value must be present, marked valid and finite, else
// values3D stays absent.
ExportProfile ExportProfileFromTool(const t_outilMesure& profile);

// The sags as measured: fractions of the span and metres.
struct SagMeasurements {
    bool ok = false;
    float forestayLongCamber = 0, forestayLongDraft = 0, forestayLatCamber = 0, forestayLatDraft = 0;
    float luffLongCamber = 0, luffLongDraft = 0, luffLatCamber = 0, luffLatDraft = 0;
    float headPtLongRel = 0, headPtLongAbs = 0, headPtLatRel = 0, headPtLatAbs = 0;
    float headAncLongAbsStraightMast = 0, headAncLatAbsStraightMast = 0;
    float headAncLongAbsRotatedMast = 0, headAncLatAbsRotatedMast = 0;
};

// The texts chosen in the main window for the new entry.
struct SailEntryChoice {
    std::string sailCat;
    std::string sailID;
    std::string tack;    // "Port tack" or "Starboard tack"
    std::string camera;  // camera caption
};

// "wwd", "lwd" or empty: which side of the mainsail the camera saw on that
// tack (texts compared ignoring case).
std::string SideForCamera(const std::string& camera, const std::string& tack);

struct ExportSailEntry {
    t_TWVSailData sail;
    // Names of profiles inside the luff that were left out for lack of
    // valid 3D values; the user is told.
    std::vector<std::string> skippedProfiles;
};

// One stripe per profile strictly between 0.01 and 1.01 of the luff, in
// profile order; sags in percent and millimetres when measured.
ExportSailEntry BuildExportSailEntry(const SailEntryChoice& choice,
                                     const std::vector<ExportProfile>& profiles, const SagMeasurements& sags);

// The memo's comment as stored in the file: every CR LF becomes the two
// characters backslash and "n".
std::string CommentForExport(const std::string& memoText);

}  // namespace tv
