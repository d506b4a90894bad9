#pragma once
// The attributes every program this one starts is spawned with.

#include <spawn.h>

namespace tv {

// Gives the child back the default action of the signals this program
// ignores for itself: SIGXFSZ (IgnoreFileSizeLimitSignal) and SIGPIPE
// (ignored by Qt's network code once a request is sent), so that a browser
// or helper started from here is stopped past its file size limit, or when
// it writes to a pipe nobody reads, as it would be from a shell, instead of
// inheriting the ignored signals.
class SpawnAttributes {
public:
    SpawnAttributes();
    ~SpawnAttributes();
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

}  // namespace tv
