#pragma once
// The least any reader of a study's text must do with it: read the file's
// bytes, unscramble them (".twvk"), and turn every line that holds an
// integer (an optional "-" and 1 to 19 digits, nothing else) into a value of
// one flat array made once at its largest size. No line is kept, no object
// built, no line number counted: what is left is the cost of touching the
// bytes and of the conversions, which no parse of this text can avoid.
//
// Lines end at "\r", "\n" or "\r\n"; an empty line between "\r" and "\n" is
// no number, so the three are one case here. The text is ASCII: the study
// writer never puts anything else on a number's line.
//
// Needs AVX2 (checked by the caller with AvxFloorAvailable).

#include <fcntl.h>
#include <immintrin.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "foundation/plain_decimal.h"
#include "foundation/quendal_cipher.h"

namespace tv::bench {

inline bool AvxFloorAvailable() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
}

// The integers of one text, in the order of their lines.
struct FloorValues {
    std::unique_ptr<std::int64_t[]> values;
    std::size_t count = 0;
};

namespace floor_detail {

// Room kept readable around the text: a number is loaded as the 16 bytes
// that end where its line ends, and line ends are searched 64 bytes at a
// time, past the text's last byte.
inline constexpr std::size_t kBefore = 64;
inline constexpr std::size_t kAfter = 128;
// Unscrambled and parsed in pieces of this size, so the bytes are still in
// the near cache when the parse reads them.
inline constexpr std::size_t kPiece = std::size_t{16} * 1024;

// The scrambled study files' keys (tv::kStudyAddKey added, then
// tv::kStudyXorKey XORed, each cycling from the stream's first byte) repeat
// together over this many bytes.
inline constexpr std::size_t kPeriod = tv::kStudyAddKey.size() * tv::kStudyXorKey.size();
inline constexpr std::size_t kCountBytes = 8;

#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")

// Both keys laid over their common period and 32 bytes beyond, so 32 bytes
// from any phase take their key bytes from two straight runs.
struct KeyRuns {
    alignas(32) std::uint8_t adds[kPeriod + 32];
    alignas(32) std::uint8_t xors[kPeriod + 32];
    KeyRuns() {
        for (std::size_t t = 0; t < kPeriod + 32; ++t) {
            adds[t] = static_cast<std::uint8_t>(tv::kStudyAddKey[t % tv::kStudyAddKey.size()]);
            xors[t] = static_cast<std::uint8_t>(tv::kStudyXorKey[t % tv::kStudyXorKey.size()]);
        }
    }
};

// Unscrambles [p_begin, p_end) where it lies; p_phase is the stream
// position of p_begin modulo the period, advanced past the bytes.
inline void Unscramble(const KeyRuns& p_keys, char* p_begin, char* p_end, std::size_t& pv_phase) {
    char* q = p_begin;
    std::size_t phase = pv_phase;
    for (; p_end - q >= 32; q += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p_keys.adds + phase));
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p_keys.xors + phase));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), _mm256_sub_epi8(_mm256_xor_si256(v, x), a));
        phase += 32;
        if (phase >= kPeriod) phase -= kPeriod;
    }
    for (; q < p_end; ++q) {
        *q = static_cast<char>(static_cast<std::uint8_t>(static_cast<std::uint8_t>(*q) ^ p_keys.xors[phase]) -
                               p_keys.adds[phase]);
        if (++phase == kPeriod) phase = 0;
    }
    pv_phase = phase;
}

// A line too long for one 16-byte load: 17 to 19 digits, checked for range.
inline bool LongInteger(const char* p_begin, const char* p_end, bool p_negative, std::int64_t& pv_value) {
    if (p_end - p_begin > 19) return false;
    std::uint64_t v = 0;
    for (const char* q = p_begin; q < p_end; ++q) {
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(*q) - '0');
        if (d > 9) return false;
        v = v * 10 + d;  // 19 digits stay below 2^64
    }
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + p_negative;
    if (v > limit) return false;
    pv_value = p_negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    return true;
}

// The line [p_begin, p_end) as an integer, false when it is not one. The 16
// bytes before p_end must be readable. Up to 16 digits go through the study
// reader's own conversion, so the floor converts as the reader does.
inline bool LineInteger(const char* p_begin, const char* p_end, std::int64_t& pv_value) {
    const bool negative = *p_begin == '-';
    const char* const digits = p_begin + negative;
    if (p_end - digits > 16) [[unlikely]]
        return LongInteger(digits, p_end, negative, pv_value);
    return ShortPlainDecimal(p_begin, p_end, pv_value);
}

