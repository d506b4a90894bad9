#pragma once
// The lines of a DXF file as every writer of one puts them: each ended by
// CR LF, a group being its code line followed by its value line.

#include <string>
#include <string_view>

namespace tv {

inline void AppendDxfLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n", 2);
}

inline void AppendDxfGroup(std::string& out, std::string_view code, std::string_view value) {
    AppendDxfLine(out, code);
    AppendDxfLine(out, value);
}

}  // namespace tv
