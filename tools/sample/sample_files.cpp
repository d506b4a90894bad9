/*
 * Turns a built sample scene into a folder of files. These are a PNG and a JPEG photograph, JPEGs
 * carrying EXIF orientations, boat settings, a sails XML, a situation CSV, a JSON of the ground
 * truth, and a study file with hand-picked profiles. Each text writer builds its whole content in
 * memory from the scene, and WriteSampleSet calls them in turn. The scene's stripe identifiers and
 * heights link the sails file, the truth JSON and the study profiles. The ident MAIN-1 and
 * category Main appear in each.
 */
#include "tools/sample/sample_files.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cstdio>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "picking/boat_settings.h"
#include "picking/measurement_tool.h"
#include "picking/study_file.h"
#include "picking/study_project.h"
#include "platform/atomic_file.h"
#include "platform/jpeg_codec.h"
#include "platform/png_codec.h"
#include "tools/sample/sample_picture.h"

namespace tv::sample {

namespace {

// Narrows the scene's double vectors to the float vectors that the picking settings store.
t_vect3 F3(const Vec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
t_vect2 F2(const Point2& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

std::string Fixed(double v, int decimals) {
    char buffer[64];
    // The decimal count is passed to %.*f as an argument; for example Fixed(2.5, 3) gives "2.500".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

nlohmann::ordered_json Json(const Point2& p) {
    return nlohmann::ordered_json::array({p.x, p.y});
}
nlohmann::ordered_json Json(const Vec3& v) {
    return nlohmann::ordered_json::array({v.x, v.y, v.z});
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
    WriteFileAtomically(file, bytes);
}

}  // namespace

void FillBoatSettings(const SampleScene& scene, t_TWPicking3DSettings& settings) {
    settings.Vider();
    settings.f_version = 5;
    settings.f_comment = "Synthetic sample boat";
    settings.f_MastBall = F3(scene.mastBall);
    settings.f_MastRotAxisTopPos = F3(scene.mastTop);
    settings.f_MastTracksDistance = 0.0f;
    settings.AddSailCategory("Main", 0, F3(scene.tackAnchor), F3(scene.headAnchor));
    // Only the main sail's anchors come from the scene; the jib's anchors are fixed numbers.
    settings.AddSailCategory("Jib", 1, {3.5f, 0.8f, 0.0f}, {0.3f, 13.5f, 0.0f});
    auto cam = std::make_unique<t_TWPicking3DSettingsCam>();
    cam->f_comment = "MainCam";
    // Names the sail.png that WriteSampleSet writes into the same folder as the boat file.
    cam->f_imageFilenameForCalibration = "sail.png";
    cam->f_CamType = 0;
    cam->f_CamPos = F3(scene.camera.position);
    cam->f_RefPtA = F3(scene.refA);
    cam->f_RefPtB = F3(scene.refB);
    // The image positions of the reference points come from the scene camera applied to the same
    // refA and refB, so calibration agrees with the rendered photograph.
    cam->f_RefPtA_Image = F2(scene.camera.CalibrationPixel(scene.refA));
    cam->f_RefPtB_Image = F2(scene.camera.CalibrationPixel(scene.refB));
    cam->f_ImageWidth = scene.camera.width;
    cam->f_ImageHeight = scene.camera.height;
    settings.f_CamSettingsList.push_back(std::move(cam));
}

std::string SailsFileText(const SampleScene& scene) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("SailsFile");
    auto info = root.append_child("FileInformation");
    info.append_child("Version").text().set("1");
    info.append_child("Comment").text().set("Synthetic sample sails");
    auto sail = root.append_child("SailConfigsLibrary").append_child("SailConfig");
    sail.append_child("Ident").text().set("MAIN-1");
    sail.append_child("Description").text().set("Synthetic main sail");
    sail.append_child("SailCategory").text().set("Main");
    auto measurements = sail.append_child("Measurements");
    measurements.append_child("TackMargin").text().set(Fixed(scene.tackMargin, 4).c_str());
    measurements.append_child("HeadMargin").text().set(Fixed(scene.headMargin, 4).c_str());
    auto list = sail.append_child("StripeList");
    for (const StripeTruth& t : scene.truth) {
        auto stripe = list.append_child("Stripe");
        // LuffHeight is the stripe height times 100 with three decimals, so a height of 0.25 is
        // written as 25.000; the truth JSON keeps the raw height.
        stripe.append_attribute("LuffHeight") = Fixed(100.0 * t.height, 3).c_str();
        stripe.append_attribute("Length") = Fixed(t.devLength, 6).c_str();
        stripe.append_attribute("ID") = t.id.c_str();
    }
    std::ostringstream out;
    // Saved as UTF-8 with two-space indentation.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// The scene's camera sees the sail on the port tack: a negative wind angle.
std::string SituationCsvText() {
    // Lines end in CRLF. Only the first constant is wrapped in std::string, so each later + joins
    // strings rather than pointers. TWS, TWA and BS use the same constants the study stores, while
    // the time and AWA are fixed text.
    return "Name,Value\r\n"
           "time,13/03/2025 14:22:05.0\r\n"
           "TWS," +
           std::string(kSampleTWS) + "\r\n" + "TWA," + kSampleTWA + "\r\n" +
           "AWA,-22\r\n"
           "BS," +
           kSampleBS + "\r\n" + "MASTROTATIONANGLE,0\r\n";
}

std::string TruthJsonText(const SampleScene& scene) {
    // ordered_json keeps keys in insertion order, so the file lists them as they are set here.
    nlohmann::ordered_json j;
    j["picture"] = {
        {"width", scene.camera.width}, {"height", scene.camera.height}, {"seed", scene.options.seed}};
    j["camera"] = {{"position", Json(scene.camera.position)},
                   {"forward", Json(scene.camera.forward)},
                   {"up", Json(scene.camera.up)},
                   {"focal", scene.camera.focal},
                   {"refA", Json(scene.refA)},
                   {"refB", Json(scene.refB)},
                   {"refA_pixel", Json(scene.camera.CalibrationPixel(scene.refA))},
                   {"refB_pixel", Json(scene.camera.CalibrationPixel(scene.refB))}};
    j["sail"] = {{"id", "MAIN-1"},
                 {"category", "Main"},
                 {"tack_point", Json(scene.TackPoint())},
                 {"head_point", Json(scene.HeadPoint())},
                 {"luff_lateral_camber", 100.0 * scene.options.luffLateralSag}};
    auto& stripes = j["stripes"] = nlohmann::ordered_json::array();
    for (const StripeTruth& t : scene.truth) {
        nlohmann::ordered_json s;
        s["id"] = t.id;
        s["height"] = t.height;
        s["camber_3d"] = t.camber3d;
        s["draft_3d"] = t.draft3d;
        s["twist_3d_deg"] = t.twist3dDeg;
        s["dev_length"] = t.devLength;
        s["luff"] = Json(t.luff);
        s["tilt_deg"] = t.tiltDeg;
        s["camber_2d"] = t.camber2d;
        s["draft_2d"] = t.draft2d;
        s["pick_start"] = Json(t.start);
        s["pick_middle"] = Json(t.middle);
        s["pick_end"] = Json(t.end);
        auto& hand = s["hand_picks"] = nlohmann::ordered_json::array();
        for (const Point2& p : t.handPicks) hand.push_back(Json(p));
        stripes.push_back(std::move(s));
    }
    // Only the 2-D values and the picks of the scene's picture stripes are written, with no 3-D
    // fields or hand picks.
    auto& bands = j["picture_stripes"] = nlohmann::ordered_json::array();
    for (const StripeTruth& t : scene.pictureStripes) {
        nlohmann::ordered_json s;
        s["id"] = t.id;
        s["camber_2d"] = t.camber2d;
        s["draft_2d"] = t.draft2d;
        s["pick_start"] = Json(t.start);
        s["pick_middle"] = Json(t.middle);
        s["pick_end"] = Json(t.end);
        bands.push_back(std::move(s));
    }
    // Two-space indentation, and a final newline ends the file.
    return j.dump(2) + "\n";
}

void WriteSampleSet(const SampleScene& scene, const std::filesystem::path& folder) {
    // Succeeds when the folder already exists, so a set can be written into an existing folder.
    std::filesystem::create_directories(folder);
    const Bitmap32 photograph = RenderPhotograph(scene);
    WritePngFile(folder / "sail.png", photograph);
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(photograph, 92);
    Write(folder / "sail.jpg", std::string(jpeg.begin(), jpeg.end()));
    // Stored turned the opposite way of the turn its orientation asks for.
    for (const int orientation : {3, 6, 8}) {
        // Cloned so that each orientation turns the untouched photograph, not the result of the
        // previous turn.
        Bitmap32 turned = photograph.Clone();
        if (orientation == 3) turned.Rotate180();
        if (orientation == 6) turned.RotateCounterClockwise();
        if (orientation == 8) turned.RotateClockwise();
        const auto bytes = WithExifOrientation(EncodeJpeg(turned, 92), orientation);
        Write(folder / ("sail_exif" + std::to_string(orientation) + ".jpg"),
              std::string(bytes.begin(), bytes.end()));
    }
    t_TWPicking3DSettings boat;
    FillBoatSettings(scene, boat);
    // The boat file is written by the settings object itself, not through the atomic Write helper.
    boat.SaveToXMLBoatFile(folder / "BoatFile.xml");
    Write(folder / "SailsFile.xml", SailsFileText(scene));
    Write(folder / "situation.csv", SituationCsvText());
    Write(folder / "truth.json", TruthJsonText(scene));
    // The study of the photograph: one hand-picked profile per stripe, named
    // as the sails file names the stripe.
    t_TWVProject study;
    for (const StripeTruth& t : scene.truth) {
        auto profile = std::make_unique<t_outilMesure>();
        profile->f_typeOutil = t_outilMesure::type_profil;
        profile->f_NomOutil = t.id;
        profile->f_hauteur = static_cast<float>(t.height);
        // The stripe's plane tilted as the scene tilts it: measured as
        // bundled, the sample agrees with its truth.
        profile->f_tiltRd = static_cast<float>(t.tiltDeg * std::numbers::pi / 180.0);
        // The profile's points are the stripe's hand picks, in order, as the truth JSON lists them
        // under hand_picks.
        for (const Point2& p : t.handPicks)
            profile->f_poly.Ajouter({static_cast<float>(p.x), static_cast<float>(p.y)});
        profile->SetSplineMode(0);
        study.f_liste_profil.ajouter(std::move(profile));
    }
    study.f_SailCategory = "Main";
    study.f_SailID = "MAIN-1";
    // What the situation file says, so that loading the data files beside
    // the photograph changes nothing of the study.
    study.f_Tack = 1;
    study.f_GlobalParameters = {"TWS", "TWA", "BS"};
    // Values pair with the names by position, matching the TWS, TWA and BS rows of situation.csv.
    study.f_GlobalParametersValues = {kSampleTWS, kSampleTWA, kSampleBS};
    study.f_Comments = {"Synthetic sample: stripes picked by hand"};
    SaveStudyFile(folder / "sail.twv", study, 0);
}

}  // namespace tv::sample
