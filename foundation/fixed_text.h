#pragma once
// Fixed-decimal text of reals ("%0.6f"-like), independent of the locale, and
// the replacement of a whole text file in one step. Used by the point-list
// writers (text forms, XYZ and DXF files).

#include <string>
#include <string_view>

namespace tv {

// Appends value with exactly `decimals` decimals and "." as separator,
// right-aligned in at least `width` characters. The exact binary value is
// rounded, ties to even, as printf does.
void AppendFixed(std::string& out, double value, int decimals, int width = 0);
std::string FixedText(double value, int decimals);

// Writes bytes to a temporary file beside `path`, then renames it over
// `path`: a failed write leaves any former file as it was. Raises
// EFCreateError "Cannot create file <path>".
void ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace tv
