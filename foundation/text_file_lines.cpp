#include "foundation/text_file_lines.h"

#include <algorithm>

#include "platform/file_bytes.h"

namespace tv {

void LineSplitter::Feed(std::string_view piece) {
    if (piece.empty()) return;
    std::size_t i = 0;
    if (afterReturn_) {
        afterReturn_ = false;
        if (piece[0] == '\n') i = 1;
    }
    const std::size_t n = piece.size();
    while (i < n) {
        const std::size_t end = piece.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            partial_.append(piece.substr(i));
            return;
        }
        if (partial_.empty()) {
            line_(piece.substr(i, end - i));
        } else {
            partial_.append(piece.substr(i, end - i));
            line_(partial_);
            partial_.clear();
        }
        i = end + 1;
        if (piece[end] == '\r') {
            if (i == n)
                afterReturn_ = true;
            else if (piece[i] == '\n')
                ++i;
        }
    }
}

void LineSplitter::Finish() {
    if (!partial_.empty()) line_(partial_);
    partial_.clear();
    afterReturn_ = false;
}

void ForEachLine(std::string_view text, const LineSink& line) {
    LineSplitter lines(line);
    lines.Feed(text);
    lines.Finish();
}

namespace {

// How much of the bytes can be read as UTF-8 without the bytes that follow:
// all but a sequence the end may have cut, which starts at the last lead
// byte. Cutting there reads the same as reading the whole: a sequence is
// only ever ended by the byte that starts the next one.
std::size_t Utf8Whole(std::string_view bytes) {
    const std::size_t n = bytes.size();
    for (std::size_t k = 1; k <= 4 && k <= n; ++k) {
        const auto b = static_cast<unsigned char>(bytes[n - k]);
        if (b < 0x80) return n - k + 1;
        if ((b & 0xC0) == 0xC0) return n - k;
    }
    return n;  // four continuation bytes: ill-formed whatever follows
}

// Decodes the bytes of a file block by block into UTF-8, as DecodeFileBytes
// decodes them whole: what a block's end cuts (a UTF-8 sequence, a UTF-16
// unit or surrogate pair) waits for the next block.
class BlockDecoder {
public:
    // `repairUtf8`: UTF-8 with ill-formed sequences, each read as U+FFFD.
    BlockDecoder(TextEncoding encoding, bool repairUtf8) : encoding_(encoding), repairUtf8_(repairUtf8) {}

    std::string_view Decode(std::string_view block, bool last) {
        switch (encoding_) {
            case TextEncoding::Utf8:
            case TextEncoding::Utf8Bom: {
                if (!repairUtf8_) return block;
                carry_.append(block);
                const std::size_t whole = last ? carry_.size() : Utf8Whole(carry_);
                out_ = Utf16ToUtf8(Utf8ToUtf16(std::string_view(carry_).substr(0, whole)));
                carry_.erase(0, whole);
                return out_;
            }
            case TextEncoding::Windows1252:
                out_ = Windows1252ToUtf8(block);
                return out_;
            case TextEncoding::Utf16LE:
            case TextEncoding::Utf16BE: {
                const bool bigEndian = encoding_ == TextEncoding::Utf16BE;
                carry_.append(block);
                std::size_t whole = carry_.size();
                if (!last) {
                    whole &= ~std::size_t{1};
                    if (whole >= 2) {
                        const auto hi = static_cast<unsigned char>(carry_[whole - (bigEndian ? 2 : 1)]);
                        if (hi >= 0xD8 && hi <= 0xDB) whole -= 2;  // a high surrogate waits for its pair
                    }
                }
                out_ = Utf16BytesToUtf8(std::string_view(carry_).substr(0, whole), bigEndian);
                carry_.erase(0, whole);
                return out_;
            }
        }
        return {};
    }

private:
    TextEncoding encoding_;
    bool repairUtf8_;
    std::string carry_;
    std::string out_;
};

struct FileEncoding {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t markBytes = 0;
    bool repairUtf8 = false;
};

// The first reading of the file: its byte-order mark, else whether all of
// it is UTF-8.
FileEncoding FindEncoding(FileBlocks& blocks, std::size_t blockBytes) {
    std::string buffer, pending;
    FileEncoding found;
    bool decided = false;
    bool valid = true;
    for (;;) {
        const std::string_view block = blocks.Next(buffer, blockBytes);
        const bool last = block.size() < blockBytes;
        pending.append(block);
        if (!decided && (pending.size() >= 3 || last)) {
            decided = true;
            const std::string_view head = pending;
            if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
                found.encoding = head[0] == '\xFF' ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
                found.markBytes = 2;
                return found;
            }
            if (head.starts_with("\xEF\xBB\xBF")) {
                found.encoding = TextEncoding::Utf8Bom;
                found.markBytes = 3;
                pending.erase(0, 3);
            }
        }
        if (decided) {
            const std::size_t whole = last ? pending.size() : Utf8Whole(pending);
            valid = IsValidUtf8(std::string_view(pending).substr(0, whole));
            pending.erase(0, whole);
        }
        if (!valid || last) break;
    }
    if (!valid) {
        if (found.encoding == TextEncoding::Utf8Bom)
            found.repairUtf8 = true;
        else
            found.encoding = TextEncoding::Windows1252;
    }
    return found;
}

}  // namespace

TextEncoding ForEachTextFileLine(const std::filesystem::path& file, std::uint64_t maxBytes,
                                 const LineSink& line, std::size_t blockBytes) {
    blockBytes = std::max<std::size_t>(blockBytes, 1);
    FileBlocks blocks(file, maxBytes);
    const FileEncoding found = FindEncoding(blocks, blockBytes);
    blocks.Rewind();
    BlockDecoder decoder(found.encoding, found.repairUtf8);
    LineSplitter lines(line);
    std::string buffer;
    std::size_t markLeft = found.markBytes;
    for (;;) {
        std::string_view block = blocks.Next(buffer, blockBytes);
        const bool last = block.size() < blockBytes;
        const std::size_t skipped = std::min(markLeft, block.size());
        block.remove_prefix(skipped);
        markLeft -= skipped;
        lines.Feed(decoder.Decode(block, last));
        if (last) break;
    }
    lines.Finish();
    return found.encoding;
}

}  // namespace tv
