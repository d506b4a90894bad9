#include "picking/workbook_archive.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "picking/zip_library.h"
#include "platform/error.h"

namespace tv {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { Zip().zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct SourceFreer {
    void operator()(zip_source_t* source) const { Zip().zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFreer>;

struct FileCloser {
    void operator()(zip_file_t* file) const { Zip().zip_fclose(file); }
};

// libzip does not say where in the archive a fault lies: the error names the
// file, and the byte only where it is plain (see OpenArchive).
[[noreturn]] void Fail(const std::string& fileName, const std::string& what,
                       std::optional<std::uint64_t> offset = std::nullopt) {
    throw UnreadableWorkbookError(fileName, what, offset);
}

// The archive over the bytes. Read only, it reads them in place (they stay
// alive as long as the archive does). With `keepSource` the archive is to be
// written and the source outlives it (for reading back what the rewrite
// produced): libzip then gets a malloc'd copy it owns and frees itself.
// (libzip 1.7.3 clones a buffer source it writes into when the first change
// lies in the second half of the archive, and the clone frees the storage it
// shares with the original even when the caller kept ownership of it.)
ArchivePtr OpenArchive(const std::string& bytes, const std::string& fileName, int flags,
                       SourcePtr* keepSource) {
    // Every use of an archive begins here: without the zip library no
    // workbook can be opened, which is said as such.
    try {
        Zip();
    } catch (const std::exception& e) {
        throw FileFormatError("The workbook \"" + fileName + "\" cannot be opened: " + e.what() + ".",
                              fileName);
    }
    zip_error_t error;
    Zip().zip_error_init(&error);
    zip_source_t* source = nullptr;
    if (keepSource == nullptr) {
        source = Zip().zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    } else if (void* copy = std::malloc(std::max<std::size_t>(bytes.size(), 1))) {
        std::memcpy(copy, bytes.data(), bytes.size());
        source = Zip().zip_source_buffer_create(copy, bytes.size(), 1, &error);
        if (source == nullptr) std::free(copy);
    }
    if (source == nullptr) {
        Zip().zip_error_fini(&error);
        Fail(fileName, "out of memory");
    }
    zip_t* archive = Zip().zip_open_from_source(source, flags, &error);
    if (archive == nullptr) {
        const std::string reason = Zip().zip_error_strerror(&error);
        // Bytes that do not even begin as a zip member are wrong from byte 0.
        const bool noZipStart =
            Zip().zip_error_code_zip(&error) == ZIP_ER_NOZIP && bytes.rfind("PK\x03\x04", 0) != 0;
        Zip().zip_error_fini(&error);
        Zip().zip_source_free(source);
        Fail(fileName, "not a zip archive (" + reason + ")",
             noZipStart ? std::optional<std::uint64_t>(0) : std::nullopt);
    }
    Zip().zip_error_fini(&error);
    if (keepSource != nullptr) {
        Zip().zip_source_keep(source);
        keepSource->reset(source);
    }
    return ArchivePtr(archive);
}

}  // namespace

FileFormatError UnreadableWorkbookError(const std::string& fileName, const std::string& what,
                                        std::optional<std::uint64_t> offset) {
    return FileFormatError("The file is not a workbook that can be read: " + what + ".", fileName,
                           std::nullopt, offset);
}

WorkbookArchive::WorkbookArchive(std::string bytes, std::string fileName)
    : bytes_(std::move(bytes)), fileName_(std::move(fileName)) {
    if (bytes_.size() > kWorkbookMaxFileBytes) Fail(fileName_, "the file is too large");
    ArchivePtr archive = OpenArchive(bytes_, fileName_, ZIP_RDONLY, nullptr);
    const zip_int64_t count = Zip().zip_get_num_entries(archive.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > kWorkbookMaxMembers)
        Fail(fileName_, "too many members in the archive");
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = Zip().zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name == nullptr) Fail(fileName_, "a member of the archive has no name");
        members_.emplace_back(name);
    }
}

bool WorkbookArchive::Has(const std::string& member) const {
    return std::find(members_.begin(), members_.end(), member) != members_.end();
}

std::string WorkbookArchive::Read(const std::string& member) const {
    ArchivePtr archive = OpenArchive(bytes_, fileName_, ZIP_RDONLY, nullptr);
    const zip_int64_t index = Zip().zip_name_locate(archive.get(), member.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) Fail(fileName_, "the member \"" + member + "\" is missing");
    zip_stat_t stat;
    Zip().zip_stat_init(&stat);
    if (Zip().zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0)
        Fail(fileName_, "the member \"" + member + "\" cannot be read");
    if (stat.size > kWorkbookMaxMemberBytes) Fail(fileName_, "the member \"" + member + "\" is too large");
    if (stat.size > kWorkbookMaxInflatedBytes - inflated_)
        Fail(fileName_,
             "its parts expand to more than " + std::to_string(kWorkbookMaxInflatedBytes >> 20) + " MiB");
    std::unique_ptr<zip_file_t, FileCloser> file(
        Zip().zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file)
        Fail(fileName_,
             "the member \"" + member + "\" cannot be opened (" + Zip().zip_strerror(archive.get()) + ")");
    // One byte more than announced, to notice a member longer than its entry says.
    std::string content(static_cast<std::size_t>(stat.size) + 1, '\0');
    std::size_t got = 0;
    while (got < content.size()) {
        const zip_int64_t n = Zip().zip_fread(file.get(), content.data() + got, content.size() - got);
        if (n < 0) Fail(fileName_, "the member \"" + member + "\" is damaged");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != stat.size) Fail(fileName_, "the member \"" + member + "\" is damaged");
    content.resize(got);
    inflated_ += got;
    return content;
}

std::string WorkbookArchive::Rewritten(
    const std::map<std::string, std::optional<std::string>>& changes) const {
    // libzip writes the new archive into the buffer source it was opened on.
    SourcePtr source;
    ArchivePtr archive = OpenArchive(bytes_, fileName_, 0, &source);
    auto failWrite = [&](const std::string& what) -> void {
        throw FileFormatError("The workbook \"" + fileName_ + "\" cannot be written: " + what + ".",
                              fileName_);
    };
    for (const auto& [member, content] : changes) {
        const zip_int64_t index = Zip().zip_name_locate(archive.get(), member.c_str(), ZIP_FL_ENC_RAW);
        if (!content) {
            if (index >= 0 && Zip().zip_delete(archive.get(), static_cast<zip_uint64_t>(index)) != 0)
                failWrite(Zip().zip_strerror(archive.get()));
            continue;
        }
        zip_source_t* data = Zip().zip_source_buffer(archive.get(), content->data(), content->size(), 0);
        if (data == nullptr) failWrite(Zip().zip_strerror(archive.get()));
        zip_int64_t written = index;
        if (index >= 0) {
            if (Zip().zip_file_replace(archive.get(), static_cast<zip_uint64_t>(index), data,
                                       ZIP_FL_ENC_UTF_8) != 0) {
                Zip().zip_source_free(data);
                failWrite(Zip().zip_strerror(archive.get()));
            }
        } else {
            written = Zip().zip_file_add(archive.get(), member.c_str(), data, ZIP_FL_ENC_UTF_8);
            if (written < 0) {
                Zip().zip_source_free(data);
                failWrite(Zip().zip_strerror(archive.get()));
            }
        }
        Zip().zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(written), ZIP_CM_DEFLATE, 0);
    }
    if (Zip().zip_close(archive.get()) != 0) failWrite(Zip().zip_strerror(archive.get()));
    (void)archive.release();  // closed
    zip_stat_t stat;
    Zip().zip_stat_init(&stat);
    if (Zip().zip_source_open(source.get()) != 0) failWrite("the new archive cannot be read back");
    if (Zip().zip_source_stat(source.get(), &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        Zip().zip_source_close(source.get());
        failWrite("the new archive cannot be read back");
    }
    std::string out(static_cast<std::size_t>(stat.size), '\0');
    std::size_t got = 0;
    while (got < out.size()) {
        const zip_int64_t n = Zip().zip_source_read(source.get(), out.data() + got, out.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    Zip().zip_source_close(source.get());
    if (got != out.size()) failWrite("the new archive cannot be read back");
    return out;
}

}  // namespace tv
