/*
 * Checks the binary stream helpers against exact byte layouts: little-endian integers, stored
 * booleans, reals in 4, 8 and 10 bytes, 256-byte short-string blocks and 9-byte string8 values.
 * Each reader is checked to raise EReadError when one byte short. Extended80 is checked for single
 * rounding and exact double conversion. MemoryStream and FileStream seeking, sizing and open
 * failures are covered too.
 */
#include "foundation/binary_stream.h"

#include "testsupport/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BinaryStream, IntegersAreLittleEndianTwosComplement) {
    tv::MemoryStream s;
    ecrire_entier_stream(s, -2);
    ecrire_int64_stream(s, 0x0102030405060708);
    ecrire_octet_stream(s, 0xAB);
    // -2 in two's complement is FE FF FF FF, and the int64 is stored low byte first, 08 down to
    // 01.
    EXPECT_EQ(s.Bytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1, 0xAB}));
    s.SetPosition(0);
    EXPECT_EQ(lire_entier_stream(s), -2);
    EXPECT_EQ(lire_int64_stream(s), 0x0102030405060708);
    EXPECT_EQ(lire_octet_stream(s), 0xAB);
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(BinaryStream, BooleanKeepsTheByteItRead) {
    tv::MemoryStream in(Bytes{0, 1, 7});
    tv::MemoryStream out;
    for (bool expected : {false, true, true}) {
        // StoredBoolean keeps the raw byte, so 7 reads as true yet is written back as 7. A plain
        // bool writes 1 or 0.
        const tv::StoredBoolean b = lire_booleen_stream(in);
        EXPECT_EQ(static_cast<bool>(b), expected);
        ecrire_booleen_stream(out, b);
    }
    EXPECT_EQ(out.Bytes(), (Bytes{0, 1, 7}));
    tv::MemoryStream fresh;
    ecrire_booleen_stream(fresh, true);
    ecrire_booleen_stream(fresh, false);
    EXPECT_EQ(fresh.Bytes(), (Bytes{1, 0}));
}

TEST(BinaryStream, EveryReaderAtTheEndRaisesTheReadError) {
    // Each reader is given one byte fewer than it needs.
    const Bytes partial(300, 0x11);
    auto check = [&](std::size_t need, auto read) {
        // Each stream holds need - 1 bytes of 0x11; a need of 1 gives an empty stream.
        tv::MemoryStream s(Bytes(partial.begin(), partial.begin() + static_cast<long>(need - 1)));
        EXPECT_THROW(read(s), EReadError) << "reader of " << need << " bytes";
    };
    check(1, [](tv::Stream& s) { lire_octet_stream(s); });
    check(1, [](tv::Stream& s) { lire_booleen_stream(s); });
    check(4, [](tv::Stream& s) { lire_entier_stream(s); });
    check(8, [](tv::Stream& s) { lire_int64_stream(s); });
    check(10, [](tv::Stream& s) { lire_extended_stream(s); });
    check(4, [](tv::Stream& s) { lire_reel_stream(s, rtSingle); });
    check(8, [](tv::Stream& s) { lire_reel_stream(s, rtDouble); });
    check(10, [](tv::Stream& s) { lire_reel_stream(s, rtExtended); });
    // A string8 takes 9 bytes: a length byte and eight characters.
    check(9, [](tv::Stream& s) { tv::ReadString8(s); });
    tv::ShortStringBlock block{};
    block[5] = 42;
    check(256, [&](tv::Stream& s) { lire_shortstring_stream(s, block); });
    EXPECT_EQ(block[5], 42) << "a failed read leaves the block as it was";
}

TEST(BinaryStream, CheckedReadZeroFillsWhatItCouldNotRead) {
    tv::MemoryStream s(Bytes{1, 2});
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    // Bytes 1 and 2 arrive, and the two undelivered bytes are zeroed rather than left at 9.
    EXPECT_THROW(s.ReadBuffer(buffer, 4), EReadError);
    EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{1, 2, 0, 0}));
    s.SetPosition(0);
    EXPECT_EQ(s.Read(buffer, 4), 2u) << "the plain read reports a short transfer";
}

