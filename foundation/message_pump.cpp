#include "foundation/message_pump.h"

#include <utility>

namespace tv {

namespace {
// Used on the user-interface thread only, like the pump it stands for.
MessagePump& InstalledPump() {
    static MessagePump pump;
    return pump;
}
}  // namespace

void SetMessagePump(MessagePump pump) {
    InstalledPump() = std::move(pump);
}

void ProcessPendingMessages() {
    const MessagePump& pump = InstalledPump();
    if (pump.processMessages) pump.processMessages();
}

bool ApplicationTerminating() {
    const MessagePump& pump = InstalledPump();
    return pump.terminating && pump.terminating();
}

}  // namespace tv
