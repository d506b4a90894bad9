/*
 * Wraps one POSIX shared-memory object. The sized constructor first tries an exclusive create and
 * falls back to opening an existing block; the name-only constructor only opens. Both map the
 * whole object through map(). Every failure goes through fail(), which closes the descriptor,
 * unlinks a block this object created and resets the state so that smIsOk() is false. All copies
 * go through put and take, which work from the block's start and are limited to the mapped size.
 */
#include "foundation/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

std::string PosixName(const std::string& name) {
    // "SM_X" becomes "/SM_X"; a name that already starts with '/' is kept.
    return name.starts_with('/') ? name : "/" + name;
}

}  // namespace

TSmTools::TSmTools(std::uint32_t p_size, const std::string& p_smName) : f_sm_name(p_smName) {
    if (p_smName.empty() || p_size == 0) {
        fail();
        return;
    }
    const std::string posix = PosixName(p_smName);
    // O_EXCL makes the create fail when the name exists. Success therefore means this object made
    // the block and must unlink it.
    f_hMapObject = ::shm_open(posix.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (f_hMapObject >= 0) {
        f_first_sm_alloc = true;
        // Set before ftruncate so that a failed resize through fail() still unlinks the new name.
        f_posixName = posix;
        if (::ftruncate(f_hMapObject, static_cast<off_t>(p_size)) != 0) {
            fail();
            return;
        }
        map(p_size);
        return;
    }
    // The block exists already: open it and map what it holds.
    f_hMapObject = ::shm_open(posix.c_str(), O_RDWR, 0600);
    if (f_hMapObject < 0) {
        fail();
        return;
    }
    // When the block already exists p_size is ignored, and the mapping takes the object's own
    // size.
    struct stat st {};
    // A block whose size is zero counts as a failure, since there is nothing to map.
    if (::fstat(f_hMapObject, &st) != 0 || st.st_size <= 0) {
        fail();
        return;
    }
    map(static_cast<std::size_t>(st.st_size));
}

TSmTools::TSmTools(const std::string& p_smName) : f_sm_name(p_smName) {
    if (p_smName.empty()) {
        fail();
        return;
    }
    f_hMapObject = ::shm_open(PosixName(p_smName).c_str(), O_RDWR, 0600);
    struct stat st {};
    if (f_hMapObject < 0 || ::fstat(f_hMapObject, &st) != 0 || st.st_size <= 0) {
        fail();
        return;
    }
    map(static_cast<std::size_t>(st.st_size));
}

TSmTools::~TSmTools() {
    if (f_lpvMem != nullptr) ::munmap(f_lpvMem, f_sm_size);
    if (f_hMapObject >= 0) ::close(f_hMapObject);
    // Only the creator holds f_posixName, so objects that merely opened the block never remove its
    // name.
    if (!f_posixName.empty()) ::shm_unlink(f_posixName.c_str());
}

void TSmTools::map(std::size_t bytes) {
    // f_sm_size is 32-bit, so a larger object is refused rather than truncated.
    if (bytes > UINT32_MAX) {
        fail();
        return;
    }
    void* mem = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, f_hMapObject, 0);
    if (mem == MAP_FAILED) {
        fail();
        return;
    }
    f_lpvMem = mem;
    f_sm_size = static_cast<std::uint32_t>(bytes);
    // Set only after mmap succeeds, so every copy is refused until then.
    f_SM_is_Ok = true;
}

// Failure leaves the object closed, nameless and of size 0; the process exit
// status is not touched.
void TSmTools::fail() {
    if (f_hMapObject >= 0) ::close(f_hMapObject);
    f_hMapObject = -1;
    if (!f_posixName.empty()) ::shm_unlink(f_posixName.c_str());
    f_posixName.clear();
    f_first_sm_alloc = false;
    f_SM_is_Ok = false;
    f_sm_size = 0;
    f_sm_name.clear();
}

bool TSmTools::put(const void* data, std::size_t bytes) {
    if (!f_SM_is_Ok || bytes > f_sm_size) return false;
    if (bytes > 0) std::memcpy(f_lpvMem, data, bytes);
    return true;
}

bool TSmTools::take(void* data, std::size_t bytes) const {
    if (!f_SM_is_Ok || bytes > f_sm_size) return false;
    if (bytes > 0) std::memcpy(data, f_lpvMem, bytes);
    return true;
}

bool TSmTools::SetPCharToSharedMem(const char* p_lpszBuf) {
    if (p_lpszBuf == nullptr) return false;
    // The terminating null is not copied; the bytes after the string keep what the block already
    // held.
    return put(p_lpszBuf, std::strlen(p_lpszBuf));
}
bool TSmTools::GetPCharFromSharedMem(char* p_lpszBuf, std::size_t p_nbcar) const {
    // A null buffer is accepted only with a count of 0, which copies nothing.
    if (p_lpszBuf == nullptr && p_nbcar > 0) return false;
    return take(p_lpszBuf, p_nbcar);
}
bool TSmTools::GetCharArrayFromSharedMem(std::span<char> p_arrayBuf) const {
    return take(p_arrayBuf.data(), p_arrayBuf.size_bytes());
}
bool TSmTools::SetSingleArrayToSharedMem(std::span<const float> p_arrayBuf) {
    return put(p_arrayBuf.data(), p_arrayBuf.size_bytes());
}
bool TSmTools::GetSingleArrayFromSharedMem(std::span<float> p_arrayBuf) const {
    return take(p_arrayBuf.data(), p_arrayBuf.size_bytes());
}
bool TSmTools::SetDoubleArrayToSharedMem(std::span<const double> p_arrayBuf) {
    return put(p_arrayBuf.data(), p_arrayBuf.size_bytes());
}
bool TSmTools::GetDoubleArrayFromSharedMem(std::span<double> p_arrayBuf) const {
    return take(p_arrayBuf.data(), p_arrayBuf.size_bytes());
}
bool TSmTools::SetByteArrayToSharedMem(std::span<const std::uint8_t> p_arrayBuf) {
    return put(p_arrayBuf.data(), p_arrayBuf.size_bytes());
}
bool TSmTools::GetByteArrayFromSharedMem(std::span<std::uint8_t> p_arrayBuf) const {
    return take(p_arrayBuf.data(), p_arrayBuf.size_bytes());
}
