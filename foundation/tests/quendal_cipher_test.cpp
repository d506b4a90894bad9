#include "foundation/quendal_cipher.h"

#include "foundation/processor_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kAddKey = "tazupre";

T_QuendalCipher StudyCipher() {
    T_QuendalCipher c;
    c.keyXOR = u"vemtalqorbunx";
    return c;
}

// The cipher byte by byte, as its rule states it.
std::vector<std::uint8_t> EncodedOneByOne(std::string_view key, std::u16string_view keyXOR,
                                          std::vector<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto add = static_cast<std::uint8_t>(key[i % key.size()]);
        const auto x = static_cast<std::uint8_t>(keyXOR[i % keyXOR.size()] & 0xFF);
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(bytes[i] + add) ^ x);
    }
    return bytes;
}

// Runs p_check with the AVX2 decoding where the processor has it, then with
// the loop that serves processors without it.
template <typename Check>
void OnEveryDecodingPath(Check p_check) {
    {
        SCOPED_TRACE("as the processor allows");
        p_check();
    }
#if defined(__x86_64__)
    SCOPED_TRACE("without AVX2");
    const tv::Avx2TurnedOff without;
    p_check();
#endif
}

}  // namespace

TEST(QuendalCipher, EncodesTheKnownExample) {
    const T_QuendalCipher c = StudyCipher();
    std::uint8_t buf[] = {0x00, 0x01, 0xFF};
    c.Encode(kAddKey, buf, 3);
    EXPECT_EQ(buf[0], 0x02);
    EXPECT_EQ(buf[1], 0x07);
    EXPECT_EQ(buf[2], 0x14);
}

TEST(QuendalCipher, DecodeInvertsEncodeForEveryByteAndKeyPhase) {
    const T_QuendalCipher c = StudyCipher();
    // 256 * 91 bytes: every byte value meets every combination of key positions.
    std::vector<std::uint8_t> plain(256 * 91);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i / 91);
    std::vector<std::uint8_t> buf = plain;
    c.Encode(kAddKey, buf.data(), static_cast<std::uint32_t>(buf.size()));
    EXPECT_NE(buf, plain);
    c.Decode(kAddKey, buf.data(), static_cast<std::uint32_t>(buf.size()));
    EXPECT_EQ(buf, plain);
}

TEST(QuendalCipher, RoundTripsOneMegabyteOfRandomBytesWithRepeatingPattern) {
    const T_QuendalCipher c = StudyCipher();
    std::mt19937 rng(1234);
    std::vector<std::uint8_t> plain(1 << 20);
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> buf = plain;
    c.Encode(kAddKey, buf.data(), static_cast<std::uint32_t>(buf.size()));
    // The combined key repeats every 91 bytes: equal plain bytes 91 apart scramble equally.
    std::vector<std::uint8_t> zeros(200, 0);
    c.Encode(kAddKey, zeros.data(), 200);
    for (std::size_t i = 0; i + 91 < zeros.size(); ++i) ASSERT_EQ(zeros[i], zeros[i + 91]) << i;
    EXPECT_NE(zeros[0], zeros[1]);
    c.Decode(kAddKey, buf.data(), static_cast<std::uint32_t>(buf.size()));
    EXPECT_EQ(buf, plain);
}

TEST(QuendalCipher, EveryKeyLengthAndSizeScramblesByteByByte) {
    std::mt19937 rng(77);
    std::vector<std::uint8_t> plain(20000);
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    // Key lengths whose common period is 1, below and above the size handled
    // many bytes at a time, and too long to be laid out (97 x 100).
    const struct {
        std::string key;
        std::u16string keyXOR;
    } keys[] = {{"a", u"\u01ff"},
                {"abc", u"xyzwv"},
                {"tazupre", u"vemtalqorbunx"},
                {std::string(64, 'k'), std::u16string(64, u'q')},
                {std::string(97, 'p'), std::u16string(100, u'r')}};
    OnEveryDecodingPath([&] {
        for (const auto& [key, keyXOR] : keys) {
            T_QuendalCipher c;
            c.keyXOR = keyXOR;
            for (const std::size_t size : {0u, 1u, 63u, 64u, 65u, 300u, 1000u, 20000u}) {
                SCOPED_TRACE(::testing::Message()
                             << key.size() << "/" << keyXOR.size() << " keys, " << size << " bytes");
                const std::vector<std::uint8_t> part(plain.begin(),
                                                     plain.begin() + static_cast<std::ptrdiff_t>(size));
                std::vector<std::uint8_t> buf = part;
                c.Encode(key, buf.data(), static_cast<std::uint32_t>(size));
                ASSERT_EQ(buf, EncodedOneByOne(key, keyXOR, part));
                c.Decode(key, buf.data(), static_cast<std::uint32_t>(size));
                ASSERT_EQ(buf, part);
            }
        }
    });
}

