/*
 * Loads the optional inversion library with dlopen, keeps one process-wide choice of it behind a
 * mutex, and runs the shared-memory exchange that hands it a matrix. The choice is searched for on
 * the first CurrentOutsideInversionLibrary call unless UseOutsideInversionLibrary set one;
 * UseInstalledOutsideInversionLibrary clears it so the next call searches again. ExchangeInversion
 * fills a fresh TSmTools block, passes its name to the library and copies the block into result.
 */
#include "foundation/external_inversion.h"

#include <dlfcn.h>

#include <mutex>
#include <random>

#include "foundation/matrice.h"
#include "foundation/shared_memory.h"

namespace tv {

OutsideInversionLibrary::OutsideInversionLibrary(const std::string& file) {
    // RTLD_NOW resolves every symbol at load, so unresolved dependencies fail here rather than at
    // the call.
    handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return;
    // Without the export function_ stays null and loaded() is false, while the handle stays open
    // until destruction.
    function_ = reinterpret_cast<Function>(::dlsym(handle_, "InvMatDbl"));
}

OutsideInversionLibrary::~OutsideInversionLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
}

std::shared_ptr<const OutsideInversionLibrary> OutsideInversionLibrary::FindInstalled() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / kFileName;
        if (std::filesystem::exists(beside, ec)) {
            auto library = std::make_shared<const OutsideInversionLibrary>(beside.string());
            if (library->loaded()) return library;
        }
    }
    // A bare name makes dlopen search the library path; the result may be unloaded, which callers
    // check.
    return std::make_shared<const OutsideInversionLibrary>(kFileName);
}

std::int32_t OutsideInversionLibrary::InvMatDbl(const std::string& blockName, std::int32_t rows,
                                                std::int32_t cols) const {
    if (function_ == nullptr) return 1;
    return function_(blockName.c_str(), rows, cols);
}

namespace {

std::mutex g_libraryMutex;
std::shared_ptr<const OutsideInversionLibrary> g_library;
bool g_libraryChosen = false;

// Block names come from a generator of their own: the process-wide random
// generator is left alone.
std::string DrawBlockName() {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> draw(0, 99999);
    return "SM_NUMVIK_" + std::to_string(draw(generator));
}

}  // namespace

std::shared_ptr<const OutsideInversionLibrary> CurrentOutsideInversionLibrary() {
    std::lock_guard lock(g_libraryMutex);
    // The flag, not a null g_library, records a choice, so an explicit null choice is kept instead
    // of searched again.
    if (!g_libraryChosen) {
        g_library = OutsideInversionLibrary::FindInstalled();
        g_libraryChosen = true;
    }
    return g_library;
}

void UseOutsideInversionLibrary(std::shared_ptr<const OutsideInversionLibrary> library) {
    std::lock_guard lock(g_libraryMutex);
    g_library = std::move(library);
    g_libraryChosen = true;
}

void UseInstalledOutsideInversionLibrary() {
    std::lock_guard lock(g_libraryMutex);
    g_library.reset();
    g_libraryChosen = false;
}

std::int32_t ExchangeInversion(const t_matrice& matrix, t_matrice& result,
                               const OutsideInversionLibrary& library) {
    if (!library.loaded()) return 1;
    const std::int32_t rows = matrix.nbLignes();
    const std::int32_t cols = matrix.nbColonnes();
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols) * 8u + 50u;
    if (rows <= 0 || cols <= 0 || bytes > UINT32_MAX) return 1;
    // A name already in use belongs to another exchange: draw again rather
    // than share its block.
    for (int attempt = 0; attempt < 8; ++attempt) {
        TSmTools block(static_cast<std::uint32_t>(bytes), DrawBlockName());
        // A block that cannot be created ends the exchange with 1; eight names in use end it with
        // 1 as well.
        if (!block.smIsOk()) return 1;
        if (!block.first_sm_alloc()) continue;
        if (!block.SetDoubleArrayToSharedMem(matrix.valeurs())) return 1;
        const std::int32_t answer = library.InvMatDbl(block.sm_name(), rows, cols);
        // The block is copied back whatever the answer, so result changes even when the library
        // answers 1.
        block.GetDoubleArrayFromSharedMem(result.valeurs());
        return answer;
    }
    return 1;
}

}  // namespace tv
