#pragma once
// In-place zlib compression of a memory buffer (zlib format: two-byte header,
// deflate data, Adler-32 trailer), as used by the zipped settings file.

#include <cstdint>
#include <vector>

// Inflates the whole buffer and replaces it by the result. Raises
// tv::ZlibError, leaving the buffer unchanged, when it does not start with a
// complete zlib stream or would inflate beyond 256 MiB. Bytes after the end
// of the stream are ignored.
void ZLibDecompressStreamInPlace(std::vector<std::uint8_t>& stream);

// Deflates the whole buffer at zlib's default level (-1) in place.
void ZLibCompressStreamInPlace(std::vector<std::uint8_t>& stream);
