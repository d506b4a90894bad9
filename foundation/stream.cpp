/*
 * Builds the checked transfers, Remaining and CopyFrom on the virtual Read, Write, Seek and Size.
 * MemoryStream keeps its bytes in a vector with a signed 64-bit position. FileStream wraps a C
 * FILE and records the direction of its last transfer, so it can insert the repositioning the C
 * library requires when reads and writes alternate. Positions are int64, and a negative or
 * overflowing target raises EStreamSeekError.
 */
#include "foundation/stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/list_text_output.h"
#include "platform/file_bytes.h"

namespace tv {

// Position is itself a Seek call, so this costs two virtual calls. A position past the end gives
// 0, for example size 4 with position 6.
std::int64_t Stream::Remaining() {
    const std::int64_t pos = Position();
    const std::int64_t size = Size();
    return pos < size ? size - pos : 0;
}

void Stream::ReadBuffer(void* buffer, std::size_t count) {
    if (count == 0) return;
    const std::size_t moved = Read(buffer, count);
    if (moved < count) {
        std::memset(static_cast<std::uint8_t*>(buffer) + moved, 0, count - moved);
        // Read has already advanced by the bytes it moved, so subtracting them points the error at
        // where the item began. Reading 4 bytes at offset 10 when only 2 remain leaves the
        // position at 12, and the error reports offset 10.
        const std::int64_t start = Position() - static_cast<std::int64_t>(moved);
        throw EReadError("Stream read error", Name(), std::nullopt, static_cast<std::uint64_t>(start));
    }
}

// Uses the current position, so it must be called before any bytes of the failing item are
// consumed.
EReadError ReadErrorAt(Stream& stream, const std::string& message) {
    return EReadError(message, stream.Name(), std::nullopt, static_cast<std::uint64_t>(stream.Position()));
}

void Stream::WriteBuffer(const void* buffer, std::size_t count) {
    if (count == 0) return;
    if (Write(buffer, count) < count) throw EWriteError();
}

// Copies in 64 KiB stack chunks; a count of zero or below copies nothing. For example, 150000
// bytes move as 65536, 65536 and 18928. A failure mid-copy leaves the chunks before it already
// written.
void Stream::CopyFrom(Stream& source, std::int64_t count) {
    std::array<std::uint8_t, 64 * 1024> chunk;
    while (count > 0) {
        const auto n =
            static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(chunk.size())));
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        count -= static_cast<std::int64_t>(n);
    }
}

// ---------------------------------------------------------------- memory

MemoryStream::MemoryStream(const void* bytes, std::size_t count)
    : data_(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + count) {}

std::size_t MemoryStream::Read(void* buffer, std::size_t count) {
    const auto size = static_cast<std::int64_t>(data_.size());
    if (position_ >= size || count == 0) return 0;
    // The count is capped at PTRDIFF_MAX so that its cast to int64 cannot turn negative. A
    // position at or past the end returns 0 without touching the buffer.
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(
        size - position_, static_cast<std::int64_t>(std::min<std::size_t>(count, PTRDIFF_MAX))));
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

std::size_t MemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0) return 0;
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Refuses a write whose end would pass the int64 maximum. The 0 it returns is what WriteBuffer
    // turns into EWriteError.
    if (count > limit - static_cast<std::uint64_t>(position_)) return 0;
    const auto end = static_cast<std::size_t>(position_) + count;
    // Growing the vector value-initialises the new bytes, so a gap left by seeking past the end
    // reads back as zeros.
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ = static_cast<std::int64_t>(end);
    return count;
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current) base = position_;
    if (origin == SeekOrigin::End) base = static_cast<std::int64_t>(data_.size());
    std::int64_t target = 0;
    // An overflowing or negative target throws before position_ is assigned, so the old position
    // survives.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) throw EStreamSeekError();
    position_ = target;
    return position_;
}

void MemoryStream::SetSize(std::int64_t size) {
    if (size < 0) throw EStreamSeekError();
    data_.resize(static_cast<std::size_t>(size));
    position_ = std::min(position_, size);
}

