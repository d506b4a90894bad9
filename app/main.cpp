// Tervane-Vision: measures the flying shape of sails from photographs.

#include <cstdio>
#include <cstring>

#include "picking/qt/program_main.h"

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
    // Only argv[1] is checked, so a flag given after a photograph path is not seen here; argc > 1
    // keeps strcmp away from a missing argument.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Tervane-Vision %s\n", TV_VERSION);
        return 0;
    }
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage();
        return 0;
    }
    // Any other first argument, or none, passes argc and argv unchanged to tv::ProgramMain, whose
    // result becomes the exit status.
    return tv::ProgramMain(argc, argv);
}
