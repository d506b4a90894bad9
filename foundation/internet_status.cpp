/*
 * Reports network connectivity, setting etat to kConnectionLan or 0.
 */
#include "foundation/internet_status.h"

#include "platform/network_status.h"

bool internet_connecte(std::uint32_t& etat) {
    const bool connected = tv::HasNetworkConnection();
    etat = connected ? tv::kConnectionLan : 0;
    return connected;
}
