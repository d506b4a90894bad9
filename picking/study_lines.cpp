#include "picking/study_lines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "foundation/number_text.h"
#include "foundation/plain_decimal.h"
#include "foundation/processor_features.h"
#include "foundation/text_helpers.h"
#include "foundation/version_tag.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tv {

namespace {

std::string Shortened(std::string_view p_text) {
    constexpr std::size_t kMax = 40;
    if (p_text.size() <= kMax) return std::string(p_text);
    return std::string(p_text.substr(0, kMax)) + "...";
}

}  // namespace

StudyFormatError::StudyFormatError(std::size_t p_line, std::string_view p_text)
    : Error("Study file, line " + std::to_string(p_line + 1) + ": '" + Shortened(p_text) +
            "' is not a valid value"),
      FileFormatError({}, p_line + 1, std::nullopt) {}

StudyLineCursor::StudyLineCursor(const t_liste_lignes& p_lines, std::size_t p_position, std::string p_version)
    : lines_(&p_lines), position_(p_position), version_(std::move(p_version)) {}

StudyLineCursor::StudyLineCursor(std::string_view p_text, std::size_t p_offset, std::size_t p_position,
                                 std::string p_version)
    : text_(p_text), offset_(p_offset), position_(p_position), version_(std::move(p_version)) {}

namespace {

// A DDMMYYYY date as VersionTagNumber gives it (YYYYMMDD), taken straight
// from its eight digits; -1 when the text is not eight digits. Every block
// of every tool asks for its sections, so this stays off the tag parser.
std::int64_t EightDigitDateNumber(std::string_view p_date) {
    if (p_date.size() != 8) return -1;
    std::int64_t d[8];
    for (std::size_t i = 0; i < 8; ++i) {
        if (p_date[i] < '0' || p_date[i] > '9') return -1;
        d[i] = p_date[i] - '0';
    }
    const std::int64_t year = ((d[4] * 10 + d[5]) * 10 + d[6]) * 10 + d[7];
    return year * 10000 + (d[2] * 10 + d[3]) * 100 + d[0] * 10 + d[1];
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// Where the first '\r' or '\n' lies from p_begin on, or p_end. Lines are
// short and numerous, so eight bytes are tested at a time.
const char* LineEnd(const char* p_begin, const char* p_end) {
    const char* q = p_begin;
    while (p_end - q >= 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, q, 8);
        const std::uint64_t cr = eight ^ (kOnes * '\r');
        const std::uint64_t lf = eight ^ (kOnes * '\n');
        // The lowest flagged byte is exactly the first zero byte; flags above
        // it may be false, which does not matter.
        const std::uint64_t found = ((cr - kOnes) & ~cr & kHighs) | ((lf - kOnes) & ~lf & kHighs);
        if (found != 0) {
            if constexpr (std::endian::native == std::endian::little) return q + std::countr_zero(found) / 8;
            break;
        }
        q += 8;
    }
    while (q < p_end && *q != '\r' && *q != '\n') ++q;
    return q;
}

// How many of the eight bytes (the first in the lowest) are decimal digits
// before the first one that is not. A byte below '0' borrows from the bytes
// after it and one far above '9' carries into them, but never into those
// before it, so the first non-digit is always found where it is.
std::uint64_t DigitsAtStart(std::uint64_t p_eight) {
    const std::uint64_t x = p_eight - kOnes * '0';
    const std::uint64_t notDigit = ((x + kOnes * 0x76) | x) & kHighs;
    return notDigit == 0 ? 8 : static_cast<std::uint64_t>(std::countr_zero(notDigit)) / 8;
}

// The value of eight digit characters, the first (most significant) in the
// lowest byte; leading zero bytes stand for leading zeros.
std::uint64_t EightDigitsValue(std::uint64_t p_eight) {
    std::uint64_t v = (p_eight & 0x0F0F0F0F0F0F0F0Fu) * 2561 >> 8;
    v = (v & 0x00FF00FF00FF00FFu) * 6553601 >> 16;
    return (v & 0x0000FFFF0000FFFFu) * 42949672960001u >> 32;
}

constexpr std::int64_t kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

}  // namespace

bool StudyLineCursor::Since(std::string_view p_date) const {
    std::int64_t date = EightDigitDateNumber(p_date);
    if (date < 0) date = VersionTagNumber(p_date);
    if (!versionNumber_) versionNumber_ = VersionTagNumber(version_);
    return date < *versionNumber_;
}

