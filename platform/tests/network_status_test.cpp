#include "platform/network_status.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <sys/socket.h>

TEST(NetworkStatus, ConnectedNeedsAnUpRunningNonLoopbackInterfaceWithAnAddress) {
    const unsigned upRunning = IFF_UP | IFF_RUNNING;
    struct Case {
        std::vector<tv::NetworkInterfaceState> interfaces;
        bool connected;
    };
    const Case cases[] = {
        {{}, false},
        {{{upRunning | IFF_LOOPBACK, AF_INET}}, false},
        {{{IFF_UP, AF_INET}}, false},       // cable out
        {{{upRunning, 0}}, false},          // no address
        {{{upRunning, AF_PACKET}}, false},  // link-level entry only
        {{{upRunning, AF_INET6}}, true},
        {{{upRunning | IFF_LOOPBACK, AF_INET}, {upRunning, AF_INET}}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(tv::AnyInterfaceConnected(cases[i].interfaces), cases[i].connected) << i;
    // This machine's answer is whatever it is; asking must not fail.
    (void)tv::HasNetworkConnection();
}
