// tv-make-sample: writes a synthetic sample set (photograph, boat file,
// sails file, situation CSV and ground truth) into a folder.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/sample/sample_files.h"
#include "tools/sample/sample_scene.h"

int main(int argc, char** argv) {
    // Exits with 2 for wrong usage and with 1 for any failure inside the try block.
    if (argc < 2) {
        std::fprintf(stderr, "usage: tv-make-sample <folder> [width height [seed]]\n");
        return 2;
    }
    tv::sample::SampleOptions options;
    try {
        // Width and height are read only as a pair, and a seed needs both before it. Non-numeric
        // text makes stoi or stoull throw, which is reported below.
        if (argc >= 4) {
            options.width = std::stoi(argv[2]);
            options.height = std::stoi(argv[3]);
        }
        if (argc >= 5) options.seed = std::stoull(argv[4]);
        // The range check applies to the default size too, not only to sizes given on the command
        // line.
        if (options.width < 64 || options.height < 48 || options.width > 20000 || options.height > 20000)
            throw std::invalid_argument("picture size out of range");
        tv::sample::WriteSampleSet(tv::sample::BuildScene(options), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tv-make-sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
