#pragma once
// Byte scrambler of the scrambled study files: every byte gets a key byte
// added, then is XORed with a byte of a second key; both keys cycle
// independently from their first character at every call.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "foundation/errors.h"

namespace tv {

// The keys of the scrambled study files: `Key` for Encode and Decode, and
// keyXOR.
inline constexpr std::string_view kStudyAddKey = "tazupre";
inline constexpr std::u16string_view kStudyXorKey = u"vemtalqorbunx";

// Raised when the XOR key is empty while the additive key is not: the key
// cycling has no length to wrap around.
class CipherKeyError : public Error {
public:
    CipherKeyError() : Error("The XOR key of the cipher is empty") {}
};

}  // namespace tv

class T_QuendalCipher {
public:
    // The XOR key; each character contributes its low byte.
    std::u16string keyXOR;

    // Scrambles Size bytes of Buf in place. An empty Key leaves the buffer
    // unchanged; an empty keyXOR with a non-empty Key raises tv::CipherKeyError
    // before any byte is touched.
    void Encode(std::string_view Key, std::uint8_t* Buf, std::uint32_t Size) const;
    // Exact inverse of Encode with the same keys.
    void Decode(std::string_view Key, std::uint8_t* Buf, std::uint32_t Size) const;
    // Decodes Size bytes of a longer stream that begin at its byte Position
    // (both keys advanced by Position) from In to Out. Out may be In or lie
    // before it, so a stream is decoded and moved to the front of its buffer
    // in one pass. Without a key the bytes are moved unchanged. Returns true
    // when every byte written is below 0x80 (ASCII), found in the same pass.
    bool DecodeAt(std::string_view Key, const std::uint8_t* In, std::uint8_t* Out, std::size_t Size,
                  std::uint64_t Position) const;

    // Reads the stream from its current position to its end, passes the bytes
    // through Encode or Decode and writes them back over the bytes read. The
    // bytes before the position are left as they are. Raises EReadError or
    // EWriteError when the stream fails.
    void EncodeStream(std::string_view Key, std::iostream& stream) const;
    void DecodeStream(std::string_view Key, std::iostream& stream) const;

    static std::uint8_t AddMod256(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a + b); }

private:
    // False when there is nothing to do; raises when the XOR key is missing.
    bool CheckKeys(std::string_view Key) const;
    void TransformStream(std::string_view Key, std::iostream& stream, bool encode) const;
};
