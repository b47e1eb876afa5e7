// The addresses a class's tablets can reach this computer at: the IPv4
// addresses of its real network cards (wired and wireless), not those of the
// loopback, nor of the virtual bridges and tunnels that containers, virtual
// machines and VPNs make (docker0, virbr0, veth..., br-..., lxcbr0, tun0...).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelixar {

// Whether an interface's name is one that virtualisation or a VPN makes.
bool is_virtual_interface(std::string_view name);

// "192.168.1.20", one for each address of a card that is up, in the
// system's order.
std::vector<std::string> lan_addresses();

}  // namespace pelixar
