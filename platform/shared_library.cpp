/*
 * Wraps dlopen and dlsym: Load opens a library and Symbol looks names up in it, each turning a
 * loader failure into std::runtime_error with dlerror's text. LoadedSymbol searches what is
 * already loaded instead.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace tv {

namespace {

std::string LoaderReason() {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

SharedLibrary SharedLibrary::Load(const std::string& name) {
    // Bound at once: a missing function shows here, not at a later call.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error("The library \"" + name + "\" cannot be loaded (" + LoaderReason() + ")");
    return SharedLibrary(handle, name);
}

void* SharedLibrary::Symbol(const char* symbol) const {
    // Clears any stale loader error so that LoaderReason reports this lookup.
    dlerror();
    void* address = dlsym(handle_, symbol);
    if (address == nullptr)
        throw std::runtime_error("The library \"" + name_ + "\" has no \"" + symbol + "\" (" +
                                 LoaderReason() + ")");
    return address;
}

void* LoadedSymbol(const char* symbol) {
    return dlsym(RTLD_DEFAULT, symbol);
}

}  // namespace tv
