#pragma once
// The fetch of the maker's version page. It lives in a module of its own
// (libtv_version_fetch.so, beside the program) that links Qt Network: the
// network library, and the TLS and Kerberos libraries it brings, are loaded
// when the version check sends its request, not with every start.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tv {

struct VersionFetchRequest {
    std::string address;
    // The time the whole fetch may take, redirects and a server that
    // trickles its answer included.
    std::chrono::milliseconds deadline{30000};
    // An answer announced or grown larger than this is given up.
    std::int64_t maxBytes = 0;
};

// Called once when the fetch ends: with true and the page when it arrived
// whole, within the bounds and without an error status; with false and
// nothing otherwise (no network, unreachable site, error, given up).
using VersionFetchDone = std::function<void(bool answered, std::string page)>;

// A fetch under way. Deleting it gives the request up; `done` is then never
// called. It must not be deleted from within its own `done`.
class VersionFetch {
public:
    virtual ~VersionFetch() = default;
};

// Starts the fetch through the module, loaded the first time (from the
// program's folder, unless the program was linked with it). Raises
// std::runtime_error when the module cannot be loaded.
std::unique_ptr<VersionFetch> StartVersionFetch(const VersionFetchRequest& request, VersionFetchDone done);

}  // namespace tv

// The module's one entry, looked up by this name. Returns a fetch the
// caller owns.
extern "C" tv::VersionFetch* tv_version_fetch_start(const tv::VersionFetchRequest& request,
                                                    tv::VersionFetchDone done);