std::string_view StudyLineCursor::Next() {
    if (AtEnd()) throw EndOfLines{};
    ++position_;
    if (lines_) return last_ = (*lines_)[position_ - 1];
    // As SplitLines cuts them: "\r\n", "\r" or "\n" ends the line.
    const char* const begin = text_.data() + offset_;
    const char* const end = text_.data() + text_.size();
    const char* q = LineEnd(begin, end);
    last_ = std::string_view(begin, static_cast<std::size_t>(q - begin));
    if (q < end && *q == '\r') ++q;
    if (q < end && *q == '\n') ++q;
    offset_ = static_cast<std::size_t>(q - text_.data());
    return last_;
}

void StudyLineCursor::Malformed() const {
    throw StudyFormatError(position_ - 1, last_);
}

namespace {

// The value of the k digit characters at the start of the eight bytes (k
// from 1 to 8).
inline std::uint64_t LeadingDigitsValue(std::uint64_t p_eight, std::uint64_t p_k) {
    return EightDigitsValue(p_eight << (8 * (8 - p_k)));
}

// The plain decimal line at p_line (an optional "-", 1 to 18 digits, then
// "\r\n", "\r", "\n" or the text's end): its value, and the byte after its
// line end; null when the line is anything else.
inline const char* PlainDecimalLine(const char* p_line, const char* p_end, std::int64_t& pv_value) {
    if (p_line >= p_end) return nullptr;
    const bool negative = *p_line == '-';
    const char* const digits = p_line + negative;
    const char* q = digits;
    std::uint64_t v = 0;
    if (std::endian::native == std::endian::little && p_end - digits >= 24) {
        // The usual case, away from the text's end: up to 24 bytes read as
        // three words, the digit run of each taken at once.
        std::uint64_t w0 = 0;
        std::memcpy(&w0, q, 8);
        const std::uint64_t k0 = DigitsAtStart(w0);
        if (k0 < 8) {
            if (k0 == 0) return nullptr;
            v = LeadingDigitsValue(w0, k0);
            q += k0;
        } else {
            std::uint64_t w1 = 0;
            std::memcpy(&w1, q + 8, 8);
            const std::uint64_t k1 = DigitsAtStart(w1);
            v = EightDigitsValue(w0);
            if (k1 < 8) {
                if (k1 > 0) v = v * static_cast<std::uint64_t>(kPowersOfTen[k1]) + LeadingDigitsValue(w1, k1);
                q += 8 + k1;
            } else {
                std::uint64_t w2 = 0;
                std::memcpy(&w2, q + 16, 8);
                const std::uint64_t k2 = DigitsAtStart(w2);
                if (k2 > 2) return nullptr;  // more than 18 digits: the general way
                v = v * 100000000u + EightDigitsValue(w1);
                if (k2 > 0) v = v * static_cast<std::uint64_t>(kPowersOfTen[k2]) + LeadingDigitsValue(w2, k2);
                q += 16 + k2;
            }
        }
    } else {
        while (q < p_end && static_cast<unsigned char>(*q - '0') <= 9 && q - digits < 18)
            v = v * 10 + static_cast<std::uint64_t>(*q++ - '0');
        if (q == digits) return nullptr;
        if (q == p_end) {
            pv_value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
            return q;
        }
    }
    if (*q == '\r') {
        ++q;
        if (q < p_end && *q == '\n') ++q;
    } else if (*q == '\n') {
        ++q;
    } else {
        return nullptr;
    }
    pv_value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    return q;
}

inline float E6ToReal(std::int64_t p_value) {
    return static_cast<float>(static_cast<double>(p_value) / 1000000.0);
}

// A point's two values as E6ToReal gives each: both divisions in one
// instruction, each lane rounded exactly as the scalar one.
inline t_vect2 E6ToPoint(std::int64_t p_x, std::int64_t p_y) {
#if defined(__SSE2__)
    const __m128d both =
        _mm_div_pd(_mm_set_pd(static_cast<double>(p_y), static_cast<double>(p_x)), _mm_set1_pd(1000000.0));
    alignas(16) float out[4];
    _mm_store_ps(out, _mm_cvtpd_ps(both));
    return {out[0], out[1]};
#else
    return {E6ToReal(p_x), E6ToReal(p_y)};
#endif
}

#if defined(__SSE2__)

// The "\n" bytes among the 64 at p_block, one bit each.
inline std::uint64_t LineFeeds64(const char* p_block) {
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t feeds = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_block + 16 * k));
        feeds |=
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))))
            << (16 * k);
    }
    return feeds;
}

