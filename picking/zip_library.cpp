#include "picking/zip_library.h"

#include "platform/shared_library.h"

namespace tv {

namespace {

ZipLibrary LoadZipLibrary() {
    // The name the program was built against (TV_LIBZIP_SONAME): the same
    // library the link would have named.
    const SharedLibrary library = SharedLibrary::Load(TV_LIBZIP_SONAME);
    ZipLibrary found;
#define TV_ZIP_RESOLVE(name) found.name = reinterpret_cast<decltype(&::name)>(library.Symbol(#name));
    TV_ZIP_FUNCTIONS(TV_ZIP_RESOLVE)
#undef TV_ZIP_RESOLVE
    return found;
}

}  // namespace

const ZipLibrary& Zip() {
    // A static whose initialisation raised is initialised again on the next call.
    static const ZipLibrary functions = LoadZipLibrary();
    return functions;
}

}  // namespace tv
