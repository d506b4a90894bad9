/*
 * Builds one posix_spawnattr_t that resets SIGXFSZ and SIGPIPE to their default action in the
 * child.
 */
#include "platform/spawn_attributes.h"

#include <signal.h>

namespace tv {

SpawnAttributes::SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    // The default set takes effect only when this flag is set.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
}

SpawnAttributes::~SpawnAttributes() {
    posix_spawnattr_destroy(&attributes_);
}

}  // namespace tv
