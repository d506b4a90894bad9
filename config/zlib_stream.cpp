/*
 * Inflates and deflates a whole byte buffer in place with zlib, swapping the buffer for the result
 * only after the call succeeds. Decompression feeds the whole buffer as input in one go and grows
 * the output 64 KiB per inflate call. It stops at the end of the stream or raises tv::ZlibError
 * carrying the input offset reached. Compression is a single compress2 call into a buffer sized by
 * compressBound.
 */
#include "config/zlib_stream.h"

#include <zlib.h>

#include <climits>
#include <string>

#include "config/settings_store_errors.h"

namespace {

// A settings file is a few hundred kilobytes; anything inflating beyond this
// is not one of ours and must not exhaust memory.
constexpr std::size_t kMaxInflated = std::size_t{256} << 20;

// Prefers zlib's own message text when the stream has one, else falls back to the numeric code.
std::string ZlibMessage(const z_stream& z, int code) {
    return z.msg != nullptr ? z.msg : ("zlib error " + std::to_string(code));
}

}  // namespace

void ZLibDecompressStreamInPlace(std::vector<std::uint8_t>& stream) {
    // avail_in is a uInt, so the whole buffer must fit one such count to be passed in a single
    // step.
    if (stream.size() > UINT_MAX) throw tv::ZlibError("zlib: compressed data too large");
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw tv::ZlibError("zlib: cannot start decompression");
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    std::vector<std::uint8_t> out;
    // Records how much input was consumed as the error offset and frees zlib's state before
    // throwing; stream is assigned only at the end, so on failure it is unchanged.
    const auto fail = [&](const std::string& message) {
        const std::uint64_t at = z.total_in;
        inflateEnd(&z);
        throw tv::ZlibError("zlib: " + message, {}, at);
    };
    for (;;) {
        // Checked at the top of each round, before the output grows.
        if (out.size() >= kMaxInflated) fail("decompressed data exceeds 256 MiB");
        const std::size_t before = out.size();
        out.resize(before + 65536);
        z.next_out = out.data() + before;
        z.avail_out = 65536;
        const int code = inflate(&z, Z_NO_FLUSH);
        // Trims the output back to the bytes inflate actually wrote this round.
        out.resize(before + 65536 - z.avail_out);
        // Z_STREAM_END ends the loop even when input remains, which is why trailing bytes are
        // ignored.
        if (code == Z_STREAM_END) break;
        // Fresh output room was given, so no progress means the input ran out.
        if (code == Z_BUF_ERROR) fail("data ends before the end of the compressed stream");
        if (code != Z_OK) fail("invalid compressed data (" + ZlibMessage(z, code) + ")");
    }
    inflateEnd(&z);
    stream = std::move(out);
}

void ZLibCompressStreamInPlace(std::vector<std::uint8_t>& stream) {
    // compressBound gives the worst-case output size, so one compress2 call always has room.
    uLongf size = compressBound(static_cast<uLong>(stream.size()));
    std::vector<std::uint8_t> out(size);
    const int code =
        compress2(out.data(), &size, stream.data(), static_cast<uLong>(stream.size()), Z_DEFAULT_COMPRESSION);
    if (code != Z_OK) throw tv::ZlibError("zlib: compression failed (error " + std::to_string(code) + ")");
    // compress2 has updated size to the bytes it wrote.
    out.resize(size);
    stream = std::move(out);
}
