// Feeds arbitrary bytes to the measurement-app media record reader. The
// first byte picks the stream's tag (before or after the record came in).
// A stream read error must leave the media reset; a record that reads is
// written back and must read again to the same media.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "orders/app_projects.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_app_media(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const t_chaine8 tag = CreerChaine8((data[0] & 1) != 0 ? "01012018" : "25062017");
    tv::MemoryStream stream(data + 1, size - 1);
    t_AppMedia media;
    media.f_mediaId = 5;
    try {
        media.LireFromStream(stream, tag, rtDouble);
    } catch (const tv::Error&) {
        if (media.f_mediaId != -1 || !media.f_mediaName.empty() || media.f_MediaMemoryStream) std::abort();
        return 0;
    }

    tv::MemoryStream out;
    try {
        media.WriteToStream(out, tag, rtDouble);
    } catch (const EShortStringConvertError&) {
        return 0;  // a Windows-1252 name can grow past 255 bytes in UTF-8
    }
    out.SetPosition(0);
    t_AppMedia back;
    back.LireFromStream(out, tag, rtDouble);
    if (back.f_mediaId != media.f_mediaId || back.f_mediaName != media.f_mediaName ||
        back.f_path != media.f_path ||
        (back.f_MediaMemoryStream == nullptr) != (media.f_MediaMemoryStream == nullptr))
        std::abort();
    if (media.f_MediaMemoryStream && back.f_MediaMemoryStream->Bytes() != media.f_MediaMemoryStream->Bytes())
        std::abort();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_app_media)
