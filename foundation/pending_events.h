#pragma once
// A hook through which long computations of the lower layers let the user
// interface process its pending events. The windows install their event pump
// here at start-up; without a hook, processing pending events does nothing.

namespace tv {

using PendingEventsHook = void (*)();

// Installs the hook (nullptr removes it) and returns the previous one.
PendingEventsHook SetPendingEventsHook(PendingEventsHook hook);
// Calls the installed hook, if any.
void ProcessPendingEvents();

}  // namespace tv
