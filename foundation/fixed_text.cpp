/*
 * Formats reals with fixed decimals through std::to_chars, and replaces a file whole by writing a
 * temporary file and renaming it over the target.
 */
#include "foundation/fixed_text.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "foundation/errors.h"

namespace tv {

void AppendFixed(std::string& out, double value, int decimals, int width) {
    // 39 integer digits of the largest single, a sign, the point and the
    // decimals fit easily; doubles up to 1e300 as well.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    const std::size_t len = static_cast<std::size_t>(res.ptr - buf);
    // Padding goes on the left and text longer than width is kept whole. For example, 3.14159 with
    // 2 decimals and width 8 gives "3.14" padded with 4 spaces.
    if (width > 0 && len < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - len, ' ');
    out.append(buf, len);
}

std::string FixedText(double value, int decimals) {
    std::string s;
    AppendFixed(s, value, decimals);
    return s;
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target(path);
    std::filesystem::path temp = target;
    // The temporary file sits beside the target as "<path>.tmp~", so the rename stays within one
    // folder.
    temp += ".tmp~";
    auto fail = [&] {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw EFCreateError("Cannot create file " + path);
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out || !out.flush()) {
            out.close();
            fail();
        }
    }
    std::error_code ec;
    // An error from the rename removes the temporary file and raises the same error as a failed
    // write.
    std::filesystem::rename(temp, target, ec);
    if (ec) fail();
}

}  // namespace tv
