#pragma once
// A shared library loaded while the program runs, for what start-up does
// not need (archives, the network): loading it only when first used keeps
// it, and what it pulls in, out of every start. A library once loaded stays
// loaded until the process ends, so what it handed out stays valid.

#include <string>

namespace tv {

class SharedLibrary {
public:
    // Loads `name` (a file name looked up the system's way, or a path).
    // Raises std::runtime_error naming the library and the loader's reason
    // when it cannot be loaded.
    static SharedLibrary Load(const std::string& name);

    // The address of `symbol`; raises std::runtime_error naming the library
    // and the symbol when it has none.
    void* Symbol(const char* symbol) const;

    const std::string& Name() const { return name_; }

private:
    SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}

    void* handle_;
    std::string name_;
};

// The address of `symbol` when the program or a library it has already
// loaded defines it, else null (a test binary linking a module itself).
void* LoadedSymbol(const char* symbol);

}  // namespace tv
