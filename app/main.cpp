// Tervane-Vision: measures the flying shape of sails from photographs.

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/value_types.h"

namespace {

void PrintUsage() {
    std::printf(
        "Usage: tervane-vision [PHOTO]\n"
        "  PHOTO      a BMP, JPEG or PNG photograph of a sail to open\n"
        "  --version  print the version and exit\n"
        "  --help     print this text and exit\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Every text the program writes uses "." and no thousands separator.
    SET_SeparateurMilliers('\0');
    SET_SeparateurDecimal('.');

    if (argc > 1 && (std::strcmp(argv[1], "--version") == 0)) {
        std::printf("Tervane-Vision %s\n", TV_VERSION);
        return 0;
    }
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage();
        return 0;
    }
    std::printf("Tervane-Vision %s\n", TV_VERSION);
    if (argc > 1) {
        const std::filesystem::path photo = argv[1];
        if (!std::filesystem::is_regular_file(photo)) {
            std::fprintf(stderr, "tervane-vision: cannot open '%s': no such file\n", argv[1]);
            return 1;
        }
        std::printf("Photograph: %s\n", photo.c_str());
        std::printf("The picking window is not available in this build yet.\n");
        return 0;
    }
    PrintUsage();
    return 0;
}