// Finds the line ends among [p_from, p_to) and converts each line that ends
// there, from pv_lineStart on; pv_lineStart is left at the start of the line
// not yet ended. "\r" and "\n" both end a line: the empty line between
// the two of a "\r\n" is skipped. (Marking one end per line instead, from
// the "\r" and "\n" masks shifted, measured slower here: the skip is a
// jump taken every other time, which the branch predictor follows.)
inline std::int64_t* ParseLines(const char* p_from, const char* p_to, const char*& pv_lineStart,
                                std::int64_t* p_out) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const char* lineStart = pv_lineStart;
    for (const char* block = p_from; block < p_to; block += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
        const auto endsA = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(a, lf))));
        const auto endsB = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(b, cr), _mm256_cmpeq_epi8(b, lf))));
        std::uint64_t ends = (std::uint64_t{endsB} << 32) | endsA;
        if (p_to - block < 64) ends = _bzhi_u64(ends, static_cast<unsigned>(p_to - block));
        while (ends != 0) {
            const char* const end = block + std::countr_zero(ends);
            ends = _blsr_u64(ends);
            if (end != lineStart && LineInteger(lineStart, end, *p_out)) ++p_out;
            lineStart = end + 1;
        }
    }
    pv_lineStart = lineStart;
    return p_out;
}

#pragma GCC pop_options

// The whole file in one buffer with readable room around it; the text
// starts at Text().
class PaddedFile {
public:
    explicit PaddedFile(const std::filesystem::path& p_file) {
        const int fd = ::open(p_file.c_str(), O_RDONLY);
        if (fd < 0) throw std::runtime_error("cannot open " + p_file.string());
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            throw std::runtime_error("cannot read " + p_file.string());
        }
        size_ = static_cast<std::size_t>(st.st_size);
        bytes_ = std::make_unique_for_overwrite<char[]>(kBefore + size_ + kAfter);
        std::size_t done = 0;
        while (done < size_) {
            const ssize_t n = ::read(fd, bytes_.get() + kBefore + done, size_ - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        if (done != size_) throw std::runtime_error("cannot read " + p_file.string());
    }
    char* Text() { return bytes_.get() + kBefore; }
    std::size_t Size() const { return size_; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

}  // namespace floor_detail

// The integers of the study file's lines: read, unscrambled when p_scrambled
// (the byte count first, then that many bytes of text), and parsed, piece by
// piece while each is in the near cache. Raises on a file it cannot read or
// a scrambled stream whose count does not fit.
inline FloorValues FloorIntegerLines(const std::filesystem::path& p_file, bool p_scrambled) {
    using namespace floor_detail;
    PaddedFile file(p_file);
    char* text = file.Text();
    std::size_t size = file.Size();
    static const KeyRuns keys;
    std::size_t phase = 0;
    if (p_scrambled) {
        if (size < kCountBytes) throw std::runtime_error("short scrambled stream");
        Unscramble(keys, text, text + kCountBytes, phase);
        std::uint64_t count = 0;
        for (std::size_t k = kCountBytes; k-- > 0;) count = (count << 8) | static_cast<std::uint8_t>(text[k]);
        if (count > size - kCountBytes) throw std::runtime_error("bad scrambled count");
        text += kCountBytes;
        size = static_cast<std::size_t>(count);
    }
    // A number takes two bytes at least with its line end; the last line
    // may have none.
    FloorValues out;
    out.values = std::make_unique_for_overwrite<std::int64_t[]>(size / 2 + 1);
    std::int64_t* next = out.values.get();
    const char* lineStart = text;
    char* const end = text + size;
    for (char* piece = text; piece < end; piece += kPiece) {
        char* const pieceEnd = std::min(piece + kPiece, end);
        if (p_scrambled) Unscramble(keys, piece, pieceEnd, phase);
        next = ParseLines(piece, pieceEnd, lineStart, next);
    }
    // The last line, ended by a line end of our own in the room after the text.
    *end = '\n';
    next = ParseLines(end, end + 1, lineStart, next);
    out.count = static_cast<std::size_t>(next - out.values.get());
    return out;
}

}  // namespace tv::bench
