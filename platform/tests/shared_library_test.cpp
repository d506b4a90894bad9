// Libraries loaded while the program runs: a library is found and its
// functions called, and what cannot be loaded or found is said by name.

#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tv {
namespace {

TEST(SharedLibrary, LoadsALibraryAndCallsItsFunction) {
    // The maths library is on every system this program runs on.
    const SharedLibrary library = SharedLibrary::Load("libm.so.6");
    const auto cosine = reinterpret_cast<double (*)(double)>(library.Symbol("cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.Name(), "libm.so.6");
}

TEST(SharedLibrary, MissingLibraryOrFunctionIsNamedInTheError) {
    try {
        SharedLibrary::Load("libtv-no-such-library.so.9");
        FAIL() << "a missing library loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"libtv-no-such-library.so.9\" cannot be loaded"),
                  std::string::npos)
            << e.what();
    }
    const SharedLibrary library = SharedLibrary::Load("libm.so.6");
    try {
        library.Symbol("tv_no_such_function");
        FAIL() << "a missing function was found";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"libm.so.6\" has no \"tv_no_such_function\""),
                  std::string::npos)
            << e.what();
    }
}

TEST(SharedLibrary, LoadedSymbolFindsWhatTheProgramHasAndNothingElse) {
    EXPECT_NE(LoadedSymbol("malloc"), nullptr);
    EXPECT_EQ(LoadedSymbol("tv_no_such_function"), nullptr);
}

}  // namespace
}  // namespace tv