#endif

#if defined(__x86_64__)

// The last n bytes of 16 set, for n from 0 to 16: the 16 bytes at kLastBytes + n.
alignas(32) constexpr std::int8_t kLastBytes[32] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                                    0,  0,  0,  0,  0,  -1, -1, -1, -1, -1, -1,
                                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Four 32-bit signs, + then -: the 16 bytes at kSigns + 4 x (negative).
alignas(32) constexpr std::int32_t kSigns[8] = {1, 1, 1, 1, -1, -1, -1, -1};

// One point from its two lines, the x line from p_x to the line feed at
// p_xFeed, the y line from there to p_yFeed, each line a plain decimal (an
// optional "-", 1 to 16 digits) ended by "\r\n"; false, nothing written,
// when either line is anything else. The 17 bytes before each line feed are
// read. Both lines go through the same vector steps, x in the low half and
// y in the high one: digits in pairs, fours and eights, then each value as
// high eight digits x 10^8 + low eight digits in double precision, which
// rounds once, as the conversion of the whole integer does, and is divided
// as E6ToPoint divides.
[[gnu::target("avx2")]] inline bool PlainPointAvx2(const char* p_x, const char* p_xFeed, const char* p_yFeed,
                                                   t_vect2& pv_point) {
    if (((p_xFeed[-1] ^ '\r') | (p_yFeed[-1] ^ '\r')) != 0) return false;
    const char* const y = p_xFeed + 1;
    const bool xNegative = *p_x == '-';
    const bool yNegative = *y == '-';
    const std::size_t xDigits = static_cast<std::size_t>(p_xFeed - 1 - p_x) - xNegative;
    const std::size_t yDigits = static_cast<std::size_t>(p_yFeed - 1 - y) - yNegative;
    // Unsigned: no digit at all wraps around.
    if (xDigits - 1 >= 16 || yDigits - 1 >= 16) return false;
    const auto at = [](const void* p_bytes) { return static_cast<const __m128i*>(p_bytes); };
    const __m256i bytes = _mm256_loadu2_m128i(at(p_yFeed - 17), at(p_xFeed - 17));
    const __m256i inLine = _mm256_loadu2_m128i(at(kLastBytes + yDigits), at(kLastBytes + xDigits));
    const __m256i d = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
    const __m256i isDigit = _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(9)), d);
    if (!_mm256_testc_si256(isDigit, inLine)) return false;
    const __m256i digits = _mm256_and_si256(d, inLine);
    // Bytes times 10, 1; pairs times 100, 1; fours times 10000, 1.
    const __m256i pairs = _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010A));
    const __m256i fours = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
    const __m256i eights =
        _mm256_madd_epi16(_mm256_packus_epi32(fours, fours), _mm256_set1_epi32(0x00012710));
    const __m256i signs = _mm256_loadu2_m128i(at(kSigns + 4 * yNegative), at(kSigns + 4 * xNegative));
    const __m256i signedEights = _mm256_sign_epi32(eights, signs);
    // x high, y high, x low, y low.
    const __m128i halves =
        _mm_unpacklo_epi32(_mm256_castsi256_si128(signedEights), _mm256_extracti128_si256(signedEights, 1));
    const __m128d highs = _mm_cvtepi32_pd(halves);
    const __m128d lows = _mm_cvtepi32_pd(_mm_unpackhi_epi64(halves, halves));
    const __m128d values = _mm_add_pd(_mm_mul_pd(highs, _mm_set1_pd(100000000.0)), lows);
    alignas(16) float out[4];
    _mm_store_ps(out, _mm_cvtpd_ps(_mm_div_pd(values, _mm_set1_pd(1000000.0))));
    pv_point = {out[0], out[1]};
    return true;
}

