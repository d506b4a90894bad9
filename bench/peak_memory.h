#pragma once
// How far the resident memory of the benchmark program rises above where it
// stood when the watch was made (Linux: the peak is reset through
// /proc/self/clear_refs, after freed memory is handed back).

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The same, measured in a child process forked for it, so what earlier
// work left in this process's heap neither hides nor adds to the rise; -1
// when the child fails.
template <typename Work>
double PeakRiseInChildMegabytes(Work work) {
    int fds[2];
    if (pipe(fds) != 0) return -1.0;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const double rise = PeakRiseMegabytes(work);
        const ssize_t written = write(fds[1], &rise, sizeof rise);
        _exit(written == static_cast<ssize_t>(sizeof rise) ? 0 : 1);
    }
    close(fds[1]);
    double rise = -1.0;
    if (pid < 0 || read(fds[0], &rise, sizeof rise) != static_cast<ssize_t>(sizeof rise)) rise = -1.0;
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return rise;
}

}  // namespace tv::bench
