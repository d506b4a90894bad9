#include "foundation/quendal_cipher.h"

#include <cstring>
#include <istream>
#include <numeric>
#include <string_view>
#include <vector>

bool T_QuendalCipher::CheckKeys(std::string_view Key) const {
    if (Key.empty()) return false;
    if (keyXOR.empty()) throw tv::CipherKeyError();
    return true;
}

namespace {

// Applies `step(byte, keyByte, xorByte)` to `size` bytes from `in` to `out`,
// the keys standing where they stand at byte `position` of the stream and
// repeating from their start when used up. `out` is `in` or lies before it.
// Returns the bitwise OR of every byte written.
template <typename Step>
std::uint8_t CipherBytes(std::string_view key, std::u16string_view keyXOR, const std::uint8_t* in,
                         std::uint8_t* out, std::size_t size, std::uint64_t position, Step step) {
    const std::size_t nj = key.size();
    const std::size_t nk = keyXOR.size();
    const std::size_t period = std::lcm(nj, nk);
    constexpr std::size_t kChunk = 64;
    constexpr std::size_t kMaxPeriod = 4096;
    std::size_t i = 0;
    std::size_t phase = static_cast<std::size_t>(position % period);
    std::uint8_t written = 0;
    if (period <= kMaxPeriod && size >= 2 * period + kChunk) {
        // Both keys laid out over their common period and one chunk beyond,
        // so a chunk of bytes takes its key bytes from two straight runs and
        // the compiler handles it many bytes at a time. Each chunk is read
        // whole before it is written, so `out` may lie before `in`.
        std::vector<std::uint8_t> adds(period + kChunk);
        std::vector<std::uint8_t> xors(period + kChunk);
        for (std::size_t t = 0; t < adds.size(); ++t) {
            adds[t] = static_cast<std::uint8_t>(key[t % nj]);
            xors[t] = static_cast<std::uint8_t>(keyXOR[t % nk] & 0xFF);
        }
        // The phase moves by the chunk modulo the period: one subtraction at
        // most, rather than a division that each chunk would wait on.
        const std::size_t advance = kChunk % period;
        for (; size - i >= kChunk; i += kChunk) {
            std::uint8_t chunk[kChunk];
            std::memcpy(chunk, in + i, kChunk);
            const std::uint8_t* a = adds.data() + phase;
            const std::uint8_t* x = xors.data() + phase;
            for (std::size_t b = 0; b < kChunk; ++b) chunk[b] = step(chunk[b], a[b], x[b]);
            for (std::size_t b = 0; b < kChunk; ++b) written |= chunk[b];
            std::memcpy(out + i, chunk, kChunk);
            phase += advance;
            if (phase >= period) phase -= period;
        }
    }
    std::size_t j = phase % nj;
    std::size_t k = phase % nk;
    for (; i < size; ++i) {
        const auto add = static_cast<std::uint8_t>(key[j]);
        const auto x = static_cast<std::uint8_t>(keyXOR[k] & 0xFF);
        out[i] = step(in[i], add, x);
        written |= out[i];
        if (++k == nk) k = 0;
        if (++j == nj) j = 0;
    }
    return written;
}

// Lambdas, not functions: each is a type of its own, inlined into the loop.
constexpr auto kEncodeStep = [](std::uint8_t b, std::uint8_t add, std::uint8_t x) {
    return static_cast<std::uint8_t>(T_QuendalCipher::AddMod256(b, add) ^ x);
};
constexpr auto kDecodeStep = [](std::uint8_t b, std::uint8_t add, std::uint8_t x) {
    return T_QuendalCipher::AddMod256(static_cast<std::uint8_t>(b ^ x), static_cast<std::uint8_t>(-add));
};

}  // namespace

void T_QuendalCipher::Encode(std::string_view Key, std::uint8_t* Buf, std::uint32_t Size) const {
    if (!CheckKeys(Key)) return;
    CipherBytes(Key, keyXOR, Buf, Buf, Size, 0, kEncodeStep);
}

void T_QuendalCipher::Decode(std::string_view Key, std::uint8_t* Buf, std::uint32_t Size) const {
    if (!CheckKeys(Key)) return;
    CipherBytes(Key, keyXOR, Buf, Buf, Size, 0, kDecodeStep);
}

bool T_QuendalCipher::DecodeAt(std::string_view Key, const std::uint8_t* In, std::uint8_t* Out,
                               std::size_t Size, std::uint64_t Position) const {
    if (!CheckKeys(Key)) {
        if (Size > 0 && Out != In) std::memmove(Out, In, Size);
        std::uint8_t written = 0;
        for (std::size_t i = 0; i < Size; ++i) written |= Out[i];
        return written < 0x80;
    }
    return CipherBytes(Key, keyXOR, In, Out, Size, Position, kDecodeStep) < 0x80;
}

void T_QuendalCipher::TransformStream(std::string_view Key, std::iostream& stream, bool encode) const {
    // Checked before reading so that a key error leaves the stream untouched.
    if (!CheckKeys(Key)) return;
    const std::streampos start = stream.tellg();
    if (start == std::streampos(-1)) throw EReadError();
    stream.seekg(0, std::ios::end);
    const std::streampos end = stream.tellg();
    if (!stream || end < start) throw EReadError();
    const auto count = static_cast<std::size_t>(end - start);
    if (count > 0xFFFFFFFFu) throw EReadError("Stream too large to scramble");
    std::vector<std::uint8_t> bytes(count);
    stream.seekg(start);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    if (static_cast<std::size_t>(stream.gcount()) != count) throw EReadError();
    const auto size = static_cast<std::uint32_t>(count);
    if (encode) {
        Encode(Key, bytes.data(), size);
    } else {
        Decode(Key, bytes.data(), size);
    }
    stream.seekp(start);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(count));
    if (!stream) throw EWriteError();
}

void T_QuendalCipher::EncodeStream(std::string_view Key, std::iostream& stream) const {
    TransformStream(Key, stream, true);
}

void T_QuendalCipher::DecodeStream(std::string_view Key, std::iostream& stream) const {
    TransformStream(Key, stream, false);
}
