#pragma once
// Whether the machine has a network connection: some interface that is up,
// running, not the loopback and has an address.

#include <vector>

namespace tv {

struct NetworkInterfaceState {
    unsigned flags = 0;  // IFF_* flags of the interface
    int family = 0;      // address family of one of its addresses (AF_INET, AF_INET6, ...; 0 when none)
};

// True when one of the interfaces counts as connected: IFF_UP and
// IFF_RUNNING, not IFF_LOOPBACK, with an IPv4 or IPv6 address.
bool AnyInterfaceConnected(const std::vector<NetworkInterfaceState>& interfaces);

// The interfaces of this machine (getifaddrs), one entry per address.
std::vector<NetworkInterfaceState> ListNetworkInterfaces();

// AnyInterfaceConnected on this machine's interfaces.
bool HasNetworkConnection();

}  // namespace tv
