#pragma once
// Seekable byte streams: the one interface every binary format of the system
// reads and writes through, with a memory and a file implementation.
//
// Two kinds of transfer: Read/Write are plain (move up to the requested
// number of bytes and report how many moved, never failing on a short
// transfer); ReadBuffer/WriteBuffer are checked (raise the stream read or
// write error when fewer bytes move). Every transfer advances the position by
// the bytes it moved.

#include "foundation/errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tv {

// A seek to a negative position, or a size that cannot be held.
class EStreamSeekError : public Error {
public:
    EStreamSeekError() : Error("Stream position out of range") {}
    using Error::Error;
};

enum class SeekOrigin { Begin, Current, End };

class Stream {
public:
    virtual ~Stream() = default;
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Plain transfers: the number of bytes actually moved.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;

    // Moves the position and returns the new one. Positions past the end are
    // allowed (a write there fills the gap with zeros); negative ones raise
    // EStreamSeekError.
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual std::int64_t Size() = 0;
    // Truncates or extends (with zeros); the position is kept, clamped to the new size.
    virtual void SetSize(std::int64_t size) = 0;

    std::int64_t Position() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(std::int64_t position) { Seek(position, SeekOrigin::Begin); }
    // Bytes between the position and the end (0 when past the end).
    std::int64_t Remaining();

    // Checked transfers. A short read zero-fills the bytes it could not
    // deliver before raising EReadError, so the caller never sees stale memory.
    void ReadBuffer(void* buffer, std::size_t count);
    void WriteBuffer(const void* buffer, std::size_t count);
    void ReadBuffer(std::span<std::uint8_t> bytes) { ReadBuffer(bytes.data(), bytes.size()); }
    void WriteBuffer(std::span<const std::uint8_t> bytes) { WriteBuffer(bytes.data(), bytes.size()); }

    // Copies count bytes from source at its position (checked both ways).
    void CopyFrom(Stream& source, std::int64_t count);

    // The file the bytes come from, for error messages and fields; empty
    // when the stream has none.
    virtual std::string Name() const { return {}; }
};

// The stream read error at the stream's position (the byte where an item
// that cannot be read begins), naming the stream's file when it has one.
EReadError ReadErrorAt(Stream& stream, const std::string& message = "Stream read error");

// A growable stream held in memory.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}
    MemoryStream(const void* bytes, std::size_t count);

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }
    void SetSize(std::int64_t size) override;

    const std::vector<std::uint8_t>& Bytes() const { return data_; }
    // Hands over the bytes and leaves the stream empty at position 0.
    std::vector<std::uint8_t> TakeBytes();
    void Clear();

    // Whole-file transfers; the file errors carry the path. A load makes the
    // file the stream's name.
    void LoadFromFile(const std::filesystem::path& path);
    void SaveToFile(const std::filesystem::path& path) const;

    std::string Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::vector<std::uint8_t> data_;
    std::int64_t position_ = 0;
    std::string name_;
};

enum class FileMode {
    OpenRead,       // existing file, read only
    OpenReadWrite,  // existing file, read and write
    Create          // new or truncated file, read and write
};

// A stream over a file. Opening failures raise EFOpenError ("Cannot open
// file <path>") or EFCreateError ("Cannot create file <path>").
class FileStream : public Stream {
public:
    FileStream(const std::filesystem::path& path, FileMode mode);
    ~FileStream() override;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Size() override;
    void SetSize(std::int64_t size) override;

    // Flushes and closes, raising EWriteError if buffered bytes could not be
    // written; the destructor closes silently.
    void Close();
    const std::filesystem::path& Path() const { return path_; }
    std::string Name() const override { return path_.string(); }

private:
    enum class LastOp { None, Read, Write };
    void SwitchTo(LastOp op);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    LastOp last_ = LastOp::None;
};

}  // namespace tv
