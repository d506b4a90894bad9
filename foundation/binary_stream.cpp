/*
 * Defines the non-template stream primitives: reals moved by bit-casting little-endian integers,
 * short-string blocks, checked list counts, and the system's named readers and writers. All data
 * passes through Stream::ReadBuffer and WriteBuffer or the little-endian templates. The real
 * readers and writers take the width from the caller, since it is not recorded in the stream.
 */
#include "foundation/binary_stream.h"

#include <algorithm>
#include <limits>

#include "foundation/text_codec.h"

namespace tv {

// The four bytes are assembled as an integer and reinterpreted, so NaN payloads and signed zeros
// survive unchanged.
float ReadFloat32(Stream& stream) {
    return std::bit_cast<float>(ReadLittleEndian<std::uint32_t>(stream));
}
void WriteFloat32(Stream& stream, float value) {
    WriteLittleEndian(stream, std::bit_cast<std::uint32_t>(value));
}
double ReadFloat64(Stream& stream) {
    return std::bit_cast<double>(ReadLittleEndian<std::uint64_t>(stream));
}
void WriteFloat64(Stream& stream, double value) {
    WriteLittleEndian(stream, std::bit_cast<std::uint64_t>(value));
}

// block[0] is the length; at most 255, so 1 + length never passes the 256-byte block.
std::string ShortStringBytes(const ShortStringBlock& block) {
    return std::string(block.begin() + 1, block.begin() + 1 + block[0]);
}

// Bytes that are not valid UTF-8 are converted as Windows-1252, so the result is always UTF-8.
std::string ShortStringText(const ShortStringBlock& block) {
    std::string bytes = ShortStringBytes(block);
    return IsValidUtf8(bytes) ? bytes : Windows1252ToUtf8(bytes);
}

// Copies exactly as many bytes as the tag's array holds, with no length prefix.
t_chaine8 ReadString8(Stream& stream) {
    t_chaine8 tag;
    stream.ReadBuffer(tag.bytes.data(), tag.bytes.size());
    return tag;
}

void WriteString8(Stream& stream, const t_chaine8& tag) {
    stream.WriteBuffer(tag.bytes.data(), tag.bytes.size());
}

// Example: count 1000 with itemSize 3 needs 3000 bytes, so 2000 remaining raises at once. Counts
// of zero or below and itemSize 0 skip the check.
std::int32_t ReadListCount(Stream& stream, std::size_t itemSize) {
    const std::int32_t count = ReadLittleEndian<std::int32_t>(stream);
    if (count > 0 && itemSize > 0) {
        const std::int64_t remaining = stream.Remaining();
        // count <= 2^31 and itemSize is small, so the product cannot overflow.
        if (static_cast<std::uint64_t>(count) * itemSize > static_cast<std::uint64_t>(remaining)) {
            throw ReadErrorAt(stream);
        }
    }
    return count;
}

// Counts above INT32_MAX would wrap when cast, so they raise instead.
void WriteListCount(Stream& stream, std::size_t count) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw EListError::OutOfBounds(static_cast<long long>(count));
    }
    WriteLittleEndian(stream, static_cast<std::int32_t>(count));
}

ListCountError ListCapacityError(Stream& stream, long long count) {
    // The count was just read, so the stream sits four bytes past it; clamped at 0 in case the
    // position is smaller.
    const std::int64_t countAt = stream.Position() - static_cast<std::int64_t>(sizeof(std::int32_t));
    return ListCountError(count, stream.Name(),
                          static_cast<std::uint64_t>(std::max<std::int64_t>(countAt, 0)));
}

}  // namespace tv

std::uint8_t lire_octet_stream(tv::Stream& stream) {
    return tv::ReadLittleEndian<std::uint8_t>(stream);
}
void ecrire_octet_stream(tv::Stream& stream, std::uint8_t b) {
    tv::WriteLittleEndian(stream, b);
}

