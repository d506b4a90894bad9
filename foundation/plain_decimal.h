#pragma once
// A line of digits read sixteen bytes at a time, for readers of text files
// whose numbers stand alone on their lines.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tv {

#if defined(__SSE2__)

// The line [p_begin, p_end) as a plain decimal of at most 16 digits (an
// optional "-" first); false when it is anything else. The 16 bytes before
// p_end are read: they must lie in the text.
inline bool ShortPlainDecimal(const char* p_begin, const char* p_end, std::int64_t& pv_value) {
    const bool negative = p_begin < p_end && *p_begin == '-';
    const std::ptrdiff_t n = p_end - p_begin - negative;
    if (n <= 0 || n > 16) return false;
    // The digits right-aligned in 16 bytes; the bytes before them are masked.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_end - 16));
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i inLine = _mm_cmpgt_epi8(index, _mm_set1_epi8(static_cast<char>(15 - n)));
    const __m128i d = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
    if (_mm_movemask_epi8(_mm_or_si128(isDigit, _mm_andnot_si128(inLine, _mm_set1_epi8(-1)))) != 0xFFFF)
        return false;
    const __m128i digits = _mm_and_si128(d, inLine);
    // Pairs, fours, eights, in 16- and 32-bit lanes: two values of eight
    // digits each.
    const __m128i zero = _mm_setzero_si128();
    const __m128i tens = _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1);
    const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tens),
                                          _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tens));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    const __m128i eights =
        _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    const auto high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    const auto low = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    const auto value = static_cast<std::int64_t>(std::uint64_t{high} * 100000000u + low);
    pv_value = negative ? -value : value;
    return true;
}

#endif

}  // namespace tv