// Up to p_count points whose lines are plain decimals ended by "\r\n" (as
// the writers put them), from pv_at on, which is left after the last point
// taken; returns how many were taken. The line feeds are found in the 64
// bytes from the point's start, which hold the next two points' four lines
// when they are of the usual length: those are then taken together, so the
// next start does not wait on the search. Stops at the first point of
// another form, or fewer than 64 bytes before p_end. The 16 bytes before
// pv_at must be readable.
[[gnu::target("avx2")]] std::size_t PlainPointsAvx2(const char*& pv_at, const char* p_end, t_vect2* p_out,
                                                    std::size_t p_count) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const char* q = pv_at;
    std::size_t taken = 0;
    while (taken < p_count && p_end - q >= 64) {
        const char* const block = q;
        const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block)), lf)));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32)), lf)));
        const std::uint64_t feeds = (std::uint64_t{high} << 32) | low;
        // The line feeds from the second one on, the third on, the fourth on.
        const std::uint64_t second = feeds & (feeds - 1);
        if (second == 0) break;
        const std::uint64_t third = second & (second - 1);
        const std::uint64_t fourth = third & (third - 1);
        const char* const yFeed = block + std::countr_zero(second);
        if (!PlainPointAvx2(block, block + std::countr_zero(feeds), yFeed, p_out[taken])) break;
        ++taken;
        q = yFeed + 1;
        if (fourth == 0 || taken == p_count) continue;
        const char* const nextYFeed = block + std::countr_zero(fourth);
        if (!PlainPointAvx2(q, block + std::countr_zero(third), nextYFeed, p_out[taken])) break;
        ++taken;
        q = nextYFeed + 1;
    }
    pv_at = q;
    return taken;
}

#endif

}  // namespace

bool StudyLineCursor::TakePlainDecimal(std::int64_t& pv_value) {
    if (lines_) return false;
    // What the writers put on a number's line; anything else goes the
    // general way.
    const char* const begin = text_.data() + offset_;
    const char* const end = text_.data() + text_.size();
    const char* const next = PlainDecimalLine(begin, end, pv_value);
    if (next == nullptr) return false;
    ++position_;
    const char* lineEnd = next;
    while (lineEnd > begin && (lineEnd[-1] == '\n' || lineEnd[-1] == '\r')) --lineEnd;
    last_ = std::string_view(begin, static_cast<std::size_t>(lineEnd - begin));
    offset_ = static_cast<std::size_t>(next - text_.data());
    return true;
}

std::size_t StudyLineCursor::RealE6Points(t_vect2* p_out, std::size_t p_count) {
    if (lines_) return 0;
    const char* const text = text_.data();
    const char* const end = text + text_.size();
    const char* q = text + offset_;
    std::size_t taken = 0;
#if defined(__x86_64__)
    // Points written as the writers put them are taken in runs; anything
    // else, and the last bytes of the text, are left to the line by line
    // reading below.
    const bool avx2 = q - text >= 16 && ProcessorHasAvx2();
    if (avx2) taken = PlainPointsAvx2(q, end, p_out, p_count);
#else
    [[maybe_unused]] constexpr bool avx2 = false;
#endif
#if defined(__SSE2__)
    // Without AVX2: where each line ends is found 64 bytes at a time, so a
    // line's start does not wait on the parse of the line before. Lines that
    // end in "\n" (after a "\r" or not) and hold up to 16 digits are taken
    // here, points whole.
    if (!avx2 && q - text >= 16) {
        const char* lineStart = q;
        std::int64_t x = 0;
        bool haveX = false;
        for (const char* block = q; taken < p_count && end - block >= 64; block += 64) {
            std::uint64_t feeds = LineFeeds64(block);
            // The line being read began before this block or at its start, so
            // a plain number's "\n" (19 bytes at most from its start) lies in
            // it. None there: lines ending in "\r" alone, or a line of another
            // kind; left to the reading below, not searched for to the end.
            if (feeds == 0) break;
            bool stop = false;
            while (feeds != 0) {
                const char* const lf = block + std::countr_zero(feeds);
                feeds &= feeds - 1;
                const char* const lineEnd = lf - (lf > lineStart && lf[-1] == '\r');
                std::int64_t v = 0;
                if (!ShortPlainDecimal(lineStart, lineEnd, v)) {
                    stop = true;
                    break;
                }
                lineStart = lf + 1;
                if (!haveX) {
                    x = v;
                    haveX = true;
                    continue;
                }
                p_out[taken++] = E6ToPoint(x, v);
                haveX = false;
                q = lineStart;
                if (taken == p_count) break;
            }
            if (stop) break;
        }
    }
#endif
    for (; taken < p_count; ++taken) {
        std::int64_t x = 0;
        std::int64_t y = 0;
        const char* const afterX = PlainDecimalLine(q, end, x);
        if (afterX == nullptr) break;
        const char* const afterY = PlainDecimalLine(afterX, end, y);
        if (afterY == nullptr) break;
        p_out[taken] = E6ToPoint(x, y);
        q = afterY;
    }
    // No line is kept as the last one: the next read sets it before any
    // error needs it.
    position_ += 2 * taken;
    offset_ = static_cast<std::size_t>(q - text_.data());
    return taken;
}

