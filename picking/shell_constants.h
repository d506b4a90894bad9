#pragma once
// Fixed texts and numbers of the program's outer frame: names, version,
// build date, the maker's addresses and the updater's file names.

namespace tv::shell {

inline constexpr const char* kProductTitle = "Tervane-Vision";
inline constexpr const char* kVersionText = "v1.3";
inline constexpr const char* kBuildDateText = "13 / March / 2025";
inline constexpr const char* kCompanyName = "Quendal";
// Folder below the documents folder that holds the global parameters.
inline constexpr const char* kApplicationFolder = "ZIDeduri/";
// The Web item's address: a host name without scheme.
inline constexpr const char* kWebAddress = "www.quendal.com";
// Base address of the version and online pages (a setting may replace it).
inline constexpr const char* kDefaultSiteAddress = "https://www.quendal.com/";
inline constexpr const char* kVersionPagePath = "ZIDeduriLatestVersion.php";
inline constexpr const char* kOnlinePagePath = "TervaneVisionOnline.php";
inline constexpr const char* kSetupAddress = "https://www.quendal.com/download/SetupTervaneVision.exe";
// The title every page of the maker's online service starts with.
inline constexpr const char* kOnlineTitle = "Tervane-Vision Online";
inline constexpr int kWebIconIndex = 20;
inline constexpr int kBackgroundPictureIndex = 0;
inline constexpr int kLogoPictureIndex = 3;
inline constexpr bool kSavePlainStudy = false;
inline constexpr bool kSaveScrambledStudy = true;
inline constexpr int kStudyTag = -1;
inline constexpr const char* kUpdaterFolder = "QuendalUpdate";
inline constexpr const char* kUpdaterProgram = "Updater";
inline constexpr const char* kUpdaterReplacement = "UpdaterUpdate";
inline constexpr const char* kUpdaterDataFile = "data.dat";
// Product registry root of the configuration.
inline constexpr const char* kRegistryRoot = "Software\\qzm\\Tervane2K\\";
// Splash: closed after this many milliseconds.
inline constexpr int kSplashMilliseconds = 2000;

}  // namespace tv::shell
