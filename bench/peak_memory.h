#pragma once
// How far the resident memory of the benchmark program rises above where it
// stood when the watch was made (Linux: the peak is reset through
// /proc/self/clear_refs, after freed memory is handed back).

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace tv::bench {

class PeakRiseWatch {
public:
    PeakRiseWatch() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak becomes the current
        before_ = StatusMegabytes("VmRSS:");
    }
    double megabytes() const { return StatusMegabytes("VmHWM:") - before_; }

private:
    static double StatusMegabytes(const char* key) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(key, 0) == 0)
                return std::strtod(line.c_str() + std::strlen(key), nullptr) / 1024.0;
        return 0.0;
    }
    double before_ = 0.0;
};

// The rise while `work` runs.
template <typename Work>
double PeakRiseMegabytes(Work work) {
    const PeakRiseWatch watch;
    work();
    return watch.megabytes();
}

}  // namespace tv::bench
