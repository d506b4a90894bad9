#include "foundation/quendal_cipher.h"

#include <cstring>
#include <istream>
#include <numeric>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/processor_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

bool T_QuendalCipher::CheckKeys(std::string_view Key) const {
    if (Key.empty()) return false;
    if (keyXOR.empty()) throw tv::CipherKeyError();
    return true;
}

namespace {

// Lambdas, not functions: each is a type of its own, inlined into the loop.
constexpr auto kEncodeStep = [](std::uint8_t b, std::uint8_t add, std::uint8_t x) {
    return static_cast<std::uint8_t>(T_QuendalCipher::AddMod256(b, add) ^ x);
};
constexpr auto kDecodeStep = [](std::uint8_t b, std::uint8_t add, std::uint8_t x) {
    return T_QuendalCipher::AddMod256(static_cast<std::uint8_t>(b ^ x), static_cast<std::uint8_t>(-add));
};

using DecodeStep = std::remove_const_t<decltype(kDecodeStep)>;

constexpr std::size_t kChunk = 64;

// The chunks of CipherBytes: `step` applied to every whole chunk of `size`
// bytes, the key bytes taken from the runs at `phase`, which moves on by the
// chunk modulo the period (one subtraction at most, rather than a division
// that each chunk would wait on). ORs every byte written into `written`;
// returns the bytes done.
template <typename Step>
std::size_t CipherChunks(const std::uint8_t* in, std::uint8_t* out, std::size_t size,
                         const std::uint8_t* adds, const std::uint8_t* xors, std::size_t period,
                         std::size_t& phase, std::uint8_t& written, Step step) {
    // Locals, not the references: the bytes written could otherwise alias them.
    const std::size_t advance = kChunk % period;
    std::size_t at = phase;
    std::uint8_t any = written;
    std::size_t i = 0;
    for (; size - i >= kChunk; i += kChunk) {
        std::uint8_t chunk[kChunk];
        std::memcpy(chunk, in + i, kChunk);
        const std::uint8_t* a = adds + at;
        const std::uint8_t* x = xors + at;
        for (std::size_t b = 0; b < kChunk; ++b) chunk[b] = step(chunk[b], a[b], x[b]);
        for (std::size_t b = 0; b < kChunk; ++b) any |= chunk[b];
        std::memcpy(out + i, chunk, kChunk);
        at += advance;
        if (at >= period) at -= period;
    }
    phase = at;
    written = any;
    return i;
}

#if defined(__x86_64__)
// CipherChunks for the decode step in AVX2, half a chunk per vector step.
[[gnu::target("avx2")]] std::size_t DecodeChunksAvx2(const std::uint8_t* in, std::uint8_t* out,
                                                     std::size_t size, const std::uint8_t* adds,
                                                     const std::uint8_t* xors, std::size_t period,
                                                     std::size_t& phase, std::uint8_t& written) {
    const std::size_t advance = kChunk % period;
    std::size_t at = phase;
    __m256i any = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; size - i >= kChunk; i += kChunk) {
        // Both halves read before either is written: `out` may lie before `in`.
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 32));
        const auto* a = reinterpret_cast<const __m256i*>(adds + at);
        const auto* x = reinterpret_cast<const __m256i*>(xors + at);
        const __m256i plainLo =
            _mm256_sub_epi8(_mm256_xor_si256(lo, _mm256_loadu_si256(x)), _mm256_loadu_si256(a));
        const __m256i plainHi =
            _mm256_sub_epi8(_mm256_xor_si256(hi, _mm256_loadu_si256(x + 1)), _mm256_loadu_si256(a + 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), plainLo);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 32), plainHi);
        any = _mm256_or_si256(any, _mm256_or_si256(plainLo, plainHi));
        at += advance;
        if (at >= period) at -= period;
    }
    alignas(32) std::uint8_t bytes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), any);
    for (const std::uint8_t byte : bytes) written |= byte;
    phase = at;
    return i;
}
#endif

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
#if defined(__x86_64__)
        if (std::is_same_v<Step, DecodeStep> && tv::ProcessorHasAvx2())
            i = DecodeChunksAvx2(in, out, size, adds.data(), xors.data(), period, phase, written);
        else
#endif
            i = CipherChunks(in, out, size, adds.data(), xors.data(), period, phase, written, step);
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
