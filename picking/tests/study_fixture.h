#pragma once
// A full study for the study-file tests: two layers, three measurers (one
// perpendicular, one blue-point), four profiles (both spline modes, one with
// automatic tilt), comments, parameters and every 3D field. Text fields hold
// no number, so a test can tell value lines from text lines.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "picking/study_file.h"
#include "picking/study_project.h"
#include "platform/bitmap32.h"
#include "platform/jpeg_codec.h"
#include "platform/png_codec.h"
#include "testsupport/temp_dir.h"

namespace tv::test {

// A JPEG whose main EXIF directory holds one orientation tag.
inline std::vector<uint8_t> JpegWithOrientation(const Bitmap32& p_picture, uint16_t p_orientation) {
    std::vector<uint8_t> jpeg = EncodeJpeg(p_picture, 90);
    std::vector<uint8_t> tiff = {'I',
                                 'I',
                                 42,
                                 0,
                                 8,
                                 0,
                                 0,
                                 0,  // header, directory at 8
                                 1,
                                 0,  // one entry
                                 0x12,
                                 0x01,
                                 3,
                                 0,
                                 1,
                                 0,
                                 0,
                                 0,  // orientation, SHORT, one value
                                 static_cast<uint8_t>(p_orientation),
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0};  // no next directory
    std::vector<uint8_t> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    const size_t length = segment.size() - 2;
    segment[2] = static_cast<uint8_t>(length >> 8);
    segment[3] = static_cast<uint8_t>(length);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A picture whose four quadrants differ, so that a turn shows.
inline Bitmap32 QuadrantPicture(int p_width, int p_height) {
    Bitmap32 b(p_width, p_height);
    for (int y = 0; y < p_height; ++y)
        for (int x = 0; x < p_width; ++x) {
            const bool right = x >= p_width / 2, bottom = y >= p_height / 2;
            b.Pixel(x, y) = MakeColor32(right ? 230 : 20, bottom ? 230 : 20, right != bottom ? 200 : 40);
        }
    return b;
}

inline void Line(t_polygone_2d& p_poly, t_vect2 a, t_vect2 b) {
    p_poly.vider();
    p_poly.Ajouter(a);
    p_poly.Ajouter(b);
}

// Fills the study; the layers point to a PNG and a JPEG written in p_folder.
inline void FillFullStudy(t_TWVProject& p_study, const std::filesystem::path& p_folder) {
    WritePngFile(p_folder / "overlay.png", QuadrantPicture(8, 6));
    {
        auto layer = std::make_unique<t_LayerBitmap>(true);
        layer->f_Bitmap32 = std::make_unique<Bitmap32>(QuadrantPicture(8, 6));
        layer->f_Bitmap32->SetMasterAlpha(128);
        layer->f_filename = (p_folder / "overlay.png").string();
        layer->f_angle = 12.5f;
        layer->f_translation = {3000.25f, -1500.5f};
        layer->f_scaleX = 0.75f;
        layer->f_scaleY = 0.75f;
        layer->f_orientation = 1;
        p_study.f_LayerBitmapList.ajouter(std::move(layer));
    }
    {
        auto layer = std::make_unique<t_LayerBitmap>(true);
        layer->f_filename = "ClipboardSeven";
        layer->f_angle = -3.0f;
        layer->f_translation = {10.0f, 20.0f};
        layer->f_scaleX = 2.0f;
        layer->f_scaleY = 2.0f;
        layer->f_orientation = 6;
        p_study.f_LayerBitmapList.ajouter(std::move(layer));
    }

    t_AnalyseOutilEntrees entries;
    for (int i = 0; i < 3; ++i) {
        auto o = std::make_unique<t_outilMesure>();
        o->f_bluePtOnRef = i == 2;
        o->f_Perpendicular = i == 1;
        o->f_RefLength = 2.5f + static_cast<float>(i);
        Line(o->f_PolyRef, {0.0f, 0.0f}, {100.0f, 0.0f});
        Line(o->f_PolyMesure, {50.0f + 7.0f * static_cast<float>(i), -10.0f}, {55.0f, 30.0f});
        if (i == 0) o->f_NomOutil = "boom angle";
        o->MajOutils(entries);
        p_study.f_liste_outils.ajouter(std::move(o));
    }
    p_study.f_liste_outils.f_couleurOutilMesure = CreerCoulRGB(1, 2, 3);
    p_study.f_liste_outils.f_labelBackgroundTransparent = false;

    for (int i = 0; i < 4; ++i) {
        auto o = std::make_unique<t_outilMesure>();
        o->f_typeOutil = t_outilMesure::type_profil;
        o->SetSplineMode(i % 2);
        o->f_hauteur = 0.2f + 0.2f * static_cast<float>(i);
        o->f_tiltRd = 0.01f * static_cast<float>(i + 1);
        o->f_autoCalcTilt = i == 3;
        for (int k = 0; k <= 6; ++k) {
            const float x = static_cast<float>(k) / 6.0f;
            o->f_poly.Ajouter(
                {100.0f + 900.0f * x, 300.0f * static_cast<float>(i) + 350.0f * x * (1.0f - x)});
        }
        o->MajOutils(entries);
        if (i == 1) o->f_NomOutil = "top stripe";
        if (i == 2) o->f_listeNomExport[1] = "draft mid";
        p_study.f_liste_profil.ajouter(std::move(o));
    }
    p_study.f_liste_profil.f_couleurProfileSelectionneStd = CreerCoulRGB(250, 128, 64);

    p_study.f_twistRefDeg = 4.5f;
    p_study.f_indexProfileTwistRef = 2;
    p_study.f_Locked = true;
    p_study.f_Comments = {"first comment", "", "second comment with a degree sign \xC2\xB0"};
    p_study.f_GlobalParameters = {"Wind", "Sea"};
    p_study.f_GlobalParametersValues = {"fresh", "calm"};
    p_study.f_PrivacyTag = 4321;
    p_study.f_BackgroundImageOrientation = 6;
    p_study.f_BackgroundImageFlipVsX = true;
    p_study.f_BackgroundImageFlipVsY = false;
    p_study.f_Tack = 1;
    p_study.f_ViewPointMode = 1;
    p_study.f_IdCam = 2;
    p_study.f_Profiles3DMode = 1;
    p_study.f_Profiles3DModeDefaultTiltRd = 0.0523599f;
    p_study.f_SailCategory = "Mainsail";
    p_study.f_SailID = "MAIN-A";
}

// Writes a sound study of another save (a comment, no tool) to p_file, in
// the form its name gives; returns the file's bytes.
inline std::string WriteEarlierStudy(const std::filesystem::path& p_file) {
    t_TWVProject earlier;
    earlier.f_Comments = {"saved earlier"};
    SaveStudyFile(p_file, earlier, 0);
    return ReadFileBytes(p_file);
}

}  // namespace tv::test
