#pragma once
// The one hook through which long operations of the model (file copy,
// waiting for a started program, a solver asked to) give the user interface
// a chance to handle pending events. The windows install the pump at
// start-up; without one nothing happens.

#include <functional>

namespace tv {

struct MessagePump {
    std::function<void()> processMessages;  // handles the pending events
    std::function<bool()> terminating;      // true once the application is closing
};

// Installs the pump (an empty one removes it).
void SetMessagePump(MessagePump pump);
// Handles pending events through the installed pump.
void ProcessPendingMessages();
// True when the installed pump says the application is closing.
bool ApplicationTerminating();

}  // namespace tv