TEST(QuendalCipher, DecodeAtDecodesAPartOfTheStreamInPlaceOrMovedToTheFront) {
    const T_QuendalCipher c = StudyCipher();
    std::mt19937 rng(5);
    std::vector<std::uint8_t> plain(5000);
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> scrambled = plain;
    c.Encode(kAddKey, scrambled.data(), static_cast<std::uint32_t>(scrambled.size()));
    OnEveryDecodingPath([&] {
        for (const std::size_t at : {0u, 1u, 8u, 90u, 91u, 1234u}) {
            for (const std::size_t size : {0u, 5u, 64u, 700u, 5000u - 1234u}) {
                SCOPED_TRACE(::testing::Message() << "from " << at << ", " << size << " bytes");
                const auto first = plain.begin() + static_cast<std::ptrdiff_t>(at);
                const std::vector<std::uint8_t> expected(first, first + static_cast<std::ptrdiff_t>(size));
                // In place.
                std::vector<std::uint8_t> buf = scrambled;
                c.DecodeAt(kAddKey, buf.data() + at, buf.data() + at, size, at);
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(),
                                       buf.begin() + static_cast<std::ptrdiff_t>(at)));
                // Moved to the front of the buffer as it is decoded.
                buf = scrambled;
                c.DecodeAt(kAddKey, buf.data() + at, buf.data(), size, at);
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), buf.begin()));
            }
        }
    });
    // Without an additive key the bytes are only moved; without an XOR key it raises.
    std::uint8_t bytes[] = {1, 2, 3, 4};
    c.DecodeAt("", bytes + 2, bytes, 2, 2);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 4);
    T_QuendalCipher bad;
    EXPECT_THROW(bad.DecodeAt(kAddKey, bytes, bytes, 4, 0), tv::CipherKeyError);
}

TEST(QuendalCipher, DecodeAtTellsWhetherEveryByteWrittenIsAscii) {
    const T_QuendalCipher c = StudyCipher();
    std::vector<std::uint8_t> plain(3000);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(' ' + i % 90);
    // One byte of 0x80 or above, in the chunks, in the bytes after the last
    // chunk, at either end of the part decoded, or just outside it (which
    // does not count).
    const std::size_t at = 100;
    const std::size_t size = 2000;
    OnEveryDecodingPath([&] {
        for (const std::size_t high : {std::size_t{0}, at - 1, at, at + 1, at + 700, at + size - 20,
                                       at + size - 1, at + size, std::size_t{2999}}) {
            for (const std::uint8_t value : {std::uint8_t{0x80}, std::uint8_t{0xE9}, std::uint8_t{0xFF}}) {
                SCOPED_TRACE(::testing::Message() << "byte " << high << " = " << int{value});
                std::vector<std::uint8_t> buf = plain;
                buf[high] = value;
                const bool inside = high >= at && high < at + size;
                c.Encode(kAddKey, buf.data(), static_cast<std::uint32_t>(buf.size()));
                std::vector<std::uint8_t> moved = buf;
                EXPECT_EQ(c.DecodeAt(kAddKey, buf.data() + at, buf.data() + at, size, at), !inside);
                EXPECT_EQ(c.DecodeAt(kAddKey, moved.data() + at, moved.data(), size, at), !inside);
                // Short parts go byte by byte.
                buf = plain;
                buf[high] = value;
                c.Encode(kAddKey, buf.data(), static_cast<std::uint32_t>(buf.size()));
                const bool shortInside = high >= at && high < at + 10;
                EXPECT_EQ(c.DecodeAt(kAddKey, buf.data() + at, buf.data() + at, 10, at), !shortInside);
            }
        }
    });
    // Without an additive key the bytes moved are the ones looked at.
    std::uint8_t bytes[] = {0x90, 'a', 'b', 0xC3};
    EXPECT_TRUE(c.DecodeAt("", bytes + 1, bytes, 2, 1));
    EXPECT_FALSE(c.DecodeAt("", bytes + 2, bytes, 2, 2));
    EXPECT_TRUE(c.DecodeAt(kAddKey, bytes, bytes, 0, 0));
}

TEST(QuendalCipher, KeyEdgeCases) {
    T_QuendalCipher c = StudyCipher();
    std::uint8_t buf[] = {1, 2, 3};
    c.Encode("", buf, 3);  // empty additive key: nothing happens
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[2], 3);

    c.keyXOR.clear();
    EXPECT_THROW(c.Encode(kAddKey, buf, 3), tv::CipherKeyError);
    EXPECT_THROW(c.Decode(kAddKey, buf, 3), tv::CipherKeyError);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[2], 3);
    c.Encode("", buf, 3);  // both empty: still nothing to do
    EXPECT_EQ(buf[1], 2);

    // Only the low byte of each XOR key character counts.
    T_QuendalCipher wide;
    wide.keyXOR = u"\u0176";
    T_QuendalCipher narrow;
    narrow.keyXOR = u"v";
    std::uint8_t a[] = {9, 200};
    std::uint8_t b[] = {9, 200};
    wide.Encode("t", a, 2);
    narrow.Encode("t", b, 2);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
}

TEST(QuendalCipher, StreamHelpersWorkFromTheCurrentPosition) {
    const T_QuendalCipher c = StudyCipher();
    const std::string plain = "HEAD:study file body with some text";
    std::stringstream s(plain, std::ios::in | std::ios::out | std::ios::binary);
    s.seekg(5);
    c.EncodeStream(kAddKey, s);
    const std::string scrambled = s.str();
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_EQ(scrambled.substr(0, 5), "HEAD:");
    // The body scrambles as a buffer starting at the first key characters.
    std::string body = plain.substr(5);
    c.Encode(kAddKey, reinterpret_cast<std::uint8_t*>(body.data()), static_cast<std::uint32_t>(body.size()));
    EXPECT_EQ(scrambled.substr(5), body);

    s.clear();
    s.seekg(5);
    c.DecodeStream(kAddKey, s);
    EXPECT_EQ(s.str(), plain);

    // A key error leaves the stream as it was.
    T_QuendalCipher bad;
    s.seekg(0);
    EXPECT_THROW(bad.EncodeStream(kAddKey, s), tv::CipherKeyError);
    EXPECT_EQ(s.str(), plain);
}
