/*
 * Holds the one process-wide hook in an atomic pointer, so it can be swapped while another thread
 * reads it.
 */
#include "foundation/pending_events.h"

#include <atomic>

namespace tv {

namespace {
std::atomic<PendingEventsHook> g_hook{nullptr};
}  // namespace

PendingEventsHook SetPendingEventsHook(PendingEventsHook hook) {
    return g_hook.exchange(hook);
}

void ProcessPendingEvents() {
    if (const PendingEventsHook hook = g_hook.load()) hook();
}

}  // namespace tv
