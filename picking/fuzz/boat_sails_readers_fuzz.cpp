// Fuzz harness over the boat-file and sails-file readers. The first byte
// picks the reader (XML boat file, legacy text boat file, sails file); the
// rest is the file. A boat file that reads must write an XML file that reads
// back and writes again identically; a failed read must leave the object as
// it was. A calibration saved into an XML boat file that reads must read back
// from it. The readers' own typed errors are expected; anything else, a
// mismatch or a sanitizer report is a finding.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "picking/boat_settings.h"
#include "picking/sails_file.h"
#include "testsupport/fuzz_replay.h"

namespace {

namespace fs = std::filesystem;

// One scratch folder per process, removed at exit: the readers take file names.
struct Scratch {
    fs::path folder = fs::temp_directory_path() / ("tv_fuzz_boat_sails_" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(folder); }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

const fs::path& ScratchFolder() {
    static const Scratch scratch;
    return scratch.folder;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A boat that the reader must not disturb when it fails.
void FillSentinel(t_TWPicking3DSettings& s) {
    s.f_version = 77;
    s.f_comment = "sentinel";
    s.AddSailCategory("Keep", 1, {1, 2, 3}, {4, 5, 6});
}

bool IsSentinel(const t_TWPicking3DSettings& s) {
    return s.f_version == 77 && s.f_comment == "sentinel" && s.f_listeSailCat.size() == 1 &&
           s.CamCount() == 0;
}

void FuzzBoat(const std::string& bytes, bool xml) {
    const fs::path file = ScratchFolder() / (xml ? "boat.xml" : "boat.txt");
    WriteBytes(file, bytes);
    t_TWPicking3DSettings boat;
    FillSentinel(boat);
    try {
        if (xml)
            boat.LoadFromXMLBoatFile(file);
        else
            boat.LoadFromTXTBoatFile(file);
    } catch (const tv::BoatFileError&) {
        if (!IsSentinel(boat)) std::abort();
        return;
    }
    if (xml && boat.CamCount() > 0) {
        // The calibration written into the file the settings came from: the
        // file reads back with the new values, or, refused, stays as it was.
        const std::string before = ReadBytes(file);
        t_TWPicking3DSettingsCam& cam = boat.GetCamSettings(0);
        cam.f_imageFilenameForCalibration = "D:\\\xC3\x89talonnage <&> \"2\".jpg";
        cam.f_RefPtA_Image = {1.5f, 2.5f};
        cam.f_RefPtB_Image = {-3.25f, 1e6f};
        if (boat.SaveCalibrationDataToXMLBoatFile(file)) {
            t_TWPicking3DSettings back;
            back.LoadFromXMLBoatFile(file);
            if (back.CamCount() != boat.CamCount() ||
                back.GetCamSettings(0).f_imageFilenameForCalibration != cam.f_imageFilenameForCalibration ||
                back.GetCamSettings(0).f_RefPtA_Image != cam.f_RefPtA_Image ||
                back.GetCamSettings(0).f_RefPtB_Image != cam.f_RefPtB_Image ||
                back.f_listeSailCat != boat.f_listeSailCat || back.f_comment != boat.f_comment)
                std::abort();
        } else if (ReadBytes(file) != before) {
            std::abort();
        }
    }
    const fs::path once = ScratchFolder() / "once.xml";
    const fs::path twice = ScratchFolder() / "twice.xml";
    if (!boat.SaveToXMLBoatFile(once)) std::abort();
    t_TWPicking3DSettings again;
    again.LoadFromXMLBoatFile(once);
    // Texts may lose the control characters XML cannot carry; nothing else.
    if (again.CamCount() != boat.CamCount() || again.f_listeSailCat.size() != boat.f_listeSailCat.size())
        std::abort();
    if (!again.SaveToXMLBoatFile(twice)) std::abort();
    t_TWPicking3DSettings third;
    third.LoadFromXMLBoatFile(twice);
    const fs::path thrice = ScratchFolder() / "thrice.xml";
    if (!third.SaveToXMLBoatFile(thrice)) std::abort();
    if (ReadBytes(twice) != ReadBytes(thrice)) std::abort();
}

void FuzzSails(const std::string& bytes) {
    t_SailConfigLibrary lib;
    lib.f_FileVersion = "sentinel";
    try {
        lib.LoadFromXMLBytes(bytes, "fuzz");
    } catch (const tv::SailsFileError&) {
        if (lib.f_FileVersion != "sentinel" || lib.Count() != 0) std::abort();
        return;
    }
    // Every lookup stays within the lists.
    for (std::int32_t i = 0; i < lib.Count(); ++i) {
        const t_SailConfigData& sail = lib[i];
        if (lib.GetIndiceSail(sail.f_Identificateur) > i) std::abort();
        const t_SailStripeConfigDataList& stripes = sail.f_SailStripeConfigDataList;
        const std::int32_t nearest = stripes.GetIndexStripePlusProche(0.5f);
        if (nearest >= stripes.Count() || (stripes.Count() > 0 && nearest < 0)) std::abort();
    }
}

}  // namespace

int tv_fuzz_boat_sails_readers(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            FuzzBoat(bytes, true);
            break;
        case 1:
            FuzzBoat(bytes, false);
            break;
        default:
            FuzzSails(bytes);
            break;
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_boat_sails_readers)
