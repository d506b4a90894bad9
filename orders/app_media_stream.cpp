// The media record of a measurement-app project:
//   id (int32), name, path, name again (256-byte short strings), content
//   byte count (int64, 0 without content), the content bytes.
// Present only in streams tagged strictly later than 25/06/2017.

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/binary_stream.h"
#include "foundation/version_tag.h"
#include "orders/app_projects.h"

namespace {

constexpr std::string_view kMediaRecordSince = "25062017";
constexpr std::int64_t kCopyBlock = 1024 * 1024;

std::string ReadShortText(tv::Stream& stream) {
    tv::ShortStringBlock block;
    lire_shortstring_stream(stream, block);
    return tv::ShortStringText(block);
}

}  // namespace

void t_AppMedia::WriteToStream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) const {
    if (!est_version_posterieure_chaine8(kMediaRecordSince, p_version)) return;
    // Convert every text first: a name too long for its block writes nothing at all.
    tv::ShortStringBlock name{}, path{};
    chaine_vers_shortstring(f_mediaName, name);
    chaine_vers_shortstring(f_path, path);

    ecrire_entier_stream(p_stream, f_mediaId);
    ecrire_shortstring_stream(p_stream, name);
    ecrire_shortstring_stream(p_stream, path);
    ecrire_shortstring_stream(p_stream, name);
    if (!f_MediaMemoryStream) {
        ecrire_int64_stream(p_stream, 0);
        return;
    }
    const std::vector<std::uint8_t>& content = f_MediaMemoryStream->Bytes();
    ecrire_int64_stream(p_stream, static_cast<std::int64_t>(content.size()));
    for (std::size_t done = 0; done < content.size(); done += kCopyBlock) {
        const std::size_t n = std::min<std::size_t>(kCopyBlock, content.size() - done);
        p_stream.WriteBuffer(content.data() + done, n);
    }
}

void t_AppMedia::LireFromStream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) {
    Reset();
    if (!est_version_posterieure_chaine8(kMediaRecordSince, p_version)) return;

    // Read into locals and keep them only once the whole record has arrived.
    const std::int32_t id = lire_entier_stream(p_stream);
    ReadShortText(p_stream);  // the name, written again below
    std::string path = ReadShortText(p_stream);
    std::string name = ReadShortText(p_stream);
    const std::int64_t count = lire_int64_stream(p_stream);
    if (count < 0 || count > p_stream.Remaining()) throw tv::ReadErrorAt(p_stream);

    std::unique_ptr<tv::MemoryStream> content;
    if (count > 0) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
        for (std::int64_t done = 0; done < count; done += kCopyBlock) {
            const std::int64_t n = std::min(kCopyBlock, count - done);
            p_stream.ReadBuffer(bytes.data() + done, static_cast<std::size_t>(n));
        }
        content = std::make_unique<tv::MemoryStream>(std::move(bytes));
    }
    f_mediaId = id;
    f_mediaName = std::move(name);
    f_path = std::move(path);
    f_MediaMemoryStream = std::move(content);
}
