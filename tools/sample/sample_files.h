#pragma once
// The files of a sample set, written beside each other in one folder:
// "sail.png" and "sail.jpg" (the photograph), "sail_exif3.jpg",
// "sail_exif6.jpg" and "sail_exif8.jpg" (the same photograph stored turned,
// with the EXIF orientation that turns it upright), "BoatFile.xml",
// "SailsFile.xml" (stripe lengths are the true developed lengths),
// "situation.csv", "truth.json" (every expected value and the suggested
// picks) and "sail.twv" (the study: a hand-picked profile per stripe, each
// tilted as the scene tilts its stripe).

#include <filesystem>
#include <string>

#include "tools/sample/sample_scene.h"

class t_TWPicking3DSettings;

namespace tv::sample {

// Fills boat settings with the scene's boat: mast, the "Main" (type 0) and
// "Jib" (type 1) categories, and the camera "MainCam" calibrated on the
// scene's reference points.
void FillBoatSettings(const SampleScene& scene, t_TWPicking3DSettings& settings);

// The situation the sample was taken in: the wind and boat speeds and the
// true wind angle, negative on the port tack the scene shows.
inline constexpr const char* kSampleTWS = "14.2";
inline constexpr const char* kSampleTWA = "-35.5";
inline constexpr const char* kSampleBS = "7.1";

std::string SailsFileText(const SampleScene& scene);
std::string SituationCsvText();
std::string TruthJsonText(const SampleScene& scene);

// Writes the whole set into the folder (created when missing). Raises
// std::runtime_error naming the file that could not be written.
void WriteSampleSet(const SampleScene& scene, const std::filesystem::path& folder);

}  // namespace tv::sample