std::int32_t StudyLineCursor::Int32Line() {
    std::int64_t plain = 0;
    if (TakePlainDecimal(plain)) {
        // Taken as Next takes it: a value beyond 32 bits is the same error.
        if (plain < std::numeric_limits<std::int32_t>::min() ||
            plain > std::numeric_limits<std::int32_t>::max())
            Malformed();
        return static_cast<std::int32_t>(plain);
    }
    std::int32_t v = 0;
    if (!ParseInt32(Next(), v)) Malformed();
    return v;
}

std::int64_t StudyLineCursor::Int64Line() {
    std::int64_t v = 0;
    if (TakePlainDecimal(v)) return v;
    if (!ParseInt64(Next(), v)) Malformed();
    return v;
}

float StudyLineCursor::RealE6() {
    return E6ToReal(Int64());
}

bool StudyLineCursor::StrictBoolean() {
    bool v = false;
    if (!ParseStrictBoolean(Next(), v)) Malformed();
    return v;
}

float StudyLineCursor::DecimalReal() {
    int code = 0;
    const float v = texte_vers_single(Next(), code, false, 0.0f);
    if (code != 0) Malformed();
    return v;
}

bool ParseInt64(std::string_view p_text, std::int64_t& pv_value) {
    std::size_t i = 0;
    while (i < p_text.size() && (p_text[i] == ' ' || p_text[i] == '\t')) ++i;
    bool negative = false;
    if (i < p_text.size() && (p_text[i] == '-' || p_text[i] == '+')) negative = p_text[i++] == '-';
    if (i >= p_text.size()) return false;
    // Up to 18 digits always fit: no overflow test per digit.
    if (p_text.size() - i <= 18) {
        std::int64_t v = 0;
        for (; i < p_text.size(); ++i) {
            const char c = p_text[i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        pv_value = negative ? -v : v;
        return true;
    }
    // Accumulated as a negative number so that the most negative value fits.
    const std::int64_t limit =
        negative ? std::numeric_limits<std::int64_t>::min() : -std::numeric_limits<std::int64_t>::max();
    std::int64_t v = 0;
    for (; i < p_text.size(); ++i) {
        const char c = p_text[i];
        if (c < '0' || c > '9') return false;
        const int digit = c - '0';
        if (v < (limit + digit) / 10) return false;
        v = v * 10 - digit;
    }
    pv_value = negative ? v : -v;
    return true;
}

bool ParseInt32(std::string_view p_text, std::int32_t& pv_value) {
    std::int64_t v = 0;
    if (!ParseInt64(p_text, v)) return false;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    pv_value = static_cast<std::int32_t>(v);
    return true;
}

bool ParseStrictBoolean(std::string_view p_text, bool& pv_value) {
    std::int64_t n = 0;
    if (ParseInt64(p_text, n)) {
        pv_value = n != 0;
        return true;
    }
    if (SameTextIgnoringCase(p_text, "true")) {
        pv_value = true;
        return true;
    }
    if (SameTextIgnoringCase(p_text, "false")) {
        pv_value = false;
        return true;
    }
    return false;
}

std::int64_t RealToE6(float p_value) {
    if (std::isnan(p_value)) return 0;
    // Every value read from a file is below 2^63 once scaled back, so only
    // values that no file gave are clamped.
    constexpr double kTwo63 = 9223372036854775808.0;
    const double scaled = std::nearbyint(static_cast<double>(p_value) * 1000000.0);
    if (scaled >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    if (scaled < -kTwo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

std::optional<float> RealHeldInStudy(float p_value) {
    // RealToE6 clamps what lies beyond the 64-bit bounds: such a value would
    // come back as another one. Within them the value comes back rounded to
    // the millionth, and that rounded value is itself held as it is.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (!(std::fabs(static_cast<double>(p_value) * 1000000.0) < kTwo63)) return std::nullopt;
    return E6ToReal(RealToE6(p_value));
}

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly eight digits, leading zeros included: two independent halves of four.
char* WriteEightDigits(char* p_out, std::uint32_t p_value) {
    const std::uint32_t high = p_value / 10000;
    const std::uint32_t low = p_value % 10000;
    std::memcpy(p_out, kDigitPairs + 2 * (high / 100), 2);
    std::memcpy(p_out + 2, kDigitPairs + 2 * (high % 100), 2);
    std::memcpy(p_out + 4, kDigitPairs + 2 * (low / 100), 2);
    std::memcpy(p_out + 6, kDigitPairs + 2 * (low % 100), 2);
    return p_out + 8;
}

}  // namespace

char* WriteDecimal(char* p_out, std::int64_t p_value) {
    constexpr std::uint64_t kE8 = 100000000;
    // The magnitude in unsigned arithmetic, so the most negative value has one.
    std::uint64_t magnitude = static_cast<std::uint64_t>(p_value);
    if (p_value < 0) {
        *p_out++ = '-';
        magnitude = 0 - magnitude;
    }
    if (magnitude < kE8) return std::to_chars(p_out, p_out + 8, static_cast<std::uint32_t>(magnitude)).ptr;
    if (magnitude < kE8 * kE8) {
        // Coordinates in pixels x 1,000,000 mostly have 9 or 10 digits.
        const auto high = static_cast<std::uint32_t>(magnitude / kE8);
        if (high < 10) {
            *p_out++ = static_cast<char>('0' + high);
        } else if (high < 100) {
            std::memcpy(p_out, kDigitPairs + 2 * high, 2);
            p_out += 2;
        } else {
            p_out = std::to_chars(p_out, p_out + 8, high).ptr;
        }
        return WriteEightDigits(p_out, static_cast<std::uint32_t>(magnitude % kE8));
    }
    return std::to_chars(p_out, p_out + 20, magnitude).ptr;
}

void AddDecimalLine(t_liste_lignes& p_lines, std::int64_t p_value) {
    // Up to 14 digits and a sign fit the string's own inner buffer (15
    // characters in every standard library). The line is made that long by a
    // copy of a fixed size, the digits are written into it and it is trimmed:
    // formatting into a buffer first and copying from it costs a call per
    // line and a stall on reading back bytes just written one by one.
    constexpr std::size_t kInner = 15;
    constexpr std::int64_t kInnerLimit = 100000000000000;  // 10^14
    static constexpr char kBlank[kInner] = {};
    if (p_value > -kInnerLimit && p_value < kInnerLimit) {
        std::string& line = p_lines.emplace_back(kBlank, kInner);
        line.resize(static_cast<std::size_t>(WriteDecimal(line.data(), p_value) - line.data()));
        return;
    }
    char text[24];
    const char* const end = WriteDecimal(text, p_value);
    p_lines.emplace_back(text, static_cast<std::size_t>(end - text));
}

StudyTextPieces::StudyTextPieces(const Consumer& p_consumer)
    : consumer_(p_consumer), piece_(std::make_unique_for_overwrite<char[]>(kPieceSize)) {}

void StudyTextPieces::Hand() {
    if (used_ == 0) return;
    consumer_(std::string_view(piece_.get(), used_));
    used_ = 0;
}

void StudyTextPieces::Finish() {
    Hand();
}

void StudyTextPieces::Put(std::string_view p_text, bool p_breaksToSpaces) {
    // A line that does not fit the piece's rest is cut where the piece ends:
    // only the joined bytes matter.
    while (!p_text.empty()) {
        const std::size_t n = std::min(p_text.size(), kPieceSize - used_);
        char* const out = piece_.get() + used_;
        std::memcpy(out, p_text.data(), n);
        if (p_breaksToSpaces)
            for (std::size_t i = 0; i < n; ++i)
                if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
        used_ += n;
        p_text.remove_prefix(n);
        if (!p_text.empty()) Hand();
    }
    if (kPieceSize - used_ < 2) Hand();
    piece_[used_] = '\r';
    piece_[used_ + 1] = '\n';
    used_ += 2;
}

void StudyTextPieces::DecimalLine(std::int64_t p_value) {
    // A sign, 19 digits and the line end.
    constexpr std::size_t kLongest = 22;
    if (kPieceSize - used_ < kLongest) Hand();
    char* const end = WriteDecimal(piece_.get() + used_, p_value);
    end[0] = '\r';
    end[1] = '\n';
    used_ = static_cast<std::size_t>(end + 2 - piece_.get());
}

std::string RealE6Text(float p_value) {
    return std::to_string(RealToE6(p_value));
}

}  // namespace tv
