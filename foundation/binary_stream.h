#pragma once
// Primitives that move one value at a time between a byte stream and memory,
// fixing the layout every binary format of the system shares: little-endian
// integers, one-byte Booleans, reals in a width chosen by the caller (4, 8 or
// 10 bytes, not recorded in the stream) and 256-byte short-string blocks.
// Lists are written as a 32-bit count followed by their items.
//
// Every reader raises EReadError ("Stream read error") when the stream ends
// before the value is complete, and every writer EWriteError when the stream
// does not take all bytes: a value is never made up from missing bytes.

#include "foundation/extended80.h"
#include "foundation/stream.h"
#include "foundation/value_types.h"

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// Little-endian transfer of any integer type (checked).
template <std::integral T>
T ReadLittleEndian(Stream& stream) {
    std::array<std::uint8_t, sizeof(T)> bytes;
    stream.ReadBuffer(bytes.data(), bytes.size());
    std::make_unsigned_t<T> value = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k) {
        value |=
            static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(bytes[k]) << (8 * k));
    }
    return static_cast<T>(value);
}

template <std::integral T>
void WriteLittleEndian(Stream& stream, T value) {
    std::array<std::uint8_t, sizeof(T)> bytes;
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t k = 0; k < sizeof(T); ++k) bytes[k] = static_cast<std::uint8_t>(bits >> (8 * k));
    stream.WriteBuffer(bytes.data(), bytes.size());
}

// IEEE reals at their own width, bit for bit (no rounding).
float ReadFloat32(Stream& stream);
void WriteFloat32(Stream& stream, float value);
double ReadFloat64(Stream& stream);
void WriteFloat64(Stream& stream, double value);

// A Boolean as stored: one byte, 0 false, any other value true. Readers keep
// the byte so that a record read and written again is byte-identical.
struct StoredBoolean {
    std::uint8_t byte = 0;
    constexpr StoredBoolean() = default;
    constexpr StoredBoolean(bool value) : byte(value ? 1 : 0) {}  // NOLINT: converts like a Boolean
    static constexpr StoredBoolean FromByte(std::uint8_t raw) {
        StoredBoolean b;
        b.byte = raw;
        return b;
    }
    constexpr operator bool() const { return byte != 0; }  // NOLINT: reads like a Boolean
};

// Fixed 256-byte short-string block: byte 0 holds the length n (0..255),
// bytes 1..n the text (UTF-8 here, the system code page), the rest zeros
// when we build it.
using ShortStringBlock = std::array<std::uint8_t, 256>;

// The bytes 1..n of a block as held, not decoded.
std::string ShortStringBytes(const ShortStringBlock& block);
// The text of a block: its bytes when they are UTF-8, else read as the
// Windows-1252 text that earlier versions wrote.
std::string ShortStringText(const ShortStringBlock& block);

// Version tags travel as their nine bytes as held in memory.
t_chaine8 ReadString8(Stream& stream);
void WriteString8(Stream& stream, const t_chaine8& tag);

// ---- Lists: a 32-bit count followed by the items.

// Reads a list count. A positive count whose items, at least itemSize bytes
// each, would need more bytes than remain raises EReadError before anything
// is allocated. Negative counts are returned as read: each list decides.
std::int32_t ReadListCount(Stream& stream, std::size_t itemSize);
// Writes a count, raising EListError if it does not fit 32 bits.
void WriteListCount(Stream& stream, std::size_t count);
// The list error raised for a negative count: "List capacity out of bounds
// (%d)", at the count the stream has just read.
ListCountError ListCapacityError(Stream& stream, long long count);

// Bytes one real takes in the given width: 4, 8 or 10.
std::size_t RealStreamSize(t_ReelTypeEnum type);

}  // namespace tv

// ---- The system's named primitives.

std::uint8_t lire_octet_stream(tv::Stream& stream);
void ecrire_octet_stream(tv::Stream& stream, std::uint8_t b);

// Written 1 for true and 0 for false, or the stored byte as read.
tv::StoredBoolean lire_booleen_stream(tv::Stream& stream);
void ecrire_booleen_stream(tv::Stream& stream, tv::StoredBoolean b);

std::int32_t lire_entier_stream(tv::Stream& stream);
void ecrire_entier_stream(tv::Stream& stream, std::int32_t n);
std::int64_t lire_int64_stream(tv::Stream& stream);
void ecrire_int64_stream(tv::Stream& stream, std::int64_t n);

tv::Extended80 lire_extended_stream(tv::Stream& stream);
void ecrire_extended_stream(tv::Stream& stream, const tv::Extended80& x);

// A real in the width chosen by the caller; reading rounds once to single
// precision (ties to even), writing widens exactly.
float lire_reel_stream(tv::Stream& stream, t_ReelTypeEnum type);
void ecrire_reel_stream(tv::Stream& stream, t_ReelTypeEnum type, float x);

// Fills a block from a text of at most 255 bytes; a longer text raises
// EShortStringConvertError and leaves the block as it was.
void chaine_vers_shortstring(std::string_view text, tv::ShortStringBlock& block);
void lire_shortstring_stream(tv::Stream& stream, tv::ShortStringBlock& block);
void ecrire_shortstring_stream(tv::Stream& stream, const tv::ShortStringBlock& block);
// Converts first, so a too long text writes nothing.
void ecrire_chaine_shortstring_stream(tv::Stream& stream, std::string_view text);
