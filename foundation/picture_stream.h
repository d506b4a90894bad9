#pragma once
// A picture inside a binary stream: an optional 32-bit type (1 JPEG, 0 the
// 32-bit bitmap's own format, a 32-bpp bottom-up BMP file image), a 64-bit
// byte count, then that many bytes.

#include <string>

#include "foundation/stream.h"
#include "platform/bitmap32.h"
#include "platform/picture_error.h"

// Loads the bitmap from the layout; the type is read only when avec_type
// (else taken as 0). A count of 0 or less leaves the bitmap unchanged. A
// count larger than what remains in the stream raises EReadError before
// anything is allocated; bytes that are not a picture raise tv::PictureError.
// On any error the bitmap is left as it was. limits caps the picture size.
void lire_bitmap32_stream(tv::Stream& stream, TBitmap32& bitmap, bool avec_type,
                          const tv::PictureLimits& limits = {});

// Writes the layout. The picture is JPEG (quality 90) only when both
// avec_type and compresse are set. depuis_bitmap writes bitmap; otherwise
// chemin, made absolute against dossier_base, is loaded (a file that does
// not exist shows "File not found: " with the path and writes an empty
// picture). An empty picture in the JPEG form is written as a count of 0:
// JPEG has no empty picture, and a reader keeps its bitmap for it.
void ecrire_image_stream(tv::Stream& stream, const TBitmap32& bitmap, const std::string& chemin,
                         const std::string& dossier_base, bool depuis_bitmap, bool avec_type, bool compresse);