// Keeps the raw byte rather than reducing it to 0 or 1.
tv::StoredBoolean lire_booleen_stream(tv::Stream& stream) {
    return tv::StoredBoolean::FromByte(lire_octet_stream(stream));
}
void ecrire_booleen_stream(tv::Stream& stream, tv::StoredBoolean b) {
    ecrire_octet_stream(stream, b.byte);
}

std::int32_t lire_entier_stream(tv::Stream& stream) {
    return tv::ReadLittleEndian<std::int32_t>(stream);
}
void ecrire_entier_stream(tv::Stream& stream, std::int32_t n) {
    tv::WriteLittleEndian(stream, n);
}
std::int64_t lire_int64_stream(tv::Stream& stream) {
    return tv::ReadLittleEndian<std::int64_t>(stream);
}
void ecrire_int64_stream(tv::Stream& stream, std::int64_t n) {
    tv::WriteLittleEndian(stream, n);
}

// Ten bytes, the width RealStreamSize gives for rtExtended.
tv::Extended80 lire_extended_stream(tv::Stream& stream) {
    std::array<std::uint8_t, 10> bytes{};
    stream.ReadBuffer(bytes.data(), bytes.size());
    return tv::Extended80::FromBytes(bytes);
}

void ecrire_extended_stream(tv::Stream& stream, const tv::Extended80& x) {
    const auto bytes = x.ToBytes();
    stream.WriteBuffer(bytes.data(), bytes.size());
}

float lire_reel_stream(tv::Stream& stream, t_ReelTypeEnum type) {
    switch (type) {
        case rtSingle:
            return tv::ReadFloat32(stream);
        case rtDouble:
            // A double is narrowed to float here; rtExtended narrows through Extended80::ToSingle.
            return static_cast<float>(tv::ReadFloat64(stream));
        case rtExtended:
            return lire_extended_stream(stream).ToSingle();
    }
    // Reached only for a type value outside the three enumerators, which no case returns for.
    throw tv::ReadErrorAt(stream, "Unknown real width " + std::to_string(static_cast<int>(type)));
}

void ecrire_reel_stream(tv::Stream& stream, t_ReelTypeEnum type, float x) {
    switch (type) {
        case rtSingle:
            tv::WriteFloat32(stream, x);
            return;
        case rtDouble:
            tv::WriteFloat64(stream, static_cast<double>(x));
            return;
        case rtExtended:
            ecrire_extended_stream(stream, tv::Extended80::FromSingle(x));
            return;
    }
    // Same fall-through as the reader, but raised as a write error.
    throw EWriteError("Unknown real width " + std::to_string(static_cast<int>(type)));
}

std::size_t tv::RealStreamSize(t_ReelTypeEnum type) {
    switch (type) {
        case rtSingle:
            return 4;
        case rtDouble:
            return 8;
        case rtExtended:
            return 10;
    }
    // An unknown type yields 4 here instead of raising.
    return 4;
}

void chaine_vers_shortstring(std::string_view text, tv::ShortStringBlock& block) {
    // Raises before the block is touched.
    if (text.size() > 255) throw EShortStringConvertError();
    // Zeroing first makes the bytes after the text deterministic; "abc" gives block[0] = 3, bytes
    // 1 to 3 the letters, and zeros to 255.
    block.fill(0);
    block[0] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), block.begin() + 1);
}

void lire_shortstring_stream(tv::Stream& stream, tv::ShortStringBlock& block) {
    tv::ShortStringBlock read;
    // Reads into a local block, so the caller's block keeps its contents if the read raises.
    stream.ReadBuffer(read.data(), read.size());
    block = read;
}

void ecrire_shortstring_stream(tv::Stream& stream, const tv::ShortStringBlock& block) {
    stream.WriteBuffer(block.data(), block.size());
}

void ecrire_chaine_shortstring_stream(tv::Stream& stream, std::string_view text) {
    tv::ShortStringBlock block;
    chaine_vers_shortstring(text, block);
    ecrire_shortstring_stream(stream, block);
}
