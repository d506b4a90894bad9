#pragma once
// Whether the machine is connected to a network.

#include <cstdint>

namespace tv {
// Connection flag given in etat: connected through a network interface.
inline constexpr std::uint32_t kConnectionLan = 0x02;
}  // namespace tv

// True when some network interface is up, running, not the loopback and has
// an address; etat becomes kConnectionLan then, 0 otherwise.
bool internet_connecte(std::uint32_t& etat);
