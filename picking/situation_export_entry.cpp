/*
 * Builds the one sail entry that the JSON export adds for a photograph. Each profile's 3D values
 * are read from its tool by fixed names, and profiles inside the luff become stripes. Sags are
 * scaled from fractions and metres to percent and millimetres, and the side comes from the camera
 * and the tack. A profile missing any 3D value is named in skippedProfiles rather than exported as
 * zeros.
 */
#include "picking/situation_export_entry.h"

#include <cmath>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "picking/measurement_tool.h"

namespace tv {

// Index i fills the i-th member of ProfileValues3D in ExportProfileFromTool, so any change here
// must keep that struct's order.
const std::array<const char*, 11> kExportedValueNames3D = {
    "3D-Camber", "3D-Draft",      "3D-Twist",  "3D-Front",  "3D-Back",  "3D-Entry",
    "3D-Exit",   "3D-Dev-Length", "3D-Luff-X", "3D-Luff-Y", "3D-Luff-Z"};

ExportProfile ExportProfileFromTool(const t_outilMesure& profile) {
    ExportProfile out;
    out.name = profile.f_NomOutil;
    out.height = profile.f_hauteur;
    std::array<float, 11> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        bool ok = false;
        v[i] = profile.GetValeur(kExportedValueNames3D[i], false, ok);
        // One missing, invalid or non-finite value returns with values3D absent, so a partly read
        // profile never reaches the export.
        if (!ok || !std::isfinite(v[i])) return out;
    }
    out.values3D = ProfileValues3D{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
    return out;
}

// MAIN PORT CAM gives "wwd" on port tack and "lwd" on starboard tack, and MAIN STBD CAM gives the
// reverse. Any other camera or tack text gives empty.
std::string SideForCamera(const std::string& camera, const std::string& tack) {
    const bool port = tv::SameTextIgnoringCase(tack, "Port tack");
    const bool starboard = tv::SameTextIgnoringCase(tack, "Starboard tack");
    if (tv::SameTextIgnoringCase(camera, "MAIN PORT CAM")) return port ? "wwd" : starboard ? "lwd" : "";
    if (tv::SameTextIgnoringCase(camera, "MAIN STBD CAM")) return port ? "lwd" : starboard ? "wwd" : "";
    return "";
}

namespace {

// The stripe height in percent: the profile's name when it is a number,
// else its luff fraction times 100.
float StripeHeightPercent(const ExportProfile& p) {
    // Example: a profile named " 25 " gives 25, and one named "Top" with height 0.4 gives 40. A
    // numeric name too large for a float falls back to the height.
    const std::string name = tv::TrimBlanks(p.name);
    double number = 0;
    if (!name.empty() && ScanReal(name, number) == 0 && std::isfinite(static_cast<float>(number)))
        return static_cast<float>(number);
    return p.height * 100.0f;
}

}  // namespace

ExportSailEntry BuildExportSailEntry(const SailEntryChoice& choice,
                                     const std::vector<ExportProfile>& profiles,
                                     const SagMeasurements& sags) {
    ExportSailEntry out;
    t_TWVSailData& sail = out.sail;
    sail.f_SailCat = choice.sailCat;
    sail.f_SailID = choice.sailID;
    sail.f_Tack = choice.tack;
    sail.f_Camera = choice.camera;
    sail.f_Side = SideForCamera(choice.camera, choice.tack);

    for (const ExportProfile& p : profiles) {
        // Single-precision bounds: a height of 1.01 is outside.
        if (!(p.height > 0.01f && p.height < 1.01f)) continue;
        if (!p.values3D) {
            out.skippedProfiles.push_back(p.name);
            continue;
        }
        const ProfileValues3D& v = *p.values3D;
        t_TWVStripeData s;
        s.f_stripeHeightPercent = StripeHeightPercent(p);
        s.f_camber = v.camber;
        s.f_draft = v.draft;
        s.f_twist = v.twist;
        s.f_front = v.front;
        s.f_back = v.back;
        s.f_entry = v.entry;
        s.f_exit = v.exit;
        s.f_girth = v.devLength;
        s.f_x_luff = v.luffX;
        s.f_y_luff = v.luffY;
        s.f_z_luff = v.luffZ;
        sail.f_TWVStripeDataList.ajouter(s);
    }

    // Without measured sags, the sag fields are left as t_TWVSailData sets them.
    sail.f_SagDataOk = sags.ok;
    if (sags.ok) {
        // Fractions become percent and metres become millimetres. A camber of 0.035 is stored as
        // 3.5, and a head offset of 0.12 m as 120.
        sail.f_SagForestayFACamber_Percent = sags.forestayLongCamber * 100.0f;
        sail.f_SagForestayFADraft_Percent = sags.forestayLongDraft * 100.0f;
        sail.f_SagForestayLatCamber_Percent = sags.forestayLatCamber * 100.0f;
        sail.f_SagForestayLatDraft_Percent = sags.forestayLatDraft * 100.0f;
        sail.f_SagLuffFACamber_Percent = sags.luffLongCamber * 100.0f;
        sail.f_SagLuffFADraft_Percent = sags.luffLongDraft * 100.0f;
        sail.f_SagLuffLatCamber_Percent = sags.luffLatCamber * 100.0f;
        sail.f_SagLuffLatDraft_Percent = sags.luffLatDraft * 100.0f;
        sail.f_SagHeadPtFA_Percent = sags.headPtLongRel * 100.0f;
        sail.f_SagHeadPtFA_mm = sags.headPtLongAbs * 1000.0f;
        sail.f_SagHeadPtLat_Percent = sags.headPtLatRel * 100.0f;
        sail.f_SagHeadPtLat_mm = sags.headPtLatAbs * 1000.0f;
        sail.f_SagHeadAncFA_refStraightMast_mm = sags.headAncLongAbsStraightMast * 1000.0f;
        sail.f_SagHeadAncLat_refStraightMast_mm = sags.headAncLatAbsStraightMast * 1000.0f;
        sail.f_SagHeadAncFA_refRotatedMast_mm = sags.headAncLongAbsRotatedMast * 1000.0f;
        sail.f_SagHeadAncLat_refRotatedMast_mm = sags.headAncLatAbsRotatedMast * 1000.0f;
    }
    return out;
}

std::string CommentForExport(const std::string& memoText) {
    std::string out;
    for (std::size_t i = 0; i < memoText.size(); ++i) {
        // Only CR LF pairs are rewritten, and a lone CR or LF is copied unchanged. Example: "a",
        // CR, LF, "b" becomes a, backslash, n, b.
        if (memoText[i] == '\r' && i + 1 < memoText.size() && memoText[i + 1] == '\n') {
            out += "\\n";
            ++i;
        } else {
            out += memoText[i];
        }
    }
    return out;
}

}  // namespace tv
