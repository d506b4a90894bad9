#include "picking/qt/version_fetch.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/shared_library.h"

namespace tv {

namespace {

using StartFunction = decltype(&tv_version_fetch_start);

constexpr const char* kModuleFile = "libtv_version_fetch.so";
constexpr const char* kEntry = "tv_version_fetch_start";

StartFunction FindStart() {
    // A program (or test) linked with the module has it already.
    if (void* linked = LoadedSymbol(kEntry)) return reinterpret_cast<StartFunction>(linked);
    const std::string path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(kModuleFile)).toStdString();
    return reinterpret_cast<StartFunction>(SharedLibrary::Load(path).Symbol(kEntry));
}

}  // namespace

std::unique_ptr<VersionFetch> StartVersionFetch(const VersionFetchRequest& request, VersionFetchDone done) {
    // Looked up once; a failed look-up is tried again on the next fetch.
    static const StartFunction start = FindStart();
    return std::unique_ptr<VersionFetch>(start(request, std::move(done)));
}

}  // namespace tv
