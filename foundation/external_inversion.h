#pragma once
// Inversion of a t_matrice by an optional outside library.
//
// The library is a shared object "libNumvikDLL.so" exporting
//     extern "C" int32_t InvMatDbl(const char* blockName, int32_t rows, int32_t cols);
// It opens the named shared-memory block (POSIX name "/" + blockName), reads
// the rows x cols 64-bit reals stored row by row at its start, writes the
// inverse back in the same layout and answers 0; it answers 1 when it cannot
// invert. The program looks for it beside its executable, then on the
// library path; when it is absent everything is inverted in process.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class t_matrice;

namespace tv {

class OutsideInversionLibrary {
public:
    static constexpr const char* kFileName = "libNumvikDLL.so";

    // Loads the given file (a bare file name is searched on the library
    // path); not loaded() when it cannot be opened or lacks InvMatDbl.
    explicit OutsideInversionLibrary(const std::string& file);
    ~OutsideInversionLibrary();
    OutsideInversionLibrary(const OutsideInversionLibrary&) = delete;
    OutsideInversionLibrary& operator=(const OutsideInversionLibrary&) = delete;

    // The library beside the executable, else the one on the library path;
    // not loaded() when there is none.
    static std::shared_ptr<const OutsideInversionLibrary> FindInstalled();

    bool loaded() const { return function_ != nullptr; }
    // The library's answer; 1 (failure) when no library is loaded.
    std::int32_t InvMatDbl(const std::string& blockName, std::int32_t rows, std::int32_t cols) const;

private:
    using Function = std::int32_t (*)(const char*, std::int32_t, std::int32_t);
    void* handle_ = nullptr;
    Function function_ = nullptr;
};

// The library t_matrice::InverserMatrice hands matrices to. By default the
// installed one, looked for once on first use; tests and benchmarks choose
// another one, or none (null) for the in-process inversion only.
std::shared_ptr<const OutsideInversionLibrary> CurrentOutsideInversionLibrary();
void UseOutsideInversionLibrary(std::shared_ptr<const OutsideInversionLibrary> library);
void UseInstalledOutsideInversionLibrary();

// One exchange: places the matrix in a fresh block named "SM_NUMVIK_<n>",
// calls the library and copies the block's values into result (already
// rows x columns). Returns the library's answer, or 1 without calling it
// when no block could be created: 1 means the caller inverts in process.
std::int32_t ExchangeInversion(const t_matrice& matrix, t_matrice& result,
                               const OutsideInversionLibrary& library);

}  // namespace tv
