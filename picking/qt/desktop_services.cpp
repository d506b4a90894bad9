// The desktop's browser, programs and connection state.

#include "picking/qt/desktop_services.h"

#include <cstdint>

#include "foundation/internet_status.h"
#include "platform/process.h"

namespace tv {

bool SystemDesktopServices::OpenUrl(const std::string& address) {
    return static_cast<bool>(OpenWithDefaultProgram(address));
}

bool SystemDesktopServices::StartProgram(const std::filesystem::path& program) {
    // A path that IsRunnableProgram rejects fails here without starting anything; the program gets
    // an empty argument list.
    if (!IsRunnableProgram(program.string())) return false;
    return static_cast<bool>(tv::StartProgram(program.string(), {}));
}

bool SystemDesktopServices::IsConnected() {
    std::uint32_t state = 7;
    // Only the returned flag counts; state is not read after the call.
    return internet_connecte(state);
}

}  // namespace tv
