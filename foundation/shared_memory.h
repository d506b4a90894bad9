#pragma once
// One named block of shared memory (POSIX shm_open + mmap), through which a
// matrix is handed to an outside inversion library and read back.
//
// A block name "SM_X" is the POSIX object "/SM_X". The object that created
// the block removes its name when it is freed, so the block lives as long as
// the exchange that made it (mappings still open elsewhere stay valid).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class TSmTools {
public:
    // Creates the block p_smName of p_size bytes with read and write access,
    // or opens it when a block of that name exists; maps the whole block.
    // Never raises: on failure smIsOk() is false and the name is emptied.
    TSmTools(std::uint32_t p_size, const std::string& p_smName);
    // Opens an existing block by name and maps it.
    explicit TSmTools(const std::string& p_smName);
    ~TSmTools();
    TSmTools(const TSmTools&) = delete;
    TSmTools& operator=(const TSmTools&) = delete;

    bool smIsOk() const { return f_SM_is_Ok; }
    bool first_sm_alloc() const { return f_first_sm_alloc; }
    const std::string& sm_name() const { return f_sm_name; }
    int handleSm() const { return f_hMapObject; }

    // Every copy works from the start of the block and returns false, copying
    // nothing, when the block is not open or the transfer would not fit in it.
    bool SetPCharToSharedMem(const char* p_lpszBuf);
    bool GetPCharFromSharedMem(char* p_lpszBuf, std::size_t p_nbcar) const;
    bool GetCharArrayFromSharedMem(std::span<char> p_arrayBuf) const;
    bool SetSingleArrayToSharedMem(std::span<const float> p_arrayBuf);
    bool GetSingleArrayFromSharedMem(std::span<float> p_arrayBuf) const;
    bool SetDoubleArrayToSharedMem(std::span<const double> p_arrayBuf);
    bool GetDoubleArrayFromSharedMem(std::span<double> p_arrayBuf) const;
    bool SetByteArrayToSharedMem(std::span<const std::uint8_t> p_arrayBuf);
    bool GetByteArrayFromSharedMem(std::span<std::uint8_t> p_arrayBuf) const;

private:
    void map(std::size_t bytes);
    void fail();
    bool put(const void* data, std::size_t bytes);
    bool take(void* data, std::size_t bytes) const;

    bool f_SM_is_Ok = false;
    bool f_first_sm_alloc = false;
    std::uint32_t f_sm_size = 0;
    std::string f_sm_name;
    int f_hMapObject = -1;
    void* f_lpvMem = nullptr;
    std::string f_posixName;  // name to unlink when this object created the block
};
