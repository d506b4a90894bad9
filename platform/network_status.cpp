/*
 * Decides whether the machine is online by listing every interface address with getifaddrs and
 * testing each entry's flags and address family. The test works on any list it is given, so it can
 * run apart from the system call.
 */
#include "platform/network_status.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace tv {

bool AnyInterfaceConnected(const std::vector<NetworkInterfaceState>& interfaces) {
    for (const auto& i : interfaces) {
        const bool usable = (i.flags & IFF_UP) && (i.flags & IFF_RUNNING) && !(i.flags & IFF_LOOPBACK);
        // An entry without an address has family 0 and never counts, even on an interface that is
        // up and running.
        if (usable && (i.family == AF_INET || i.family == AF_INET6)) return true;
    }
    return false;
}

std::vector<NetworkInterfaceState> ListNetworkInterfaces() {
    std::vector<NetworkInterfaceState> result;
    ifaddrs* list = nullptr;
    // When getifaddrs fails, the empty list makes HasNetworkConnection report no connection.
    if (getifaddrs(&list) != 0) return result;
    for (const ifaddrs* a = list; a; a = a->ifa_next)
        result.push_back({a->ifa_flags, a->ifa_addr ? a->ifa_addr->sa_family : 0});
    freeifaddrs(list);
    return result;
}

bool HasNetworkConnection() {
    return AnyInterfaceConnected(ListNetworkInterfaces());
}

}  // namespace tv
