/*
 * Formats doubles as fixed-point text through std::to_chars, which ignores the locale. Wraps the
 * atomic file writers so that a FileWriteError reaches the caller as EFCreateError naming the path
 * and the system's reason.
 */
#include "foundation/list_text_output.h"

#include "foundation/errors.h"
#include "platform/atomic_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tv {

std::string FormatFixed(double value, int decimals) {
    // NaN and infinities get these exact texts, a NaN keeping its sign, and never reach to_chars.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::array<char, 400> buffer;  // the largest double has 309 integer digits
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    // A text longer than the buffer, such as 1e308 with 100 decimals (309 digits, a point and 100
    // more), gives an empty string.
    if (result.ec != std::errc()) return {};
    return std::string(buffer.data(), result.ptr);
}

std::string FormatFixedWidth(double value, int width, int decimals) {
    std::string text = FormatFixed(value, decimals);
    // A text already at least width long is returned as it is, never cut.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

namespace {

// The system's reason (a full disk, a read-only folder) follows the message,
// as a study save gives it.
[[noreturn]] void ThrowCreateError(const std::filesystem::path& path, const FileWriteError& e) {
    std::string message = "Cannot create file " + path.string();
    if (!e.Reason().empty()) message += ": " + e.Reason();
    throw EFCreateError(message);
}

}  // namespace

void ReplaceFileWith(const std::filesystem::path& path, std::string_view bytes) {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const FileWriteError& e) {
        ThrowCreateError(path, e);
    }
}

void ReplaceFilesWith(const std::vector<FileContent>& files) {
    try {
        WriteFilesAtomically(files);
    } catch (const FileWriteError& e) {
        ThrowCreateError(e.File(), e);
    }
}

}  // namespace tv
