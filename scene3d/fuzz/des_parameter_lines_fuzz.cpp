// Fuzz harness over the DES parameter-line interpreter of t_pElt. The first
// byte picks the parameter code, the rest is the line. Lines never raise:
// any exception is a finding, and so is a line that grows while it is read.

#include <cstdlib>
#include <string>

#include "scene3d/des_vocabulary.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_des_parameter_lines(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto code = static_cast<t_parametre>(data[0] % 40);
    std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t length = line.size();
    t_pElt record;
    bool continued = false;
    record.LireParamValueFromLigneFichierDES(code, line, continued);
    if (line.size() > length) std::abort();
    // A record filled from any line copies and writes its angles back.
    const std::unique_ptr<t_pElt> copy = record.get_copy();
    if (copy->deplaPoints.size() != record.deplaPoints.size()) std::abort();
    (void)StrAnglesDES(record.angles);
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_des_parameter_lines)