TEST(BinaryStream, RealsInTheirThreeWidths) {
    struct Case {
        t_ReelTypeEnum type;
        float value;
        Bytes bytes;
    };
    // Extended layout is a 64-bit significand with an explicit integer bit, then a sign and 15-bit
    // exponent word biased by 16383. For 1.5 the significand is C000… and the exponent 3FFF. For
    // -2.0 it is 8000… with 0x4000 plus the sign bit, giving 00 C0.
    const Case cases[] = {
        {rtSingle, 1.5f, {0, 0, 0xC0, 0x3F}},
        {rtDouble, 1.5f, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {rtDouble, -2.0f, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {rtExtended, 1.5f, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}},
        {rtExtended, -2.0f, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {rtExtended, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {rtExtended, -0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        {rtExtended, std::numeric_limits<float>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
        // Smallest single subnormal, 2^-149: exponent 16383 - 149 = 0x3F6A.
        {rtExtended, std::numeric_limits<float>::denorm_min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x6A, 0x3F}},
    };
    for (const auto& c : cases) {
        tv::MemoryStream s;
        ecrire_reel_stream(s, c.type, c.value);
        EXPECT_EQ(s.Bytes(), c.bytes) << c.value;
        EXPECT_EQ(s.Bytes().size(), tv::RealStreamSize(c.type));
        s.SetPosition(0);
        const float back = lire_reel_stream(s, c.type);
        // memcmp compares the bits, so -0.0 must come back with its sign; EXPECT_EQ would treat it
        // as equal to 0.0.
        EXPECT_EQ(std::memcmp(&back, &c.value, 4), 0) << c.value;
    }
}

TEST(BinaryStream, EveryFloatSurvivesTheWiderWidths) {
    // Includes the most negative float, the smallest normal and two subnormals. Widening is exact,
    // so each value must come back equal in every width.
    const float samples[] = {0.1f, -3.4028235e38f, 1.17549435e-38f, 1e-45f, 123456.789f, -7e-40f};
    for (float x : samples) {
        for (t_ReelTypeEnum type : {rtSingle, rtDouble, rtExtended}) {
            tv::MemoryStream s;
            ecrire_reel_stream(s, type, x);
            s.SetPosition(0);
            EXPECT_EQ(lire_reel_stream(s, type), x) << x << " width " << int(type);
        }
    }
    tv::MemoryStream nan;
    ecrire_reel_stream(nan, rtExtended, std::numeric_limits<float>::quiet_NaN());
    nan.SetPosition(0);
    // NaN never compares equal, so only its kind is checked.
    EXPECT_TRUE(std::isnan(lire_reel_stream(nan, rtExtended)));
}

tv::Extended80 Ext(std::uint64_t significand, std::uint16_t signExponent) {
    return {significand, signExponent};
}

TEST(Extended80, RoundsOnceStraightToSingle) {
    // Bit 63 is the integer bit, so bit 63 - k weighs 2^-k. Bit 39 is 2^-24, half a single ulp at
    // 1, and bit 3 is 2^-60.
    const std::uint64_t one = std::uint64_t{1} << 63;
    // 1 + 2^-24 exactly: a tie between 1 and 1 + 2^-23, goes to the even 1.
    EXPECT_EQ(Ext(one | (std::uint64_t{1} << 39), 0x3FFF).ToSingle(), 1.0f);
    // 1 + 2^-24 + 2^-60: just above the tie, goes up. Rounding through double
    // first would lose the 2^-60 and give 1 (the double-rounding fault).
    EXPECT_EQ(Ext(one | (std::uint64_t{1} << 39) | (std::uint64_t{1} << 3), 0x3FFF).ToSingle(),
              1.0f + 0x1p-23f);
    // 1 + 3 * 2^-24: tie between 1 + 2^-23 and 1 + 2^-22, goes to the even one.
    EXPECT_EQ(Ext(one | (std::uint64_t{3} << 39), 0x3FFF).ToSingle(), 1.0f + 0x1p-22f);
    // Above the largest single after rounding: infinity; just below: the maximum.
    EXPECT_EQ(Ext(one, 0x3FFF + 128).ToSingle(), std::numeric_limits<float>::infinity());
    // The top 24 bits set, scaled by 2^127, is exactly the largest float.
    EXPECT_EQ(Ext(~std::uint64_t{0} << 40, 0x3FFF + 127).ToSingle(), std::numeric_limits<float>::max());
    EXPECT_EQ(Ext(one, 0x3FFF + 20000 - 16383).ToSingle(), std::numeric_limits<float>::infinity());
    // Half the smallest subnormal is a tie to 0; a little more gives it.
    EXPECT_EQ(Ext(one, 0x3FFF - 150).ToSingle(), 0.0f);
    EXPECT_EQ(Ext(one | 1, 0x3FFF - 150).ToSingle(), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Ext(one, 1).ToSingle(), 0.0f);
    // A denormal extended (exponent 0) and an unnormal (integer bit clear) are read by value.
    EXPECT_EQ(Ext(1, 0).ToDouble(), 0.0);
    EXPECT_EQ(Ext(one >> 1, 0x3FFF).ToSingle(), 0.5f);
    EXPECT_EQ(Ext(one, 0xBFFF).ToSingle(), -1.0f);
    // Exponent 7FFF with a fraction is NaN; with only the integer bit and the sign set it is
    // negative infinity.
    EXPECT_TRUE(std::isnan(Ext(one | 1, 0x7FFF).ToSingle()));
    EXPECT_EQ(Ext(one, 0xFFFF).ToSingle(), -std::numeric_limits<float>::infinity());
}

TEST(Extended80, DoublesConvertExactlyBothWays) {
    const double samples[] = {0.1, -1e300, 4.9e-324, 2.2250738585072014e-308, 1.0 / 3.0, -0.0};
    for (double x : samples) {
        const tv::Extended80 e = tv::Extended80::FromDouble(x);
        // Bit patterns are compared so that -0.0 and the double subnormal 4.9e-324 must round-trip
        // exactly; the byte form must also round-trip.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(e.ToDouble()), std::bit_cast<std::uint64_t>(x)) << x;
        EXPECT_EQ(tv::Extended80::FromBytes(e.ToBytes()), e);
    }
}

TEST(BinaryStream, ShortStringBlocks) {
    tv::MemoryStream s;
    ecrire_chaine_shortstring_stream(s, "abc");
    // A block is a length byte, the characters, then zeros up to 256 bytes.
    Bytes expected(256, 0);
    expected[0] = 3;
    expected[1] = 'a';
    expected[2] = 'b';
    expected[3] = 'c';
    EXPECT_EQ(s.Bytes(), expected);

    tv::ShortStringBlock block{};
    block.fill(0x55);
    chaine_vers_shortstring("", block);
    EXPECT_EQ(block, tv::ShortStringBlock{}) << "unused bytes are zeros, never stale";

    const std::string longest(255, 'x');
    chaine_vers_shortstring(longest, block);
    EXPECT_EQ(tv::ShortStringBytes(block), longest);

    const auto before = s.Bytes();
    EXPECT_THROW(
        {
            try {
                ecrire_chaine_shortstring_stream(s, std::string(256, 'y'));
            } catch (const EShortStringConvertError& e) {
                EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
                throw;
            }
        },
        EShortStringConvertError);
    // The oversized string is rejected before anything is written, so the stream keeps the 256
    // bytes it held.
    EXPECT_EQ(s.Bytes(), before);
    EXPECT_THROW(chaine_vers_shortstring(std::string(256, 'y'), block), EShortStringConvertError);
    EXPECT_EQ(tv::ShortStringBytes(block), longest) << "the block is left as it was";

    s.SetPosition(0);
    lire_shortstring_stream(s, block);
    EXPECT_EQ(tv::ShortStringBytes(block), "abc");
}

TEST(BinaryStream, ShortStringTextReadsUtf8ElseWindows1252) {
    tv::ShortStringBlock block{};
    chaine_vers_shortstring("Gr\xC3\xA9ment", block);
    EXPECT_EQ(tv::ShortStringText(block), "Gr\xC3\xA9ment");
    chaine_vers_shortstring("Gr\xE9ment", block);  // written by an earlier version
    // E9 alone is not valid UTF-8, so it is read as Windows-1252 é and returned as C3 A9.
    EXPECT_EQ(tv::ShortStringText(block), "Gr\xC3\xA9ment");
}

TEST(BinaryStream, Chaine8IsNineBytesAsHeld) {
    const t_chaine8 tag = CreerChaine8("02092009");
    tv::MemoryStream s;
    tv::WriteString8(s, tag);
    EXPECT_EQ(s.Bytes(), (Bytes{8, '0', '2', '0', '9', '2', '0', '0', '9'}));
    s.SetPosition(0);
    EXPECT_EQ(tv::ReadString8(s), tag);
}

TEST(BinaryStream, ListCountIsCheckedAgainstWhatRemains) {
    tv::MemoryStream s;
    ecrire_entier_stream(s, 2);
    ecrire_entier_stream(s, 7);
    ecrire_entier_stream(s, 8);
    s.SetPosition(0);
    // After the count 2 is read, 8 bytes remain. Two items of 4 fit; two of 5 would need 10 and
    // raise EReadError.
    EXPECT_EQ(tv::ReadListCount(s, 4), 2);
    s.SetPosition(0);
    EXPECT_THROW(tv::ReadListCount(s, 5), EReadError);
    tv::MemoryStream huge(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THROW(tv::ReadListCount(huge, 1), EReadError);
    tv::MemoryStream negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    // A negative count is returned as read; ListCapacityError reports it at offset 0, where the
    // count starts, although the read has moved to 4.
    EXPECT_EQ(tv::ReadListCount(negative, 4), -1);
    const tv::ListCountError error = tv::ListCapacityError(negative, -1);
    EXPECT_STREQ(error.what(), "List capacity out of bounds (-1)");
    EXPECT_EQ(error.Offset(), std::optional<std::uint64_t>(0));  // where the count lies
}

TEST(MemoryStream, SeekSizeAndWritesPastTheEnd) {
    tv::MemoryStream s;
    EXPECT_EQ(s.Seek(3, tv::SeekOrigin::Begin), 3);
    const std::uint8_t b = 9;
    // Writing at 3 in an empty stream zero-fills bytes 0 to 2.
    s.WriteBuffer(&b, 1);
    EXPECT_EQ(s.Bytes(), (Bytes{0, 0, 0, 9}));
    EXPECT_EQ(s.Seek(-1, tv::SeekOrigin::End), 3);
    EXPECT_EQ(s.Seek(-2, tv::SeekOrigin::Current), 1);
    // End - 5 is -1, so the seek throws and the position stays at 1.
    EXPECT_THROW(s.Seek(-5, tv::SeekOrigin::End), tv::EStreamSeekError);
    EXPECT_EQ(s.Position(), 1);
    s.SetSize(1);
    EXPECT_EQ(s.Size(), 1);
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(FileStream, WritesReadsAndReportsMissingFiles) {
    tv::test::TempDir dir;
    {
        tv::FileStream f(dir / "a.bin", tv::FileMode::Create);
        ecrire_entier_stream(f, 5);
        EXPECT_EQ(f.Size(), 4);
        f.SetPosition(0);
        EXPECT_EQ(lire_entier_stream(f), 5);
        // Writing right after a read exercises the direction switch. 4 bytes plus 10 gives 14.
        ecrire_reel_stream(f, rtExtended, 1.5f);  // a write after a read
        EXPECT_EQ(f.Size(), 14);
        f.Close();
    }
    tv::MemoryStream m;
    m.LoadFromFile(dir / "a.bin");
    EXPECT_EQ(m.Size(), 14);
    m.Seek(4, tv::SeekOrigin::Begin);
    EXPECT_EQ(lire_reel_stream(m, rtExtended), 1.5f);
    m.SaveToFile(dir / "b.bin");
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "b.bin").size(), 14u);

    tv::FileStream r(dir / "a.bin", tv::FileMode::OpenRead);
    r.Seek(12, tv::SeekOrigin::Begin);
    // At offset 12 only 2 of the 4 bytes remain.
    EXPECT_THROW(lire_entier_stream(r), EReadError);
    try {
        tv::FileStream missing(dir / "none.bin", tv::FileMode::OpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("none.bin"), std::string::npos);
    }
    EXPECT_THROW(tv::FileStream(dir / "no" / "x.bin", tv::FileMode::Create), EFCreateError);
}

}  // namespace