std::vector<std::uint8_t> MemoryStream::TakeBytes() {
    // Clear after the move puts the vector in a definite empty state and resets the position to 0.
    std::vector<std::uint8_t> out = std::move(data_);
    Clear();
    return out;
}

void MemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void MemoryStream::LoadFromFile(const std::filesystem::path& path) {
    // Regular files only, size capped: a device or a FIFO is an error.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileByteVector(path);
    } catch (const FileReadError& e) {
        // Only a failure to open maps to EFOpenError; every other fault becomes EReadError with
        // the path. The stream's bytes, position and name are replaced only after a successful
        // read.
        if (e.Fault() == FileReadFault::CannotOpen) throw EFOpenError(e.what());
        throw EReadError(e.what(), path.string());
    }
    data_ = std::move(bytes);
    position_ = 0;
    name_ = path.string();
}

void MemoryStream::SaveToFile(const std::filesystem::path& path) const {
    // Replaced whole or left as it was.
    ReplaceFileWith(path, std::string_view(reinterpret_cast<const char*>(data_.data()), data_.size()));
}

// ---------------------------------------------------------------- file

FileStream::FileStream(const std::filesystem::path& path, FileMode mode) : path_(path) {
    // Create opens with "w+b", which truncates an existing file and still allows reading back.
    const char* how = mode == FileMode::OpenRead ? "rb" : mode == FileMode::OpenReadWrite ? "r+b" : "w+b";
    file_ = std::fopen(path.c_str(), how);
    if (file_ == nullptr) {
        if (mode == FileMode::Create) throw EFCreateError("Cannot create file " + path.string());
        throw EFOpenError("Cannot open file " + path.string());
    }
}

FileStream::~FileStream() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileStream::Close() {
    if (file_ == nullptr) return;
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // file_ is cleared before any throw, so the destructor never closes the same FILE twice.
    file_ = nullptr;
    if (!flushed || !closed) throw EWriteError();
}

// C streams need a seek or flush between a write and a read in either order.
void FileStream::SwitchTo(LastOp op) {
    if (file_ == nullptr) throw EStreamSeekError("Stream is closed");
    // A zero-distance seek is the repositioning C requires between a write and a read in either
    // order.
    if (last_ != LastOp::None && last_ != op) fseeko(file_, 0, SEEK_CUR);
    last_ = op;
}

std::size_t FileStream::Read(void* buffer, std::size_t count) {
    if (count == 0) return 0;
    SwitchTo(LastOp::Read);
    return std::fread(buffer, 1, count, file_);
}

std::size_t FileStream::Write(const void* buffer, std::size_t count) {
    if (count == 0) return 0;
    SwitchTo(LastOp::Write);
    return std::fwrite(buffer, 1, count, file_);
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    if (file_ == nullptr) throw EStreamSeekError("Stream is closed");
    // Position takes this path and keeps last_. A real seek counts as the required repositioning,
    // so last_ is reset afterwards.
    if (origin == SeekOrigin::Current && offset == 0) return ftello(file_);
    const int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                       : origin == SeekOrigin::Current ? SEEK_CUR
                                                       : SEEK_END;
    if (fseeko(file_, offset, whence) != 0) throw EStreamSeekError();
    last_ = LastOp::None;
    return ftello(file_);
}

std::int64_t FileStream::Size() {
    if (file_ == nullptr) throw EStreamSeekError("Stream is closed");
    // fstat sees only what has reached the file, so buffered writes are flushed first.
    if (last_ == LastOp::Write) std::fflush(file_);
    struct stat info {};
    if (fstat(fileno(file_), &info) != 0) throw EReadError("Stream read error", path_.string());
    return info.st_size;
}

void FileStream::SetSize(std::int64_t size) {
    if (size < 0) throw EStreamSeekError();
    // The position is read before the flush and truncation, then restored, clamped to the new
    // size.
    const std::int64_t pos = Position();
    std::fflush(file_);
    if (ftruncate(fileno(file_), size) != 0) throw EWriteError();
    fseeko(file_, std::min(pos, size), SEEK_SET);
    last_ = LastOp::None;
}

}  // namespace tv
