#include "foundation/quendal_cipher.h"

#include <istream>
#include <string_view>
#include <vector>

bool T_QuendalCipher::CheckKeys(std::string_view Key) const {
    if (Key.empty()) return false;
    if (keyXOR.empty()) throw tv::CipherKeyError();
    return true;
}

namespace {

// Applies `step(byte, keyByte, xorByte)` to every byte of the buffer, both
// keys repeating from their start when used up.
template <typename Step>
void CipherBytes(std::string_view key, std::u16string_view keyXOR, std::uint8_t* buf, std::uint32_t size,
                 Step step) {
    const std::size_t nj = key.size();
    const std::size_t nk = keyXOR.size();
    std::size_t j = 0;
    std::size_t k = 0;
    for (std::uint32_t i = 0; i < size; ++i) {
        const auto add = static_cast<std::uint8_t>(key[j]);
        const auto x = static_cast<std::uint8_t>(keyXOR[k] & 0xFF);
        buf[i] = step(buf[i], add, x);
        if (++k == nk) k = 0;
        if (++j == nj) j = 0;
    }
}

}  // namespace

void T_QuendalCipher::Encode(std::string_view Key, std::uint8_t* Buf, std::uint32_t Size) const {
    if (!CheckKeys(Key)) return;
    CipherBytes(Key, keyXOR, Buf, Size, [](std::uint8_t b, std::uint8_t add, std::uint8_t x) {
        return static_cast<std::uint8_t>(AddMod256(b, add) ^ x);
    });
}

void T_QuendalCipher::Decode(std::string_view Key, std::uint8_t* Buf, std::uint32_t Size) const {
    if (!CheckKeys(Key)) return;
    CipherBytes(Key, keyXOR, Buf, Size, [](std::uint8_t b, std::uint8_t add, std::uint8_t x) {
        return AddMod256(static_cast<std::uint8_t>(b ^ x), static_cast<std::uint8_t>(-add));
    });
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
