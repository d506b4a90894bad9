#pragma once
// The lines of a text, one at a time: of a text in memory, or of a text file
// read block by block without ever holding it whole. The lines are those
// SplitLines gives (CR LF, LF or CR end a line; a final line break adds no
// empty line), and a file's text is decoded as DecodeFileBytes decodes the
// whole file: a byte-order mark, else UTF-8 when the whole file is valid
// UTF-8, else Windows-1252.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/text_codec.h"

namespace tv {

// Each line given to `line`, in order; the view lasts for the call only.
using LineSink = std::function<void(std::string_view)>;

// Cuts a text given piece by piece into lines.
class LineSplitter {
public:
    explicit LineSplitter(LineSink line) : line_(std::move(line)) {}
    // The next piece of the text.
    void Feed(std::string_view piece);
    // The end of the text: the last line when it has no line break.
    void Finish();

private:
    LineSink line_;
    std::string partial_;       // the line under way, when a piece ended inside it
    bool afterReturn_ = false;  // the text so far ends with a CR: a LF next belongs to it
};

// The lines of a text in memory.
void ForEachLine(std::string_view text, const LineSink& line);

// The lines of a file, read in blocks of `blockBytes` (tests give small
// ones). Raises FileReadError as ReadFileBytes does, before the first line
// when the file cannot be opened, is not a regular file or is larger than
// maxBytes (the file is read through once to choose its encoding), at any
// line when reading fails. Returns what the bytes were found to be.
TextEncoding ForEachTextFileLine(const std::filesystem::path& file, std::uint64_t maxBytes,
                                 const LineSink& line, std::size_t blockBytes = std::size_t{1} << 16);

}  // namespace tv
